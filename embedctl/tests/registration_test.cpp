// What regsvr32 leaves in the registry, what the platform's own look-ups make of it, object
// safety, and the window peer.
#include <gtest/gtest.h>

#include <objsafe.h>
#include <olectl.h>

#include "comhost.h"
#include "docembed.h"
#include "fixture.h"
#include "window_peer.h"

using fixture::KeyExists;
using fixture::KeyValue;

namespace {

const std::wstring kClass = L"CLSID\\{67F2A879-82D5-4A6D-8CC5-FFB3C114B69D}";
const std::wstring kLib = L"TypeLib\\{61FA3F13-8061-4796-B055-3697ED28CB38}";

std::wstring Lower(std::wstring s) {
  for (auto& c : s) c = static_cast<wchar_t>(towlower(c));
  return s;
}

// Paths as the registry holds them may carry a "\\?\" prefix; compare them without it.
std::wstring PlainPath(std::wstring p) {
  if (p.rfind(L"\\\\?\\", 0) == 0) p = p.substr(4);
  return Lower(p);
}

struct KeyRow {
  std::wstring key;
  std::wstring name;   // "" for the default value
  std::wstring value;  // "%MODULE%" stands for the DLL's path
};

TEST(Registration, EveryKeyOfTheScript) {
  const std::wstring module = fixture::ControlDll();
  const KeyRow rows[] = {
      {L"docembed.SOActiveX.1", L"", L"SOActiveX Class"},
      {L"docembed.SOActiveX.1\\CLSID", L"", L"{67F2A879-82D5-4A6D-8CC5-FFB3C114B69D}"},
      {L"docembed.SOActiveX", L"", L"SOActiveX Class"},
      {L"docembed.SOActiveX\\CLSID", L"", L"{67F2A879-82D5-4A6D-8CC5-FFB3C114B69D}"},
      {L"docembed.SOActiveX\\CurVer", L"", L"docembed.SOActiveX.1"},
      {kClass, L"", L"SOActiveX Class"},
      {kClass + L"\\ProgID", L"", L"docembed.SOActiveX.1"},
      {kClass + L"\\VersionIndependentProgID", L"", L"docembed.SOActiveX"},
      {kClass + L"\\InprocServer32", L"", L"%MODULE%"},
      {kClass + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
      {kClass + L"\\ToolboxBitmap32", L"", L"%MODULE%, 101"},
      {kClass + L"\\MiscStatus", L"", L"0"},
      {kClass + L"\\MiscStatus\\1", L"", L"131473"},
      {kClass + L"\\TypeLib", L"", L"{61FA3F13-8061-4796-B055-3697ED28CB38}"},
      {kClass + L"\\Version", L"", L"1.0"},
      {kLib + L"\\1.0", L"", L"docembed 1.0 Type Library"},
      {L"Interface\\{DACF7E3F-626B-4BF9-964B-F4910C843711}", L"", L"ISOActiveX"},
      {L"Interface\\{7F760565-5719-4F04-BA86-112C474B10EA}", L"", L"_ISOActiveXEvents"},
      {L"Interface\\{BF5D10F3-8A10-4A0B-B150-2B6AA2D7E118}", L"", L"ISOComWindowPeer"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.key + L" " + row.name);
    std::wstring want = row.value;
    if (auto at = want.find(L"%MODULE%"); at != std::wstring::npos) want.replace(at, 8, module);
    EXPECT_EQ(PlainPath(KeyValue(row.key, row.name)), PlainPath(want));
  }
  for (const wchar_t* empty : {L"\\Programmable", L"\\Control",
                               L"\\Implemented Categories\\{7DD95801-9882-11CF-9FA9-00AA006C42C4}",
                               L"\\Implemented Categories\\{7DD95802-9882-11CF-9FA9-00AA006C42C4}"}) {
    EXPECT_TRUE(KeyExists(kClass + empty)) << empty;
  }
  EXPECT_EQ(PlainPath(KeyValue(kLib + L"\\1.0\\0\\win64")), PlainPath(module));
  // The peer is made only by the control: nothing of it is registered.
  EXPECT_FALSE(KeyExists(L"CLSID\\{EE51BD3E-8BB6-4FB8-B319-F65B1BE3B21D}"));
  EXPECT_FALSE(KeyExists(L"docembed.SOComWindowPeer"));
  EXPECT_FALSE(KeyExists(L"docembed.SOComWindowPeer.1"));
}

TEST(Registration, PlatformLookups) {
  CLSID clsid = {};
  EXPECT_EQ(CLSIDFromProgID(L"docembed.SOActiveX", &clsid), S_OK);
  EXPECT_TRUE(IsEqualCLSID(clsid, CLSID_SOActiveX));
  EXPECT_EQ(CLSIDFromProgID(L"docembed.SOActiveX.1", &clsid), S_OK);
  EXPECT_TRUE(IsEqualCLSID(clsid, CLSID_SOActiveX));
  DWORD misc = 0;
  EXPECT_EQ(OleRegGetMiscStatus(CLSID_SOActiveX, DVASPECT_CONTENT, &misc), S_OK);
  EXPECT_EQ(misc, 131473u);

  com::ComPtr<ITypeLib> lib;
  ASSERT_EQ(LoadRegTypeLib(LIBID_DOCEMBEDLib, 1, 0, 0, lib.put()), S_OK);
  com::ComPtr<ITypeInfo> info;
  ASSERT_EQ(lib->GetTypeInfoOfGuid(IID_ISOActiveX, info.put()), S_OK);
  // A few members that fix the vtable: name, id and parameter count (the result included).
  struct Member {
    const wchar_t* name;
    MEMBERID id;
    SHORT params;
  } members[] = {{L"modified", 1, 1},       {L"loadEx", 5, 2},       {L"createUnoService", 21, 3},
                 {L"insertDoc", 28, 1},     {L"PostSave", 38, 5},    {L"outImage", 39, 5},
                 {L"RGBColor", 48, 4},      {L"getPage", 51, 1}};
  for (const auto& m : members) {
    SCOPED_TRACE(m.name);
    MEMBERID id = 0;
    LPOLESTR name = const_cast<LPOLESTR>(m.name);
    ASSERT_EQ(info->GetIDsOfNames(&name, 1, &id), S_OK);
    EXPECT_EQ(id, m.id);
  }
  // The dual interface's functions in vtable order, after IDispatch's seven.
  TYPEATTR* attr = nullptr;
  com::ComPtr<ITypeInfo> dual;
  HREFTYPE ref = 0;
  if (SUCCEEDED(info->GetRefTypeOfImplType(-1, &ref))) info->GetRefTypeInfo(ref, dual.put());
  ITypeInfo* vt = dual ? dual.get() : info.get();
  ASSERT_EQ(vt->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->cFuncs, 47);
  vt->ReleaseTypeAttr(attr);
  for (const auto& m : members) {
    SCOPED_TRACE(m.name);
    for (UINT i = 0; i < 47; ++i) {
      FUNCDESC* f = nullptr;
      if (FAILED(vt->GetFuncDesc(i, &f))) continue;
      if (f->memid == m.id && f->invkind != INVOKE_PROPERTYPUT) {
        EXPECT_EQ(f->cParams, m.params);
      }
      vt->ReleaseFuncDesc(f);
    }
  }
}

TEST(Registration, UnregisterAndRegisterAgain) {
  ASSERT_EQ(fixture::Regsvr32(true), 0u);
  EXPECT_FALSE(KeyExists(L"docembed.SOActiveX"));
  EXPECT_FALSE(KeyExists(L"docembed.SOActiveX.1"));
  EXPECT_FALSE(KeyExists(kClass));
  EXPECT_TRUE(KeyExists(L"CLSID")) << "never removed";
  EXPECT_FALSE(KeyExists(kLib));
  EXPECT_FALSE(KeyExists(L"Interface\\{DACF7E3F-626B-4BF9-964B-F4910C843711}"));

  // A key left under the class from elsewhere goes when the class is written anew.
  HKEY stray = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (L"Software\\Classes\\" + kClass + L"\\Stray").c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                            &stray, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(stray);
  ASSERT_EQ(fixture::Regsvr32(), 0u);
  EXPECT_FALSE(KeyExists(kClass + L"\\Stray"));
  EXPECT_TRUE(KeyExists(kClass + L"\\InprocServer32"));
  EXPECT_TRUE(KeyExists(kLib + L"\\1.0"));
}

TEST(Registration, ObjectSafety) {
  comhost::Container host;
  ASSERT_EQ(host.Create(CLSID_SOActiveX), S_OK);
  com::ComPtr<IObjectSafety> safety;
  ASSERT_EQ(host.control()->QueryInterface(IID_IObjectSafety, safety.putVoid()), S_OK);
  DWORD supported = 0, enabled = 0;
  EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IDispatch, &supported, &enabled), S_OK);
  EXPECT_EQ(supported, static_cast<DWORD>(INTERFACESAFE_FOR_UNTRUSTED_DATA));
  struct Row {
    DWORD mask, options;
    HRESULT result;
  } rows[] = {{INTERFACESAFE_FOR_UNTRUSTED_CALLER, INTERFACESAFE_FOR_UNTRUSTED_CALLER, E_FAIL},
              {INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA,
               INTERFACESAFE_FOR_UNTRUSTED_DATA, E_FAIL},
              {INTERFACESAFE_FOR_UNTRUSTED_DATA, INTERFACESAFE_FOR_UNTRUSTED_DATA, S_OK}};
  for (const auto& r : rows) {
    EXPECT_EQ(safety->SetInterfaceSafetyOptions(IID_IPersistPropertyBag, r.mask, r.options), r.result) << r.mask;
  }
  EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IPersistPropertyBag, &supported, &enabled), S_OK);
  EXPECT_EQ(enabled, static_cast<DWORD>(INTERFACESAFE_FOR_UNTRUSTED_DATA));
  EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IClassFactory, &supported, &enabled), E_NOINTERFACE);

  com::ComPtr<IProvideClassInfo2> info;
  ASSERT_EQ(host.control()->QueryInterface(IID_IProvideClassInfo2, info.putVoid()), S_OK);
  GUID source = {};
  EXPECT_EQ(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source), S_OK);
  EXPECT_TRUE(IsEqualGUID(source, DIID__ISOActiveXEvents));
}

TEST(WindowPeer, HandleAndInterfaceNames) {
  HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(window);
  com::ComPtr<IDispatch> peer;
  ASSERT_EQ(SOComWindowPeer::Create(window, peer), S_OK);
  // Whatever process id and system type the bridge passes, the same handle comes back.
  const LONG expected = static_cast<LONG>(reinterpret_cast<LONG_PTR>(window));
  SAFEARRAY* empty = SafeArrayCreateVector(VT_VARIANT, 0, 0);
  SAFEARRAY* bytes = SafeArrayCreateVector(VT_VARIANT, 0, 16);
  for (auto row : {std::pair{empty, short{1}}, std::pair{bytes, short{-7}}}) {
    com::Variant args[2];  // last first
    args[0] = com::Variant::i2(row.second);
    args[1].vt = VT_ARRAY | VT_VARIANT;
    SafeArrayCopy(row.first, &args[1].parray);
    DISPID id = 0;
    LPOLESTR name = const_cast<LPOLESTR>(L"getWindowHandle");
    ASSERT_EQ(peer->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
    EXPECT_EQ(id, 1);
    DISPPARAMS params = {args, nullptr, 2, 0};
    com::Variant handle;
    ASSERT_EQ(peer->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &handle, nullptr, nullptr), S_OK);
    EXPECT_EQ(handle.vt, VT_I4);
    EXPECT_EQ(handle.lVal, expected);
  }
  SafeArrayDestroy(empty);
  SafeArrayDestroy(bytes);

  com::Variant names;
  ASSERT_EQ(comhost::CallByName(peer.get(), L"Bridge_implementedInterfaces", {}, &names, DISPATCH_PROPERTYGET), S_OK);
  ASSERT_EQ(names.vt, VT_ARRAY | VT_BSTR);
  LONG lo = -1, hi = -1;
  SafeArrayGetLBound(names.parray, 1, &lo);
  SafeArrayGetUBound(names.parray, 1, &hi);
  ASSERT_EQ(lo, 0);
  ASSERT_EQ(hi, 1);
  const wchar_t* want[] = {L"dez.ada.vivu.awt.XSystemDependentWindowPeer", L"dez.ada.vivu.awt.XWindowPeer"};
  for (LONG i = 0; i < 2; ++i) {
    BSTR s = nullptr;
    SafeArrayGetElement(names.parray, &i, &s);
    EXPECT_EQ(std::wstring(s), want[i]);
    SysFreeString(s);
  }

  com::Variant toolkit;
  EXPECT_EQ(comhost::CallByName(peer.get(), L"getToolkit", {}, &toolkit), S_OK);
  EXPECT_TRUE(toolkit.vt == VT_EMPTY || (toolkit.vt == VT_DISPATCH && !toolkit.pdispVal));

  com::ComPtr<ISupportErrorInfo> errors;
  ASSERT_EQ(peer->QueryInterface(IID_ISupportErrorInfo, errors.putVoid()), S_OK);
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_ISOComWindowPeer), S_OK);
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);

  // Not creatable by class id.
  com::ComPtr<IDispatch> created;
  EXPECT_TRUE(FAILED(CoCreateInstance(CLSID_SOComWindowPeer, nullptr, CLSCTX_ALL, IID_IDispatch, created.putVoid())));
  peer.reset();
  DestroyWindow(window);
}

}  // namespace
