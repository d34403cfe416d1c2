// Text on Windows, where the toolkit's windows are headless only (no FreeType there): each
// character takes a cell, half the font's height wide and a whole height for East Asian
// characters, and nothing is drawn. Layouts, breaks and hit tests work as with real glyphs,
// since every window and dialog measures through these functions.
#include "textengine.hxx"

namespace vcl::detail {

namespace {

constexpr long kDefaultHeight = 12;  // a font without a height
constexpr long kMaxHeight = 1000;

long Height(const Font& font) { return font.GetHeight() > 0 ? std::min(font.GetHeight(), kMaxHeight) : kDefaultHeight; }

long Advance(const Font& font, char16_t c) {
  const long height = Height(font);
  if (c >= 0xDC00 && c < 0xE000) return 0;  // the low half of a pair: its character is counted once
  return c >= 0x2E80 ? height : (height + 1) / 2;
}

}  // namespace

void TextPositions(const Font& font, std::u16string_view text, std::vector<long>& positions) {
  positions.assign(text.size() + 1, 0);
  long pen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    positions[i] = pen;
    pen += Advance(font, text[i]);
  }
  positions[text.size()] = pen;
}

long TextWidth(const Font& font, std::u16string_view text) {
  long pen = 0;
  for (char16_t c : text) pen += Advance(font, c);
  return pen;
}

TextMetrics GetTextMetrics(const Font& font) {
  const long height = Height(font);
  TextMetrics metrics;
  metrics.ascent = height * 4 / 5;
  metrics.descent = height - metrics.ascent;
  return metrics;
}

void ForEachGlyph(const Font&, std::u16string_view, const std::function<void(long, const GlyphImage&)>&) {}

bool AddTemporaryFont(const std::string&, const String&) { return false; }

}  // namespace vcl::detail
