#include "keyword_manager/core/health_check.h"

#include <array>
#include <string>
#include <unordered_map>
#include <utility>

#include "utility/exception.h"
#include "utility/file/path.h"
#include "utility/text/char_class.h"
#include "utility/text/value_conversion.h"

namespace {

constexpr char16_t kTargetLabel[] = u"リンク先: ";

bool isSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool isSchemeUnit(char16_t c) {
  return isAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
}

std::u16string errorText(std::uint32_t code) { return u"エラー " + tansy::decimalText(code); }

// A text joined to another with "、", either of them possibly empty.
std::u16string joined(std::u16string first, const std::u16string& second) {
  if (first.empty()) return second;
  if (!second.empty()) first += u"、" + second;
  return first;
}

// The key under which two commands repeat each other: the keyword without
// regard to case, a NUL that no keyword part can pass, then the path the
// same way with either separator.
std::u16string duplicateKey(const CheckedCommand& command) {
  std::u16string key = tansy::toLowerCopy(command.keyword);
  key.push_back(u'\0');
  key += tansy::toLowerCopy(tansy::normalizePath(command.path));
  return key;
}

// For every command, whether a command before it has its key.
std::vector<bool> repeatedCommands(const std::vector<CheckedCommand>& commands) {
  std::vector<bool> repeated(commands.size(), false);
  std::unordered_map<std::u16string, std::size_t> first;
  first.reserve(commands.size());
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (!first.emplace(duplicateKey(commands[i]), i).second) repeated[i] = true;
  }
  return repeated;
}

// One run's knowledge of the drives and its way through one command.
class Checker {
 public:
  Checker(const HealthCheckOptions& options, HealthProbe& probe)
      : options_(options), probe_(probe) {}

  void check(const CheckedCommand& command, std::size_t index, HealthCheckSink& sink) {
    index_ = index;
    sink_ = &sink;
    checkTarget(command.path, false);
  }

 private:
  enum class Look { present, missing, asleep, notReady, unreachable, unknown };
  struct LookResult {
    Look look = Look::present;
    std::uint32_t error = 0;
  };
  struct Drive {
    bool asked = false;
    bool asleep = false;
    std::optional<bool> rootPresent;
  };

  void report(HealthProblem problem, std::u16string detail) {
    sink_->found(HealthFinding{index_, problem, std::move(detail)});
  }

  // The command's own path, or (throughShortcut) the target a shortcut
  // names, which is looked at the same way but is not followed further.
  void checkTarget(const std::u16string& target, bool throughShortcut) {
    const std::u16string about = throughShortcut ? kTargetLabel + target : std::u16string();
    switch (classifyTarget(target)) {
      case TargetKind::empty:
        if (!throughShortcut) report(HealthProblem::noPath, {});
        return;
      case TargetKind::web:
        if (!options_.checkRemote) return report(HealthProblem::remoteNotChecked, about);
        return checkWeb(target, about);
      case TargetKind::otherAddress:
        return report(HealthProblem::addressNotChecked, about);
      case TargetKind::name:
        return report(HealthProblem::nameNotChecked, about);
      case TargetKind::network:
        if (!options_.checkRemote) return report(HealthProblem::remoteNotChecked, about);
        break;
      case TargetKind::drive:
      case TargetKind::rooted:
        break;
    }
    const LookResult found = lookAt(target);
    switch (found.look) {
      case Look::present:
        if (!throughShortcut && isShortcutPath(target)) checkShortcut(target);
        return;
      case Look::missing:
        return report(
            throughShortcut ? HealthProblem::shortcutTargetMissing : HealthProblem::missing, about);
      case Look::asleep:
        return report(HealthProblem::driveAsleep, about);
      case Look::notReady:
        return report(HealthProblem::driveNotReady, about);
      case Look::unreachable:
        return report(HealthProblem::unreachable, about);
      case Look::unknown:
        return report(HealthProblem::cannotCheck, joined(about, errorText(found.error)));
    }
  }

  void checkWeb(const std::u16string& url, const std::u16string& about) {
    const tansy::WebStatus status = probe_.askWeb(url);
    switch (status.kind) {
      case tansy::WebStatus::Kind::answered:
        // Only what says for certain that the page is gone; a server that
        // wants a login or refuses robots still has the page.
        if (status.code == 404 || status.code == 410) {
          report(HealthProblem::webNotFound,
                 joined(about, u"HTTP " + tansy::decimalText(status.code)));
        }
        return;
      case tansy::WebStatus::Kind::unreachable:
        return report(HealthProblem::unreachable, joined(about, errorText(status.code)));
      case tansy::WebStatus::Kind::notAsked:
        return report(HealthProblem::addressNotChecked, about);
    }
  }

  void checkShortcut(const std::u16string& path) {
    std::u16string target;
    try {
      if (tansy::compareNoCase(path.substr(path.rfind(u'.') + 1), u"lnk") == 0) {
        const ShortcutLink link = probe_.shortcuts().readLink(tansy::backslashPath(path));
        // A shell-namespace item has no path to look at; a target that may
        // have been cut off cannot be judged.
        if (link.targetPath.empty() || !link.complete) return;
        target = link.targetPath;
      } else {
        target = probe_.shortcuts().readUrl(path);
      }
    } catch (const tansy::Exception&) {
      return report(HealthProblem::shortcutUnreadable, {});
    }
    checkTarget(target, true);
  }

  // A local or network path; a drive is asked for its power before the
  // first look at anything on it, and nothing on a sleeping one is looked
  // at.
  LookResult lookAt(const std::u16string& path) {
    Drive* drive = nullptr;
    if (classifyTarget(path) == TargetKind::drive) {
      drive = &drives_[static_cast<std::size_t>(tansy::toLowerUnit(path[0]) - u'a')];
      if (!drive->asked) {
        drive->asked = true;
        const std::optional<bool> powered = probe_.drivePowered(tansy::toLowerUnit(path[0]));
        drive->asleep = powered.has_value() && !*powered;
      }
      if (drive->asleep) return {Look::asleep};
    }
    const EntryAnswer answer = probe_.probeEntry(path);
    switch (answer.state) {
      case EntryAnswer::State::present:
        return {Look::present};
      case EntryAnswer::State::driveNotReady:
        return {Look::notReady};
      case EntryAnswer::State::unreachable:
        return {Look::unreachable};
      case EntryAnswer::State::unknown:
        return {Look::unknown, answer.error};
      case EntryAnswer::State::missing:
        break;
    }
    // A removed stick or an empty card reader answers for its files as if
    // they were missing: the drive's root tells (asked once per run).
    if (drive != nullptr) {
      if (!drive->rootPresent) {
        const std::u16string root{path[0], u':', u'/'};
        drive->rootPresent = probe_.probeEntry(root).state == EntryAnswer::State::present;
      }
      if (!*drive->rootPresent) return {Look::notReady};
    }
    return {Look::missing};
  }

  const HealthCheckOptions& options_;
  HealthProbe& probe_;
  std::array<Drive, 26> drives_{};
  std::size_t index_ = 0;
  HealthCheckSink* sink_ = nullptr;
};

}  // namespace

std::vector<CheckedCommand> snapshotOf(CommandStore& store) {
  std::vector<CheckedCommand> commands;
  commands.reserve(store.size());
  store.forEach([&](CommandStore::Ref ref) {
    commands.push_back(CheckedCommand{store.idOf(ref), ref->keyword, ref->path});
  });
  return commands;
}

bool isNotChecked(HealthProblem problem) {
  switch (problem) {
    case HealthProblem::driveAsleep:
    case HealthProblem::remoteNotChecked:
    case HealthProblem::addressNotChecked:
    case HealthProblem::nameNotChecked:
      return true;
    default:
      return false;
  }
}

std::u16string findingText(const HealthFinding& finding) {
  std::u16string text;
  switch (finding.problem) {
    case HealthProblem::noPath:
      text = u"パスが空です";
      break;
    case HealthProblem::missing:
      text = u"見つかりません";
      break;
    case HealthProblem::shortcutTargetMissing:
      text = u"ショートカットのリンク先が見つかりません";
      break;
    case HealthProblem::shortcutUnreadable:
      text = u"ショートカットを読み込めません";
      break;
    case HealthProblem::driveNotReady:
      text = u"ドライブの準備ができていません";
      break;
    case HealthProblem::unreachable:
      text = u"接続できません";
      break;
    case HealthProblem::webNotFound:
      text = u"Webページが見つかりません";
      break;
    case HealthProblem::cannotCheck:
      text = u"確認できませんでした";
      break;
    case HealthProblem::duplicate:
      text = u"同じキーワードとパスのコマンドが前にあります";
      break;
    case HealthProblem::driveAsleep:
      text = u"未確認: ドライブが休止中です";
      break;
    case HealthProblem::remoteNotChecked:
      text = u"未確認: URLまたはネットワーク上のパスです";
      break;
    case HealthProblem::addressNotChecked:
      text = u"未確認: 確認できない種類のアドレスです";
      break;
    case HealthProblem::nameNotChecked:
      text = u"未確認: フルパスではありません";
      break;
  }
  if (!finding.detail.empty()) text += u"（" + finding.detail + u"）";
  return text;
}

TargetKind classifyTarget(std::u16string_view path) {
  if (path.empty()) return TargetKind::empty;
  if (tansy::isNetworkPath(path)) return TargetKind::network;
  if (isSeparator(path[0])) return TargetKind::rooted;
  if (tansy::driveLetterOf(path)) return TargetKind::drive;
  if (isAsciiLetter(path[0])) {
    std::size_t end = 1;
    while (end < path.size() && isSchemeUnit(path[end])) ++end;
    if (end >= 2 && end < path.size() && path[end] == u':') {
      const std::u16string_view scheme = path.substr(0, end);
      const bool web =
          tansy::compareNoCase(scheme, u"http") == 0 || tansy::compareNoCase(scheme, u"https") == 0;
      return web ? TargetKind::web : TargetKind::otherAddress;
    }
  }
  return TargetKind::name;
}

bool runHealthCheck(const std::vector<CheckedCommand>& commands, const HealthCheckOptions& options,
                    HealthProbe& probe, const std::atomic<bool>& cancelled, HealthCheckSink& sink) {
  const std::vector<bool> repeated = repeatedCommands(commands);
  Checker checker(options, probe);
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (cancelled.load(std::memory_order_relaxed)) return false;
    checker.check(commands[i], i, sink);
    if (repeated[i]) sink.found(HealthFinding{i, HealthProblem::duplicate, {}});
    sink.progressed(i + 1);
  }
  return true;
}
