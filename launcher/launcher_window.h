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
#include <optional>
#include <vector>

#include "launcher/core/settings/key_binding.h"
#include "launcher/periphery/drag_source.h"
#include "launcher/periphery/drop_target.h"
#include "launcher/explorer_mode.h"
#include "launcher/launcher_backend.h"
#include "launcher/launcher_view.h"
#include "launcher/core/result_row.h"
#include "launcher/periphery/row_icons.h"
#include "winui/dialog.h"
#include "winui/dialog_resize.h"
#include "winui/message_loop.h"
#include "winui/subclass.h"

class LauncherWindow : public winui::Dialog,
                       public LauncherView,
                       public winui::MessageFilter,
                       public winui::IdleHandler,
                       public winui::AltMessageHandler {
 public:
  // backend must not be null. folders: what explorer mode reads (the file
  // system when null).
  LauncherWindow(winui::MessageLoop& loop, HINSTANCE instance,
                 std::unique_ptr<LauncherBackend> backend,
                 std::shared_ptr<FolderSource> folders = nullptr);
  ~LauncherWindow() override;

  // The modeless dialog, owned by owner; false when it cannot be created.
  bool create(HWND owner);

  // Called on the user-interface thread only, from here on.
  HWND edit() const { return edit_; }
  HWND list() const { return list_; }
  HWND tooltip() const { return tooltip_; }
  LauncherBackend& backend() { return *backend_; }
  const ExplorerMode& explorer() const { return explorer_; }
  bool explorerMode() const { return explorer_.active(); }

  // LauncherView
  HWND windowHandle() const override { return hwnd(); }
  HINSTANCE instance() const override { return instance_; }
  winui::MessageLoop& loop() override { return loop_; }
  std::u16string editText() const override;
  void updateResults() override;
  void showCaptionError(UINT stringId) override;
  void toggle() override;
  void hideForKeywordManager() override;
  void showAfterKeywordManager() override;
  void settingsApplied() override;

  // The item data of the selected row; false when no row is selected.
  bool selectedItem(std::uint32_t& item) const;
  std::size_t rowCount() const;
  int selectedRow() const;

  // Gives the window the height of rows list rows, keeping its edges.
  void layoutForRows(std::size_t rows);
  void layoutForRows(std::size_t rows, int left, int top, int right);
  int fixedHeight() const { return fixedHeight_; }

  void restoreCaption();
  void bringToFront() override;
  // Show and bring to the front (a second start asked for the window); while
  // the keyword manager runs, its window comes to the front instead.
  void showOnRequest();

  // The operations' Enter and double-click: runs the selected row (in
  // explorer mode its path, never with history).
  void runSelected(bool withHistory);
  // The path of the selected row: the command's path, or in explorer mode
  // the entry's; empty when no row is selected.
  std::u16string selectedPath() const;
  // Sets the edit text and runs the update for it (also when the text stays
  // the same).
  void setEditText(const std::u16string& text);
  void selectAllText();

  // A key-down of the window's thread offered to the active key table; true
  // when a binding matched (the key is then consumed, whatever the
  // operation did).
  bool dispatchKey(unsigned virtualKey);
  void runOperation(Operation op);
  bool forgetSelectedUsage(const KeyStroke& pressed);

  // Queues a dropped path for the add-command dialog and posts the message
  // that takes it.
  void queueDroppedPath(std::u16string path);

  // Stops the services, stores the rectangle, destroys the window, saves,
  // then posts the quit message with exitCode.
  void shutdown(int exitCode, bool sessionEnding = false);
  // True once window initialisation has finished; before that no shutdown
  // runs (a message box of the initialisation delivers log-off messages).
  bool initialised() const { return initialised_; }

  // winui::MessageFilter
  bool preTranslateMessage(MSG& msg) override;
  // winui::IdleHandler: nothing to do, but registered like the other
  // programs' windows so that the loop's idle phase is exercised.
  void onIdle() override {}

 protected:
  bool onInit() override;
  bool onCommand(int id, int code, HWND control) override;
  bool onNotify(const NMHDR& header, LRESULT& result) override;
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
  // The rows shown and the images of the list: the result limit, clamped
  // (listSizeFor); the stored value stays as it is.
  int rowLimit() const;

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
  // Shows the window, restoring it when it was minimised (started from a
  // shortcut set to "Minimized", for instance).
  void showRestored();
  // The target the folder operations open: the selected row's path, else
  // the typed text (in explorer mode as a path under the root).
  std::u16string folderTarget() const;
  // Pushes the settings' limits to explorer mode.
  void applyExplorerLimits();
  // Explorer mode's fill: its rows for the answers that have arrived. For
  // a new filter (fresh) row 0 is selected as in every new search; for
  // answers to the same filter the list is refilled only when its rows
  // changed, and the selected entry stays selected while it is among them.
  void fillExplorerRows(bool fresh = false);
  // The rows into the list: layout, icons, tooltips, row `select` selected
  // (row 0 when there are fewer rows).
  void fillRows(std::vector<ResultRow> rows, std::size_t select = 0);
  // The operations of explorer mode and their shared steps.
  void stepExplorerMode();
  void stepCommandLauncherMode();
  void stepIn();
  void stepOut();
  void reload();
  void addSelectedCommand();
  // Enter (path, empty prefix); on success the edit text becomes text.
  bool enterExplorer(const std::u16string& path, const std::u16string& text);
  void moveCaretToEnd();

  void centreOnWorkArea();
  void setWindowIcons();
  void addSystemMenuEntries();
  void createImageList();
  void createTooltip();
  void fitColumn();
  void clearRows();
  void addRow(std::size_t index, const ResultRow& row);
  void onTooltipText(NMTTDISPINFOW& info) const;
  // The image of row for the list, put in place the first time the list
  // asks for it; -1 for no row.
  int rowIcon(int row);
  // A left-button press on the list: a row dragged out of it.
  void dragFromList(LPARAM point);
  // The path a row stands for (nullopt: none).
  std::optional<std::u16string> rowPath(int row) const;
  void sendToFileDialog();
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
  // Whether row i's image is in place yet (see rowIcon).
  std::vector<bool> iconShown_;
  RowIconCache icons_;
  std::deque<std::u16string> droppedPaths_;
  // The add-command dialog is open: further drops wait in the queue.
  bool addingCommand_ = false;
  DropTarget dropTarget_;
  DragSource dragSource_;
  // A row is being dragged out of the list: the window's own drop target
  // refuses it.
  bool dragOut_ = false;
  ExplorerMode explorer_;
  bool registered_ = false;
  bool initialised_ = false;
  // A log-off announced while initialisation still ran; carried out as soon
  // as it has finished.
  bool endSessionPending_ = false;
};

#endif
