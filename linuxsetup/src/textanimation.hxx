// A marquee: one line of text, or a recorded picture, moving through rectangular areas of
// windows on a 10-ms timer: scrolling through, sliding in and resting, or bouncing between
// the edges. On a device that is no window (a printer, a recording) it is drawn once, at
// its starting place. The installer carries it for callers of its own; its windows use the
// slide show instead.
#pragma once

#include <tools/string.hxx>
#include <vcl/color.hxx>
#include <vcl/font.hxx>
#include <vcl/gen.hxx>
#include <vcl/link.hxx>
#include <vcl/timer.hxx>

#include <cstdint>
#include <memory>
#include <vector>

class GDIMetaFile;
class OutputDevice;
class VirtualDevice;

enum TextAnimationMode { TEXTANIM_SCROLL = 0, TEXTANIM_SLIDE = 1, TEXTANIM_ALTERNATE = 2 };
enum TextAnimationVAlign { TEXTANIM_TOP = 0, TEXTANIM_CENTER = 1, TEXTANIM_BOTTOM = 2 };

// One animated area of one device.
struct ImpTextAInfo {
  Point pos;
  Size size;
  long id = 0;
  OutputDevice* device = nullptr;
  long current = 0, start = 0, end = 0;  // along the direction of movement, in the area
  Size extent;                           // of the text or the picture
  long runs = 0;
  std::unique_ptr<VirtualDevice> background, compose;
  bool needsLayout = true, needsBackground = true, needsDrawing = true, firstDrawing = true, backwards = false;

  ImpTextAInfo();
  ~ImpTextAInfo();
};

class TextAnimation {
 public:
  static constexpr unsigned long kTickMs = 10;

  TextAnimation();
  ~TextAnimation();

  // Animates in `size` at `pos` of `device`; an area of a window that runs already only
  // moves (or is laid out again when its size changed). Other devices get one drawing.
  void Start(OutputDevice* device, const Point& pos, const Size& size, long id = 0);
  // A null device or id 0 matches any.
  void Stop(OutputDevice* device = nullptr, long id = 0);

  void SetMode(TextAnimationMode mode);
  void SetStartPos(bool inside);   // scroll from the resting place rather than from outside
  void SetDirection(bool reverse);  // right to left (bottom to top) becomes the other way round
  void SetVAlign(TextAnimationVAlign align);
  void SetText(const ByteString& text);
  void SetFont(const Font& font);
  // Animates `picture` (not owned) instead of the text; null goes back to the text.
  void SetMetaFile(GDIMetaFile* picture, short orientation = 0);
  // In tenths of a degree; 900 and 2700 move up and down rather than across.
  void SetOrientation(short orientation);
  void SetRepeat(long count) { repeat_ = count; }  // -1: for ever
  void SetStep(long pixels) { step_ = pixels > 0 ? pixels : 1; }
  void SetDelay(long ms) { delay_ = ms > 0 ? ms : 1; }
  void SetFillColor(const Color& colour) { fill_ = colour; }
  void SetBackgroundFill(bool fill) { fillBackground_ = fill; }
  void SetStepHdl(const Link& link) { stepHdl_ = link; }
  void SetEndHdl(const Link& link) { endHdl_ = link; }

  // The background of the first area, or null.
  VirtualDevice* GetFirstBackground() const;
  size_t GetItemCount() const { return items_.size(); }
  const ImpTextAInfo& GetItem(size_t index) const { return *items_[index]; }
  bool IsRunning() const { return running_; }
  const Font& GetFont() const { return font_; }

  DECL_LINK(ImpStepHdl, Timer*);

 private:
  bool Vertical() const { return orientation_ == 900 || orientation_ == 2700; }
  long ImpCalcFontHeight(OutputDevice& device, const Size& area) const;
  Size Extent(OutputDevice& device) const;
  // The top-left corner of the text in the area when it is at `along`.
  Point ImpCalcPoint(const ImpTextAInfo& item, long along) const;
  void ImpNew();
  void ImpStart();
  void ImpStep();
  void ImpDraw();
  void DrawContent(OutputDevice& device, const Point& at) const;

  std::vector<std::unique_ptr<ImpTextAInfo>> items_;
  GDIMetaFile* metaFile_ = nullptr;
  ByteString text_;
  Color pen_ = COL_BLACK, fill_ = COL_WHITE;
  Font font_;
  long repeat_ = -1, step_ = 1, delay_ = 16;
  short orientation_ = 0;
  TextAnimationMode mode_ = TEXTANIM_SCROLL;
  TextAnimationVAlign valign_ = TEXTANIM_CENTER;
  bool startInside_ = false, reverse_ = false, running_ = false, fillBackground_ = false;
  Timer timer_;
  std::uint64_t lastStep_ = 0;
  Link stepHdl_, endHdl_;
};
