/*
 * Sets the toolkit's default colours, fonts and languages, and compares or copies settings in
 * groups. GetChangeFlags and Merge pair the same flags with the same fields, so the result of one
 * can be handed to the other to carry over just what differs. A field added to one of them needs
 * the same flag in the other.
 */
#include <vcl/settings.hxx>

namespace {

// The suite's texts are Chinese as often as English: the default family has both scripts.
constexpr const char* kDefaultFamily = "WenQuanYi Zen Hei";
constexpr long kDefaultHeight = 12;

}  // namespace

StyleSettings::StyleSettings()
    : dialogColor_(0xECE9E4),
      faceColor_(0xDCD9D4),
      lightColor_(COL_WHITE),
      shadowColor_(0x8C8983),
      fieldColor_(COL_WHITE),
      fieldTextColor_(COL_BLACK),
      highlightColor_(0x335EA8),
      highlightTextColor_(COL_WHITE),
      buttonTextColor_(COL_BLACK),
      labelTextColor_(COL_BLACK),
      disableColor_(0x8C8983) {
  appFont_.SetName(String::CreateFromAscii(kDefaultFamily));
  appFont_.SetHeight(kDefaultHeight);
  // Copied only after the name and height are set, so labels start with the same font as the rest.
  labelFont_ = appFont_;
}

ToolkitSettings::ToolkitSettings() : uiLanguage_(GetSystemUILanguage()), language_(GetSystemUILanguage()) {}

unsigned long ToolkitSettings::GetChangeFlags(const ToolkitSettings& other) const {
  unsigned long flags = 0;
  if (!(style_ == other.style_)) flags |= SETTINGS_STYLE;
  if (language_ != other.language_) flags |= SETTINGS_LANGUAGE;
  if (uiLanguage_ != other.uiLanguage_) flags |= SETTINGS_UILANGUAGE;
  if (optionalComponent_ != other.optionalComponent_) flags |= SETTINGS_MISC;
  return flags;
}

void ToolkitSettings::Merge(const ToolkitSettings& from, unsigned long flags) {
  if (flags & SETTINGS_STYLE) style_ = from.style_;
  if (flags & SETTINGS_LANGUAGE) language_ = from.language_;
  if (flags & SETTINGS_UILANGUAGE) uiLanguage_ = from.uiLanguage_;
  if (flags & SETTINGS_MISC) optionalComponent_ = from.optionalComponent_;
}
