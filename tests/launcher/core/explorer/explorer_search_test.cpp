// The folder search on small folder trees made by the tests: the path
// search by segments, the deep search and its depth limit, the cache across
// filters, roots and resets, a memory budget too small for the search, and
// more results than the limit.
#include "launcher/core/explorer/explorer_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/launcher/core/explorer/fake_folder_source.h"
#include "tests/launcher/core/explorer/worker_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using Answer = ExplorerSearch::Answer;
using Texts = std::vector<std::u16string>;
namespace fs = std::filesystem;

const char* nameOf(Answer answer) {
  switch (answer) {
    case Answer::waiting:
      return "waiting";
    case Answer::full:
      return "full";
    case Answer::depthLimitReached:
      return "depth limit reached";
    case Answer::complete:
      return "complete";
  }
  return "?";
}

// Makes the entries under root: a path ending in "/" is a folder.
void makeTree(const std::u16string& root, const Texts& paths) {
  for (const std::u16string& path : paths) {
    const fs::path full = fs::path(root + u"/" + path);
    if (!path.empty() && path.back() == u'/') {
      fs::create_directories(full);
    } else {
      fs::create_directories(full.parent_path());
      std::ofstream(full) << "x";
    }
  }
}

// The sizes the worker would count for every folder under root.
std::uint32_t largestListingSize(const std::u16string& root) {
  std::uint32_t largest = 0;
  std::vector<std::u16string> folders{root};
  while (!folders.empty()) {
    const std::u16string folder = folders.back();
    folders.pop_back();
    std::uint64_t characters = folder.size() + 2;
    std::uint64_t entries = 0;
    for (const auto& item : fs::directory_iterator(fs::path(folder))) {
      const std::u16string name = item.path().filename().generic_u16string();
      characters += name.size() + 1;
      ++entries;
      if (item.is_directory()) folders.push_back(folder + u"/" + name);
    }
    largest = std::max(largest, listingSize(characters, entries));
  }
  return largest;
}

class ExplorerSearchTree : public ::testing::Test {
 protected:
  void SetUp() override {
    makeTree(dir_.path(),
             {u"Alpha/beta.txt", u"Alpha/Gamma/delta.doc", u"Alpha/Gamma/Epsilon/zeta.txt",
              u"alpine/x.txt", u"bar.txt", u"Zeta.md"});
    configure(search_);
  }
  void configure(ExplorerSearch& search, std::uint32_t budget = 1 << 20) {
    search.setResultLimit(10);
    search.setDepthLimit(3);
    search.setMemoryBudget(budget);
    search.setRoot(dir_.path());
  }
  Texts find(const std::u16string& filter, Answer expected = Answer::complete) {
    search_.setFilter(filter);
    const Answer answer = settle(search_);
    EXPECT_STREQ(nameOf(answer), nameOf(expected)) << test_support::toUtf8(filter);
    return shown(search_);
  }

  test_support::TempDir dir_;
  ExplorerSearch search_;
};

struct FilterCase {
  std::u16string filter;
  Texts shown;
};

TEST_F(ExplorerSearchTree, FindsWhatEachFilterNames) {
  const FilterCase cases[] = {
      // The whole root: folders first, each group in code-unit order.
      {u"", {u"Alpha", u"alpine", u"Zeta.md", u"bar.txt"}},
      // One segment: the root's matching entries, equal scores in display
      // order; upper case finds the same.
      {u"al", {u"Alpha", u"alpine"}},
      {u"AL", {u"Alpha", u"alpine"}},
      {u"x", {u"bar.txt"}},
      // A trailing "/" with two matching folders: those folders; with one:
      // its contents.
      {u"al/", {u"Alpha", u"alpine"}},
      {u"alpi/", {u"alpine/x.txt"}},
      {u"alph\\", {u"Alpha/Gamma", u"Alpha/beta.txt"}},
      // Segment by segment, either separator.
      {u"al/be", {u"Alpha/beta.txt"}},
      {u"al\\ga/de", {u"Alpha/Gamma/delta.doc"}},
      // Nothing found by segments: the deep search over relative paths.
      {u"gd", {u"Alpha/Gamma/delta.doc"}},
      {u"gz", {u"Alpha/Gamma/Epsilon/zeta.txt"}},
      // An empty segment matches nothing, neither does "/" alone.
      {u"/", {}},
      {u"al//q", {}},
  };
  for (const FilterCase& c : cases) {
    EXPECT_EQ(find(c.filter), c.shown) << "filter " << test_support::toUtf8(c.filter);
  }
}

TEST_F(ExplorerSearchTree, ResultsCarryTheirPathsAndKinds) {
  find(u"alph/");
  ASSERT_EQ(search_.resultCount(), 2u);
  EXPECT_EQ(search_.resultPath(0), dir_.path() + u"/Alpha/Gamma");
  EXPECT_TRUE(search_.resultIsFolder(0));
  EXPECT_EQ(search_.resultPath(1), dir_.path() + u"/Alpha/beta.txt");
  EXPECT_FALSE(search_.resultIsFolder(1));
}

// A non-ASCII letter in a name is compared as it is; the filter is
// lower-cased by the case mapping.
TEST_F(ExplorerSearchTree, OnlyAToZOfANameAreFolded) {
  makeTree(dir_.path(), {u"Ärger.txt", u"ärmel.txt"});
  search_.reset();
  EXPECT_EQ(find(u"Är"), (Texts{u"ärmel.txt"}));
}

TEST_F(ExplorerSearchTree, TheDeepSearchStopsAtTheDepthLimitAndGoesOnWhenItRises) {
  search_.setDepthLimit(1);
  EXPECT_EQ(find(u"gz", Answer::depthLimitReached), Texts{});
  search_.setDepthLimit(2);
  EXPECT_STREQ(nameOf(settle(search_)), "depth limit reached");
  EXPECT_EQ(shown(search_), Texts{});
  search_.setDepthLimit(3);
  EXPECT_STREQ(nameOf(settle(search_)), "complete");
  EXPECT_EQ(shown(search_), (Texts{u"Alpha/Gamma/Epsilon/zeta.txt"}));

  search_.setDepthLimit(-4);
  EXPECT_EQ(search_.depthLimit(), 0u) << "a negative depth means 0";
}

// The listings stay cached across filters: a second search reads nothing.
TEST_F(ExplorerSearchTree, TheCacheServesTheNextFilter) {
  find(u"gd");
  const std::uint64_t requests = search_.counters().requestsPosted;
  const std::size_t cached = search_.cachedListings();
  EXPECT_EQ(cached, 5u);
  EXPECT_EQ(find(u"gz"), (Texts{u"Alpha/Gamma/Epsilon/zeta.txt"}));
  EXPECT_EQ(search_.counters().requestsPosted, requests);
  EXPECT_EQ(search_.cachedListings(), cached);
  EXPECT_EQ(search_.cacheBytes(), search_.peakCacheBytes());
}

TEST_F(ExplorerSearchTree, AResetReadsEverythingAgainInANewGeneration) {
  find(u"gd");
  const std::uint32_t generation = search_.generation();
  makeTree(dir_.path(), {u"Alpha/Gamma/dd.txt"});
  EXPECT_EQ(find(u"gd"), (Texts{u"Alpha/Gamma/delta.doc"}))
      << "the cache does not see the new file";
  search_.reset();
  EXPECT_EQ(search_.generation(), generation + 1);
  EXPECT_EQ(search_.cachedListings(), 0u);
  EXPECT_EQ(search_.resultCount(), 0u);
  EXPECT_EQ(find(u"gd"), (Texts{u"Alpha/Gamma/dd.txt", u"Alpha/Gamma/delta.doc"}));
}

// With a budget far below what the search needs the worker is over budget
// after every read; the search frees listings, asks again for what it
// needs, and ends with the same answer as with room to spare.
TEST_F(ExplorerSearchTree, ATinyBudgetStillCompletesEverySearch) {
  makeTree(dir_.path(),
           {u"Alpha/Gamma/more/m1.txt", u"Alpha/Gamma/more/m2.txt", u"alpine/y/z/w.txt",
            u"Delta/Echo/Foxtrot/golf.txt", u"Delta/Echo/hotel.txt", u"Delta/india.txt"});
  search_.reset();
  ExplorerSearch tiny;
  configure(tiny, 1);
  for (const std::u16string filter :
       {u"", u"gd", u"gz", u"al/ga/", u"de/ec/fo", u"egolf", u"t", u"dfg"}) {
    search_.setFilter(filter);
    tiny.setFilter(filter);
    const Answer roomy = settle(search_);
    EXPECT_STREQ(nameOf(settle(tiny)), nameOf(roomy)) << test_support::toUtf8(filter);
    EXPECT_EQ(shown(tiny), shown(search_)) << test_support::toUtf8(filter);
  }
  EXPECT_GT(tiny.counters().evictedListings, 0u);
  EXPECT_LE(tiny.peakCacheBytes(), 1 + largestListingSize(dir_.path()));
  EXPECT_EQ(search_.counters().evictedListings, 0u);
}

TEST_F(ExplorerSearchTree, TimeSlicedPollsGiveTheSameAnswer) {
  Texts many;
  for (int i = 0; i < 300; ++i) {
    many.push_back(u"Alpha/Gamma/f" + std::u16string(1, char16_t(u'a' + i % 26)) + decimal(i));
  }
  makeTree(dir_.path(), many);
  search_.reset();
  ExplorerSearch sliced;
  configure(sliced);
  sliced.setPollSlice(std::chrono::microseconds(0));
  for (const std::u16string filter : {u"al/ga/f", u"gf1", u"gz", u"al/ga/"}) {
    search_.setFilter(filter);
    sliced.setFilter(filter);
    const Answer whole = settle(search_);
    EXPECT_STREQ(nameOf(settle(sliced)), nameOf(whole)) << test_support::toUtf8(filter);
    EXPECT_EQ(shown(sliced), shown(search_)) << test_support::toUtf8(filter);
  }
  EXPECT_GT(sliced.counters().slicedPolls, 20u);
}

// Limit 10: the path search stops after the listing that brings the
// results to 10 or more; one listing of 50 matches brings all 50. Only the
// first 10, the rows the window can show, are held; the rest are counted.
TEST(ExplorerSearchLimit, MoreResultsThanTheLimit) {
  test_support::TempDir dir;
  Texts paths;
  for (char16_t d = u'1'; d <= u'5'; ++d) {
    for (char16_t f = u'1'; f <= u'4'; ++f) {
      paths.push_back(u"d" + std::u16string(1, d) + u"/file" + std::u16string(1, f));
    }
  }
  for (int i = 0; i < 50; ++i) paths.push_back(u"many/f" + decimal(100 + i));
  makeTree(dir.path(), paths);
  ExplorerSearch search;
  search.setResultLimit(10);
  search.setDepthLimit(3);
  search.setMemoryBudget(1 << 20);
  search.setRoot(dir.path());

  search.setFilter(u"d/f");
  EXPECT_STREQ(nameOf(settle(search)), "full");
  EXPECT_EQ(search.resultTotal(), 12u);
  EXPECT_EQ(search.resultCount(), 10u);
  EXPECT_EQ(search.resultDisplayText(0), u"d1/file1");
  EXPECT_EQ(search.resultDisplayText(9), u"d3/file2");

  search.setFilter(u"many/f");
  EXPECT_STREQ(nameOf(settle(search)), "complete");
  EXPECT_EQ(search.resultTotal(), 50u);
  // All fifty score alike: they keep the listing's display order.
  Texts expected;
  for (int i = 0; i < 10; ++i) expected.push_back(u"many/f" + decimal(100 + i));
  EXPECT_EQ(shown(search), expected);

  // A deep search whose first level brings far more matches than the
  // limit: the same first rows as with room for all of them.
  search.setFilter(u"dfile");
  EXPECT_STREQ(nameOf(settle(search)), "full");
  EXPECT_EQ(search.resultTotal(), 20u);
  const Texts firstTen = shown(search);
  search.setResultLimit(100);
  search.setFilter(u"dfile");
  settle(search);
  Texts all = shown(search);
  ASSERT_EQ(all.size(), 20u);
  all.resize(10);
  EXPECT_EQ(firstTen, all);
}

// The in-memory tree: what is read, and when.
class ExplorerSearchFake : public ::testing::Test {
 protected:
  void SetUp() override {
    source_->addFolder(u"/r", {u"Alpha/", u"beta/", u"c.txt"});
    source_->addFolder(u"/r/Alpha", {u"Gamma/", u"a.txt"});
    source_->addFolder(u"/r/Alpha/Gamma", {u"Delta/", u"g.txt"});
    source_->addFolder(u"/r/Alpha/Gamma/Delta", {u"Omega/", u"zz.txt"});
    source_->addFolder(u"/r/Alpha/Gamma/Delta/Omega", {u"deep.txt"});
    source_->addFolder(u"/r/beta", {u"b.txt"});
    search_.setResultLimit(10);
    search_.setDepthLimit(3);
    search_.setMemoryBudget(1 << 20);
  }

  std::shared_ptr<FakeFolderSource> source_ = std::make_shared<FakeFolderSource>();
  ExplorerSearch search_{source_};
};

// Depth 1: the listings one level below the limit are read ahead, nothing
// deeper; raising the limit reads on from there.
TEST_F(ExplorerSearchFake, TheDepthLimitBoundsWhatIsRead) {
  search_.setDepthLimit(1);
  search_.setRoot(u"/r");
  search_.setFilter(u"zz");
  EXPECT_STREQ(nameOf(settle(search_)), "depth limit reached");
  EXPECT_TRUE(source_->waitUntilReading(u"/r/Alpha/Gamma")) << "read ahead at depth 2";
  search_.setDepthLimit(3);
  EXPECT_STREQ(nameOf(settle(search_)), "depth limit reached") << "the tree goes deeper";
  EXPECT_EQ(shown(search_), (Texts{u"Alpha/Gamma/Delta/zz.txt"}));
  EXPECT_TRUE(source_->waitUntilReading(u"/r/Alpha/Gamma/Delta/Omega")) << "read ahead at depth 4";
  EXPECT_EQ(source_->totalReads(), 6) << "each folder once";
}

TEST_F(ExplorerSearchFake, ARootEqualApartFromCaseKeepsTheCache) {
  source_->addFolder(u"/Fake/Root", {u"x.txt"});
  search_.setRoot(u"/Fake/Root");
  search_.setFilter(u"");
  settle(search_);
  const std::uint32_t generation = search_.generation();
  EXPECT_EQ(search_.cachedListings(), 1u);
  for (const std::u16string root : {u"/fake/ROOT/", u"\\Fake\\Root"}) {
    search_.setRoot(root);
    EXPECT_EQ(search_.generation(), generation);
    EXPECT_EQ(search_.cachedListings(), 1u);
    EXPECT_EQ(search_.root(), u"/Fake/Root");
  }
  EXPECT_EQ(shown(search_), (Texts{u"x.txt"})) << "the results stay too";
  search_.setRoot(u"/r");
  EXPECT_EQ(search_.generation(), generation + 1);
  EXPECT_EQ(search_.cachedListings(), 0u);
}

// An answer to a request made before a reset belongs to the old
// generation: it is thrown away and the folder read anew.
TEST_F(ExplorerSearchFake, AnswersFromBeforeAResetAreThrownAway) {
  search_.setRoot(u"/r");
  source_->block(u"/r");
  search_.setFilter(u"");
  EXPECT_STREQ(nameOf(search_.poll()), "waiting");
  ASSERT_TRUE(source_->waitUntilReading(u"/r"));
  search_.reset();
  source_->release();
  search_.setFilter(u"");
  EXPECT_STREQ(nameOf(settle(search_)), "complete");
  EXPECT_EQ(shown(search_), (Texts{u"Alpha", u"beta", u"c.txt"}));
  EXPECT_EQ(search_.counters().staleListings, 1u);
  EXPECT_EQ(search_.counters().releasedBytes, 0u)
      << "the worker counted its memory anew with the reset's budget: the old listing is not its "
         "to release";
  EXPECT_EQ(source_->reads(u"/r"), 2);
  EXPECT_EQ(search_.cachedListings(), 1u);
}

// A new filter cancels what the old one still waited for; an answer
// already under way is kept for later.
TEST_F(ExplorerSearchFake, ANewFilterCancelsTheOldSearch) {
  source_->addFolder(u"/r", {u"Alps/"});
  search_.setRoot(u"/r");
  source_->block(u"/r/Alpha");
  search_.setFilter(u"al/ga/");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (source_->reads(u"/r/Alpha") == 0 && std::chrono::steady_clock::now() < deadline) {
    EXPECT_STREQ(nameOf(search_.poll()), "waiting");
    search_.resultsEvent().waitFor(20);
  }
  ASSERT_TRUE(source_->waitUntilReading(u"/r/Alpha"));
  search_.setFilter(u"be/");
  EXPECT_STREQ(nameOf(search_.poll()), "waiting") << "the reader is still busy";
  source_->release();
  EXPECT_STREQ(nameOf(settle(search_)), "complete");
  EXPECT_EQ(shown(search_), (Texts{u"beta/b.txt"}));
  EXPECT_EQ(source_->reads(u"/r/Alps"), 0) << "cancelled before it was read";

  search_.setFilter(u"al/ga/");
  EXPECT_STREQ(nameOf(settle(search_)), "complete");
  EXPECT_EQ(shown(search_), (Texts{u"Alpha/Gamma/Delta", u"Alpha/Gamma/g.txt"}));
  EXPECT_EQ(source_->reads(u"/r/Alpha"), 1) << "the answer under way was kept";
  EXPECT_EQ(source_->reads(u"/r/Alps"), 1);
}

// A path that the request ring can never hold is answered here as a folder
// that cannot be read.
TEST_F(ExplorerSearchFake, APathTooLongForTheRingIsAnUnreadableFolder) {
  const std::u16string root = u"/" + std::u16string(ListingWorker::maxPathLength(12) + 10, u'r');
  source_->addFolder(root, {u"x.txt"});
  search_.setRoot(root);
  search_.setFilter(u"");
  EXPECT_STREQ(nameOf(settle(search_)), "complete");
  EXPECT_EQ(search_.resultCount(), 0u);
  EXPECT_EQ(search_.counters().unpostableRequests, 1u);
  EXPECT_EQ(source_->totalReads(), 0);
  EXPECT_EQ(search_.cacheBytes(), 0u) << "never counted by the worker";
}

TEST_F(ExplorerSearchFake, AFolderThatCannotBeReadListsNothing) {
  search_.setRoot(u"/missing");
  search_.setFilter(u"");
  EXPECT_STREQ(nameOf(settle(search_)), "complete");
  EXPECT_EQ(search_.resultCount(), 0u);
  search_.setFilter(u"abc");
  EXPECT_STREQ(nameOf(settle(search_)), "complete");
}

// A read that fails part-way (a share that went away) lists nothing this
// time; it must not stand in the cache as a complete, empty folder: the
// next search reads it again.
TEST_F(ExplorerSearchFake, AFolderThatFailedPartWayIsReadAgainByTheNextSearch) {
  source_->breakHalfWay(u"/r/Alpha");
  search_.setRoot(u"/r");
  search_.setFilter(u"al/ga");
  EXPECT_STREQ(nameOf(settle(search_)), "complete");
  EXPECT_EQ(shown(search_), Texts{});
  EXPECT_EQ(source_->reads(u"/r/Alpha"), 1);
  search_.setFilter(u"al/ga");
  EXPECT_STREQ(nameOf(settle(search_)), "complete");
  EXPECT_EQ(shown(search_), (Texts{u"Alpha/Gamma"}));
  EXPECT_EQ(source_->reads(u"/r/Alpha"), 2);
  search_.setFilter(u"al/ga");
  EXPECT_STREQ(nameOf(settle(search_)), "complete");
  EXPECT_EQ(source_->reads(u"/r/Alpha"), 2) << "a complete read stays cached";
}

// Results and candidates hold copies of the few paths that can be shown,
// whatever the number of matches; the others are only counted. Leaving the
// results (explorer mode left) lets them all go.
TEST_F(ExplorerSearchFake, ManyMatchesKeepOnlyTheRowsToShow) {
  Texts names;
  for (int i = 0; i < 2000; ++i) names.push_back(u"file" + decimal(i) + u".txt");
  source_->addFolder(u"/r", {u"many/"});
  source_->addFolder(u"/r/many", names);
  search_.setRoot(u"/r");
  search_.setFilter(u"ma/f");
  EXPECT_STREQ(nameOf(settle(search_)), "complete");
  EXPECT_EQ(search_.resultTotal(), 2000u);
  EXPECT_EQ(search_.resultCount(), 10u);
  EXPECT_EQ(search_.resultPath(0), u"/r/many/file0.txt");
  EXPECT_FALSE(search_.resultIsFolder(0));
  search_.clearResults();
  EXPECT_EQ(search_.resultCount(), 0u);
  EXPECT_EQ(search_.resultTotal(), 0u);
}

// A level of more folders than may be asked for at once: the rest wait
// for room as the work items they are, level after level, and a higher
// depth limit asks on from there. Every folder is read once, whatever
// waited.
TEST_F(ExplorerSearchFake, AWideLevelIsReadOnceWhateverWaitsForRoom) {
  constexpr int folders = 700;
  Texts names;
  for (int i = 0; i < folders; ++i) {
    const std::u16string name = u"f " + decimal(i);
    names.push_back(name + u"/");
    source_->addFolder(u"/w/" + name, {u"sub/", u"x.txt"});
    source_->addFolder(u"/w/" + name + u"/sub", {i == 123 ? u"needle.txt" : u"leaf.txt"});
  }
  source_->addFolder(u"/w", names);
  search_.setDepthLimit(0);
  search_.setRoot(u"/w");
  search_.setFilter(u"123needle");
  EXPECT_STREQ(nameOf(settle(search_)), "depth limit reached");
  search_.setDepthLimit(1);
  EXPECT_STREQ(nameOf(settle(search_)), "depth limit reached");
  EXPECT_EQ(shown(search_), Texts{});
  search_.setDepthLimit(3);
  EXPECT_STREQ(nameOf(settle(search_)), "complete");
  EXPECT_EQ(shown(search_), (Texts{u"f 123/sub/needle.txt"}));
  EXPECT_EQ(source_->totalReads(), 1 + 2 * folders) << "each folder once";
  EXPECT_EQ(search_.counters().requestsPosted, std::uint64_t{1 + 2 * folders});
}

// The search stops within its bound even while a read hangs.
TEST_F(ExplorerSearchFake, StoppingWithAHangingReadIsBounded) {
  search_.setRoot(u"/r");
  source_->block(u"/r");
  search_.setFilter(u"");
  search_.poll();
  ASSERT_TRUE(source_->waitUntilReading(u"/r"));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(search_.stopWorker(std::chrono::milliseconds(100)));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
  source_->release();
}

}  // namespace

// A deep search over thousands of folders, with budgets far below what it
// reads: far more list requests than the request ring holds wait on the
// window's side while the worker is over its budget. Whatever the timing,
// the exchange must keep going until the search completes, every time.
TEST(ExplorerSearchStress, ManyFoldersAndSmallBudgetsAlwaysComplete) {
  struct Case {
    int folders;
    std::uint32_t budget;
    int runs;
  };
  const Case cases[] = {
      {1500, 20 * 1024, 6},  {1500, 64 * 1024, 6},  {1500, 112 * 1024, 6},
      {1500, 153 * 1024, 6}, {3000, 224 * 1024, 3}, {3000, 2 * 1024 * 1024, 3},
  };
  for (const Case& c : cases) {
    auto source = std::make_shared<FakeFolderSource>();
    Texts folders;
    for (int i = 0; i < c.folders; ++i) {
      const std::u16string name = u"Folder number " + decimal(i);
      folders.push_back(name + u"/");
      source->addFolder(u"/stress/root/" + name, {u"inner/", u"notes.txt", u"data.bin"});
      source->addFolder(u"/stress/root/" + name + u"/inner", {u"leaf.txt"});
    }
    source->addFolder(u"/stress/root/Folder number 1234/inner", {u"target.txt"});
    source->addFolder(u"/stress/root", folders);
    for (int run = 0; run < c.runs; ++run) {
      ExplorerSearch search(source);
      search.setResultLimit(10);
      search.setDepthLimit(3);
      search.setMemoryBudget(c.budget);
      search.setRoot(u"/stress/root");
      search.setFilter(u"1234intarg");
      const Answer answer = settle(search);
      ASSERT_STREQ(nameOf(answer), "complete")
          << c.folders << " folders, budget " << c.budget << ", run " << run
          << ": the search stopped with " << search.requestsInFlight() << " requests in flight, "
          << search.counters().overBudgetAnswers << " over-budget answers taken";
      EXPECT_EQ(shown(search), (Texts{u"Folder number 1234/inner/target.txt"}))
          << c.folders << " folders, budget " << c.budget << ", run " << run;
    }
  }
}

// A window that looks through fewer listings per turn than the worker
// reads (a busy window; here a poll slice of nothing, so that each poll
// looks at a few entries only): the worker fills the budget with listings
// read ahead. Memory for the next one must come from the listings already
// looked through, not from those read ahead and not looked at yet: each of
// those pushed out is read once more, and once the cache is full of them
// every new read pushes out another, the level read two and three times.
TEST(ExplorerSearchStress, ABusyWindowReadsEachFolderOnce) {
  constexpr int folders = 3000;
  auto source = std::make_shared<FakeFolderSource>();
  Texts names;
  for (int i = 0; i < folders; ++i) {
    const std::u16string name = u"Folder number " + decimal(i);
    names.push_back(name + u"/");
    source->addFolder(u"/stress/root/" + name, {u"inner/", u"notes.txt", u"data.bin"});
    source->addFolder(u"/stress/root/" + name + u"/inner",
                      {i == 1234 ? u"target.txt" : u"leaf.txt"});
  }
  source->addFolder(u"/stress/root", names);
  // How far the worker gets ahead depends on the timing: a few runs each.
  for (const std::uint32_t budget : {64u << 10, 160u << 10, 224u << 10, 512u << 10}) {
    for (int run = 0; run < 4; ++run) {
      const int before = source->totalReads();
      ExplorerSearch search(source);
      search.setResultLimit(10);
      search.setDepthLimit(3);
      search.setMemoryBudget(budget);
      search.setPollSlice(std::chrono::microseconds(0));
      search.setRoot(u"/stress/root");
      search.setFilter(u"1234intarg");
      ASSERT_STREQ(nameOf(settle(search)), "complete") << "budget " << budget << ", run " << run;
      EXPECT_EQ(shown(search), (Texts{u"Folder number 1234/inner/target.txt"}))
          << "budget " << budget << ", run " << run;
      const int reads = source->totalReads() - before;
      // A listing pushed out while the window waits for a read may come
      // back now and then; the whole level read again may not.
      EXPECT_LE(reads, (1 + 2 * folders) * 11 / 10)
          << "budget " << budget << ", run " << run << ": " << reads << " reads of "
          << 1 + 2 * folders << " folders, " << search.counters().overBudgetAnswers
          << " over-budget answers";
    }
  }
}
