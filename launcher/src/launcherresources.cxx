/*
 * Opens the launcher's resource file once and serves message texts from it, falling back to the
 * caller's English text when no file could be opened.
 */
#include "launcherresources.hxx"

#include <mutex>

#include <vcl/svapp.hxx>

namespace desktop {

ResMgr* launcherResources() {
  static std::once_flag once;
  static ResMgr* manager = nullptr;
  // The result is final: after a failed search the manager stays null for every later call. The
  // interface language changes only when the search found the file.
  std::call_once(once, [] {
    if (Application::IsInMain()) manager = ResMgr::CreateResMgr("dkt645", LANGUAGE_UNKNOWN);
    if (!manager) {
      LanguageType language = LANGUAGE_UNKNOWN;
      manager = ResMgr::SearchCreateResMgr("dkt645", language);
      if (manager) {
        // What the file was found for becomes the user interface language.
        ToolkitSettings settings = Application::GetSettings();
        settings.SetUILanguage(language);
        Application::SetSettings(settings);
      }
    }
  });
  return manager;
}

String messageText(sal_uInt16 id, const char* english) {
  ResMgr* manager = launcherResources();
  return manager ? manager->ReadString(id) : String(english, StringLength(std::char_traits<char>::length(english)), RTL_TEXTENCODING_UTF8);
}

}  // namespace desktop
