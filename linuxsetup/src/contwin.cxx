// The column on the left of the main window: the fixed picture and the slide show.
#include "setupwindow.hxx"

#include <setup/environment.hxx>
#include <setup/fileutil.hxx>
#include <setup/script.hxx>

#include <vcl/fader.hxx>
#include <vcl/settings.hxx>
#include <vos/mutex.hxx>

#include <strings.h>

namespace {

constexpr sal_uInt16 kFixedImage = 1033;
constexpr Point kFixedImagePos(25, 7);
constexpr long kTitleBreakWidth = 1000;

// The presentation effects in their order: the names' numbers are their places, from 1.
constexpr const char* kFadeNames[] = {
    "FADE_FROM_LEFT",     "FADE_FROM_TOP",     "FADE_FROM_RIGHT",     "FADE_FROM_BOTTOM",     "FADE_TO_CENTER",
    "FADE_FROM_CENTER",   "MOVE_FROM_LEFT",    "MOVE_FROM_TOP",       "MOVE_FROM_RIGHT",      "MOVE_FROM_BOTTOM",
    "ROLL_FROM_LEFT",     "ROLL_FROM_TOP",     "ROLL_FROM_RIGHT",     "ROLL_FROM_BOTTOM",     "VERTICAL_STRIPES",
    "HORIZONTAL_STRIPES", "CLOCKWISE",         "COUNTERCLOCKWISE",    "FADE_FROM_UPPERLEFT",  "FADE_FROM_UPPERRIGHT",
    "FADE_FROM_LOWERLEFT", "FADE_FROM_LOWERRIGHT", "CLOSE_VERTICAL",  "CLOSE_HORIZONTAL",     "OPEN_VERTICAL",
    "OPEN_HORIZONTAL",    "SPIRALIN_LEFT",     "SPIRALIN_RIGHT",      "SPIRALOUT_LEFT",       "SPIRALOUT_RIGHT",
    "DISSOLVE",           "WAVYLINE_FROM_LEFT", "WAVYLINE_FROM_TOP",  "WAVYLINE_FROM_RIGHT",  "WAVYLINE_FROM_BOTTOM",
    "RANDOM",             "STRETCH_FROM_LEFT", "STRETCH_FROM_TOP",    "STRETCH_FROM_RIGHT",   "STRETCH_FROM_BOTTOM",
    "VERTICAL_LINES",     "HORIZONTAL_LINES",
};
static_assert(sizeof kFadeNames / sizeof kFadeNames[0] == 42);
constexpr char kFadePrefix[] = "FadeEffect_";

// The texts of slides are 8-bit, in the encoding of the language the installer speaks.
rtl_TextEncoding SlideEncoding() {
  return Application::GetSettings().GetUILanguage() == LANGUAGE_CHINESE_SIMPLIFIED ? RTL_TEXTENCODING_GBK
                                                                                   : RTL_TEXTENCODING_MS_1252;
}

// The slide's text with each two-character escape "\n" a line break.
std::string WithLineBreaks(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

long _StrAsFadeType(const ByteString& name) {
  const std::string& text = name.str();
  constexpr size_t prefix = sizeof kFadePrefix - 1;
  if (text.size() <= prefix || strncasecmp(text.c_str(), kFadePrefix, prefix) != 0) return 0;
  for (long i = 0; i < 42; ++i)
    if (strcasecmp(text.c_str() + prefix, kFadeNames[i]) == 0) return i + 1;
  return 0;
}

long _StrAsFadeSpeed(const ByteString& name) {
  if (strcasecmp(name.GetBuffer(), "SLOW") == 0) return FADER_SLOW;
  if (strcasecmp(name.GetBuffer(), "FAST") == 0) return FADER_FAST;
  return FADER_MEDIUM;
}

ContWin::ContWin(Window* parent, WinBits bits, ResMgr* resources)
    : Window(parent, bits | WB_CLIPCHILDREN), fixedImage_(ResourceId(kFixedImage, resources)) {}

ContWin::~ContWin() = default;

void ContWin::AnimSlide(const SiSlide* slide) {
  vos::LockGuard guard(Application::GetSolarMutex());
  if (!slide) return;
  const SiSlide* shown = slide;
  if (slide->HasLanguageSlides() && pSetupApp)
    if (const SiSlide* variant = slide->GetLanguageSlide(sal_uInt16(pSetupApp->nLanguage))) shown = variant;
  slide_ = shown;
  // The picture is always the slide's own; its variants differ in their text.
  const std::string start = pSetupApp ? pSetupApp->pEnv->StartPath : std::string();
  slideImage_ = setup::LoadMaskedImage(setup::AbsolutePath(setup::Join(start, slide->Bitmap)));
  picture_.reset();
  if (!slide->Fade.empty()) {
    fadeEffect_ = _StrAsFadeType(ByteString(slide->Fade.c_str()));
    fadeSpeed_ = _StrAsFadeSpeed(ByteString(slide->Speed.c_str()));
    fadePending_ = true;
  }
  ReDrawVDev();
}

void ContWin::Reset() {
  picture_.reset();
  slide_ = nullptr;
  ReDrawVDev();
}

void ContWin::ReDrawVDev() {
  vos::LockGuard guard(Application::GetSolarMutex());
  const Size size = GetOutputSizePixel();
  if (!picture_) {
    picture_ = std::make_unique<VirtualDevice>(*this);
    picture_->SetBackground(dark_ ? COL_BLACK : COL_WHITE);
    picture_->SetBackground(setup::CommonBackground());
    picture_->SetOutputSizePixel(size);
    if (slide_) {
      DrawSlideBitmap(picture_.get());
      DrawSlideText(picture_.get(), 0);
      DrawSlideText(picture_.get(), 1);
    }
    if (fadePending_) {
      // Every fade ends on the new picture, one without an effect at once.
      Fader fader(this);
      fader.SetEffect(fadeEffect_);
      fader.SetSpeed(fadeSpeed_);
      const Rectangle whole(0, 0, size.Width() - 1, size.Height() - 1);
      fader.SetSourceRect(whole);
      fader.SetTargetRect(whole);
      fader.SetNewVirtualDevice(picture_.get());
      fader.Fade();
      fadePending_ = false;
      return;
    }
  }
  DrawOutDev(Point(), size, Point(), size, *picture_);
}

void ContWin::Paint(const Rectangle&) {
  vos::LockGuard guard(Application::GetSolarMutex());
  if (IsMinimized()) return;
  ReDrawVDev();
  DrawImage(kFixedImagePos, fixedImage_);
}

Point ContWin::BitmapOrigin() const {
  const Size pane = GetOutputSizePixel(), bitmap = slideImage_.GetSizePixel();
  return Point((pane.Width() - bitmap.Width()) / 2, (pane.Height() - bitmap.Height()) / 2);
}

void ContWin::DrawSlideBitmap(OutputDevice* device) {
  vos::LockGuard guard(Application::GetSolarMutex());
  if (!slide_ || slideImage_.IsEmpty()) return;
  device->DrawImage(BitmapOrigin(), slideImage_);
}

void ContWin::DrawSlideText(OutputDevice* device, unsigned char pass) {
  vos::LockGuard guard(Application::GetSolarMutex());
  if (!slide_) return;
  const Font previous = device->GetFont();
  const rtl_TextEncoding encoding = SlideEncoding();
  Font font = Application::GetSettings().GetStyleSettings().GetAppFont();
  font.SetCharSet(encoding);
  font.SetTransparent(true);
  font.SetColor(COL_WHITE);
  device->SetFont(font);

  const std::string text = WithLineBreaks(slide_->Text);
  const long x = textOrigin_.X();
  long y = textOrigin_.Y();
  size_t start = 0;
  for (size_t lineIndex = 0; start <= text.size(); ++lineIndex) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const String line(ByteString(text.substr(start, end - start).c_str()), encoding);
    start = end + 1;
    // An empty line draws nothing and takes no room.
    StringLength pos = 0;
    while (pos < line.Len()) {
      const bool title = lineIndex == 0 && pos == 0;
      const long width = title ? kTitleBreakWidth : long(slide_->TextWidth);
      const StringLength brk = device->GetTextBreak(line, width, pos, STRING_TO_END, 0, true);
      StringLength length;
      if (brk == STRING_TO_END || brk >= line.Len()) {
        length = StringLength(line.Len() - pos);
      } else {
        length = StringLength(brk - pos + 1);
        if (!title) {
          // Back to the last blank, which stays at the piece's end.
          for (StringLength i = brk + 1; i-- > pos;)
            if (line.GetChar(i) == ' ') {
              length = StringLength(i - pos + 1);
              break;
            }
        }
      }
      if (pass == 1) {
        if (title) {
          Font titleFont = device->GetFont();
          const long height = long(slide_->Font) + 4;
          titleFont.SetHeight(height);
          device->SetFont(titleFont);
          device->DrawText(Point(x, y), line, pos, length);
          y += height + height / 2;
          titleFont.SetHeight(slide_->Font);
          device->SetFont(titleFont);
        } else {
          device->DrawText(Point(x, y), line, pos, length);
          y += device->GetTextHeight() + 2;
        }
      }
      pos = StringLength(pos + length);
    }
    if (end == text.size()) break;
  }
  const Point origin = BitmapOrigin();
  textOrigin_ = Point(origin.X() + slide_->OffsetX, origin.Y() + slide_->OffsetY);
  device->SetFont(previous);
}

void ContWin::Resize() {
  vos::LockGuard guard(Application::GetSolarMutex());
  picture_.reset();
  Invalidate();
}

void ContWin::DataChanged(const DataChangedEvent& event) {
  if (event.GetType() == CHANGED_SETTINGS && (event.GetFlags() & SETTINGS_STYLE)) {
    vos::LockGuard guard(Application::GetSolarMutex());
    picture_.reset();
    Invalidate();
  }
  Window::DataChanged(event);
}
