/*
 * Maps between numeric language ids and names such as "en-US", and picks the language of the
 * user's system. Both conversions search the one table kIsoNames, so a new row serves both
 * directions.
 */
#include <tools/lang.hxx>

#include <cstdlib>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

struct IsoName {
  LanguageType language;
  const char* iso;
};
constexpr IsoName kIsoNames[] = {
    {LANGUAGE_ENGLISH_US, "en-US"},
    {LANGUAGE_CHINESE_SIMPLIFIED, "zh-CN"},
    {0x0404, "zh-TW"},
    {0x0809, "en-GB"},
};

}  // namespace

LanguageType GetSystemUILanguage() {
#ifdef _WIN32
  return GetUserDefaultUILanguage();
#else
  // The first of the variables the C library reads for messages that is set decides.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, and the next one is asked.
    if (!value || !*value) continue;
    std::string_view locale(value);
    // Only the first two letters count: "zh_TW.UTF-8" gives simplified Chinese, while "C" or
    // "de_DE" gives American English.
    if (locale.substr(0, 2) == "zh") return LANGUAGE_CHINESE_SIMPLIFIED;
    return LANGUAGE_ENGLISH_US;
  }
  return LANGUAGE_ENGLISH_US;
#endif
}

LanguageType ConvertIsoStringToLanguage(const rtl::OUString& iso) {
  if (iso.isEmpty()) return LANGUAGE_SYSTEM;
  // "zh_cn" becomes "zh-cn" and matches "zh-CN" without regard to case. A name that matches
  // nothing below gives LANGUAGE_UNKNOWN.
  rtl::OUString name = iso.replace(u'_', u'-');
  for (const IsoName& entry : kIsoNames) {
    if (name.equalsIgnoreAsciiCase(rtl::OUString::createFromAscii(entry.iso))) return entry.language;
  }
  // A bare language takes its main country.
  if (name.equalsIgnoreAsciiCase(rtl::OUString(u"zh"))) return LANGUAGE_CHINESE_SIMPLIFIED;
  if (name.equalsIgnoreAsciiCase(rtl::OUString(u"en"))) return LANGUAGE_ENGLISH_US;
  return LANGUAGE_UNKNOWN;
}

rtl::OUString ConvertLanguageToIsoString(LanguageType language) {
  for (const IsoName& entry : kIsoNames) {
    if (entry.language == language) return rtl::OUString::createFromAscii(entry.iso);
  }
  return rtl::OUString();
}
