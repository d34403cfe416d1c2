#include <vcl/settings.hxx>

AllSettings::AllSettings() : uiLanguage_(GetSystemUILanguage()), language_(GetSystemUILanguage()) {}
