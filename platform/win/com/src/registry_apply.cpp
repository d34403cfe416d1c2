#include <windows.h>

#include "com/registry_script.h"

namespace com {
namespace {

HKEY HiveOf(const std::wstring& name) {
  if (name == L"HKCR" || name == L"HKEY_CLASSES_ROOT") return HKEY_CLASSES_ROOT;
  if (name == L"HKCU" || name == L"HKEY_CURRENT_USER") return HKEY_CURRENT_USER;
  if (name == L"HKLM" || name == L"HKEY_LOCAL_MACHINE") return HKEY_LOCAL_MACHINE;
  return HKEY_USERS;
}

LONG SetValue(HKEY key, const ScriptValue& v) {
  const wchar_t* name = v.name.empty() ? nullptr : v.name.c_str();
  if (v.type == L'd') {
    DWORD n = v.number;
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), sizeof n);
  }
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(v.text.c_str()),
                        static_cast<DWORD>((v.text.size() + 1) * sizeof(wchar_t)));
}

LONG Register(HKEY parent, const ScriptKey& key) {
  if (key.flag == ScriptKey::kForceRemove) RegDeleteTreeW(parent, key.name.c_str());
  HKEY h = nullptr;
  LONG rc = RegCreateKeyExW(parent, key.name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr);
  if (rc != ERROR_SUCCESS) return rc;
  if (key.hasDefault) rc = SetValue(h, key.defaultValue);
  for (const ScriptValue& v : key.values)
    if (rc == ERROR_SUCCESS) rc = SetValue(h, v);
  for (const ScriptKey& sub : key.subkeys)
    if (rc == ERROR_SUCCESS) rc = Register(h, sub);
  RegCloseKey(h);
  return rc;
}

void Unregister(HKEY parent, const ScriptKey& key) {
  if (key.flag == ScriptKey::kForceRemove) {
    RegDeleteTreeW(parent, key.name.c_str());
    return;
  }
  HKEY h = nullptr;
  if (RegOpenKeyExW(parent, key.name.c_str(), 0, KEY_ALL_ACCESS, &h) != ERROR_SUCCESS) return;
  for (const ScriptKey& sub : key.subkeys) Unregister(h, sub);
  for (const ScriptValue& v : key.values) RegDeleteValueW(h, v.name.c_str());
  RegCloseKey(h);
  // Fails, as it should, while something not written by this script is still below it.
  if (key.flag != ScriptKey::kNoRemove) RegDeleteKeyW(parent, key.name.c_str());
}

}  // namespace

long RunRegistryScript(const std::wstring& text, const ScriptReplacements& replacements, bool doRegister) {
  RegistryScript script;
  std::wstring error;
  if (!ParseRegistryScript(text, replacements, script, error)) return E_INVALIDARG;
  for (const ScriptRoot& root : script.roots) {
    HKEY hive = HiveOf(root.hive);
    for (const ScriptKey& key : root.keys) {
      if (doRegister) {
        LONG rc = Register(hive, key);
        if (rc != ERROR_SUCCESS) return HRESULT_FROM_WIN32(rc);
      } else {
        Unregister(hive, key);
      }
    }
  }
  return S_OK;
}

long RunRegistryResource(void* module, unsigned resourceId, bool doRegister, const ScriptReplacements& extra) {
  auto instance = static_cast<HMODULE>(module);
  HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(resourceId), L"REGISTRY");
  if (!found) return HRESULT_FROM_WIN32(GetLastError());
  HGLOBAL loaded = LoadResource(instance, found);
  DWORD size = SizeofResource(instance, found);
  const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  if (!bytes) return E_FAIL;
  std::wstring text;
  if (size) {
    int n = MultiByteToWideChar(CP_ACP, 0, bytes, static_cast<int>(size), nullptr, 0);
    text.resize(n);
    MultiByteToWideChar(CP_ACP, 0, bytes, static_cast<int>(size), text.data(), n);
  }
  ScriptReplacements replacements = extra;
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(instance, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  replacements[L"MODULE"] = path;
  return RunRegistryScript(text, replacements, doRegister);
}

}  // namespace com
