// A folder tree for the explorer benchmark, written to disk: realistic
// names (projects, reports, photos, sources), branches six to eight folders
// deep, and one branch of repeated-letter names for the adversarial filters.
#ifndef BENCH_EXPLORER_FOLDER_TREE_H
#define BENCH_EXPLORER_FOLDER_TREE_H

#include <cstddef>
#include <string>
#include <vector>

struct FolderTreeStats {
  std::size_t entries = 0;
  std::size_t folders = 0;
  std::size_t deepest = 0;            // levels below the root
  std::vector<std::size_t> perLevel;  // entries at level 1, 2, ...
};

// Writes exactly `entries` files and folders under root (which must exist
// and be empty); the same tree every time.
FolderTreeStats writeFolderTree(const std::string& root, std::size_t entries);

#endif
