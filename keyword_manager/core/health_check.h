// The health check of the database: which commands point at nothing, lie on
// a drive that is not ready or asleep, are shortcuts whose target is gone,
// or repeat another command. It works on a snapshot of the commands taken
// when it starts, so that it can run on a thread of its own while the
// database is edited (HealthCheckWorker); its findings name the commands by
// CommandStore::Id, which never names another command, so they map back to
// the database as it is by then, or to nothing.
//
// Everything it asks of the system goes through HealthProbe, so that tests
// stand in for the disks, the drives' power and the web servers.
#ifndef RUVO_KEYWORD_MANAGER_CORE_HEALTH_CHECK_H
#define RUVO_KEYWORD_MANAGER_CORE_HEALTH_CHECK_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keyword_manager/core/command_store.h"
#include "keyword_manager/core/shortcut_expansion.h"
#include "utility/system/web_status.h"

// One command as the check sees it: copied, so that the check never reads
// the database itself.
struct CheckedCommand {
  CommandStore::Id id = 0;
  std::u16string keyword;
  std::u16string path;
};

// Every command of the store, in list order.
std::vector<CheckedCommand> snapshotOf(CommandStore& store);

// What is at a path, as far as the check needs to know.
struct EntryAnswer {
  enum class State {
    present,
    // Nothing under the name (the folder above may be missing too).
    missing,
    // The drive has no medium, or is not there at all.
    driveNotReady,
    // The server or share of a network path does not answer.
    unreachable,
    // Any other failure; error is the system's code.
    unknown,
  };
  State state = State::present;
  std::uint32_t error = 0;
};

// The system as the check asks it. Made, used and destroyed on the thread
// that runs the check.
class HealthProbe {
 public:
  virtual ~HealthProbe() = default;
  // Must not wake the drive. true: powered; false: spun down; nullopt: the
  // drive cannot be asked, which counts as awake.
  virtual std::optional<bool> drivePowered(char16_t letter) = 0;
  // What is at path ("/" or "\" separators): touches the disk.
  virtual EntryAnswer probeEntry(const std::u16string& path) = 0;
  // Reads ".lnk" and ".url" files (throws tansy::Exception for one that
  // cannot be read).
  virtual ShortcutReader& shortcuts() = 0;
  // What the server of an http:// or https:// address answers.
  virtual tansy::WebStatus askWeb(const std::u16string& url) = 0;
};

enum class HealthProblem {
  noPath,                 // the path is empty
  missing,                // nothing at the path
  shortcutTargetMissing,  // a shortcut whose target is gone
  shortcutUnreadable,     // a ".lnk" or ".url" that cannot be read
  driveNotReady,          // the drive has no medium or is not there
  unreachable,            // a server or network share that does not answer
  webNotFound,            // the server answered 404 or 410
  cannotCheck,            // the system refused to tell
  duplicate,              // same keyword and path as a command before it
  // Not looked at:
  driveAsleep,        // the drive is spun down, and looking would wake it
  remoteNotChecked,   // a web address or network path, without the option
  addressNotChecked,  // an address of a kind that cannot be checked
  nameNotChecked,     // no full path: the shell looks the name up
};

// Whether the finding says the target was not looked at, rather than found
// wanting.
bool isNotChecked(HealthProblem problem);

struct HealthFinding {
  std::size_t index = 0;  // into the snapshot
  HealthProblem problem = HealthProblem::missing;
  // Shown after the problem's text: the shortcut's target, a status or an
  // error code; may be empty.
  std::u16string detail;
};

// The problem's text, then the detail in brackets.
std::u16string findingText(const HealthFinding& finding);

// What a path is, from its text alone.
enum class TargetKind {
  empty,
  web,           // "http://" or "https://", any case
  otherAddress,  // another scheme of two letters or more ("mailto:", "shell:")
  network,       // two leading separators, either kind ("\\server\...", "//server/...")
  drive,         // a letter and ":"
  rooted,        // one leading separator: the root of the current drive (POSIX: the root)
  name,          // anything else: a name the shell looks up ("notepad")
};
TargetKind classifyTarget(std::u16string_view path);

struct HealthCheckOptions {
  // Also look at network paths and ask the servers of web addresses;
  // without it both are listed as not checked, because a server that does
  // not answer holds the check for seconds each.
  bool checkRemote = false;
};

// Where the check puts what it finds. Called on the thread that runs it.
class HealthCheckSink {
 public:
  virtual void found(HealthFinding finding) = 0;
  // The first `checked` commands of the snapshot have been looked at.
  virtual void progressed(std::size_t checked) = 0;

 protected:
  ~HealthCheckSink() = default;
};

// Looks at the commands in order and reports each one's findings before
// its progress: first its target, then whether it repeats a command before
// it (same keyword without regard to case, same path with either separator
// and without regard to case). A drive is asked for its power once per
// run, before anything on it is touched; nothing on a drive reported asleep
// is touched at all. Stops before the next command once cancelled is set;
// true when every command was looked at.
bool runHealthCheck(const std::vector<CheckedCommand>& commands, const HealthCheckOptions& options,
                    HealthProbe& probe, const std::atomic<bool>& cancelled, HealthCheckSink& sink);

#endif
