// The result view's own behaviour: its UI handler, the handler handed to every new document,
// the word link, and the system's browser control showing a page where the system has one.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "html_ctrl.h"

namespace {

// A document that records the handler it is given.
class FakeDocument : public IDispatch, public ICustomDoc {
 public:
  explicit FakeDocument(bool custom) : custom_(custom) {}
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch) *out = static_cast<IDispatch*>(this);
    else if (custom_ && iid == __uuidof(ICustomDoc)) *out = static_cast<ICustomDoc*>(this);
    else return E_NOINTERFACE;
    ++refs;
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
  STDMETHODIMP_(ULONG) Release() override { return --refs; }
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP SetUIHandler(IDocHostUIHandler* handler) override {
    given = handler;
    ++calls;
    return S_OK;
  }
  long refs = 1;
  IDocHostUIHandler* given = nullptr;
  int calls = 0;

 private:
  bool custom_;
};

class ViewWithDocument : public CTbHtmlCtrl {
 public:
  IDispatch* GetHtmlDocument() const override {
    if (document) document->AddRef();
    return document;
  }
  FakeDocument* document = nullptr;
};

TEST(ResultView, HandlerHidesTheMenuAndIsNotCounted) {
  CTbHtmlCtrl view;
  IDocHostUIHandler* handler = view.GetUIHandler();
  ASSERT_TRUE(handler);
  EXPECT_EQ(handler->AddRef(), 1u);
  EXPECT_EQ(handler->Release(), 1u);
  POINT p{1, 1};
  EXPECT_EQ(handler->ShowContextMenu(0, &p, nullptr, nullptr), S_OK);
  EXPECT_EQ(handler->GetHostInfo(nullptr), E_NOTIMPL);
  EXPECT_EQ(handler->TranslateAccelerator(nullptr, nullptr, 0), E_NOTIMPL);
  void* out = &p;
  EXPECT_EQ(handler->QueryInterface(IID_IDispatch, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(handler->QueryInterface(IID_IUnknown, &out), S_OK);
  EXPECT_EQ(out, handler);
}

TEST(ResultView, EveryNewDocumentGetsTheHandler) {
  struct Row {
    bool hasDocument, custom;
    int calls;
  };
  for (const Row& row : {Row{true, true, 1}, Row{true, false, 0}, Row{false, false, 0}}) {
    ViewWithDocument view;
    FakeDocument document(row.custom);
    if (row.hasDocument) view.document = &document;
    view.OnNavigateComplete2("file:///x.htm");
    EXPECT_EQ(document.calls, row.calls);
    if (row.calls) EXPECT_EQ(document.given, view.GetUIHandler());
    EXPECT_EQ(document.refs, 1) << "every reference it took is given back";
  }
}

TEST(ResultView, WordLinksAreNotCancelledAndNeedTheDialog) {
  // Without a dialog as parent nothing is looked up; the navigation is never cancelled.
  CTbHtmlCtrl view;
  for (const char* url : {"?tbword'abc'", "?TBWORD'abc'", "file:///a.htm", "?tb", ""}) {
    BOOL cancel = TRUE;
    view.OnBeforeNavigate2(url, 0, "", CString(), "", &cancel);
    EXPECT_FALSE(cancel) << url;
  }
}

// The system's browser control, made, navigated and reporting back as the dictionary needs it
// to show its pages. Without the system's HTML engine (Wine without its browser engine) the
// control can be made but shows nothing: then there is nothing to try, and the test says so.
TEST(ResultView, TheSystemBrowserShowsAPage) {
  HMODULE engine = ::LoadLibraryW(L"mshtml.dll");
  if (!engine) GTEST_SKIP() << "this system has no HTML engine (mshtml.dll does not load)";
  ::FreeLibrary(engine);
  const HRESULT ole = OleInitialize(nullptr);
  ASSERT_TRUE(SUCCEEDED(ole));
  HWND parent = ::CreateWindowExW(0, L"STATIC", L"probe", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  struct Probe : CTbHtmlCtrl {
    bool completed = false;
    void OnNavigateComplete2(const char* url) override {
      completed = true;
      CTbHtmlCtrl::OnNavigateComplete2(url);
    }
  };
  CWnd parentWnd;
  parentWnd.SubclassWindow(parent);
  {
    Probe view;
    const RECT r{0, 0, 300, 200};
    EXPECT_TRUE(view.Create("", WS_CHILD | WS_VISIBLE, r, &parentWnd, 5001));
    view.ShowPage("about:blank");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!view.completed && std::chrono::steady_clock::now() < until) {
      MSG msg;
      while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(view.completed) << "the navigation never completed";
    IDispatch* document = view.GetHtmlDocument();
    EXPECT_NE(document, nullptr) << "no document after the navigation";
    if (document) document->Release();
  }
  ::DestroyWindow(parent);
  OleUninitialize();
}

TEST(ResultView, ABrowserNeedsASingleThreadedApartment) {
  // A caller in the multithreaded apartment gets no view (and the dialog says so).
  std::thread([] {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    EXPECT_EQ(OleInitialize(nullptr), RPC_E_CHANGED_MODE);
    CTbHtmlCtrl view;
    const RECT r{0, 0, 10, 10};
    EXPECT_FALSE(view.Create("", WS_POPUP, r, nullptr, 5001));
    CoUninitialize();
  }).join();
}

}  // namespace
