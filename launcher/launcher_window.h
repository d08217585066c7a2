// The launcher window: a modeless dialog (template 129) with the edit box the
// user types into, a flat default OK button and the result list. It lives for
// the whole process; the hotkey and the tray icon show and hide it.
#ifndef RUVO_LAUNCHER_LAUNCHER_WINDOW_H
#define RUVO_LAUNCHER_LAUNCHER_WINDOW_H

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "launcher/launcher_backend.h"
#include "launcher/result_row.h"
#include "winui/dialog.h"
#include "winui/dialog_resize.h"
#include "winui/message_loop.h"
#include "winui/subclass.h"

class LauncherWindow : public winui::Dialog,
                       public winui::MessageFilter,
                       public winui::IdleHandler,
                       public winui::AltMessageHandler {
 public:
  static constexpr UINT kTrayMessage = WM_APP + 1;
  static constexpr UINT kTakeDroppedPath = WM_APP + 2;
  // Posted to itself after a change of the monitor's DPI: the rows are
  // measured again once the controls have their new fonts. Carries nothing.
  static constexpr UINT kRelayout = WM_APP + 3;
  static constexpr UINT_PTR kAutosaveTimer = 1;
  static constexpr UINT_PTR kCaptionTimer = 2;
  static constexpr UINT kCaptionErrorMs = 1500;
  // The registered message by which a second start of the launcher asks
  // this one to show itself. It carries nothing.
  static constexpr const wchar_t* kShowRequestName = L"Ruvo.Launcher.ShowRequest";

  LauncherWindow(winui::MessageLoop& loop, HINSTANCE instance,
                 std::unique_ptr<LauncherBackend> backend);
  ~LauncherWindow() override;

  // The modeless dialog, owned by owner; false when it cannot be created.
  bool create(HWND owner);

  // Called on the user-interface thread only, from here on.
  HWND edit() const { return edit_; }
  HWND list() const { return list_; }
  HWND tooltip() const { return tooltip_; }
  LauncherBackend& backend() { return *backend_; }
  winui::MessageLoop& loop() { return loop_; }
  HINSTANCE instance() const { return instance_; }

  std::u16string editText() const;
  // The item data of the selected row; false when no row is selected.
  bool selectedItem(std::uint32_t& item) const;
  std::size_t rowCount() const;
  int selectedRow() const;

  // Refills the list for the edit text (search, rows, icons, tooltips, the
  // window's height, the first row selected).
  void updateResults();
  // Gives the window the height of rows list rows, keeping its edges.
  void layoutForRows(std::size_t rows);
  void layoutForRows(std::size_t rows, int left, int top, int right);
  int fixedHeight() const { return fixedHeight_; }

  // The text of string stringId in the caption for 1.5 s, with the error
  // beep.
  void showCaptionError(UINT stringId);
  void restoreCaption();

  // Show and bring to the front, or hide when already in front.
  void toggle();
  void bringToFront();
  // Show and bring to the front (a second start asked for the window); while
  // the keyword manager runs, its window comes to the front instead.
  void showOnRequest();

  // The operations' Enter and double-click: runs the selected row.
  void runSelected(bool withHistory);
  void selectAllText();

  // Queues a dropped path for the add-command dialog and posts the message
  // that takes it.
  void queueDroppedPath(std::u16string path);

  // Stops the services, stores the rectangle, destroys the window, saves,
  // then posts the quit message with exitCode.
  void shutdown(int exitCode, bool sessionEnding = false);

  // winui::MessageFilter
  bool preTranslateMessage(MSG& msg) override;
  // winui::IdleHandler: nothing to do, but registered like the other
  // programs' windows so that the loop's idle phase is exercised.
  void onIdle() override {}

 protected:
  bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  bool onAltMessage(int mapId, HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                    LRESULT& result) override;

 private:
  enum AltMap { kEditMap = 1, kListMap = 2 };

  struct FrameMetrics {
    int vertical = 0;    // caption height plus twice the sizing-frame height
    int horizontal = 0;  // twice the sizing-frame width
  };
  // From the metrics of the DPI of the window's monitor (the window is
  // per-monitor DPI aware).
  FrameMetrics currentFrameMetrics() const;
  // Sizes from the settings are clamped where they size things; the stored
  // value stays as it is.
  static constexpr std::uint32_t kMaxRows = 1000;
  static int imageCountFor(std::uint32_t maxResult);

  bool onInitDialog();
  bool onCommand(WORD id, WORD code, HWND control);
  bool onSystemCommand(WPARAM command);
  void onTimer(UINT_PTR id);
  void onSettingChange(const wchar_t* area);
  void refitFrame();
  void onDpiChanged(const RECT& suggested);
  void relayout();
  void moveSelection(int step);
  LRESULT hitTest(LPARAM lParam);
  void onMinMaxInfo(MINMAXINFO& info) const;
  void takeDroppedPath();

  void centreOnWorkArea();
  void setWindowIcons();
  void addSystemMenuEntries();
  void createImageList();
  void createTooltip();
  void fitColumn();
  void clearRows();
  void addRow(std::size_t index, const ResultRow& row);
  void onTooltipText(NMTTDISPINFOW& info) const;
  // The shell's small icon for path (nullptr: none), asked once per path
  // while the window stays shown; the caller must not destroy it.
  HICON iconFor(const std::u16string& path);
  void forgetIcons();
  std::u16string loadString(UINT id) const;

  bool onEditMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  bool onListMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  winui::MessageLoop& loop_;
  HINSTANCE instance_;
  std::unique_ptr<LauncherBackend> backend_;
  winui::DialogResize resize_;
  winui::ControlSubclass editSubclass_;
  winui::ControlSubclass listSubclass_;

  HWND edit_ = nullptr;
  HWND list_ = nullptr;
  HWND tooltip_ = nullptr;
  HIMAGELIST images_ = nullptr;
  HICON defaultIcon_ = nullptr;
  HICON bigIcon_ = nullptr;
  HICON smallIcon_ = nullptr;
  UINT taskbarCreated_ = 0;
  UINT showRequest_ = 0;

  int fixedHeight_ = 0;
  int listFrameHeight_ = 0;  // the list's non-client height, measured last
  FrameMetrics frame_;
  std::size_t lastTextLength_ = 0;
  std::vector<ResultRow> rows_;
  std::unordered_map<std::u16string, HICON> icons_;
  std::deque<std::u16string> droppedPaths_;
  bool registered_ = false;
};

#endif
