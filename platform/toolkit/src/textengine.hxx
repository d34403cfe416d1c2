// Text in pixels: fontconfig picks the file for a font request, FreeType draws its glyphs.
// A character the chosen face lacks (Chinese in a Latin face) comes from a face that has it.
// All of it is software, so metrics and breaks are the same with and without a display.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <vcl/font.hxx>

namespace vcl::detail {

struct TextMetrics {
  long ascent = 0;   // pixels above the baseline
  long descent = 0;  // pixels below it
  long height() const { return ascent + descent; }
};

// One glyph's coverage, 0 (none) to 255 (full), `width` bytes per row, placed `left` pixels
// right of the pen and `top` pixels above the baseline.
struct GlyphImage {
  int width = 0, height = 0, left = 0, top = 0;
  std::vector<std::uint8_t> coverage;
};

// The pen position of each character of `text` and after the last, from 0.
void TextPositions(const Font& font, std::u16string_view text, std::vector<long>& positions);
long TextWidth(const Font& font, std::u16string_view text);
TextMetrics GetTextMetrics(const Font& font);
// Calls `draw` for each visible glyph with its pen position.
void ForEachGlyph(const Font& font, std::u16string_view text, const std::function<void(long pen, const GlyphImage&)>& draw);
// A font file that serves `family` from now on; false when FreeType cannot read it.
bool AddTemporaryFont(const std::string& file, const String& family);

}  // namespace vcl::detail
