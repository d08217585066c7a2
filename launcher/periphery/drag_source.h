// Dragging a row out of the result list: the drop source, the detection of
// the drag before OLE takes over, and the whole left-button press on the
// list.
//
// How a row drag goes:
//   1. The window sees a left-button press on its list and calls dragRowOut
//      before the list handles it.
//   2. The row under the point is made into a data object (drag_data.h).
//   3. The drag detection captures the mouse and waits for input: the
//      pointer leaving the start rectangle starts the drag; Escape, a
//      button pressed or released first ends the detection without one.
//   4. DoDragDrop runs OLE's modal loop. It asks the DragSource whether to
//      go on (QueryContinueDrag) and what cursor to show (GiveFeedback),
//      and calls the drop target under the pointer, the launcher's own
//      included (which refuses while the drag-out flag is set).
//   5. The effect comes back; the press then goes on to the list as usual.
//
// Window thread only. The DragSource is not reference counted: it lives as
// long as the window that owns it.
#ifndef RUVO_LAUNCHER_PERIPHERY_DRAG_SOURCE_H
#define RUVO_LAUNCHER_PERIPHERY_DRAG_SOURCE_H

#include <windows.h>
#include <ole2.h>

#include <functional>
#include <optional>
#include <string>

class DragSource : public IDropSource {
 public:
  // A drag begun with the left button; nothing started yet.
  void prepare(const RECT& startRectangle);
  // Captures the mouse to window and takes mouse and key messages off the
  // thread's queue without dispatching them, waiting while there are none,
  // until the pointer leaves the start rectangle (started() then holds), an
  // Escape, a button press or release ends it, or window loses the capture.
  void detect(HWND window);
  bool started() const { return started_; }

  // IUnknown: the count is not used.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // IDropSource
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override;

 private:
  bool started_ = false;
  RECT start_{};
  DWORD dragButtons_ = MK_LBUTTON;
  DWORD cancelButtons_ = MK_RBUTTON;
};

// A left-button press at pressPoint (client coordinates of list) on the
// launcher window's result list. rowPathAt gives the path of a list row
// (nullopt: the row has none). For a row under the point: sets dragOut for
// the drag (the window's drop target refuses while it is set), detects and
// runs the drag, clears dragOut. The effect of the drag: DROPEFFECT_NONE
// when there was no row or no drag; with any other effect the caller
// selects the edit box's whole text, scrolls its caret into view and gives
// it the focus. Either way the caller then lets the list handle the press.
DWORD dragRowOut(HWND window, HWND list, POINT pressPoint,
                 const std::function<std::optional<std::u16string>(int row)>& rowPathAt,
                 DragSource& source, bool& dragOut);

#endif
