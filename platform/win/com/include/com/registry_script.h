// Registry scripts, the text form in which a COM class describes its registry keys:
//
//   HKCR
//   {
//     NoRemove CLSID
//     {
//       ForceRemove {clsid} = s 'Name'
//       {
//         InprocServer32 = s '%MODULE%'
//         {
//           val ThreadingModel = s 'Apartment'
//         }
//       }
//     }
//   }
//
// `NoRemove` keys survive unregistration, `ForceRemove` keys are deleted with everything below
// them before they are written and when unregistering; a plain key is removed on
// unregistration only when nothing is left under it. `%NAME%` is replaced from the caller's
// table (`%%` is a percent sign). The parser is portable; applying a script needs Windows.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace com {

struct ScriptValue {
  std::wstring name;  // empty for the key's default value
  wchar_t type = L's';  // 's' string, 'd' 32-bit number
  std::wstring text;
  std::uint32_t number = 0;
};

struct ScriptKey {
  enum Flag { kNormal, kNoRemove, kForceRemove };
  std::wstring name;
  Flag flag = kNormal;
  bool hasDefault = false;
  ScriptValue defaultValue;
  std::vector<ScriptValue> values;  // named values ("val")
  std::vector<ScriptKey> subkeys;
};

struct ScriptRoot {
  std::wstring hive;  // as written: HKCR, HKEY_CLASSES_ROOT, HKCU, HKLM ...
  std::vector<ScriptKey> keys;
};

struct RegistryScript {
  std::vector<ScriptRoot> roots;
};

using ScriptReplacements = std::map<std::wstring, std::wstring>;

// Parses `text`; on failure returns false and says why in `error` (with the token number).
bool ParseRegistryScript(const std::wstring& text, const ScriptReplacements& replacements, RegistryScript& out,
                         std::wstring& error);

#ifdef _WIN32
// Parses and applies a script; E_INVALIDARG when it does not parse, else the first registry failure.
long RunRegistryScript(const std::wstring& text, const ScriptReplacements& replacements, bool doRegister);
// Runs the script kept as resource (type "REGISTRY", id `resourceId`) in `module`, with %MODULE%
// set to the module's full path on top of `extra`.
long RunRegistryResource(void* module, unsigned resourceId, bool doRegister, const ScriptReplacements& extra = {});
#endif

}  // namespace com
