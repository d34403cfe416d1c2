// comhost: shows an ActiveX control in the test container, as a page's host would, and tells
// what happened. For the demo and for looking at the control's window.
//   comhost [--hold MS] [--progid ID] [name=value ...]
// The name=value pairs are the page's parameters; without any the control starts new.
#include <windows.h>

#include <cstdio>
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

}  // namespace

int wmain(int argc, wchar_t** argv) {
  DWORD hold = 0;
  std::wstring progId = L"docembed.SOActiveX";
  std::vector<comhost::Param> params;
  for (int i = 1; i < argc; ++i) {
    std::wstring a = argv[i];
    if (a == L"--hold" && i + 1 < argc) {
      hold = static_cast<DWORD>(_wtoi(argv[++i]));
    } else if (a == L"--progid" && i + 1 < argc) {
      progId = argv[++i];
    } else if (auto eq = a.find(L'='); eq != std::wstring::npos) {
      params.push_back({a.substr(0, eq), a.substr(eq + 1)});
    } else {
      std::fprintf(stderr, "usage: comhost [--hold MS] [--progid ID] [name=value ...]\n");
      return 2;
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
    if (SUCCEEDED(CoCreateInstance(kOfficeServiceManager, nullptr, CLSCTX_ALL, IID_IDispatch, office.putVoid())))
      comhost::CallByName(office.get(), L"fakeReset");

    comhost::Container host;
    hr = host.Create(clsid);
    if (SUCCEEDED(hr)) hr = params.empty() ? host.InitNew() : host.Load(params);
    if (SUCCEEDED(hr)) hr = host.Activate();
    std::printf("activation: 0x%08lX\n", hr);
    comhost::Container::Pump(hold);
    for (DISPID id : host.events()) std::printf("event %ld%s\n", id, id == 1 ? " (PostInitialize)" : "");
    if (office) {
      com::Variant log;
      comhost::CallByName(office.get(), L"fakeLog", {}, &log);
      if (log.vt == VT_BSTR) std::printf("office calls:\n%s", Utf8(log.bstrVal ? log.bstrVal : L"").c_str());
    }
    if (FAILED(hr)) rc = 1;
  }
  OleUninitialize();
  return rc;
}
