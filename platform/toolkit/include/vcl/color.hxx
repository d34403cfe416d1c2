// Colours as 0xRRGGBB, the form the pixel buffers hold.
#pragma once

#include <cstdint>
#include <ostream>

typedef std::uint32_t ColorData;

class Color {
 public:
  constexpr Color() = default;
  constexpr Color(ColorData rgb) : rgb_(rgb & 0xFFFFFF) {}
  constexpr Color(std::uint8_t red, std::uint8_t green, std::uint8_t blue) : rgb_(ColorData(red) << 16 | ColorData(green) << 8 | blue) {}

  constexpr std::uint8_t GetRed() const { return std::uint8_t(rgb_ >> 16); }
  constexpr std::uint8_t GetGreen() const { return std::uint8_t(rgb_ >> 8); }
  constexpr std::uint8_t GetBlue() const { return std::uint8_t(rgb_); }
  constexpr ColorData GetColor() const { return rgb_; }
  // 0 (black) to 255 (white), weighted as the eye sees the three primaries.
  constexpr std::uint8_t GetLuminance() const { return std::uint8_t((GetRed() * 299u + GetGreen() * 587u + GetBlue() * 114u) / 1000u); }
  // Dark enough that light text reads better on it than dark text.
  constexpr bool IsDark() const { return GetLuminance() < 128; }

  friend constexpr bool operator==(const Color&, const Color&) = default;

 private:
  ColorData rgb_ = 0;
};

inline constexpr Color COL_BLACK(0x000000);
inline constexpr Color COL_WHITE(0xFFFFFF);
inline constexpr Color COL_GRAY(0x808080);
inline constexpr Color COL_LIGHTGRAY(0xC0C0C0);
inline constexpr Color COL_RED(0xFF0000);
inline constexpr Color COL_GREEN(0x00FF00);
inline constexpr Color COL_BLUE(0x0000FF);
inline constexpr Color COL_MAGENTA(0xFF00FF);

std::ostream& operator<<(std::ostream& out, const Color& c);
