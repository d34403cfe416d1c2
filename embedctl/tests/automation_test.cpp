// The control's calls into the office by name, against the in-process fake office. The
// control is built into this program, so its automation members are called directly.
#include <gtest/gtest.h>

#include "comhost.h"
#include "fixture.h"
#include "so_activex.h"

using com::ComPtr;
using com::Variant;

namespace {

class Automation : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::ResetOffice();
    control_ = new com::ComObject<SOActiveX>();
    control_->AddRef();
    ASSERT_TRUE(control_->serviceManager) << "the control found no office";
  }
  void TearDown() override {
    control_->Release();
    // Every office object the control made or was given is gone with it.
    EXPECT_EQ(fixture::LiveObjects(), 0) << fixture::OfficeLog();
  }
  // A frame as the control's own would be, without a window.
  void GiveFrame() {
    Variant name = Variant::string(L"dez.ada.vivu.frame.Task");
    ASSERT_EQ(control_->callMethodForObject(control_->serviceManager.get(), L"createInstance", &name, 1,
                                            control_->officeFrame),
              S_OK);
    ASSERT_TRUE(control_->officeFrame);
    fixture::ResetOffice();
  }
  bool LogHas(const std::wstring& text) { return fixture::OfficeLog().find(text) != std::wstring::npos; }

  com::ComObject<SOActiveX>* control_ = nullptr;
};

// One row: what a command method queues, the address it sends, and what reaches the office.
struct DispatchCase {
  const char* what;
  void (*queue)(PendingArguments&);
  const wchar_t* url;
  HRESULT result;
  const wchar_t* dispatched;  // the fake's dispatch line; null when nothing was dispatched
};

void QueueNothing(PendingArguments&) {}
void QueueWideInts(PendingArguments& q) {
  q.queueInt(L"big", 70000);
  q.queueInt(L"minus", -1);
}
void QueueFlagTwo(PendingArguments& q) {
  // A flag byte other than 0 and 1 still goes out as true.
  q.boolNames.push_back(L"flag");
  q.boolValues.push_back(2);
}
void QueueMixed(PendingArguments& q) {
  q.queueBool(L"bHandMark", true);
  q.queueInt(L"iLineWidth", 2);
  q.queueString(L"sAuthor", L"张三");
  q.queueInt(L"iLineColor", 255);
  q.queueBool(L"off", false);
}

const DispatchCase kDispatchCases[] = {
    {"nothing queued sends an empty sequence", QueueNothing, L"slot:20126", S_OK, L"slot:20126 []"},
    {"integers travel as 16 bits", QueueWideInts, L"slot:1", S_OK, L"slot:1 [big=VT_I2 4464; minus=VT_I2 -1]"},
    {"a flag of 2 is true", QueueFlagTwo, L"slot:2", S_OK, L"slot:2 [flag=VT_BOOL -1]"},
    {"integers, then flags, then strings", QueueMixed, L"slot:3", S_OK,
     L"slot:3 [iLineWidth=VT_I2 2; iLineColor=VT_I2 255; bHandMark=VT_BOOL -1; off=VT_BOOL 0; sAuthor=VT_BSTR \"张三\"]"},
    {"a document address", QueueNothing, L"file:///c:/a.sxw", S_OK, L"file:///c:/a.sxw []"},
    {"text without a scheme still reaches the frame", QueueNothing, L"nocolon", S_OK, L"nocolon []"},
    {"an address without a dispatcher fails", QueueWideInts, L"slot:9", E_FAIL, nullptr},
};

TEST_F(Automation, DispatchTable) {
  GiveFrame();
  fixture::Configure(L"noDispatch", L"slot:9");
  for (const auto& c : kDispatchCases) {
    SCOPED_TRACE(c.what);
    fixture::ResetOffice();
    fixture::Configure(L"noDispatch", L"slot:9");
    c.queue(control_->pendingArguments);
    EXPECT_EQ(control_->dispatchUrl(c.url), c.result);
    EXPECT_TRUE(control_->pendingArguments.empty()) << "the queue is emptied after every attempt";
    EXPECT_EQ(fixture::Lines(fixture::Dispatches()), c.dispatched ? std::wstring(c.dispatched) + L"\n" : L"");
  }
}

TEST_F(Automation, FailedDispatchLeavesTheNextClean) {
  GiveFrame();
  fixture::FailOnCall(L"dispatcher.dispatch", 1);
  control_->pendingArguments.queueInt(L"first", 1);
  EXPECT_EQ(control_->dispatchUrl(L"slot:10"), DISP_E_EXCEPTION);
  control_->pendingArguments.queueInt(L"second", 2);
  EXPECT_EQ(control_->dispatchUrl(L"slot:11"), S_OK);
  EXPECT_EQ(fixture::Lines(fixture::Dispatches()), L"slot:11 [second=VT_I2 2]\n");
}

TEST_F(Automation, ParsedUrl) {
  GiveFrame();
  com::ComPtr<IDispatch> url;
  // The office parses a URL with a scheme; a rejected text gives a success code and a struct
  // with only Complete set, and the caller goes on with it.
  EXPECT_EQ(control_->makeUrlStruct(L"slot:5", url), S_OK);
  const wchar_t* protocol[] = {L"Protocol"};
  Variant got;
  ASSERT_EQ(control_->getProperties(url.get(), protocol, &got, 1), S_OK);
  EXPECT_EQ(std::wstring(got.bstrVal), L"slot:");

  url.reset();
  HRESULT hr = control_->makeUrlStruct(L"no scheme", url);
  EXPECT_TRUE(SUCCEEDED(hr)) << std::hex << hr;
  ASSERT_TRUE(url);
  ASSERT_EQ(control_->getProperties(url.get(), protocol, &got, 1), S_OK);
  EXPECT_EQ(got.vt, VT_EMPTY);

  // A transformer that puts a struct of its own into the slot: that one is the URL.
  fixture::Configure(L"parseReplace", L"1");
  EXPECT_EQ(control_->dispatchUrl(L"slot:6"), S_OK);
  EXPECT_EQ(fixture::Lines(fixture::Dispatches()), L"slot:6 []\n");
  EXPECT_TRUE(LogHas(L"urlTransformer.parseStrict(method; VT_BYREF|VT_DISPATCH URL(slot:6)) -> S_OK"));
}

TEST_F(Automation, PutByValueOrByReference) {
  com::ComPtr<IDispatch> s;
  ASSERT_EQ(control_->makeBridgeStruct(L"dez.ada.vivu.beans.PropertyValue", s), S_OK);
  com::ComPtr<IDispatch> other;
  ASSERT_EQ(control_->makeBridgeStruct(L"dez.ada.vivu.awt.Rectangle", other), S_OK);
  IDispatch* slot = other.get();
  Variant byRef;
  byRef.vt = VT_BYREF | VT_DISPATCH;
  byRef.ppdispVal = &slot;
  Variant array;
  array.vt = VT_ARRAY | VT_DISPATCH;
  array.parray = SafeArrayCreateVector(VT_DISPATCH, 0, 0);
  const wchar_t* names[] = {L"Name", L"Value", L"Value", L"Value", L"Value"};
  Variant values[5] = {Variant::string(L"n"), Variant::i4(7), Variant::dispatch(other.get()), Variant(), Variant()};
  VariantCopy(&values[3], &array);
  values[4].vt = byRef.vt;
  values[4].ppdispVal = byRef.ppdispVal;
  fixture::ResetOffice();
  EXPECT_EQ(control_->putProperties(s.get(), names, values, 5), S_OK);
  values[4].vt = VT_EMPTY;  // borrowed
  byRef.vt = VT_EMPTY;
  auto log = fixture::OfficeLogLines();
  ASSERT_EQ(log.size(), 5u) << fixture::OfficeLog();
  EXPECT_EQ(log[0], L"PropertyValue.Name(put; VT_BSTR \"n\") -> S_OK");
  EXPECT_EQ(log[1], L"PropertyValue.Value(put; VT_I4 7) -> S_OK");
  EXPECT_EQ(log[2], L"PropertyValue.Value(putref; VT_DISPATCH Rectangle) -> S_OK");
  EXPECT_EQ(log[3], L"PropertyValue.Value(putref; VT_ARRAY|VT_DISPATCH []) -> S_OK");
  EXPECT_EQ(log[4], L"PropertyValue.Value(putref; VT_BYREF|VT_DISPATCH Rectangle) -> S_OK");

  // The first failure stops the loop: an unknown field, then nothing more is written.
  const wchar_t* bad[] = {L"Nope", L"Name"};
  Variant two[2] = {Variant::i4(1), Variant::string(L"x")};
  fixture::ResetOffice();
  EXPECT_EQ(control_->putProperties(s.get(), bad, two, 2), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(fixture::OfficeLogLines().size(), 1u);
}

TEST_F(Automation, CallsByName) {
  // Names are matched in any case by the office, and looked up on every call.
  Variant arg = Variant::string(L"dez.ada.vivu.awt.Rectangle");
  Variant result;
  EXPECT_EQ(control_->callMethodByName(control_->serviceManager.get(), L"bridge_getstruct", &arg, 1, &result), S_OK);
  EXPECT_EQ(result.vt, VT_DISPATCH);
  result.clear();
  EXPECT_EQ(control_->callMethodByName(nullptr, L"x", nullptr, 0, &result), E_FAIL);
  EXPECT_EQ(control_->callMethodByName(control_->serviceManager.get(), L"noSuchMember", nullptr, 0, &result),
            DISP_E_UNKNOWNNAME);
  // A bridge failure comes back as it is; its exception texts are freed by the control.
  Variant wrong = Variant::string(L"dez.ada.vivu.NoSuchStruct");
  EXPECT_EQ(control_->callMethodByName(control_->serviceManager.get(), L"Bridge_GetStruct", &wrong, 1, &result),
            DISP_E_EXCEPTION);

  // A call that gives no object leaves `out` as it was and reports the call's success.
  ComPtr<IDispatch> out;
  Variant unknown = Variant::string(L"dez.ada.vivu.NoSuchService");
  EXPECT_EQ(control_->callMethodForObject(control_->serviceManager.get(), L"createInstance", &unknown, 1, out), S_OK);
  EXPECT_FALSE(out);
  auto log = fixture::OfficeLogLines();
  EXPECT_NE(log.front().find(L"serviceManager.bridge_getstruct(method; "), std::wstring::npos)
      << "the name reaches the office as spelled";
}

TEST_F(Automation, FetchChain) {
  ComPtr<IDispatch> out;
  // Before the frame exists everything after it fails.
  EXPECT_EQ(control_->fetchFrame(out), S_OK);
  EXPECT_FALSE(out);
  EXPECT_EQ(control_->fetchController(out), E_FAIL);
  EXPECT_EQ(control_->fetchModel(out), E_FAIL);
  EXPECT_EQ(control_->fetchText(out), E_FAIL);
  EXPECT_EQ(control_->fetchTextCursor(out), E_FAIL);
  EXPECT_EQ(control_->fetchViewCursor(out), E_FAIL);
  EXPECT_EQ(control_->dispatchUrl(L"slot:20126"), E_FAIL);
  EXPECT_FALSE(out);

  GiveFrame();
  EXPECT_EQ(control_->fetchTextCursor(out), S_OK);
  EXPECT_TRUE(out);
  ComPtr<IDispatch> view;
  EXPECT_EQ(control_->fetchViewCursor(view), S_OK);
  EXPECT_TRUE(view);
  // A failing step is returned unchanged.
  fixture::FailOnCall(L"controller.getModel");
  ComPtr<IDispatch> text;
  EXPECT_EQ(control_->fetchText(text), DISP_E_EXCEPTION);
  EXPECT_FALSE(text);
}

TEST_F(Automation, FixedCommands) {
  GiveFrame();
  EXPECT_EQ(control_->refreshView(), S_OK);
  EXPECT_EQ(control_->sendOaFlag(5), S_OK);
  EXPECT_EQ(fixture::Lines(fixture::Dispatches()), L"slot:20126 []\nslot:20261 [nOAFlag=VT_I2 5]\n");
}

TEST(ToAnsi, WholeTextInTheAnsiCodePage) {
  ASSERT_EQ(GetACP(), 936u) << "the tests run with the GBK code page";
  EXPECT_EQ(SOActiveX::toAnsi(nullptr), "");
  EXPECT_EQ(SOActiveX::toAnsi(L""), "");
  EXPECT_EQ(SOActiveX::toAnsi(L"abc"), "abc");
  EXPECT_EQ(SOActiveX::toAnsi(L"中文"), "\xD6\xD0\xCE\xC4");
  // Longer than any fixed buffer: nothing is cut, also not inside a double-byte character.
  std::wstring longUrl = L"http://server/" + std::wstring(600, L'a');
  EXPECT_EQ(SOActiveX::toAnsi(longUrl.c_str()).size(), longUrl.size());
  std::wstring chinese(259, L'中');
  std::string ansi = SOActiveX::toAnsi(chinese.c_str());
  ASSERT_EQ(ansi.size(), 518u);
  EXPECT_EQ(ansi.substr(516), "\xD6\xD0");
}

}  // namespace

namespace {

// Records what the control writes when its state is saved into a page's property bag.
class RecordingBag : public IPropertyBag {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IPropertyBag)) return E_NOINTERFACE;
    *out = this;
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP Read(LPCOLESTR, VARIANT*, IErrorLog*) override { return E_INVALIDARG; }
  STDMETHODIMP Write(LPCOLESTR name, VARIANT* value) override {
    written.push_back({name, value->vt, value->vt == VT_UI4 ? value->ulVal : 0});
    return S_OK;
  }
  struct Entry {
    std::wstring name;
    VARTYPE vt;
    ULONG number;
  };
  std::vector<Entry> written;
};

TEST_F(Automation, SavesTheExtentIntoAPropertyBag) {
  SIZEL extent = {5000, 3000};
  ASSERT_EQ(control_->SetExtent(DVASPECT_CONTENT, &extent), S_OK);
  EXPECT_EQ(control_->IsDirty(), S_OK);
  RecordingBag bag;
  ASSERT_EQ(static_cast<IPersistPropertyBag*>(control_)->Save(&bag, TRUE, TRUE), S_OK);
  ASSERT_EQ(bag.written.size(), 3u);
  EXPECT_EQ(bag.written[0].name, L"_cx");
  EXPECT_EQ(bag.written[0].vt, VT_UI4);
  EXPECT_EQ(bag.written[0].number, 5000u);
  EXPECT_EQ(bag.written[1].name, L"_cy");
  EXPECT_EQ(bag.written[1].number, 3000u);
  EXPECT_EQ(bag.written[2].name, L"modified");
  EXPECT_EQ(control_->IsDirty(), S_FALSE);
}

}  // namespace
