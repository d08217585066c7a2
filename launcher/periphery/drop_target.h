// The launcher window as an OLE drop target: a file (the first of those
// dropped) or a piece of text dropped from another program goes to the
// add-command dialog. Data that offers none of CF_HDROP, CF_UNICODETEXT
// and CF_TEXT is refused while it is dragged over, and so is everything
// while a drag out of the window's own list is running.
//
// Window thread only: OLE calls it there, also for drags the launcher
// itself started. Not reference counted; it must outlive its registration
// (revoke() before it goes). No method lets an exception out. Dropped data
// is read within the bounds of the blocks it came in.
#ifndef RUVO_LAUNCHER_PERIPHERY_DROP_TARGET_H
#define RUVO_LAUNCHER_PERIPHERY_DROP_TARGET_H

#include <windows.h>
#include <ole2.h>

#include <functional>
#include <string>

class DropTarget : public IDropTarget {
 public:
  // refusing: true while everything is to be refused (the window's
  // drag-out flag). dropped: the text of a drop, never empty; the window
  // queues it for the add-command dialog (WM_APP + 2), since the dialog must
  // not run inside OLE's drag loop.
  DropTarget(std::function<bool()> refusing, std::function<void(std::u16string)> dropped);
  ~DropTarget();
  DropTarget(const DropTarget&) = delete;
  DropTarget& operator=(const DropTarget&) = delete;

  // Registers on window (OLE initialised on this thread), keeping the
  // target locked while registered. False when the system refused.
  bool registerOn(HWND window);
  // Revokes and unlocks; nothing when not registered.
  void revoke();

  // The text a drop of data gives: the first file name, else the Unicode
  // text, else the multibyte text; empty when there is none.
  static std::u16string droppedText(IDataObject* data);

  // IUnknown: the count is not used.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // IDropTarget
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point,
                                      DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point,
                                 DWORD* effect) override;

 private:
  DWORD wantedEffect(IDataObject* data) const;
  void releaseHeld();

  std::function<bool()> refusing_;
  std::function<void(std::u16string)> dropped_;
  IDataObject* held_ = nullptr;
  HWND window_ = nullptr;
};

#endif
