// A font request: family, pixel height, colour, weight and the character set of the texts
// it draws. Which file serves it is fontconfig's choice (or a font added with
// OutputDevice::AddTempDevFont); a family that is missing falls back to a similar one.
#pragma once

#include <rtl/textenc.h>
#include <tools/string.hxx>
#include <vcl/color.hxx>
#include <vcl/gen.hxx>

enum FontWeight { WEIGHT_NORMAL, WEIGHT_BOLD };

class Font {
 public:
  Font() = default;
  Font(const String& family, const Size& size) : family_(family), height_(size.Height()) {}

  const String& GetName() const { return family_; }
  void SetName(const String& family) { family_ = family; }
  // The em height in pixels; 0 asks for the application font's height.
  long GetHeight() const { return height_; }
  void SetHeight(long height) { height_ = height; }
  Size GetSize() const { return {0, height_}; }
  void SetSize(const Size& size) { height_ = size.Height(); }
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  bool IsTransparent() const { return transparent_; }
  void SetTransparent(bool transparent) { transparent_ = transparent; }
  // The background behind each text when not transparent.
  const Color& GetFillColor() const { return fill_; }
  void SetFillColor(const Color& fill) { fill_ = fill; }
  FontWeight GetWeight() const { return weight_; }
  void SetWeight(FontWeight weight) { weight_ = weight; }
  rtl_TextEncoding GetCharSet() const { return charSet_; }
  void SetCharSet(rtl_TextEncoding charSet) { charSet_ = charSet; }

  friend bool operator==(const Font&, const Font&) = default;

 private:
  String family_;
  long height_ = 0;
  Color color_ = COL_BLACK;
  Color fill_ = COL_WHITE;
  bool transparent_ = true;
  FontWeight weight_ = WEIGHT_NORMAL;
  rtl_TextEncoding charSet_ = RTL_TEXTENCODING_UNICODE;
};
