#include "keyword_manager/health_check_dialog.h"

#include <algorithm>
#include <climits>
#include <string>

#include "keyword_manager/core/shortcut_expansion.h"
#include "keyword_manager/resources/resource.h"
#include "utility/exception.h"
#include "winui/list_view.h"
#include "winui/text.h"
#include "utility/text/value_conversion.h"

namespace {

const char16_t* const kTitles[3] = {u"キーワード", u"パス", u"内容"};
// The text column takes the rest of the list's width.
constexpr int kWidths[2] = {100, 240};

int clampedInt(std::size_t value) {
  return static_cast<int>(std::min<std::size_t>(value, INT_MAX));
}

}  // namespace

HealthCheckDialog::~HealthCheckDialog() {
  if (registered_) loop_.removeMessageFilter(this);
  registered_ = false;
  worker_.reset();
  destroy();
}

HealthCheckDialog::HealthCheckDialog(winui::MessageLoop& loop, HealthCheckHost& host)
    : loop_(loop), host_(host), snapshot_(std::make_shared<const std::vector<CheckedCommand>>()) {}

bool HealthCheckDialog::open(HINSTANCE instance, HWND owner, std::vector<CheckedCommand> commands) {
  if (hwnd() == nullptr && winui::Dialog::create(instance, IDD_HEALTH_CHECK, owner) == nullptr)
    return false;
  ShowWindow(hwnd(), SW_SHOW);
  SetActiveWindow(hwnd());
  if (!running()) start(std::move(commands));
  return true;
}

bool HealthCheckDialog::preTranslateMessage(MSG& msg) {
  if (hwnd() == nullptr || !IsWindowVisible(hwnd())) return false;
  if (msg.hwnd != hwnd() && !IsChild(hwnd(), msg.hwnd)) return false;
  return isDialogMessage(msg);
}

bool HealthCheckDialog::onInit() {
  list_ = item(IDC_HEALTH_LIST);
  resize_.init(hwnd(), {{IDC_HEALTH_STATUS, winui::kSizeX},
                        {IDC_HEALTH_PROGRESS, winui::kSizeX},
                        {IDC_HEALTH_LIST, winui::kSizeX | winui::kSizeY},
                        {IDC_HEALTH_REMOTE, winui::kMoveY},
                        {IDC_HEALTH_SELECT, winui::kMoveY},
                        {IDC_HEALTH_EXPAND, winui::kMoveY},
                        {IDC_HEALTH_RESTART, winui::kMoveX | winui::kMoveY},
                        {IDC_HEALTH_CANCEL, winui::kMoveX | winui::kMoveY},
                        {IDCANCEL, winui::kMoveX | winui::kMoveY}});
  resize_.keepCurrentSizeAsMinimum();
  resizeWith(resize_);
  ListView_SetExtendedListViewStyleEx(list_, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  for (int column = 0; column < 3; ++column) {
    winui::list_view::addColumn(list_, column, kTitles[column], column < 2 ? kWidths[column] : 100);
  }
  ListView_SetColumnWidth(list_, 2, LVSCW_AUTOSIZE_USEHEADER);
  loop_.addMessageFilter(this);
  registered_ = true;
  return true;
}

void HealthCheckDialog::start(std::vector<CheckedCommand> commands) {
  stopCheck();
  findings_.clear();
  checked_ = 0;
  failure_.clear();
  ListView_SetItemCountEx(list_, 0, 0);
  snapshot_ = std::make_shared<const std::vector<CheckedCommand>>(std::move(commands));
  SendDlgItemMessageW(hwnd(), IDC_HEALTH_PROGRESS, PBM_SETRANGE32, 0,
                      std::max(1, clampedInt(snapshot_->size())));
  SendDlgItemMessageW(hwnd(), IDC_HEALTH_PROGRESS, PBM_SETPOS, 0, 0);
  HealthCheckOptions options;
  options.checkRemote = IsDlgButtonChecked(hwnd(), IDC_HEALTH_REMOTE) == BST_CHECKED;
  HWND self = hwnd();
  try {
    worker_ =
        std::make_unique<HealthCheckWorker>(snapshot_, options, host_.healthProbeMaker(),
                                            [self] { PostMessageW(self, kEndedMessage, 0, 0); });
    state_ = HealthCheckHandover::State::running;
    SetTimer(hwnd(), kTakeTimer, kTakeIntervalMs, nullptr);
  } catch (const tansy::Exception& e) {
    state_ = HealthCheckHandover::State::failed;
    failure_ = e.message();
  }
  showState();
  updateButtons();
}

void HealthCheckDialog::stopCheck() {
  if (!worker_) return;
  KillTimer(hwnd(), kTakeTimer);
  worker_->stop();
  takeHandover();
  // A thread let go while stuck in a call still says it runs.
  if (worker_) {
    worker_.reset();
    state_ = HealthCheckHandover::State::cancelled;
  }
}

void HealthCheckDialog::takeHandover() {
  if (!worker_) return;
  HealthCheckHandover taken = worker_->take();
  if (!taken.findings.empty()) {
    findings_.insert(findings_.end(), std::make_move_iterator(taken.findings.begin()),
                     std::make_move_iterator(taken.findings.end()));
    ListView_SetItemCountEx(list_, clampedInt(findings_.size()),
                            LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
  }
  checked_ = taken.checked;
  state_ = taken.state;
  failure_ = std::move(taken.failure);
  SendDlgItemMessageW(hwnd(), IDC_HEALTH_PROGRESS, PBM_SETPOS, clampedInt(checked_), 0);
  if (state_ != HealthCheckHandover::State::running) {
    KillTimer(hwnd(), kTakeTimer);
    // The thread has ended or is about to: the join is short.
    worker_->stop();
    worker_.reset();
  }
  showState();
  updateButtons();
}

void HealthCheckDialog::showState() {
  using State = HealthCheckHandover::State;
  const std::size_t notChecked = static_cast<std::size_t>(
      std::count_if(findings_.begin(), findings_.end(),
                    [](const HealthFinding& f) { return isNotChecked(f.problem); }));
  const std::u16string counts = u"問題: " + tansy::decimalText(findings_.size() - notChecked) +
                                u"件、未確認: " + tansy::decimalText(notChecked) + u"件";
  const std::u16string progress = u"（" + tansy::decimalText(checked_) + u" / " +
                                  tansy::decimalText(checkedCommands().size()) + u"）";
  std::u16string text;
  switch (state_) {
    case State::running:
      text = u"点検しています" + progress + u"。" + counts;
      break;
    case State::finished:
      text = u"点検が終わりました。" + counts;
      break;
    case State::cancelled:
      text = u"点検を中止しました" + progress + u"。" + counts;
      break;
    case State::failed:
      text = u"点検できませんでした。" + failure_;
      break;
  }
  SetDlgItemTextW(hwnd(), IDC_HEALTH_STATUS, winui::wide(text));
}

void HealthCheckDialog::updateButtons() {
  EnableWindow(item(IDC_HEALTH_SELECT), winui::list_view::selectedCount(list_) > 0);
  EnableWindow(item(IDC_HEALTH_EXPAND), !shortcutIds().empty());
  EnableWindow(item(IDC_HEALTH_RESTART), !running());
  EnableWindow(item(IDC_HEALTH_CANCEL), running());
  // A button that was just disabled under the focus would leave the
  // keyboard nowhere.
  HWND focus = GetFocus();
  if (focus != nullptr && IsChild(hwnd(), focus) && !IsWindowEnabled(focus)) {
    SendMessageW(hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(list_), TRUE);
  }
}

void HealthCheckDialog::hide() {
  stopCheck();
  showState();
  updateButtons();
  ShowWindow(hwnd(), SW_HIDE);
}

std::vector<CommandStore::Id> HealthCheckDialog::selectedIds() const {
  std::vector<CommandStore::Id> ids;
  for (std::size_t row : winui::list_view::selectedRows(list_)) {
    if (row >= findings_.size()) continue;
    const CommandStore::Id id = checkedCommands().at(findings_[row].index).id;
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
  return ids;
}

std::vector<CommandStore::Id> HealthCheckDialog::shortcutIds() const {
  std::vector<std::size_t> rows = winui::list_view::selectedRows(list_);
  if (rows.empty()) {
    rows.resize(findings_.size());
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = i;
  }
  std::vector<CommandStore::Id> ids;
  for (std::size_t row : rows) {
    if (row >= findings_.size()) continue;
    const CheckedCommand& command = checkedCommands().at(findings_[row].index);
    if (!isShortcutPath(command.path)) continue;
    if (std::find(ids.begin(), ids.end(), command.id) == ids.end()) ids.push_back(command.id);
  }
  return ids;
}

bool HealthCheckDialog::onCommand(int id, int, HWND) {
  runCommand(id);
  return true;
}

void HealthCheckDialog::runCommand(int id) {
  switch (id) {
    case IDC_HEALTH_SELECT: {
      const std::vector<CommandStore::Id> ids = selectedIds();
      if (!ids.empty()) host_.selectInList(ids);
      return;
    }
    case IDC_HEALTH_EXPAND: {
      const std::vector<CommandStore::Id> ids = shortcutIds();
      if (!ids.empty()) host_.expandShortcuts(ids);
      return;
    }
    case IDC_HEALTH_RESTART: {
      if (running()) return;
      std::optional<std::vector<CheckedCommand>> commands = host_.healthSnapshot();
      if (commands) {
        start(std::move(*commands));
      } else {
        SetDlgItemTextW(hwnd(), IDC_HEALTH_STATUS, L"ほかの操作が終わってから再点検してください。");
      }
      return;
    }
    case IDC_HEALTH_CANCEL:
      // The run ends after the command at hand; the timer sees it.
      if (worker_) worker_->cancel();
      return;
    case IDCANCEL:
      hide();
      return;
    default:
      return;
  }
}

void HealthCheckDialog::onGetDisplayInfo(NMLVDISPINFOW& info) {
  LVITEMW& entry = info.item;
  if (!(entry.mask & LVIF_TEXT) || entry.pszText == nullptr || entry.cchTextMax <= 0) return;
  entry.pszText[0] = L'\0';
  if (entry.iItem < 0 || static_cast<std::size_t>(entry.iItem) >= findings_.size()) return;
  const HealthFinding& finding = findings_[static_cast<std::size_t>(entry.iItem)];
  const CheckedCommand& command = checkedCommands().at(finding.index);
  std::u16string text;
  switch (entry.iSubItem) {
    case 0:
      text = command.keyword;
      break;
    case 1:
      text = command.path;
      break;
    default:
      text = findingText(finding);
      break;
  }
  const std::size_t n =
      std::min<std::size_t>(text.size(), static_cast<std::size_t>(entry.cchTextMax) - 1);
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), entry.pszText);
  entry.pszText[n] = L'\0';
}

bool HealthCheckDialog::onNotify(const NMHDR& header, LRESULT&) {
  if (header.hwndFrom != list_) return false;
  switch (header.code) {
    case LVN_GETDISPINFOW:
      onGetDisplayInfo(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)));
      return true;
    case LVN_ITEMCHANGED:
    case LVN_ODSTATECHANGED:
      if (winui::list_view::changesSelection(header)) updateButtons();
      return true;
    case NM_DBLCLK:
      runCommand(IDC_HEALTH_SELECT);
      return true;
    default:
      return false;
  }
}

bool HealthCheckDialog::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_TIMER:
      if (wParam != kTakeTimer) return false;
      takeHandover();
      return true;
    case kEndedMessage:
      takeHandover();
      return true;
    case WM_DESTROY:
      KillTimer(hwnd(), kTakeTimer);
      worker_.reset();
      if (registered_) loop_.removeMessageFilter(this);
      registered_ = false;
      return false;
    default:
      return false;
  }
}
