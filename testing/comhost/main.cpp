// comhost: shows an ActiveX control in the test container, as a page's host would, calls its
// methods as a page's script does, and tells what happened. For the demo and for looking at
// the control's window.
//   comhost [--hold MS] [--progid ID] [--log] [--office NAME=VALUE ...] [name=value ...]
//           [--call NAME ARG... ...]
// The name=value pairs are the page's parameters; without any the control starts new. Each
// --call is a late-bound call with the arguments up to the next --call: text, or i:N (VT_I4),
// s:N (VT_I2), b:true / b:false (VT_BOOL). With --log the office's calls are printed too;
// --office gives the fake office a setting (testing/fakeoffice/README.md lists them).
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "comhost.h"

namespace {

const CLSID kOfficeServiceManager = {0x82154420, 0x0FBF, 0x11D4, {0x83, 0x13, 0x00, 0x50, 0x04, 0x52, 0x6A, 0xB4}};

std::string Utf8(const std::wstring& w) {
  int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}

struct ScriptCall {
  std::wstring name;
  std::vector<com::Variant> args;
};

com::Variant Argument(const std::wstring& text) {
  auto number = [&](size_t from) { return std::wcstol(text.c_str() + from, nullptr, 10); };
  if (text.rfind(L"i:", 0) == 0) return com::Variant::i4(number(2));
  if (text.rfind(L"s:", 0) == 0) return com::Variant::i2(static_cast<SHORT>(number(2)));
  if (text == L"b:true" || text == L"b:false") return com::Variant::boolean(text == L"b:true");
  return com::Variant::string(text.c_str());
}

// "TYPE VALUE", as the out lines show a value.
std::string Shown(const VARIANT& v) {
  switch (v.vt) {
    case VT_EMPTY: return "VT_EMPTY";
    case VT_I2: return "VT_I2 " + std::to_string(v.iVal);
    case VT_I4: return "VT_I4 " + std::to_string(v.lVal);
    case VT_INT: return "VT_INT " + std::to_string(v.intVal);
    case VT_BOOL: return std::string("VT_BOOL ") + (v.boolVal ? "true" : "false");
    case VT_BSTR: return "VT_BSTR \"" + Utf8(v.bstrVal ? std::wstring(v.bstrVal, SysStringLen(v.bstrVal)) : L"") + "\"";
    case VT_DISPATCH: return std::string("VT_DISPATCH ") + (v.pdispVal ? "object" : "null");
    default: return "VT_" + std::to_string(v.vt);
  }
}

const char* EventName(DISPID id) {
  switch (id) {
    case 1: return " (PostInitialize)";
    case 2: return " (PostSave)";
    case 3: return " (PostLoad)";
    default: return "";
  }
}

int Usage() {
  std::fprintf(stderr,
               "usage: comhost [--hold MS] [--progid ID] [--log] [--office NAME=VALUE ...] [name=value ...] "
               "[--call NAME ARG... ...]\n");
  return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  DWORD hold = 0;
  bool log = false;
  std::wstring progId = L"docembed.SOActiveX";
  std::vector<comhost::Param> params, settings;
  std::vector<ScriptCall> calls;
  for (int i = 1; i < argc; ++i) {
    std::wstring a = argv[i];
    if (a == L"--call") {
      if (i + 1 >= argc) return Usage();
      calls.push_back({argv[++i], {}});
    } else if (!calls.empty()) {
      calls.back().args.push_back(Argument(a));
    } else if (a == L"--hold" && i + 1 < argc) {
      hold = static_cast<DWORD>(_wtoi(argv[++i]));
    } else if (a == L"--progid" && i + 1 < argc) {
      progId = argv[++i];
    } else if (a == L"--log") {
      log = true;
    } else if (a == L"--office" && i + 1 < argc) {
      std::wstring setting = argv[++i];
      const auto eq = setting.find(L'=');
      if (eq == std::wstring::npos) return Usage();
      settings.push_back({setting.substr(0, eq), setting.substr(eq + 1)});
    } else if (auto eq = a.find(L'='); eq != std::wstring::npos) {
      params.push_back({a.substr(0, eq), a.substr(eq + 1)});
    } else {
      return Usage();
    }
  }
  if (FAILED(OleInitialize(nullptr))) return 1;
  int rc = 0;
  {
    CLSID clsid;
    HRESULT hr = CLSIDFromProgID(progId.c_str(), &clsid);
    if (FAILED(hr)) {
      std::fprintf(stderr, "comhost: %s is not registered (0x%08lX)\n", Utf8(progId).c_str(), hr);
      OleUninitialize();
      return 1;
    }
    // The fake office's log starts empty, so what follows is this control's doing.
    com::ComPtr<IDispatch> office;
    if (SUCCEEDED(CoCreateInstance(kOfficeServiceManager, nullptr, CLSCTX_ALL, IID_IDispatch, office.putVoid()))) {
      comhost::CallByName(office.get(), L"fakeReset");
      for (const auto& s : settings)
        comhost::CallByName(office.get(), L"fakeConfig",
                            {com::Variant::string(s.name.c_str()), com::Variant::string(s.value.c_str())});
    }

    comhost::Container host;
    size_t eventsShown = 0;
    auto showEvents = [&] {
      for (; eventsShown < host.events().size(); ++eventsShown) {
        DISPID id = host.events()[eventsShown];
        std::printf("event %ld%s\n", id, EventName(id));
      }
    };
    hr = host.Create(clsid);
    if (SUCCEEDED(hr)) hr = params.empty() ? host.InitNew() : host.Load(params);
    if (SUCCEEDED(hr)) hr = host.Activate();
    std::printf("activation: 0x%08lX\n", hr);
    showEvents();
    if (FAILED(hr)) rc = 1;
    for (const ScriptCall& call : calls) {
      if (FAILED(hr)) break;
      com::Variant result;
      HRESULT called = comhost::CallByName(host.control(), call.name.c_str(), call.args, &result);
      std::printf("call %s -> 0x%08lX\n", Utf8(call.name).c_str(), called);
      if (result.vt != VT_EMPTY) std::printf("out 1 = %s\n", Shown(result).c_str());
      showEvents();
      if (FAILED(called)) rc = 1;
    }
    comhost::Container::Pump(hold);
    showEvents();
    if (office) {
      com::Variant dispatches;
      comhost::CallByName(office.get(), L"fakeDispatches", {}, &dispatches);
      if (dispatches.vt == VT_BSTR)
        std::printf("dispatches:\n%s", Utf8(dispatches.bstrVal ? dispatches.bstrVal : L"").c_str());
      com::Variant calls;
      if (log && SUCCEEDED(comhost::CallByName(office.get(), L"fakeLog", {}, &calls)) && calls.vt == VT_BSTR)
        std::printf("office calls:\n%s", Utf8(calls.bstrVal ? calls.bstrVal : L"").c_str());
    }
  }
  OleUninitialize();
  return rc;
}
