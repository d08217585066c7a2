#include "launcher/periphery/drag_data.h"

#include <shlobj.h>
#include <shellapi.h>

#include <cstring>
#include <new>

#include "utility/shell/internet_shortcut.h"

namespace {

struct RegisteredFormats {
  UINT fileName = 0;
  UINT fileNameW = 0;
  UINT url = 0;
  UINT urlW = 0;
  UINT fileContents = 0;
};

// Registered by name once per process, when the first data object is made;
// a name that could not be registered is tried again by the next drag.
const RegisteredFormats* registeredFormats() {
  static RegisteredFormats formats;
  const struct {
    UINT* slot;
    const wchar_t* name;
  } names[] = {
      {&formats.fileName, L"FileName"},          {&formats.fileNameW, L"FileNameW"},
      {&formats.url, L"UniformResourceLocator"}, {&formats.urlW, L"UniformResourceLocatorW"},
      {&formats.fileContents, L"FileContents"},
  };
  bool all = true;
  for (const auto& entry : names) {
    if (*entry.slot == 0) *entry.slot = RegisterClipboardFormatW(entry.name);
    all = all && *entry.slot != 0;
  }
  return all ? &formats : nullptr;
}

HGLOBAL blockOf(const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
  if (block == nullptr) return nullptr;
  void* data = GlobalLock(block);
  if (data == nullptr) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(data, bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

CLIPFORMAT clipFormat(UINT format) { return static_cast<CLIPFORMAT>(format); }

}  // namespace

DragData::DragData(DragPayload payload, const std::vector<Offer>& offers)
    : payload_(std::move(payload)) {
  for (const Offer& offer : offers) {
    if (offer.content == Content::multibyte && !payload_.multibyte) continue;
    offers_.push_back(offer);
    formats_.push_back({offer.format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
  }
}

DragData::~DragData() {
  if (adviseHolder_ != nullptr) adviseHolder_->Release();
}

HRESULT STDMETHODCALLTYPE DragData::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject)) {
    *object = static_cast<IDataObject*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE DragData::AddRef() {
  return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG STDMETHODCALLTYPE DragData::Release() {
  const LONG left = InterlockedDecrement(&references_);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

const DragData::Offer* DragData::offerFor(CLIPFORMAT format) const {
  for (const Offer& offer : offers_) {
    if (offer.format == format) return &offer;
  }
  return nullptr;
}

HGLOBAL DragData::render(Content content) const {
  switch (content) {
    case Content::multibyte:
      return payload_.multibyte ? blockOf(*payload_.multibyte) : nullptr;
    case Content::wide:
      return blockOf(payload_.wide);
    case Content::fileList:
      return blockOf(payload_.fileList);
    case Content::internetShortcut:
      return static_cast<HGLOBAL>(tansy::makeInternetShortcut(payload_.path));
  }
  return nullptr;
}

HRESULT STDMETHODCALLTYPE DragData::GetData(FORMATETC* request, STGMEDIUM* medium) {
  try {
    if (request == nullptr || medium == nullptr) return E_POINTER;
    if ((request->tymed & TYMED_HGLOBAL) == 0) return DV_E_FORMATETC;
    const Offer* offer = offerFor(request->cfFormat);
    if (offer == nullptr) return DV_E_FORMATETC;
    HGLOBAL block = render(offer->content);
    if (block == nullptr) return E_OUTOFMEMORY;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    medium->pUnkForRelease = nullptr;
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

HRESULT STDMETHODCALLTYPE DragData::GetDataHere(FORMATETC*, STGMEDIUM*) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE DragData::QueryGetData(FORMATETC* request) {
  if (request == nullptr) return E_POINTER;
  return offerFor(request->cfFormat) != nullptr ? S_OK : DV_E_FORMATETC;
}

HRESULT STDMETHODCALLTYPE DragData::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) {
  if (out != nullptr) out->ptd = nullptr;
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE DragData::SetData(FORMATETC*, STGMEDIUM*, BOOL) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE DragData::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) {
  if (formats == nullptr) return E_POINTER;
  *formats = nullptr;
  if (direction != DATADIR_GET) return S_FALSE;
  return SHCreateStdEnumFmtEtc(static_cast<UINT>(formats_.size()), formats_.data(), formats);
}

HRESULT STDMETHODCALLTYPE DragData::DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink,
                                            DWORD* connection) {
  if (adviseHolder_ == nullptr) {
    const HRESULT made = CreateDataAdviseHolder(&adviseHolder_);
    if (FAILED(made)) {
      adviseHolder_ = nullptr;
      return made;
    }
  }
  return adviseHolder_->Advise(this, format, flags, sink, connection);
}

HRESULT STDMETHODCALLTYPE DragData::DUnadvise(DWORD connection) {
  return adviseHolder_ != nullptr ? adviseHolder_->Unadvise(connection) : OLE_E_NOCONNECTION;
}

HRESULT STDMETHODCALLTYPE DragData::EnumDAdvise(IEnumSTATDATA** advises) {
  if (adviseHolder_ != nullptr) return adviseHolder_->EnumAdvise(advises);
  if (advises != nullptr) *advises = nullptr;
  return E_FAIL;
}

FileDragData* FileDragData::create(const std::u16string& path) {
  try {
    const RegisteredFormats* registered = registeredFormats();
    if (registered == nullptr) return nullptr;
    return new FileDragData(makeDragPayload(path),
                            {{clipFormat(registered->fileName), Content::multibyte},
                             {clipFormat(registered->fileNameW), Content::wide},
                             {CF_HDROP, Content::fileList}});
  } catch (...) {
    return nullptr;
  }
}

UrlDragData* UrlDragData::create(const std::u16string& path) {
  try {
    const RegisteredFormats* registered = registeredFormats();
    if (registered == nullptr) return nullptr;
    return new UrlDragData(makeDragPayload(path),
                           {{CF_TEXT, Content::multibyte},
                            {CF_UNICODETEXT, Content::wide},
                            {clipFormat(registered->url), Content::multibyte},
                            {clipFormat(registered->urlW), Content::wide},
                            {clipFormat(registered->fileContents), Content::internetShortcut}});
  } catch (...) {
    return nullptr;
  }
}

DragData* makeDragData(const std::u16string& rowPath) {
  if (dragKindFor(rowPath) == DragDataKind::file) return FileDragData::create(rowPath);
  return UrlDragData::create(rowPath);
}
