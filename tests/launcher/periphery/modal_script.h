// Drives a modal loop (a dialog, a property sheet, a message box) from the
// thread that sits in it: steps run one after the other from a thread timer,
// which every modal loop dispatches.
#ifndef TESTS_LAUNCHER_PERIPHERY_MODAL_SCRIPT_H
#define TESTS_LAUNCHER_PERIPHERY_MODAL_SCRIPT_H

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace test_support {

class ModalScript {
 public:
  // A step answers true when done; false runs it again at the next tick
  // (waiting for a window to appear, for instance).
  using Step = std::function<bool()>;

  // Starts at once. If the steps are not done within timeoutMs, the script
  // gives up, closes the thread's frontmost dialog with Cancel and marks
  // itself timed out, so that a broken test fails instead of hanging.
  explicit ModalScript(std::vector<Step> steps, UINT timeoutMs = 20000);
  ~ModalScript();
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  bool done() const { return next_ >= steps_.size(); }
  bool timedOut() const { return timedOut_; }
  // Which step was waiting when the script gave up.
  std::size_t nextStep() const { return next_; }

 private:
  static void CALLBACK tick(HWND, UINT, UINT_PTR id, DWORD);
  void run();

  std::vector<Step> steps_;
  std::size_t next_ = 0;
  DWORD deadline_;
  bool timedOut_ = false;
  bool running_ = false;
  UINT_PTR timer_ = 0;
};

// A visible dialog of this process with the exact caption; null if none.
HWND findDialog(const std::u16string& caption);
// The text of a window.
std::u16string textOf(HWND window);
// The items of a combo box's list.
std::vector<std::u16string> comboItems(HWND combo);
// A visible top-level window of a plain class of its own (Static windows
// are transparent to hit-testing, so no drop would find them).
HWND createTestWindow(const wchar_t* title, int x, int y, int width, int height, DWORD exStyle = 0);
// Processes the thread's messages for about ms milliseconds.
void pumpMessages(DWORD ms);

}  // namespace test_support

#endif
