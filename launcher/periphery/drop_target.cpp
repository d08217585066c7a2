#include "launcher/periphery/drop_target.h"

#include <shellapi.h>

#include <utility>
#include <vector>

#include "launcher/core/periphery/drag_payload.h"

namespace {

// A data object could list formats without end; no sane one lists more.
constexpr int kMaxFormatsLooked = 1024;

// A global memory block, locked for reading while the object lives.
class LockedBlock {
 public:
  explicit LockedBlock(HGLOBAL block)
      : block_(block),
        data_(block != nullptr ? GlobalLock(block) : nullptr),
        size_(data_ != nullptr ? GlobalSize(block) : 0) {}
  ~LockedBlock() {
    if (data_ != nullptr) GlobalUnlock(block_);
  }
  LockedBlock(const LockedBlock&) = delete;
  LockedBlock& operator=(const LockedBlock&) = delete;

  const std::uint8_t* data() const { return static_cast<const std::uint8_t*>(data_); }
  std::size_t size() const { return size_; }

 private:
  HGLOBAL block_;
  void* data_;
  std::size_t size_;
};

// The format in global memory, read by read while the medium is held.
template <typename Read>
std::u16string readFormat(IDataObject* data, CLIPFORMAT format, Read read) {
  FORMATETC request{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  if (FAILED(data->GetData(&request, &medium))) return {};
  std::u16string text;
  if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal != nullptr) {
    try {
      text = read(medium.hGlobal);
    } catch (...) {
      text.clear();
    }
  }
  ReleaseStgMedium(&medium);
  return text;
}

std::u16string firstFileName(HGLOBAL block) {
  {
    const LockedBlock list(block);
    if (!fileListIsBounded(list.data(), list.size())) return {};
  }
  HDROP drop = static_cast<HDROP>(block);
  const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
  if (length == 0) return {};
  std::vector<wchar_t> name(static_cast<std::size_t>(length) + 1, L'\0');
  const UINT copied = DragQueryFileW(drop, 0, name.data(), length + 1);
  return std::u16string(reinterpret_cast<const char16_t*>(name.data()),
                        copied <= length ? copied : length);
}

std::u16string unicodeText(HGLOBAL block) {
  const LockedBlock text(block);
  return unicodeTextOfBlock(text.data(), text.size());
}

std::u16string multibyteText(HGLOBAL block) {
  const LockedBlock text(block);
  return multibyteTextOfBlock(text.data(), text.size());
}

}  // namespace

DropTarget::DropTarget(std::function<bool()> refusing, std::function<void(std::u16string)> dropped)
    : refusing_(std::move(refusing)), dropped_(std::move(dropped)) {}

DropTarget::~DropTarget() {
  revoke();
  releaseHeld();
}

bool DropTarget::registerOn(HWND window) {
  revoke();
  if (FAILED(CoLockObjectExternal(this, TRUE, FALSE))) return false;
  if (FAILED(RegisterDragDrop(window, this))) {
    CoLockObjectExternal(this, FALSE, TRUE);
    return false;
  }
  window_ = window;
  return true;
}

void DropTarget::revoke() {
  if (window_ == nullptr) return;
  RevokeDragDrop(window_);
  CoLockObjectExternal(this, FALSE, TRUE);
  window_ = nullptr;
}

HRESULT STDMETHODCALLTYPE DropTarget::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget)) {
    *object = static_cast<IDropTarget*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

DWORD DropTarget::wantedEffect(IDataObject* data) const {
  if (data == nullptr || (refusing_ && refusing_())) return DROPEFFECT_NONE;
  IEnumFORMATETC* formats = nullptr;
  if (FAILED(data->EnumFormatEtc(DATADIR_GET, &formats)) || formats == nullptr) {
    return DROPEFFECT_NONE;
  }
  DWORD wanted = DROPEFFECT_NONE;
  FORMATETC format{};
  ULONG fetched = 0;
  for (int i = 0; i < kMaxFormatsLooked && formats->Next(1, &format, &fetched) == S_OK; ++i) {
    if (format.ptd != nullptr) CoTaskMemFree(format.ptd);
    if (fetched == 1 && isDroppableFormat(format.cfFormat)) {
      wanted = DROPEFFECT_COPY;
      break;
    }
  }
  formats->Release();
  return wanted;
}

void DropTarget::releaseHeld() {
  if (held_ == nullptr) return;
  held_->Release();
  held_ = nullptr;
}

HRESULT STDMETHODCALLTYPE DropTarget::DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  try {
    releaseHeld();
    if (data != nullptr) {
      data->AddRef();
      held_ = data;
    }
    const DWORD allowed = effect != nullptr ? *effect : DROPEFFECT_NONE;
    if (effect != nullptr) *effect = mapDropEffect(wantedEffect(held_), allowed);
    return S_OK;
  } catch (...) {
    if (effect != nullptr) *effect = DROPEFFECT_NONE;
    return S_OK;
  }
}

HRESULT STDMETHODCALLTYPE DropTarget::DragOver(DWORD, POINTL, DWORD* effect) {
  try {
    const DWORD allowed = effect != nullptr ? *effect : DROPEFFECT_NONE;
    if (effect != nullptr) *effect = mapDropEffect(wantedEffect(held_), allowed);
    return S_OK;
  } catch (...) {
    if (effect != nullptr) *effect = DROPEFFECT_NONE;
    return S_OK;
  }
}

HRESULT STDMETHODCALLTYPE DropTarget::DragLeave() {
  releaseHeld();
  return S_OK;
}

std::u16string DropTarget::droppedText(IDataObject* data) {
  if (data == nullptr) return {};
  std::u16string text = readFormat(data, CF_HDROP, firstFileName);
  if (text.empty()) text = readFormat(data, CF_UNICODETEXT, unicodeText);
  if (text.empty()) text = readFormat(data, CF_TEXT, multibyteText);
  return text;
}

HRESULT STDMETHODCALLTYPE DropTarget::Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  try {
    if (!(refusing_ && refusing_())) {
      std::u16string text = droppedText(data);
      if (!text.empty() && dropped_) dropped_(std::move(text));
    }
  } catch (...) {
    // Whatever went wrong, nothing was taken.
  }
  releaseHeld();
  // The source is told that nothing was copied or moved, whatever was
  // dropped: the launcher keeps no data of its own.
  if (effect != nullptr) *effect = DROPEFFECT_NONE;
  return S_OK;
}
