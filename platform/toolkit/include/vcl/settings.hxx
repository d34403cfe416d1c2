// The application's settings that the launcher and the installer change: the languages of
// the user interface and of the documents, and whether the toolkit's optional component is
// to be started.
#pragma once

#include <tools/resmgr.hxx>

class AllSettings {
 public:
  AllSettings();
  LanguageType GetUILanguage() const { return uiLanguage_; }
  void SetUILanguage(LanguageType language) { uiLanguage_ = language; }
  LanguageType GetLanguage() const { return language_; }
  void SetLanguage(LanguageType language) { language_ = language; }
  bool IsOptionalComponentEnabled() const { return optionalComponent_; }
  void EnableOptionalComponent(bool enable) { optionalComponent_ = enable; }

  friend bool operator==(const AllSettings&, const AllSettings&) = default;

 private:
  LanguageType uiLanguage_;
  LanguageType language_;
  bool optionalComponent_ = false;
};
