// Output devices: what windows and virtual devices have in common. Each draws into a 32-bit
// pixel buffer in software (a top-level window's, or a virtual device's own), clipped to
// the part of the buffer the device may cover and to its clip region, so every picture is
// the same with and without a display.
#pragma once

#include <memory>
#include <vector>

#include <tools/string.hxx>
#include <vcl/bitmap.hxx>
#include <vcl/color.hxx>
#include <vcl/font.hxx>
#include <vcl/gen.hxx>
#include <vcl/region.hxx>
#include <vcl/settings.hxx>

namespace vcl::detail {
struct Surface;
}

enum CoordinateUnit { UNIT_PIXEL, UNIT_APPFONT };

// Application-font units: a quarter of the application font's average character width
// across, an eighth of its text height down. Dialog resources are laid out in them.
class Units {
 public:
  Units(CoordinateUnit unit = UNIT_PIXEL) : unit_(unit) {}
  CoordinateUnit GetUnit() const { return unit_; }

 private:
  CoordinateUnit unit_;
};

// DrawText into a rectangle: where the lines go, and how they break.
inline constexpr unsigned short TEXT_DRAW_LEFT = 0x0000;
inline constexpr unsigned short TEXT_DRAW_CENTER = 0x0001;
inline constexpr unsigned short TEXT_DRAW_RIGHT = 0x0002;
inline constexpr unsigned short TEXT_DRAW_TOP = 0x0000;
inline constexpr unsigned short TEXT_DRAW_VCENTER = 0x0004;
inline constexpr unsigned short TEXT_DRAW_BOTTOM = 0x0008;
inline constexpr unsigned short TEXT_DRAW_MULTILINE = 0x0010;  // breaks at line feeds
inline constexpr unsigned short TEXT_DRAW_WORDBREAK = 0x0020;  // and where a line is wider than the rectangle
inline constexpr unsigned short TEXT_DRAW_DISABLE = 0x0040;    // in the style's disabled colour

// One call that drew, in the device's coordinates, as a DrawRecorder keeps it.
struct DrawRecord {
  enum Kind { Pixel, Line, Rect, Text, Bitmap, Image, OutDev, Erase };
  Kind kind;
  Rectangle area;
  String text;  // Text: what it drew (a password field's echo characters, never its text)
  Color color;  // the text colour, or the fill colour (line colour when there is no fill)
  Font font;    // Text: the font it drew with
};

// Keeps what a device draws, for tests that check layout rather than pixels.
class DrawRecorder {
 public:
  std::vector<DrawRecord> records;
  std::vector<DrawRecord> Of(DrawRecord::Kind kind) const;
  void Clear() { records.clear(); }
};

class OutputDevice {
 public:
  OutputDevice(const OutputDevice&) = delete;
  OutputDevice& operator=(const OutputDevice&) = delete;
  virtual ~OutputDevice();

  virtual Size GetOutputSizePixel() const = 0;
  long GetOutputWidthPixel() const { return GetOutputSizePixel().Width(); }
  long GetOutputHeightPixel() const { return GetOutputSizePixel().Height(); }

  // No line colour or no fill colour: that part of a rectangle is not drawn.
  void SetLineColor() { lineSet_ = false; }
  void SetLineColor(const Color& c) { lineColor_ = c, lineSet_ = true; }
  const Color& GetLineColor() const { return lineColor_; }
  bool IsLineColor() const { return lineSet_; }
  void SetFillColor() { fillSet_ = false; }
  void SetFillColor(const Color& c) { fillColor_ = c, fillSet_ = true; }
  const Color& GetFillColor() const { return fillColor_; }
  bool IsFillColor() const { return fillSet_; }
  // The font's colour becomes the text colour.
  void SetFont(const Font& font);
  const Font& GetFont() const { return font_; }
  void SetTextColor(const Color& c) { textColor_ = c; }
  const Color& GetTextColor() const { return textColor_; }
  // What Erase fills with; without one, a window shows its parent's background.
  virtual void SetBackground();
  virtual void SetBackground(const Color& c);
  const Color& GetBackground() const { return background_; }
  bool IsBackground() const { return backgroundSet_; }

  // Drawing keeps inside the clip region (device coordinates) once one is set.
  void SetClipRegion() { clipSet_ = false, clip_.SetEmpty(); }
  void SetClipRegion(const Region& region) { clipSet_ = true, clip_ = region; }
  bool IsClipRegion() const { return clipSet_; }
  const Region& GetClipRegion() const { return clip_; }

  virtual void DrawPixel(const Point& p, const Color& c);
  virtual void DrawLine(const Point& from, const Point& to);
  // The fill colour inside, the line colour on its edge.
  virtual void DrawRect(const Rectangle& rect);
  // Fills the whole output with the background.
  virtual void Erase();
  // The text's top-left corner at `p`.
  virtual void DrawText(const Point& p, const String& text, StringLength index = 0, StringLength len = STRING_TO_END);
  virtual void DrawText(const Rectangle& rect, const String& text, unsigned short style = TEXT_DRAW_LEFT);
  void DrawBitmap(const Point& p, const ::Bitmap& bitmap);
  void DrawBitmap(const Point& p, const Size& size, const ::Bitmap& bitmap);
  // The bitmap where its mask is black.
  void DrawImage(const Point& p, const ::Image& image);
  virtual void DrawImage(const Point& p, const Size& size, const ::Image& image);
  // Copies (and scales) pixels of another device.
  virtual void DrawOutDev(const Point& destPt, const Size& destSize, const Point& srcPt, const Size& srcSize, const OutputDevice& source);
  ::Bitmap GetBitmap(const Point& p, const Size& size) const;
  Color GetPixel(const Point& p) const;

  long GetTextWidth(const String& text, StringLength index = 0, StringLength len = STRING_TO_END) const;
  long GetTextHeight() const;
  // The position of the first character of text[index, index + len) that no longer fits into
  // `width` pixels, with `charExtra` more pixels after each character; STRING_TO_END when all
  // fit. Characters break anywhere (the cell break); callers choose word ends themselves.
  StringLength GetTextBreak(const String& text, long width, StringLength index = 0, StringLength len = STRING_TO_END, long charExtra = 0,
                          bool cellBreak = true) const;
  // The lines DrawText(rect, text, style) draws, and the rectangle they take.
  std::vector<String> BreakLines(const String& text, long width, unsigned short style) const;
  Rectangle GetTextRect(const Rectangle& rect, const String& text, unsigned short style = TEXT_DRAW_LEFT) const;

  Point LogicToPixel(const Point& p, const Units& mode) const;
  Size LogicToPixel(const Size& s, const Units& mode) const;
  Rectangle LogicToPixel(const Rectangle& r, const Units& mode) const;
  Point PixelToLogic(const Point& p, const Units& mode) const;
  Size PixelToLogic(const Size& s, const Units& mode) const;

  // A font file (system path or file URL) that serves the family `fontName` from now on, for
  // every device; windows hear of it through DataChanged (CHANGED_FONTS).
  bool AddTempDevFont(const String& fileUrl, const String& fontName);

  const ToolkitSettings& GetSettings() const { return settings_; }
  virtual void SetSettings(const ToolkitSettings& settings) { settings_ = settings; }

  // Every draw call of this device goes to `recorder` too (null stops that).
  void SetRecorder(DrawRecorder* recorder) { recorder_ = recorder; }

 protected:
  OutputDevice();
  // The buffer the device draws into, where its (0, 0) lies in it, and the part of it the
  // device may cover now (buffer coordinates).
  virtual vcl::detail::Surface* GetSurface() const = 0;
  virtual Point GetOrigin() const { return Point(); }
  virtual Region GetDrawableRegion() const = 0;
  // Told which part of the buffer a call changed (buffer coordinates).
  virtual void Drawn(const Rectangle&) {}
  // Keeps the call when a recorder listens.
  void Record(DrawRecord::Kind kind, const Rectangle& area, const String& text = String());

  ToolkitSettings settings_;

 private:
  Region Clip() const;
  void Fill(const Rectangle& deviceRect, const Color& c, const Region& clip);
  void DrawTextLine(const Point& p, const String& text, const Region& clip, const Color& color);

  Color lineColor_ = COL_BLACK, fillColor_ = COL_WHITE, textColor_ = COL_BLACK, background_ = COL_WHITE;
  bool lineSet_ = true, fillSet_ = true, backgroundSet_ = false, clipSet_ = false;
  Region clip_;
  Font font_;
  DrawRecorder* recorder_ = nullptr;
};
