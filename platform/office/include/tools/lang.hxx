// Languages as the office numbers them (the Windows language ids), and their ISO names.
#pragma once

#include <rtl/ustring.hxx>

typedef sal_uInt16 LanguageType;
inline constexpr LanguageType LANGUAGE_SYSTEM = 0x0000;
inline constexpr LanguageType LANGUAGE_UNKNOWN = 0x03FF;  // any language
inline constexpr LanguageType LANGUAGE_ENGLISH_US = 0x0409;
inline constexpr LanguageType LANGUAGE_CHINESE_SIMPLIFIED = 0x0804;

// The user interface language of the running system.
LanguageType GetSystemUILanguage();

// "zh-CN" and "en-US" style names (also with "_", any letter case); LANGUAGE_UNKNOWN for a
// name this suite does not know, LANGUAGE_SYSTEM for an empty one.
LanguageType ConvertIsoStringToLanguage(const rtl::OUString& iso);
rtl::OUString ConvertLanguageToIsoString(LanguageType language);
