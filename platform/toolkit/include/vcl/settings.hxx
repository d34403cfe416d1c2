// The application's settings: the look of the windows (StyleSettings), the languages of the
// user interface and of the documents, and whether the toolkit's optional component is to
// be started. Changing them (Application::SetSettings, Window::SetSettings) tells each
// window what changed and what the settings were before (DataChangedEvent).
#pragma once

#include <tools/resmgr.hxx>
#include <vcl/color.hxx>
#include <vcl/font.hxx>

class StyleSettings {
 public:
  StyleSettings();

  bool GetHighContrastMode() const { return highContrast_; }
  void SetHighContrastMode(bool on) { highContrast_ = on; }
  // Dialogs and the panes of application windows.
  const Color& GetDialogColor() const { return dialogColor_; }
  void SetDialogColor(const Color& c) { dialogColor_ = c; }
  // Buttons and other raised controls.
  const Color& GetFaceColor() const { return faceColor_; }
  void SetFaceColor(const Color& c) { faceColor_ = c; }
  const Color& GetLightColor() const { return lightColor_; }
  void SetLightColor(const Color& c) { lightColor_ = c; }
  const Color& GetShadowColor() const { return shadowColor_; }
  void SetShadowColor(const Color& c) { shadowColor_ = c; }
  // Editable fields.
  const Color& GetFieldColor() const { return fieldColor_; }
  void SetFieldColor(const Color& c) { fieldColor_ = c; }
  const Color& GetFieldTextColor() const { return fieldTextColor_; }
  void SetFieldTextColor(const Color& c) { fieldTextColor_ = c; }
  const Color& GetHighlightColor() const { return highlightColor_; }
  void SetHighlightColor(const Color& c) { highlightColor_ = c; }
  const Color& GetHighlightTextColor() const { return highlightTextColor_; }
  void SetHighlightTextColor(const Color& c) { highlightTextColor_ = c; }
  const Color& GetButtonTextColor() const { return buttonTextColor_; }
  void SetButtonTextColor(const Color& c) { buttonTextColor_ = c; }
  // Labels (fixed texts, check box texts).
  const Color& GetLabelTextColor() const { return labelTextColor_; }
  void SetLabelTextColor(const Color& c) { labelTextColor_ = c; }
  const Color& GetDisableColor() const { return disableColor_; }
  void SetDisableColor(const Color& c) { disableColor_ = c; }
  const Font& GetLabelFont() const { return labelFont_; }
  void SetLabelFont(const Font& f) { labelFont_ = f; }
  // The font of dialogs and controls, and the measure of application-font units.
  const Font& GetAppFont() const { return appFont_; }
  void SetAppFont(const Font& f) { appFont_ = f; }

  friend bool operator==(const StyleSettings&, const StyleSettings&) = default;

 private:
  bool highContrast_ = false;
  Color dialogColor_, faceColor_, lightColor_, shadowColor_, fieldColor_, fieldTextColor_, highlightColor_,
      highlightTextColor_, buttonTextColor_, labelTextColor_, disableColor_;
  Font labelFont_, appFont_;
};

// What a settings change touched (DataChangedEvent::GetFlags).
inline constexpr unsigned long SETTINGS_STYLE = 0x0001;
inline constexpr unsigned long SETTINGS_LANGUAGE = 0x0002;
inline constexpr unsigned long SETTINGS_UILANGUAGE = 0x0004;
inline constexpr unsigned long SETTINGS_MISC = 0x0008;

class ToolkitSettings {
 public:
  ToolkitSettings();
  const StyleSettings& GetStyleSettings() const { return style_; }
  void SetStyleSettings(const StyleSettings& style) { style_ = style; }
  LanguageType GetUILanguage() const { return uiLanguage_; }
  void SetUILanguage(LanguageType language) { uiLanguage_ = language; }
  LanguageType GetLanguage() const { return language_; }
  void SetLanguage(LanguageType language) { language_ = language; }
  bool IsOptionalComponentEnabled() const { return optionalComponent_; }
  void EnableOptionalComponent(bool enable) { optionalComponent_ = enable; }

  // The SETTINGS_ flags of the parts in which `other` differs.
  unsigned long GetChangeFlags(const ToolkitSettings& other) const;
  // These settings with the parts named by `flags` taken from `from`.
  void Merge(const ToolkitSettings& from, unsigned long flags);

  friend bool operator==(const ToolkitSettings&, const ToolkitSettings&) = default;

 private:
  StyleSettings style_;
  LanguageType uiLanguage_;
  LanguageType language_;
  bool optionalComponent_ = false;
};

enum DataChangedKind {
  CHANGED_SETTINGS = 1,  // GetFlags: which parts; GetOldSettings: the settings before
  CHANGED_FONTS = 2,     // a font was added (AddTempDevFont)
};

class DataChangedEvent {
 public:
  DataChangedEvent(DataChangedKind type, const ToolkitSettings* oldSettings = nullptr, unsigned long flags = 0)
      : type_(type), oldSettings_(oldSettings), flags_(flags) {}
  DataChangedKind GetType() const { return type_; }
  unsigned long GetFlags() const { return flags_; }
  const ToolkitSettings* GetOldSettings() const { return oldSettings_; }

 private:
  DataChangedKind type_;
  const ToolkitSettings* oldSettings_;
  unsigned long flags_;
};
