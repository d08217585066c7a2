// Drag and drop in-process: the data objects' formats and contents, the
// drop target under real OLE drags (DoDragDrop onto our own window), the
// bounded reading of dropped blocks, the drop source's answers, the drag
// detection (which must wait, not spin), and a row dragged out of a list
// view with the system's input.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "launcher/periphery/drag_data.h"
#include "launcher/periphery/drag_source.h"
#include "launcher/periphery/drop_target.h"
#include "tests/launcher/periphery/modal_script.h"
#include "tests/support/temp_dir.h"
#include "winui/text.h"

namespace {

UINT format(const wchar_t* name) { return RegisterClipboardFormatW(name); }

// The bytes of a global memory block.
std::string blockBytes(HGLOBAL block) {
  const void* data = GlobalLock(block);
  std::string bytes(static_cast<const char*>(data), GlobalSize(block));
  GlobalUnlock(block);
  return bytes;
}

std::string utf16z(const std::u16string& text) {
  std::string bytes(reinterpret_cast<const char*>(text.c_str()), 2 * text.size() + 2);
  return bytes;
}

std::string getData(IDataObject* data, UINT cf, HRESULT* result = nullptr,
                    DWORD tymed = TYMED_HGLOBAL) {
  FORMATETC request{static_cast<CLIPFORMAT>(cf), nullptr, DVASPECT_CONTENT, -1, tymed};
  STGMEDIUM medium{};
  const HRESULT got = data->GetData(&request, &medium);
  if (result != nullptr) *result = got;
  if (FAILED(got)) return {};
  EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
  EXPECT_EQ(medium.pUnkForRelease, nullptr);
  std::string bytes = blockBytes(medium.hGlobal);
  ReleaseStgMedium(&medium);
  return bytes;
}

std::vector<UINT> listedFormats(IDataObject* data) {
  std::vector<UINT> formats;
  IEnumFORMATETC* list = nullptr;
  if (FAILED(data->EnumFormatEtc(DATADIR_GET, &list)) || list == nullptr) return formats;
  FORMATETC entry{};
  while (list->Next(1, &entry, nullptr) == S_OK) {
    EXPECT_EQ(entry.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
    EXPECT_EQ(entry.dwAspect, static_cast<DWORD>(DVASPECT_CONTENT));
    EXPECT_EQ(entry.lindex, -1);
    formats.push_back(entry.cfFormat);
  }
  list->Release();
  return formats;
}

// Compares the start of a block (blocks may be larger than asked) and
// requires zeros after it.
void expectBlock(const std::string& block, const std::string& expected) {
  ASSERT_GE(block.size(), expected.size());
  EXPECT_EQ(block.substr(0, expected.size()), expected);
  EXPECT_EQ(block.find_first_not_of('\0', expected.size()), std::string::npos);
}

class OleTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr))); }
  void TearDown() override { OleUninitialize(); }
};

using DataObjectTest = OleTest;

TEST_F(DataObjectTest, FilePathOffersItsNameInThreeFormats) {
  const std::u16string path = u"C:\\データ\\file.txt";
  DragData* data = makeDragData(path);
  ASSERT_NE(data, nullptr);
  const UINT fileName = format(L"FileName"), fileNameW = format(L"FileNameW");
  EXPECT_EQ(listedFormats(data), (std::vector<UINT>{fileName, fileNameW, CF_HDROP}));

  expectBlock(getData(data, fileName),
              std::string("C:\\\x83\x66\x81\x5B\x83\x5E\\file.txt", 18) + '\0');
  expectBlock(getData(data, fileNameW), utf16z(path));
  const std::string list = getData(data, CF_HDROP);
  ASSERT_GE(list.size(), 2 * path.size() + 24);
  DROPFILES header{};
  std::memcpy(&header, list.data(), sizeof(header));
  EXPECT_EQ(header.pFiles, 20u);
  EXPECT_EQ(header.pt.x, 0);
  EXPECT_EQ(header.fNC, FALSE);
  EXPECT_EQ(header.fWide, TRUE);
  expectBlock(list.substr(20), utf16z(path) + std::string(2, '\0'));

  // What a file receiver does with it.
  FORMATETC request{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  ASSERT_EQ(data->GetData(&request, &medium), S_OK);
  wchar_t name[MAX_PATH] = {};
  EXPECT_EQ(DragQueryFileW(static_cast<HDROP>(medium.hGlobal), 0xFFFFFFFF, nullptr, 0), 1u);
  DragQueryFileW(static_cast<HDROP>(medium.hGlobal), 0, name, MAX_PATH);
  ReleaseStgMedium(&medium);
  EXPECT_EQ(winui::fromWide(name), path);

  HRESULT result = S_OK;
  getData(data, CF_TEXT, &result);
  EXPECT_EQ(result, DV_E_FORMATETC);
  getData(data, fileNameW, &result, TYMED_ISTREAM);
  EXPECT_EQ(result, DV_E_FORMATETC);
  FORMATETC text{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  EXPECT_EQ(data->QueryGetData(&text), DV_E_FORMATETC);
  FORMATETC any{CF_HDROP, nullptr, DVASPECT_ICON, 3, TYMED_ISTREAM};
  EXPECT_EQ(data->QueryGetData(&any), S_OK);
  EXPECT_EQ(data->QueryGetData(nullptr), E_POINTER);
  EXPECT_EQ(data->GetData(nullptr, &medium), E_POINTER);
  EXPECT_EQ(data->Release(), 0u);
}

TEST_F(DataObjectTest, UrlOffersTextUrlAndShortcutContents) {
  const std::u16string url = u"http://example.com/a?b=1";
  DragData* data = makeDragData(url);
  ASSERT_NE(data, nullptr);
  const UINT locator = format(L"UniformResourceLocator");
  const UINT locatorW = format(L"UniformResourceLocatorW");
  const UINT contents = format(L"FileContents");
  EXPECT_EQ(listedFormats(data),
            (std::vector<UINT>{CF_TEXT, CF_UNICODETEXT, locator, locatorW, contents}));
  expectBlock(getData(data, CF_TEXT), std::string("http://example.com/a?b=1") + '\0');
  expectBlock(getData(data, locator), std::string("http://example.com/a?b=1") + '\0');
  expectBlock(getData(data, CF_UNICODETEXT), utf16z(url));
  expectBlock(getData(data, locatorW), utf16z(url));
  const std::string shortcut = getData(data, contents);
  const std::u16string text(reinterpret_cast<const char16_t*>(shortcut.data()),
                            shortcut.size() / 2);
  EXPECT_NE(text.find(u"[InternetShortcut]"), std::u16string::npos) << test_support::toUtf8(text);
  EXPECT_NE(text.find(u"URL = \"http://example.com/a?b=1\""), std::u16string::npos);
  HRESULT result = S_OK;
  getData(data, CF_HDROP, &result);
  EXPECT_EQ(result, DV_E_FORMATETC);
  data->Release();

  // Neither a drive nor a network path: a bare program name drags as text.
  DragData* bare = makeDragData(u"notepad");
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(listedFormats(bare).size(), 5u);
  bare->Release();
}

TEST_F(DataObjectTest, PathOutsideTheCodePageOffersOnlyTheUnicodeFormats) {
  DragData* file = makeDragData(u"C:\\☃\\한.txt");
  ASSERT_NE(file, nullptr);
  const UINT fileName = format(L"FileName");
  EXPECT_EQ(listedFormats(file), (std::vector<UINT>{format(L"FileNameW"), CF_HDROP}));
  HRESULT result = S_OK;
  getData(file, fileName, &result);
  EXPECT_EQ(result, DV_E_FORMATETC);
  FORMATETC request{static_cast<CLIPFORMAT>(fileName), nullptr, DVASPECT_CONTENT, -1,
                    TYMED_HGLOBAL};
  EXPECT_EQ(file->QueryGetData(&request), DV_E_FORMATETC);
  expectBlock(getData(file, format(L"FileNameW")), utf16z(u"C:\\☃\\한.txt"));
  file->Release();

  DragData* url = makeDragData(u"http://example.com/☃");
  ASSERT_NE(url, nullptr);
  EXPECT_EQ(listedFormats(url),
            (std::vector<UINT>{CF_UNICODETEXT, format(L"UniformResourceLocatorW"),
                               format(L"FileContents")}));
  url->Release();
}

TEST_F(DataObjectTest, TheRestOfTheInterface) {
  DragData* data = makeDragData(u"C:\\x");
  ASSERT_NE(data, nullptr);
  IEnumFORMATETC* set = reinterpret_cast<IEnumFORMATETC*>(1);
  EXPECT_EQ(data->EnumFormatEtc(DATADIR_SET, &set), S_FALSE);
  EXPECT_EQ(set, nullptr);
  EXPECT_EQ(data->SetData(nullptr, nullptr, FALSE), E_NOTIMPL);
  EXPECT_EQ(data->GetDataHere(nullptr, nullptr), E_NOTIMPL);
  EXPECT_EQ(data->DUnadvise(1), OLE_E_NOCONNECTION);
  IEnumSTATDATA* advises = nullptr;
  EXPECT_EQ(data->EnumDAdvise(&advises), E_FAIL);
  IUnknown* unknown = nullptr;
  ASSERT_EQ(data->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  IDropTarget* wrong = nullptr;
  EXPECT_EQ(data->QueryInterface(IID_IDropTarget, reinterpret_cast<void**>(&wrong)), E_NOINTERFACE);
  unknown->Release();
  EXPECT_EQ(data->Release(), 0u);
}

// A data object with blocks made by the test: whatever a foreign source
// might hand over.
class BlockData : public IDataObject {
 public:
  struct Entry {
    UINT format;
    std::string bytes;
  };
  explicit BlockData(std::vector<Entry> entries) : entries_(std::move(entries)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject)) {
      *object = this;
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* request, STGMEDIUM* medium) override {
    for (const Entry& entry : entries_) {
      if (entry.format != request->cfFormat) continue;
      HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, entry.bytes.size());
      std::memcpy(GlobalLock(block), entry.bytes.data(), entry.bytes.size());
      GlobalUnlock(block);
      medium->tymed = TYMED_HGLOBAL;
      medium->hGlobal = block;
      medium->pUnkForRelease = nullptr;
      return S_OK;
    }
    return DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC** list) override {
    std::vector<FORMATETC> formats;
    for (const Entry& entry : entries_) {
      formats.push_back(
          {static_cast<CLIPFORMAT>(entry.format), nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM});
    }
    return SHCreateStdEnumFmtEtc(static_cast<UINT>(formats.size()), formats.data(), list);
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

 private:
  std::vector<Entry> entries_;
};

std::string fileList(const std::vector<std::u16string>& names, std::uint32_t offset = 20) {
  DROPFILES header{};
  header.pFiles = offset;
  header.fWide = TRUE;
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof(header));
  for (const std::u16string& name : names) bytes += utf16z(name);
  bytes += std::string(2, '\0');
  return bytes;
}

std::string ansi(const char* text) { return std::string(text) + '\0'; }

TEST_F(OleTest, DroppedTextIsTheFirstFileElseTheTextWithinItsBlock) {
  const std::string unterminated = utf16z(u"抜け").substr(0, 4);
  const struct {
    std::vector<BlockData::Entry> entries;
    std::u16string text;
  } cases[] = {
      {{{CF_HDROP, fileList({u"C:\\one.txt", u"C:\\two.txt", u"C:\\three.txt"})},
        {CF_UNICODETEXT, utf16z(u"text")}},
       u"C:\\one.txt"},
      {{{CF_UNICODETEXT, utf16z(u"テキスト")}, {CF_TEXT, ansi("other")}}, u"テキスト"},
      {{{CF_UNICODETEXT, unterminated}}, u"抜け"},
      {{{CF_TEXT, std::string("\x95\x5C", 2)}}, u"表"},
      {{{CF_TEXT, std::string("a\xA0", 2)}}, u""},
      // A list whose offset points past its block, or whose name never
      // ends, is not read; the text behind it is.
      {{{CF_HDROP, fileList({u"C:\\x"}, 4000)}, {CF_UNICODETEXT, utf16z(u"fallback")}},
       u"fallback"},
      {{{CF_HDROP, fileList({u"C:\\x"}).substr(0, 26)}}, u""},
      {{{CF_HDROP, std::string(8, '\0')}}, u""},
      {{}, u""},
  };
  for (const auto& c : cases) {
    BlockData data(c.entries);
    EXPECT_EQ(DropTarget::droppedText(&data), c.text);
  }
}

TEST_F(OleTest, EffectsOfTheAcceptTest) {
  bool refusing = false;
  std::vector<std::u16string> dropped;
  DropTarget target([&] { return refusing; },
                    [&](std::u16string text) { dropped.push_back(text); });
  BlockData text({{CF_UNICODETEXT, utf16z(u"x")}});
  BlockData other({{format(L"Ruvo.Test.Other"), "x"}});
  const POINTL point{0, 0};
  const struct {
    IDataObject* data;
    bool refusing;
    DWORD allowed;
    DWORD answer;
  } cases[] = {
      {&text, false, DROPEFFECT_COPY | DROPEFFECT_LINK, DROPEFFECT_COPY},
      {&text, false, DROPEFFECT_MOVE | DROPEFFECT_LINK, DROPEFFECT_MOVE},
      {&text, false, DROPEFFECT_LINK, DROPEFFECT_LINK},
      {&text, true, DROPEFFECT_COPY, DROPEFFECT_NONE},
      {&other, false, DROPEFFECT_COPY, DROPEFFECT_NONE},
  };
  for (const auto& c : cases) {
    refusing = c.refusing;
    DWORD effect = c.allowed;
    EXPECT_EQ(target.DragEnter(c.data, 0, point, &effect), S_OK);
    EXPECT_EQ(effect, c.answer);
    effect = c.allowed;
    EXPECT_EQ(target.DragOver(0, point, &effect), S_OK);
    EXPECT_EQ(effect, c.answer);
    EXPECT_EQ(target.DragLeave(), S_OK);
  }
  refusing = false;
  DWORD effect = DROPEFFECT_COPY;
  target.DragEnter(&text, 0, point, &effect);
  EXPECT_EQ(target.Drop(&text, 0, point, &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(dropped, std::vector<std::u16string>{u"x"});
}

// A drop source that lets OLE find the target under the cursor once, then
// drops there.
class DroppingSource : public IDropSource {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    *object = IsEqualIID(iid, IID_IDropSource) || IsEqualIID(iid, IID_IUnknown) ? this : nullptr;
    return *object != nullptr ? S_OK : E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL, DWORD) override {
    return ++asked_ < 3 ? S_OK : DRAGDROP_S_DROP;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

 private:
  int asked_ = 0;
};

class DropWindowTest : public OleTest {
 protected:
  void SetUp() override {
    OleTest::SetUp();
    window = test_support::createTestWindow(L"drop here", 200, 200, 300, 200, WS_EX_TOPMOST);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(target.registerOn(window));
    SetForegroundWindow(window);
    SetCursorPos(350, 300);
    test_support::pumpMessages(100);
  }
  void TearDown() override {
    target.revoke();
    DestroyWindow(window);
    CloseHandle(targetAsked);
    OleTest::TearDown();
  }

  // A real drag of data by OLE onto the window.
  DWORD dragOnto(IDataObject* data) {
    DroppingSource source;
    DWORD effect = 0xFF;
    DoDragDrop(data, &source, DROPEFFECT_COPY | DROPEFFECT_LINK, &effect);
    return effect;
  }

  HWND window = nullptr;
  bool refusing = false;
  std::vector<std::u16string> dropped;
  // Set when the target asks whether to refuse: a drag entered the window.
  HANDLE targetAsked = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DropTarget target{[this] {
                      SetEvent(targetAsked);
                      return refusing;
                    },
                    [this](std::u16string text) { dropped.push_back(std::move(text)); }};
};

TEST_F(DropWindowTest, FileAndTextDroppedByOle) {
  DragData* file = makeDragData(u"C:\\ドロップ\\a.txt");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(dragOnto(file), static_cast<DWORD>(DROPEFFECT_NONE));
  file->Release();
  DragData* url = makeDragData(u"https://example.com/");
  ASSERT_NE(url, nullptr);
  dragOnto(url);
  url->Release();
  EXPECT_EQ(dropped,
            (std::vector<std::u16string>{u"C:\\ドロップ\\a.txt", u"https://example.com/"}));
}

TEST_F(DropWindowTest, RefusedWhileTheOwnDragRunsAndForOtherFormats) {
  refusing = true;
  DragData* file = makeDragData(u"C:\\a.txt");
  ASSERT_NE(file, nullptr);
  dragOnto(file);
  file->Release();
  refusing = false;
  BlockData other({{format(L"Ruvo.Test.Other"), "x"}});
  dragOnto(&other);
  EXPECT_TRUE(dropped.empty());
}

TEST(DragSourceTest, AnswersOfTheDropSource) {
  DragSource source;
  source.prepare(RECT{0, 0, 10, 10});
  EXPECT_EQ(source.GiveFeedback(DROPEFFECT_COPY), S_OK) << "no cursor of ours before the start";
  EXPECT_EQ(source.QueryContinueDrag(FALSE, MK_LBUTTON), S_OK);
  EXPECT_EQ(source.QueryContinueDrag(FALSE, 0), DRAGDROP_S_CANCEL) << "released before it started";
  EXPECT_EQ(source.QueryContinueDrag(TRUE, MK_LBUTTON), DRAGDROP_S_CANCEL);
  EXPECT_EQ(source.QueryContinueDrag(FALSE, MK_LBUTTON | MK_RBUTTON), DRAGDROP_S_CANCEL);
  EXPECT_EQ(source.AddRef(), 1u);
  EXPECT_EQ(source.Release(), 1u);
}

LRESULT CALLBACK takeCaptureOnRequest(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR, DWORD_PTR) {
  if (message == WM_APP + 9) {
    SetCapture(hwnd);
    return 0;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

class DragDetectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = CreateWindowExW(0, L"Static", L"start", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100,
                             nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    GetWindowRect(window, &start);
    source.prepare(start);
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  void TearDown() override { DestroyWindow(window); }

  // A mouse message at a client point of the window, queued before the
  // detection runs.
  void post(UINT message, int x, int y, WPARAM keys = MK_LBUTTON) {
    PostMessageW(window, message, keys, MAKELPARAM(x, y));
  }

  HWND window = nullptr;
  RECT start{};
  DragSource source;
};

TEST_F(DragDetectionTest, LeavingTheStartRectangleStartsTheDrag) {
  post(WM_MOUSEMOVE, 10, 10);
  post(WM_MOUSEMOVE, 150, 50);
  post(WM_MOUSEMOVE, 250, 50);  // outside
  post(WM_MOUSEMOVE, 260, 50);
  source.detect(window);
  EXPECT_TRUE(source.started());
  EXPECT_NE(GetCapture(), window) << "the capture is released";
  MSG left{};
  EXPECT_TRUE(PeekMessageW(&left, window, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE))
      << "messages after the start stay queued for OLE";
  EXPECT_EQ(source.GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);
  EXPECT_EQ(source.QueryContinueDrag(FALSE, 0), DRAGDROP_S_DROP);
}

TEST_F(DragDetectionTest, EscapeAButtonOrTheReleaseEndItWithoutADrag) {
  const struct {
    UINT message;
    WPARAM wParam;
  } enders[] = {
      {WM_KEYDOWN, VK_ESCAPE},
      {WM_LBUTTONUP, 0},
      {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON},
      {WM_RBUTTONUP, MK_LBUTTON},
      {WM_LBUTTONDOWN, MK_LBUTTON},
  };
  for (const auto& ender : enders) {
    source.prepare(start);
    post(WM_MOUSEMOVE, 20, 20);
    PostMessageW(window, ender.message, ender.wParam, MAKELPARAM(20, 20));
    // Mouse messages are taken before key messages: a move after the
    // Escape would come first.
    if (ender.message != WM_KEYDOWN) post(WM_MOUSEMOVE, 500, 500);
    source.detect(window);
    EXPECT_FALSE(source.started()) << std::hex << ender.message;
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {}
  }
}

TEST_F(DragDetectionTest, WaitsForInputWithoutSpinning) {
  // A message the detection does not take stays queued while it waits.
  PostMessageW(window, WM_APP + 7, 0, 0);
  HANDLE thread = nullptr;
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &thread, 0, FALSE,
                  DUPLICATE_SAME_ACCESS);
  const auto cpuMs = [thread] {
    FILETIME created, exited, kernel, user;
    GetThreadTimes(thread, &created, &exited, &kernel, &user);
    const auto ticks = [](const FILETIME& t) {
      return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return (ticks(kernel) + ticks(user)) / 10000;
  };
  bool detecting = false;
  unsigned long long busyMs = 0;
  DWORD waitedMs = 0;
  std::thread mover([&] {
    // A message sent to the window is taken only by the detection's peeking
    // (the test thread takes no messages before it), so the answer says
    // that the detection runs and has found nothing to take.
    detecting = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, nullptr) != 0;
    const unsigned long long before = cpuMs();
    const DWORD began = GetTickCount();
    // Half a second with nothing to take, measured: a detection that spins
    // burns it. (Not a wait for anything; the handshake above is that.)
    Sleep(500);
    waitedMs = GetTickCount() - began;
    busyMs = cpuMs() - before;
    PostMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(900, 10));
  });
  source.detect(window);
  mover.join();
  CloseHandle(thread);
  ASSERT_TRUE(detecting) << "the detection took no sent message while it waited";
  EXPECT_TRUE(source.started());
  EXPECT_LT(busyMs, waitedMs / 4) << "the detection spun for " << busyMs << " ms of " << waitedMs;
  MSG msg{};
  EXPECT_TRUE(PeekMessageW(&msg, window, WM_APP + 7, WM_APP + 7, PM_REMOVE));
}

TEST_F(DragDetectionTest, LosingTheCaptureEndsIt) {
  HWND other = CreateWindowExW(0, L"Static", L"other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
  // The window procedure of "other" is the system's; the test takes the
  // capture from a sent message through a subclass.
  SetWindowSubclass(other, takeCaptureOnRequest, 1, 0);
  std::thread taker([&] {
    // Another thread cannot take the capture; a sent message that takes it
    // here, as the system's activation would, ends the detection. The test
    // thread takes sent messages only in the detection's peeking, after the
    // detection has captured the mouse.
    SendMessageW(other, WM_APP + 9, 0, 0);
  });
  source.detect(window);
  taker.join();
  EXPECT_FALSE(source.started());
  ReleaseCapture();
  DestroyWindow(other);
}

// A list view with rows; a press on it drags the row under the pointer.
class RowDragTest : public DropWindowTest {
 protected:
  void SetUp() override {
    DropWindowTest::SetUp();
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    launcher = test_support::createTestWindow(L"launcher", 600, 200, 200, 150);
    list = CreateWindowExW(0, WC_LISTVIEWW, L"",
                           WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL,
                           0, 0, 200, 150, launcher, nullptr, nullptr, nullptr);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = 190;
    ListView_InsertColumn(list, 0, &column);
    for (int i = 0; i < 3; ++i) {
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = i;
      item.pszText = const_cast<wchar_t*>(L"row");
      ListView_InsertItem(list, &item);
    }
    RECT row{};
    ListView_GetItemRect(list, 1, &row, LVIR_BOUNDS);
    rowPoint = {row.left + 20, (row.top + row.bottom) / 2};
  }
  void TearDown() override {
    DestroyWindow(launcher);
    DropWindowTest::TearDown();
  }

  std::optional<std::u16string> rowPath(int row) {
    askedRows.push_back(row);
    return row == 1 ? std::optional<std::u16string>(u"C:\\行\\two.txt") : std::nullopt;
  }

  // The launcher's drop source, which also tells when OLE first asks it
  // whether to go on: the drag runs.
  struct TellingSource : DragSource {
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override {
      SetEvent(asked);
      return DragSource::QueryContinueDrag(escapePressed, keyState);
    }
    ~TellingSource() { CloseHandle(asked); }
    HANDLE asked = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  };

  // How long a step of the system's input may take before the test gives up
  // on it; only a broken drag takes that long.
  static constexpr DWORD kStepMs = 10000;

  HWND launcher = nullptr;
  HWND list = nullptr;
  POINT rowPoint{};
  std::vector<int> askedRows;
  TellingSource source;
  bool dragOut = false;
};

TEST_F(RowDragTest, PressBelowTheRowsDragsNothing) {
  const DWORD effect = dragRowOut(
      launcher, list, POINT{20, 140}, [this](int row) { return rowPath(row); }, source, dragOut);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_TRUE(askedRows.empty());
}

TEST_F(RowDragTest, ReleasedInsideTheWindowDragsNothing) {
  PostMessageW(launcher, WM_LBUTTONUP, 0, MAKELPARAM(rowPoint.x, rowPoint.y));
  const DWORD effect = dragRowOut(
      launcher, list, rowPoint, [this](int row) { return rowPath(row); }, source, dragOut);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(askedRows, std::vector<int>{1});
  EXPECT_FALSE(dragOut);
  EXPECT_TRUE(dropped.empty());
}

TEST_F(RowDragTest, RowDraggedOntoAnotherWindowWithTheSystemsInput) {
  // Press on the row, leave the launcher, release over the drop window.
  POINT press = rowPoint;
  ClientToScreen(list, &press);
  SetCursorPos(press.x, press.y);
  test_support::pumpMessages(50);
  const int width = GetSystemMetrics(SM_CXSCREEN) - 1, height = GetSystemMetrics(SM_CYSCREEN) - 1;
  const auto mouse = [&](DWORD flags, int x, int y) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = x * 65535 / width;
    input.mi.dy = y * 65535 / height;
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    SendInput(1, &input, sizeof(input));
  };
  mouse(MOUSEEVENTF_LEFTDOWN, press.x, press.y);
  // The press is the launcher's to take, as its list's subclass would,
  // before the list sees it.
  MSG down{};
  for (DWORD began = GetTickCount(); GetTickCount() - began < 2000;) {
    if (PeekMessageW(&down, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE)) break;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_MOUSEBUTTON);
  }
  ASSERT_EQ(down.message, static_cast<UINT>(WM_LBUTTONDOWN));
  bool sawDragOut = false;
  bool detecting = false, dragging = false, overTheTarget = false;
  std::thread mover([&] {
    // Each step waits until the test thread has taken the one before. The
    // detection must have captured the mouse before the pointer leaves the
    // launcher (the moves would go to whatever window is under it), and OLE
    // must have found the drop window under the pointer before the release
    // drops there. A sent message reaches the test thread only in the
    // detection's peeking; OLE asks the source whether to go on as soon as
    // its loop runs; the drop window's target asks whether to refuse when
    // the pointer enters it.
    detecting = SendMessageTimeoutW(launcher, WM_NULL, 0, 0, SMTO_NORMAL, kStepMs, nullptr) != 0;
    mouse(0, press.x - 200, press.y + 150);
    dragging = WaitForSingleObject(source.asked, kStepMs) == WAIT_OBJECT_0;
    mouse(0, 350, 300);
    overTheTarget = WaitForSingleObject(targetAsked, kStepMs) == WAIT_OBJECT_0;
    mouse(MOUSEEVENTF_LEFTUP, 350, 300);
  });
  const DWORD effect = dragRowOut(
      launcher, list, rowPoint,
      [&](int row) {
        sawDragOut = dragOut;
        return rowPath(row);
      },
      source, dragOut);
  mover.join();
  EXPECT_TRUE(detecting) << "the detection never took a sent message";
  EXPECT_TRUE(dragging) << "OLE never asked the source whether to go on";
  EXPECT_TRUE(overTheTarget) << "the drop window's target was never asked";
  EXPECT_FALSE(sawDragOut) << "the flag is set once the data object exists";
  EXPECT_TRUE(source.started());
  EXPECT_FALSE(dragOut);
  EXPECT_EQ(dropped, std::vector<std::u16string>{u"C:\\行\\two.txt"});
  // The drop window takes the path and answers that nothing was copied.
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
}

}  // namespace
