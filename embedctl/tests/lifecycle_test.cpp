// The registered control in the test container, under a real display: the page's parameters,
// the frame it builds in the office, its windows, the browser's quit, events, and unloading.
#include <gtest/gtest.h>

#include <string>

#include "com/late_dispatch.h"
#include "comhost.h"
#include "docembed.h"
#include "fixture.h"

using comhost::Container;
using comhost::Param;
using com::Variant;

namespace {

HWND ContainerWindowOf(HWND control) {
  // Searches the direct children of the control's window by class and title together; null when
  // the container has not been built or is gone.
  return FindWindowExA(control, nullptr, "SOParentWindow", "OfficeContainer");
}

SIZE WindowSize(HWND w) {
  // Outer size, borders included. Should the call fail, the zeroed rectangle gives 0 by 0, which
  // no check here expects.
  RECT r = {};
  GetWindowRect(w, &r);
  return {r.right - r.left, r.bottom - r.top};
}

class LifeCycle : public ::testing::Test {
 protected:
  // Cases that arrange a failure with Configure or FailOnCall do not take it back themselves.
  void SetUp() override { fixture::ResetOffice(); }
  void TearDown() override {
    // Puts the office back even when a case that had removed it stopped at a failed ASSERT. The
    // containers are locals of the test body and so are gone by now, which is why any office
    // object still alive is a leaked reference.
    fixture::UseOffice(fixture::Office::kInProcess);
    EXPECT_EQ(fixture::LiveObjects(), 0) << fixture::OfficeLog();
  }
};

// One page and what comes of it. The order of the parameters matters, as a later one may override
// an earlier; dispatched is the single line the office must log, the address and its ReadOnly
// argument.
struct BagCase {
  const char* what;
  std::vector<Param> params;
  const wchar_t* dispatched;
  bool containerVisible;
};

TEST_F(LifeCycle, PageParameters) {
  // In the expected lines VT_BOOL -1 is true and 0 is false, as COM writes its booleans. A refused
  // or ignored address shows as the factory address of a new document, not as a failed load.
  const BagCase cases[] = {
      {"the later DocUrl wins", {{L"DocUrl", L"file:///c:/a.sxw"}, {L"DocUrl", L"file:///c:/b.sxw"}},
       L"file:///c:/b.sxw [ReadOnly=VT_BOOL 0]", true},
      {"readonly only from \"true\", never back", {{L"readonly", L"true"}, {L"readonly", L"false"}},
       L"private:factory/swriter [ReadOnly=VT_BOOL -1]", true},
      {"readonly in another case is not true", {{L"readonly", L"TRUE"}},
       L"private:factory/swriter [ReadOnly=VT_BOOL 0]", true},
      {"bLoadFrame TRUE hides", {{L"bLoadFrame", L"TRUE"}}, L"private:factory/swriter [ReadOnly=VT_BOOL 0]", false},
      {"bLoadFrame 1 hides", {{L"bLoadFrame", L"1"}}, L"private:factory/swriter [ReadOnly=VT_BOOL 0]", false},
      {"bLoadFrame true shows", {{L"bLoadFrame", L"true"}}, L"private:factory/swriter [ReadOnly=VT_BOOL 0]", true},
      {"names are case-sensitive", {{L"docurl", L"file:///c:/x.sxw"}}, L"private:factory/swriter [ReadOnly=VT_BOOL 0]",
       true},
      {"only text-typed rows count", {{L"DocUrl", L"file:///c:/x.sxw", VT_I4}},
       L"private:factory/swriter [ReadOnly=VT_BOOL 0]", true},
      {"an empty DocUrl opens a new document", {{L"DocUrl", L""}}, L"private:factory/swriter [ReadOnly=VT_BOOL 0]",
       true},
      {"a secure web address loads", {{L"DocUrl", L"HTTPS://host/a.sxw"}}, L"HTTPS://host/a.sxw [ReadOnly=VT_BOOL 0]",
       true},
      {"a web address with a command inside loads", {{L"DocUrl", L"http://host/slot:1"}},
       L"http://host/slot:1 [ReadOnly=VT_BOOL 0]", true},
      // Only documents are opened from a page: commands, scripts and any scheme the control
      // does not know open a new document.
      {"slot: command", {{L"DocUrl", L"slot:6312"}}, L"private:factory/swriter [ReadOnly=VT_BOOL 0]", true},
      {".uno: command after blanks", {{L"DocUrl", L"  .uno:Quit"}}, L"private:factory/swriter [ReadOnly=VT_BOOL 0]",
       true},
      {"macro in capitals", {{L"DocUrl", L"MACRO:///Standard.Module1.Run"}},
       L"private:factory/swriter [ReadOnly=VT_BOOL 0]", true},
      {"script scheme", {{L"DocUrl", L"vnd.ded.aved.script:Lib.Mod.Main?language=Basic"}},
       L"private:factory/swriter [ReadOnly=VT_BOOL 0]", true},
      {"service scheme", {{L"DocUrl", L"service:dez.ada.vivu.Evil"}}, L"private:factory/swriter [ReadOnly=VT_BOOL 0]",
       true},
      {"a scheme nobody listed", {{L"DocUrl", L"vnd.ded.aved.tool:run"}}, L"private:factory/swriter [ReadOnly=VT_BOOL 0]",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::ResetOffice();
    // A container of its own for each row, so no parameter or event carries over to the next.
    Container host;
    ASSERT_EQ(host.Create(CLSID_SOActiveX), S_OK);
    // Load comes before Activate: the parameters are read and held, and the document is sent to
    // the office only once activation has built the frame.
    ASSERT_EQ(host.Load(c.params), S_OK);
    ASSERT_EQ(host.Activate(), S_OK);
    // Lines ends each entry with a line break, so this equality also says that there was just one
    // dispatch.
    EXPECT_EQ(fixture::Lines(fixture::Dispatches()), std::wstring(c.dispatched) + L"\n");
    EXPECT_EQ(host.events(), std::vector<DISPID>{1});
    HWND container = ContainerWindowOf(host.controlWindow());
    ASSERT_TRUE(container);
    // IsWindowVisible looks at the parents too, so a row that expects true needs the host and
    // control windows shown as well.
    EXPECT_EQ(IsWindowVisible(container) != FALSE, c.containerVisible);
  }
}

TEST_F(LifeCycle, InitNewLoadsANewDocument) {
  Container host;
  ASSERT_EQ(host.Create(CLSID_SOActiveX), S_OK);
  // InitNew takes the place of Load for a page without parameters and leads to the same new,
  // writable document as an empty DocUrl.
  ASSERT_EQ(host.InitNew(), S_OK);
  ASSERT_EQ(host.Activate(), S_OK);
  EXPECT_EQ(fixture::Lines(fixture::Dispatches()), L"private:factory/swriter [ReadOnly=VT_BOOL 0]\n");
  EXPECT_EQ(host.events(), std::vector<DISPID>{1});
}

TEST_F(LifeCycle, BagWithoutPropertyBag2IsRefused) {
  comhost::Options options;
  // The container then hands over a bag that does not offer IPropertyBag2, the interface the
  // control needs to read the parameters.
  options.bag2 = false;
  Container host(options);
  ASSERT_EQ(host.Create(CLSID_SOActiveX), S_OK);
  EXPECT_EQ(host.Load({{L"DocUrl", L"file:///c:/a.sxw"}}), E_NOINTERFACE);
  // Nothing was read, so nothing is pending: the frame is built, no document sent.
  EXPECT_EQ(host.Activate(), S_OK);
  EXPECT_TRUE(fixture::Dispatches().empty());
  // Event 1 tells of an opened document, so a frame alone does not raise it.
  EXPECT_TRUE(host.events().empty());
}

TEST_F(LifeCycle, WithoutTheOffice) {
  fixture::UseOffice(fixture::Office::kNone);
  // Both ways to initialise must succeed although the office is missing; the lack shows first at
  // activation.
  for (bool bag : {true, false}) {
    SCOPED_TRACE(bag ? "property bag" : "InitNew");
    Container host;
    ASSERT_EQ(host.Create(CLSID_SOActiveX), S_OK);
    EXPECT_EQ(bag ? host.Load({{L"DocUrl", L"file:///c:/a.sxw"}}) : host.InitNew(), S_OK);
    // No frame can be built, so the framework sees no control window.
    EXPECT_TRUE(FAILED(host.Activate()));
    EXPECT_TRUE(host.events().empty());
    // Late-bound callers still get S_OK.
    EXPECT_EQ(comhost::CallByName(host.control(), L"closeDoc"), S_OK);
  }
  // The record is read from the fake office itself, so it has to be registered again before it can
  // be asked.
  fixture::UseOffice(fixture::Office::kInProcess);
  EXPECT_TRUE(fixture::Dispatches().empty());
}

TEST_F(LifeCycle, StartAddressWithoutDispatcher) {
  // Makes the office return no dispatcher for this one address, the same that the page names
  // below. The frame can then be built but the document not sent, and activation must report that.
  fixture::Configure(L"noDispatch", L"file:///c:/none.sxw");
  Container host;
  ASSERT_EQ(host.Create(CLSID_SOActiveX), S_OK);
  ASSERT_EQ(host.Load({{L"DocUrl", L"file:///c:/none.sxw"}}), S_OK);
  EXPECT_TRUE(FAILED(host.Activate()));
  EXPECT_TRUE(host.events().empty());
}

TEST_F(LifeCycle, FrameCreationTrace) {
  comhost::Options options;
  options.width = 500;
  options.height = 400;
  Container host(options);
  ASSERT_EQ(host.Create(CLSID_SOActiveX), S_OK);
  ASSERT_EQ(host.Load({{L"DocUrl", L"file:///c:/a.sxw"}}), S_OK);
  // Cleared after Load, so that the trace starts with the first call of the activation.
  fixture::ResetOffice();
  ASSERT_EQ(host.Activate(), S_OK);
  // The order follows from what each step needs: the rectangle goes into the descriptor, the
  // descriptor into createWindow, the window into the task, and the task into the desktop's
  // frames. Only then is the window shown and sized. Objects are set with putref, plain values
  // with put. The final 484 by 384 is 16 less each way than the 500 by 400 asked of the container.
  const std::wstring expected =
      L"serviceManager.Bridge_GetStruct(method; VT_BSTR \"dez.ada.vivu.awt.Rectangle\") -> S_OK\n"
      L"Rectangle.X(put; VT_I4 0) -> S_OK\n"
      L"Rectangle.Y(put; VT_I4 0) -> S_OK\n"
      L"Rectangle.Width(put; VT_I4 0) -> S_OK\n"
      L"Rectangle.Height(put; VT_I4 0) -> S_OK\n"
      L"serviceManager.Bridge_GetStruct(method; VT_BSTR \"dez.ada.vivu.awt.WindowDescriptor\") -> S_OK\n"
      L"WindowDescriptor.Type(put; VT_I4 0) -> S_OK\n"
      L"WindowDescriptor.WindowServiceName(put; VT_BSTR \"workwindow\") -> S_OK\n"
      L"WindowDescriptor.ParentIndex(put; VT_I4 1) -> S_OK\n"
      L"WindowDescriptor.Parent(putref; VT_DISPATCH foreign) -> S_OK\n"
      L"WindowDescriptor.Bounds(putref; VT_DISPATCH Rectangle) -> S_OK\n"
      L"WindowDescriptor.WindowAttributes(put; VT_I4 33) -> S_OK\n"
      L"serviceManager.createInstance(method; VT_BSTR \"dez.ada.vivu.awt.Toolkit\") -> S_OK\n"
      L"toolkit.createWindow(method; VT_DISPATCH WindowDescriptor) -> S_OK\n"
      L"serviceManager.createInstance(method; VT_BSTR \"dez.ada.vivu.frame.Task\") -> S_OK\n"
      L"serviceManager.createInstance(method; VT_BSTR \"dez.ada.vivu.document.TypeDetection\") -> S_OK\n"
      L"serviceManager.createInstance(method; VT_BSTR \"dez.ada.vivu.frame.FrameLoaderFactory\") -> S_OK\n"
      L"task.initialize(method; VT_DISPATCH officeWindow) -> S_OK\n"
      L"serviceManager.createInstance(method; VT_BSTR \"dez.ada.vivu.frame.Desktop\") -> S_OK\n"
      L"desktop.getFrames(method) -> S_OK\n"
      L"frames.append(method; VT_DISPATCH task) -> S_OK\n"
      L"officeWindow.setBackground(method; VT_I4 -1) -> S_OK\n"
      L"officeWindow.setVisible(method; VT_I4 1) -> S_OK\n"
      L"officeWindow.setPosSize(method; VT_I4 0, VT_I4 0, VT_I4 484, VT_I4 384, VT_I4 12) -> S_OK\n";
  std::wstring log = fixture::OfficeLog();
  // Only the beginning is compared, as the calls that load the document follow in the same log.
  EXPECT_EQ(log.substr(0, expected.size()), expected);
}

TEST_F(LifeCycle, FrameWhenTheOfficeHasNoTask) {
  // The office then gives no Task, and the control has to fall back to a plain Frame and go on
  // with that.
  fixture::Configure(L"noTask", L"1");
  Container host;
  ASSERT_EQ(host.Create(CLSID_SOActiveX), S_OK);
  ASSERT_EQ(host.InitNew(), S_OK);
  ASSERT_EQ(host.Activate(), S_OK);
  std::wstring log = fixture::OfficeLog();
  auto task = log.find(L"createInstance(method; VT_BSTR \"dez.ada.vivu.frame.Task\")");
  auto frame = log.find(L"createInstance(method; VT_BSTR \"dez.ada.vivu.frame.Frame\")");
  ASSERT_NE(task, std::wstring::npos);
  ASSERT_NE(frame, std::wstring::npos);
  // The Task is tried first; the Frame is the second choice and not made beside it from the start.
  EXPECT_LT(task, frame);
  // The document goes through the frame that was made in the Task's place.
  EXPECT_NE(log.find(L"frame.queryDispatch("), std::wstring::npos);
  EXPECT_EQ(host.events(), std::vector<DISPID>{1});
}

TEST_F(LifeCycle, FailingFrameStepStopsActivation) {
  // In the trace above this call comes after the task is initialised and before the window is
  // shown, so a failure here leaves a half-built frame.
  fixture::FailOnCall(L"frames.append");
  Container host;
  ASSERT_EQ(host.Create(CLSID_SOActiveX), S_OK);
  ASSERT_EQ(host.InitNew(), S_OK);
  EXPECT_TRUE(FAILED(host.Activate()));
  // The steps after the failed one must not run: setVisible is among the next in the trace.
  // TearDown then checks that the objects made before it were let go.
  EXPECT_EQ(fixture::OfficeLog().find(L"officeWindow.setVisible"), std::wstring::npos);
  EXPECT_TRUE(host.events().empty());
}

TEST_F(LifeCycle, WindowsAndResizing) {
  Container host;
  ASSERT_EQ(host.Create(CLSID_SOActiveX), S_OK);
  ASSERT_EQ(host.InitNew(), S_OK);
  ASSERT_EQ(host.Activate(), S_OK);
  // host window > control window > "OfficeContainer" > the office's own window
  HWND control = host.controlWindow();
  ASSERT_TRUE(control);
  EXPECT_EQ(GetParent(control), host.window());
  HWND container = ContainerWindowOf(control);
  ASSERT_TRUE(container);
  // The mask picks three style bits; others, such as visibility, may differ and are left out of
  // the check.
  EXPECT_EQ(GetWindowLongW(container, GWL_STYLE) & (WS_CHILD | WS_CLIPCHILDREN | WS_BORDER),
            WS_CHILD | WS_CLIPCHILDREN | WS_BORDER);
  HWND office = fixture::OfficeWindow();
  ASSERT_TRUE(office);
  EXPECT_EQ(GetParent(office), container);
  const RECT start = host.position();
  EXPECT_EQ(WindowSize(container).cx, start.right - start.left);

  // The container moves the control; its next paint brings the office window along.
  fixture::ResetOffice();
  // Left, top, right and bottom: 420 - 20 and 330 - 30 give the 400 by 300 expected below.
  ASSERT_EQ(host.Move({20, 30, 420, 330}), S_OK);
  // UpdateWindow has the pending paint done at once instead of waiting for the queue; the short
  // pump after it lets messages that were posted meanwhile arrive.
  UpdateWindow(control);
  Container::Pump(50);
  EXPECT_EQ(WindowSize(control).cx, 400);
  EXPECT_EQ(WindowSize(container).cx, 400);
  EXPECT_EQ(WindowSize(container).cy, 300);
  EXPECT_EQ(WindowSize(office).cx, 400);
  EXPECT_EQ(WindowSize(office).cy, 300);
  auto log = fixture::OfficeLog();
  EXPECT_NE(log.find(L"officeWindow.setPosSize(method; VT_I4 0, VT_I4 0, VT_I4 400, VT_I4 300, VT_I4 12)"),
            std::wstring::npos)
      << log;

  // Paints that change nothing cost the office nothing.
  fixture::ResetOffice();
  for (int i = 0; i < 3; ++i) {
    // Without an invalid area UpdateWindow would send no paint, and the loop would prove nothing.
    InvalidateRect(control, nullptr, TRUE);
    UpdateWindow(control);
  }
  Container::Pump(20);
  EXPECT_EQ(fixture::OfficeLog().find(L"setPosSize"), std::wstring::npos) << fixture::OfficeLog();
}

TEST_F(LifeCycle, DeactivationKeepsTheDocument) {
  // A container may deactivate and activate again (scrolling, switching tabs): the frame and
  // its document must survive that, neither disposed nor loaded anew.
  Container host;
  ASSERT_EQ(host.Create(CLSID_SOActiveX), S_OK);
  ASSERT_EQ(host.Load({{L"DocUrl", L"file:///c:/a.sxw"}}), S_OK);
  ASSERT_EQ(host.Activate(), S_OK);
  HWND control = host.controlWindow();
  HWND office = fixture::OfficeWindow();
  // The log from here on covers the deactivation and the second activation alone.
  fixture::ResetOffice();
  ASSERT_EQ(host.Deactivate(), S_OK);
  // Hidden, not destroyed: the office's window is a descendant of this one and would go with it.
  EXPECT_FALSE(IsWindowVisible(control));
  ASSERT_EQ(host.Activate(), S_OK);
  EXPECT_TRUE(IsWindowVisible(control));
  EXPECT_EQ(host.controlWindow(), control);
  EXPECT_TRUE(IsWindow(office));
  EXPECT_EQ(fixture::OfficeLog().find(L"dispose"), std::wstring::npos) << fixture::OfficeLog();
  EXPECT_TRUE(fixture::Dispatches().empty());
  // Still the one event of the first activation; a second would mean that the document had been
  // loaded again.
  EXPECT_EQ(host.events(), std::vector<DISPID>{1});
}

TEST_F(LifeCycle, BrowserQuitDisposesTheFrame) {
  Container host;
  ASSERT_EQ(host.Create(CLSID_SOActiveX), S_OK);
  // The advise is made when the container hands over its site during Create, before any document
  // or frame exists.
  EXPECT_EQ(host.browserConnections(), 1) << "the control listens to the hosting browser";
  ASSERT_EQ(host.InitNew(), S_OK);
  ASSERT_EQ(host.Activate(), S_OK);
  HWND container = ContainerWindowOf(host.controlWindow());
  ASSERT_TRUE(IsWindow(container));
  fixture::ResetOffice();
  ASSERT_TRUE(host.QuitBrowser());
  EXPECT_NE(fixture::OfficeLog().find(L"task.dispose(method) -> S_OK"), std::wstring::npos) << fixture::OfficeLog();
  // The office's frame is disposed and the container window destroyed, in the quit event itself
  // and not when the control is released.
  EXPECT_FALSE(IsWindow(container));
  // The control lives on without a frame; a second quit has nothing left to dispose.
  fixture::ResetOffice();
  ASSERT_TRUE(host.QuitBrowser());
  EXPECT_EQ(fixture::OfficeLog(), L"");
  // Closed by hand, as the count has to be read while the host object is still there.
  host.Close();
  EXPECT_EQ(host.browserConnections(), 0) << "dropping the site cancels the advise";
}

TEST_F(LifeCycle, ANewSiteLeavesTheOldBrowserAlone) {
  Container host;
  ASSERT_EQ(host.Create(CLSID_SOActiveX), S_OK);
  ASSERT_EQ(host.browserConnections(), 1);
  // A container may hand the same control a site again: the browser then still has one
  // listener, and quitting reaches the control once.
  ASSERT_EQ(host.Resite(), S_OK);
  ASSERT_EQ(host.Resite(), S_OK);
  EXPECT_EQ(host.browserConnections(), 1);
  ASSERT_EQ(host.InitNew(), S_OK);
  ASSERT_EQ(host.Activate(), S_OK);
  fixture::ResetOffice();
  ASSERT_TRUE(host.QuitBrowser());
  auto log = fixture::OfficeLog();
  // The two searches meet at the same place unless the log holds a second dispose.
  EXPECT_EQ(log.find(L"task.dispose"), log.rfind(L"task.dispose")) << log;
  host.Close();
  EXPECT_EQ(host.browserConnections(), 0);
}

// A sink of the control's events that counts them.
class CountingSink : public com::LateDispatch {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // A connection point may ask for the event interface by its own id and not for IDispatch;
    // both, and IUnknown, get the same pointer.
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IDispatch) && !IsEqualIID(iid, DIID__ISOActiveXEvents))
      return E_NOINTERFACE;
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  // Counts without deleting, as the sink is a local of the test. A plain increment is enough while
  // the calls come on the test's thread.
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++refs); }
  STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--refs); }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    // The arguments are ignored: the ids and their order are what the test compares.
    events.push_back(id);
    return S_OK;
  }
  std::vector<DISPID> events;
  // Starts at 1 for the test's own hold, so each reference held elsewhere shows as one more.
  long refs = 1;
};

TEST_F(LifeCycle, HostsThatEnumerateFindTheEvents) {
  Container host;
  ASSERT_EQ(host.Create(CLSID_SOActiveX), S_OK);
  com::ComPtr<IConnectionPointContainer> points;
  ASSERT_EQ(host.control()->QueryInterface(IID_IConnectionPointContainer, points.putVoid()), S_OK);
  com::ComPtr<IEnumConnectionPoints> enumPoints;
  ASSERT_EQ(points->EnumConnectionPoints(enumPoints.put()), S_OK);
  IConnectionPoint* found[2] = {};
  ULONG fetched = 0;
  // Two are asked for and one exists; S_FALSE means fewer than asked, and fetched tells how many
  // slots were filled.
  EXPECT_EQ(enumPoints->Next(2, found, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 1u);
  // Next hands over a counted reference. adopt takes it as it is, where a plain copy would add
  // another that nobody releases.
  com::ComPtr<IConnectionPoint> point = com::ComPtr<IConnectionPoint>::adopt(found[0]);
  IID iid = {};
  EXPECT_EQ(point->GetConnectionInterface(&iid), S_OK);
  EXPECT_TRUE(IsEqualIID(iid, DIID__ISOActiveXEvents));
  // The count may be left null when a single element is asked for.
  EXPECT_EQ(enumPoints->Next(1, found, nullptr), S_FALSE) << "only one point";
  EXPECT_EQ(enumPoints->Reset(), S_OK);
  // The first Skip passes the one point there is, the second has nothing left to pass.
  EXPECT_EQ(enumPoints->Skip(1), S_OK);
  EXPECT_EQ(enumPoints->Skip(1), S_FALSE);

  // Advised through the point it found, a host hears the events; its connection is listed
  // beside the container's own sink.
  CountingSink sink;
  DWORD cookie = 0;
  ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
  com::ComPtr<IEnumConnections> connections;
  ASSERT_EQ(point->EnumConnections(connections.put()), S_OK);
  CONNECTDATA data[3] = {};
  ASSERT_EQ(connections->Next(3, data, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 2u);
  // The container connected first, in Create, so its sink is in slot 0 and the one advised here in
  // slot 1.
  EXPECT_EQ(data[1].dwCookie, cookie);
  EXPECT_EQ(data[1].pUnk, static_cast<IUnknown*>(&sink));
  com::ComPtr<IEnumConnections> copy;
  ASSERT_EQ(connections->Clone(copy.put()), S_OK);
  // All connections were read before Clone, so a copy that keeps the position is at the end as
  // well.
  EXPECT_EQ(copy->Next(1, data + 2, nullptr), S_FALSE) << "a copy goes on from where it was";
  // Each entry came with a reference that belongs to the caller. They go back first, and the
  // enumerators after them, so that the count below is not blurred by either.
  for (ULONG i = 0; i < fetched; ++i) data[i].pUnk->Release();
  connections.reset();
  copy.reset();
  // One for the test and one for the connection point.
  EXPECT_EQ(sink.refs, 2) << "the enumerators gave back what they held";

  ASSERT_EQ(host.InitNew(), S_OK);
  ASSERT_EQ(host.Activate(), S_OK);
  EXPECT_EQ(sink.events, std::vector<DISPID>{1});
  // The sink is declared after the host and so is destroyed before it; a connection left open
  // would have the control call a sink that is gone.
  EXPECT_EQ(point->Unadvise(cookie), S_OK);
  ASSERT_EQ(point->EnumConnections(connections.put()), S_OK);
  EXPECT_EQ(connections->Next(3, data, &fetched), S_FALSE);
  // The container's own sink is still connected.
  EXPECT_EQ(fetched, 1u);
  data[0].pUnk->Release();
  EXPECT_EQ(sink.refs, 1);
}

TEST_F(LifeCycle, WithoutBrowser) {
  comhost::Options options;
  // With no browser in the site there is nothing to advise for the quit event. The control must
  // take that as normal and load its document.
  options.browser = false;
  Container host(options);
  ASSERT_EQ(host.Create(CLSID_SOActiveX), S_OK);
  ASSERT_EQ(host.InitNew(), S_OK);
  EXPECT_EQ(host.Activate(), S_OK);
  EXPECT_EQ(host.events(), std::vector<DISPID>{1});
}

TEST_F(LifeCycle, InvokeEdges) {
  Container host;
  ASSERT_EQ(host.Create(CLSID_SOActiveX), S_OK);
  IDispatch* control = host.control();
  // A valid but empty argument list, so that each call below differs from a good one in a single
  // point.
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  const IID other = IID_IUnknown;
  // Invoke's interface id is reserved and has to be IID_NULL; this is checked before the method is
  // looked at.
  EXPECT_EQ(control->Invoke(51, other, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), DISP_E_UNKNOWNINTERFACE);
  EXPECT_EQ(control->Invoke(51, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
            DISP_E_PARAMNOTOPTIONAL);
  // Past those two checks a script always sees success, whatever the method said.
  EXPECT_EQ(control->Invoke(9999, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
  Variant page;
  // The container was not activated, so there is no frame and no page to tell of; a script gets
  // S_OK all the same.
  EXPECT_EQ(comhost::CallByName(control, L"getPage", {}, &page), S_OK);
  EXPECT_EQ(comhost::CallByName(control, L"loadEx", {Variant::string(L"a"), Variant::string(L"b")}), S_OK);
  // Names come from the type library, with their ids.
  DISPID id = 0;
  // The parameter type is not const, although the name is only read.
  LPOLESTR name = const_cast<LPOLESTR>(L"RGBColor");
  EXPECT_EQ(control->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
  // Compiled clients hold the number and not the name, so a method's id must stay as it is.
  EXPECT_EQ(id, 48);
  // Early-bound callers get the method's own result: without a frame there is no document.
  com::ComPtr<ISOActiveX> early;
  ASSERT_EQ(host.control()->QueryInterface(IID_ISOActiveX, early.putVoid()), S_OK);
  // The value that late-bound callers do not get: closeDoc by name gives S_OK in WithoutTheOffice,
  // without a frame there too.
  EXPECT_EQ(early->closeDoc(), E_FAIL);
}

TEST_F(LifeCycle, EventSinks) {
  // A sink that leaves inside the event is not called again and breaks nothing.
  Container host;
  ASSERT_EQ(host.Create(CLSID_SOActiveX), S_OK);
  // The sink is removed while the control is in the middle of calling its sinks, so that walk has
  // to stand a slot emptied under it.
  host.onEvent([&](DISPID) { EXPECT_EQ(host.unadviseSink(), S_OK); });
  ASSERT_EQ(host.InitNew(), S_OK);
  ASSERT_EQ(host.Activate(), S_OK);
  EXPECT_EQ(host.events(), std::vector<DISPID>{1});

  // An emptied slot is skipped; a later sink takes it.
  Container second;
  ASSERT_EQ(second.Create(CLSID_SOActiveX), S_OK);
  ASSERT_EQ(second.unadviseSink(), S_OK);
  // The second call finds no connection left to cancel.
  EXPECT_EQ(second.unadviseSink(), S_FALSE);
  ASSERT_EQ(second.InitNew(), S_OK);
  ASSERT_EQ(second.Activate(), S_OK);
  // With its one sink gone, the control still opens the document, and the event has no one to go
  // to.
  EXPECT_TRUE(second.events().empty());
}

TEST_F(LifeCycle, TwoControlsInOneProcessThenUnload) {
  // Null if no case before this one has loaded the control; it is asked for again below, once two
  // controls exist.
  HMODULE dll = GetModuleHandleW(fixture::ControlDll().c_str());
  {
    // The block ends both containers before the last check, which needs every object of the
    // control released.
    Container a, b;
    ASSERT_EQ(a.Create(CLSID_SOActiveX), S_OK);
    ASSERT_EQ(b.Create(CLSID_SOActiveX), S_OK);
    ASSERT_EQ(a.Load({{L"DocUrl", L"file:///c:/a.sxw"}}), S_OK);
    ASSERT_EQ(b.Load({{L"DocUrl", L"file:///c:/b.sxw"}}), S_OK);
    ASSERT_EQ(a.Activate(), S_OK);
    // Both are active at once from here, so state kept per process instead of per control would
    // show in the events, windows or dispatches below.
    ASSERT_EQ(b.Activate(), S_OK);
    EXPECT_EQ(a.events(), std::vector<DISPID>{1});
    EXPECT_EQ(b.events(), std::vector<DISPID>{1});
    HWND ca = ContainerWindowOf(a.controlWindow()), cb = ContainerWindowOf(b.controlWindow());
    ASSERT_TRUE(ca && cb);
    EXPECT_NE(ca, cb);
    // One for each control.
    EXPECT_EQ(fixture::Dispatches().size(), 2u);
    if (!dll) dll = GetModuleHandleW(fixture::ControlDll().c_str());
    ASSERT_TRUE(dll);
    auto canUnload = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(GetProcAddress(dll, "DllCanUnloadNow"));
    ASSERT_TRUE(canUnload);
    // With controls alive the module has to refuse, or COM might unload code that is still in use.
    EXPECT_EQ(canUnload(), S_FALSE);
  }
  // GetModuleHandleW adds no reference, so the handle serves only as long as the module stays
  // loaded. Releasing the controls does not unload it by itself, which is why it can still be
  // asked here.
  auto canUnload = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(GetProcAddress(dll, "DllCanUnloadNow"));
  EXPECT_EQ(canUnload(), S_OK) << "nothing of the control is left";
}

}  // namespace
