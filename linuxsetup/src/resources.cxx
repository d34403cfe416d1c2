// The resource files "set" and "set_pp1", and the hook that fills product names into texts.
#include "setupapp.hxx"

#include <setup/agentdlg.hxx>
#include <setup/script.hxx>

#include <osl/thread.h>
#include <vcl/settings.hxx>

#include <algorithm>

// While true, ResourceHook_Setup fills in the alternative product name and version.
bool bResponseWizardPath = false;

namespace setup {

// Converts with the thread's text encoding; FromUnicode is the way back and has to use the same
// one.
String ToUnicode(const std::string& text) {
  return String(ByteString(text.c_str()), osl_getThreadTextEncoding());
}

std::string FromUnicode(const String& text) { return ByteString(text, osl_getThreadTextEncoding()).str(); }

// `language` goes in as the wish and may come back as the language found; LoadResources compares
// the two. The name "set" is searched as "set645".
ResMgr* LoadResourcesByName(const char* name, LanguageType& language) {
  std::string full = std::string(name) + "645";
  return ResMgr::SearchCreateResMgr(full.c_str(), language);
}

// Reads the two digits after "set645" in the file name, ignoring case and folders:
// "/opt/Set64549.res" gives 49. A name that is too short, has another number after "set" or no
// digits there gives the fallback.
int32_t LanguageFromResourceName(const std::string& fileName, int32_t fallback) {
  std::string name = fileName.substr(fileName.rfind('/') == std::string::npos ? 0 : fileName.rfind('/') + 1);
  std::transform(name.begin(), name.end(), name.begin(), [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; });
  size_t at = name.rfind("set");
  if (at == std::string::npos) return fallback;
  size_t digits = at + 6;  // "set" + "645"
  if (digits + 2 > name.size() || name.compare(at + 3, 3, "645") != 0) return fallback;
  char a = name[digits], b = name[digits + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return fallback;
  return (a - '0') * 10 + (b - '0');
}

// Copies the text and replaces each placeholder found at a '%'. The longest match wins whatever
// the table's order, and a '%' that starts no known name is copied as it is. Inserted values are
// not searched again, because the index moves only through the source text: a product name with a
// '%' in it cannot set off another replacement.
String FillPlaceholders(const String& text, const String& productName, const String& productVersion,
                        const String& patchName, const String& previousVersion) {
  // Longer names first where one starts like another.
  const struct {
    const char* name;
    const String* value;
  } placeholders[] = {
      {"%PRODUCTNAME", &productName},
      {"%PRODUCTVERSION", &productVersion},
      {"%PRODUCTPATCHNAME", &patchName},
      {"%PREVIOUSPRODUCTVERSION", &previousVersion},
  };
  String out;
  StringLength i = 0;
  while (i < text.Len()) {
    bool replaced = false;
    if (text.GetChar(i) == '%') {
      size_t best = 0;
      const String* value = nullptr;
      for (const auto& p : placeholders) {
        size_t length = std::char_traits<char>::length(p.name);
        String name = String::CreateFromAscii(p.name);
        if (length > best && text.Copy(i, StringLength(length)).Equals(name)) {
          best = length;
          value = p.value;
        }
      }
      if (value) {
        out += *value;
        i = StringLength(i + best);
        replaced = true;
      }
    }
    if (!replaced) out += text.GetChar(i++);
  }
  return out;
}

// LoadResources installs this as the string hook. It needs the application's environment to exist
// before a text with a '%' is read. Without an older installation the previous version is empty,
// so its placeholder vanishes from the text.
void ResourceHook_Setup(String& text) {
  SetupApp* app = pSetupApp;
  if (!app || text.Search(sal_Unicode('%')) == STRING_NOT_FOUND) return;
  const SiEnvironment& env = *app->pEnv;
  std::string name = bResponseWizardPath ? env.AltProductName : env.ProductName;
  std::string version = bResponseWizardPath ? env.AltProductVersion : env.ProductVersion;
  std::string previous;
  if (app->pOldScript && app->pOldScript->GetInstallation()) previous = app->pOldScript->GetInstallation()->ProductVersion;
  text = FillPlaceholders(text, ToUnicode(name), ToUnicode(version), app->aPatchName, ToUnicode(previous));
}

}  // namespace setup

String SetupApp::ResString(sal_uInt16 id) const { return pResMgr ? pResMgr->ReadString(id) : String(); }

// A patch text goes before the general one of the same id; without a patch file, or without that
// id in it, the general text is used.
String SetupApp::PatchResString(sal_uInt16 id) const {
  if (pPatchResMgr && pPatchResMgr->HasString(id)) return pPatchResMgr->ReadString(id);
  return ResString(id);
}

// Tries the language asked for, then the system's. A second call returns at once and keeps the
// first manager.
bool SetupApp::LoadResources() {
  if (pResMgr) return true;
  LanguageType language = LANGUAGE_SYSTEM;
  ResMgr* manager = nullptr;
  if (nLanguage != 0) {
    LanguageType wanted = SvAgentDlg::Lang2LangType(nLanguage);
    language = wanted;
    manager = setup::LoadResourcesByName("set", language);
    // The search may settle for another language; that result is dropped so that the system's
    // language gets its turn.
    if (manager && language != wanted) {
      delete manager;
      manager = nullptr;
    }
  }
  if (!manager) {
    language = GetSystemUILanguage();
    manager = setup::LoadResourcesByName("set", language);
  }
  if (!manager) return false;
  pResMgr = manager;
  // A copy, so that the search for the patch file cannot change the language set for the user
  // interface below.
  LanguageType patchLanguage = language;
  pPatchResMgr = ResMgr::CreateResMgr("set_pp1645", patchLanguage);
  ResMgr::SetDefault(pResMgr);
  ResMgr::SetStringHook(&setup::ResourceHook_Setup);
  ToolkitSettings settings = Application::GetSettings();
  settings.SetUILanguage(language);
  Application::SetSettings(settings);
  // From here on nLanguage is the language of the file really loaded, not the one asked for.
  nLanguage = setup::LanguageFromResourceName(setup::FromUnicode(pResMgr->GetFileName()), nLanguage);
  if (pPatchResMgr) aPatchName = PatchResString(2007);
  return true;
}
