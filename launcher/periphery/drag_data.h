// The data objects of a drag out of the result list. FileDragData offers a
// drive or network path as a file ("FileName", "FileNameW", CF_HDROP);
// UrlDragData offers anything else as text, as a URL and as the contents of
// an internet shortcut (CF_TEXT, CF_UNICODETEXT, "UniformResourceLocator",
// "UniformResourceLocatorW", "FileContents"). Every format is rendered into
// a new movable, zero-filled global memory block that the receiver owns.
// Whether the path has a multibyte form is decided when the object is made:
// without one the multibyte formats are neither listed nor answered.
//
// Reference counted, made with a count of 1, destroyed at the last
// release; OLE may call it on the window thread only (the launcher's
// apartment). No method lets an exception out.
#ifndef RUVO_LAUNCHER_PERIPHERY_DRAG_DATA_H
#define RUVO_LAUNCHER_PERIPHERY_DRAG_DATA_H

#include <windows.h>
#include <ole2.h>

#include <string>
#include <vector>

#include "launcher/core/periphery/drag_payload.h"

class DragData : public IDataObject {
 public:
  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // IDataObject
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* request, STGMEDIUM* medium) override;
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* request, STGMEDIUM* medium) override;
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* request) override;
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink,
                                    DWORD* connection) override;
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD connection) override;
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** advises) override;

  // The formats in the order they are listed.
  const std::vector<FORMATETC>& formats() const { return formats_; }

 protected:
  enum class Content { multibyte, wide, fileList, internetShortcut };
  struct Offer {
    CLIPFORMAT format;
    Content content;
  };
  DragData(DragPayload payload, const std::vector<Offer>& offers);
  virtual ~DragData();

 private:
  const Offer* offerFor(CLIPFORMAT format) const;
  HGLOBAL render(Content content) const;

  LONG references_ = 1;
  DragPayload payload_;
  std::vector<Offer> offers_;
  std::vector<FORMATETC> formats_;
  IDataAdviseHolder* adviseHolder_ = nullptr;
};

class FileDragData : public DragData {
 public:
  // Null when a format cannot be registered or memory runs out.
  static FileDragData* create(const std::u16string& path);

 private:
  using DragData::DragData;
};

class UrlDragData : public DragData {
 public:
  static UrlDragData* create(const std::u16string& path);

 private:
  using DragData::DragData;
};

// The object a row path drags as (see dragKindFor); null as above.
DragData* makeDragData(const std::u16string& rowPath);

#endif
