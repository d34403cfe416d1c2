/*
 * Reads the help control's registered path, loads that DLL or else the system folder's hhctrl.ocx,
 * and calls its HtmlHelpA with the desktop as owner. Steps report failure as an empty string or
 * null, which the next one tests, so a request that finds no control ends silently. The registry
 * is read anew for each request; what lasts is the module handle LoadHtmlHelp keeps under a mutex.
 */
#include "html_help.h"

#include <mutex>
#include <vector>

namespace helptopic {
namespace {

constexpr char kControlKey[] = "CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32";
constexpr UINT kDisplayTopic = 0;  // HH_DISPLAY_TOPIC

bool IsFullPath(const std::string& path) {
  if (path.size() >= 3 && ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') && path[1] == ':' &&
      (path[2] == '\\' || path[2] == '/'))
    return true;
  return path.size() >= 3 && path[0] == '\\' && path[1] == '\\';
}

std::string ExpandEnvironment(const std::string& text) {
  // With no buffer this call only measures; a result of 0 means failure and becomes an empty path,
  // which IsFullPath then refuses.
  const DWORD n = ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
  if (n == 0) return std::string();
  std::vector<char> out(n + 1);
  if (ExpandEnvironmentStringsA(text.c_str(), out.data(), n + 1) == 0) return std::string();
  return std::string(out.data());
}

HMODULE LoadByFullPath(const std::string& path) {
  // Its own dependencies are then looked for beside it first.
  return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

std::string SystemHelpControl() {
  char folder[MAX_PATH + 1] = {};
  const UINT n = GetSystemDirectoryA(folder, MAX_PATH);
  // On success the count leaves out the terminator; a count above MAX_PATH is the size needed,
  // with no path written.
  if (n == 0 || n > MAX_PATH) return std::string();
  return std::string(folder, n) + "\\hhctrl.ocx";
}

}  // namespace

std::string RegisteredHelpControl() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, kControlKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return std::string();
  std::string value;
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ) && size > 0 && size < 32768) {
    // The spare zero byte ends the string even when the registry value was stored without a
    // terminator.
    std::vector<char> data(size + 1, '\0');
    DWORD got = size;
    if (RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &got) == ERROR_SUCCESS)
      value.assign(data.data());
  }
  RegCloseKey(key);
  // Expansion has to come before the full-path test: "%SystemRoot%\x.ocx" starts with '%' and
  // would be refused unexpanded.
  if (type == REG_EXPAND_SZ) value = ExpandEnvironment(value);
  return IsFullPath(value) ? value : std::string();
}

HtmlHelpAProc LoadHtmlHelp() {
  // One reference is held for good; a later call that loads the same module gives its extra
  // reference back, so repeated calls do not pile them up.
  static std::mutex heldMutex;
  static HMODULE held = nullptr;
  HMODULE module = nullptr;
  const std::string registered = RegisteredHelpControl();
  if (!registered.empty()) module = LoadByFullPath(registered);
  if (!module) {
    const std::string system = SystemHelpControl();
    if (!system.empty()) module = LoadByFullPath(system);
  }
  if (!module) return nullptr;
  {
    std::lock_guard<std::mutex> lock(heldMutex);
    if (module == held) {
      FreeLibrary(module);
    } else {
      // A first or different module becomes the held one; the earlier module's reference is not
      // released, so its code stays loaded for windows still open.
      held = module;
    }
  }
  return reinterpret_cast<HtmlHelpAProc>(reinterpret_cast<void*>(GetProcAddress(module, "HtmlHelpA")));
}

void ShowHtmlHelpTopic(const char* path) {
  if (HtmlHelpAProc htmlHelp = LoadHtmlHelp()) htmlHelp(GetDesktopWindow(), path, kDisplayTopic, 0);
}

}  // namespace helptopic
