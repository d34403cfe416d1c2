// The slide-show column: the fade and speed names, the text laid over a slide (recorded on a
// metafile with a pinned font), slides with and without a fade, every effect ending on the
// composed slide, and Reset.
#include "harness.hxx"
#include "windowfixture.hxx"

#include <pictures.hxx>

#include <setup/script.hxx>

#include <vcl/fader.hxx>
#include <vcl/metafile.hxx>
#include <vcl/testhooks.hxx>

#include <fstream>

namespace {

String A(const char* text) { return String::CreateFromAscii(text); }

class Slides : public WithWindow {
 protected:
  void SetUp() override {
    WithWindow::SetUp();
    ToolkitSettings settings = Application::GetSettings();
    StyleSettings style = settings.GetStyleSettings();
    style.SetAppFont(vcl::test::PinnedFont(kStyleHeight));
    settings.SetStyleSettings(style);
    Application::SetSettings(settings);
    folder_ = harness::MakeScratch("slides");
    app_->pEnv->StartPath = folder_;
    const testpictures::Bytes bmp = testpictures::Bmp(40, 30, std::vector<std::uint32_t>(40 * 30, 0x3366CC));
    std::ofstream(folder_ + "/blue.bmp", std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()), long(bmp.size()));
    window_->SetPosSizePixel(Point(), SetupWindow::kClientSize);
    window_->Show();
    vcl::test::SetFadeTimeScale(5);
  }
  void TearDown() override {
    vcl::test::SetFadeTimeScale(100);
    WithWindow::TearDown();
  }
  ContWin& Column() const { return *window_->GetContWin(); }

  static SiSlide Slide(const char* text, const char* fade = "", const char* bitmap = "blue.bmp") {
    SiSlide slide;
    slide.Bitmap = bitmap, slide.Text = text, slide.Fade = fade, slide.Speed = "FAST";
    slide.Font = 12, slide.TextWidth = 100, slide.OffsetX = 4, slide.OffsetY = 6;
    return slide;
  }

  static constexpr long kStyleHeight = 14;
  std::string folder_;
};

TEST(FadeNames, EffectsAndSpeeds) {
  const struct {
    const char* name;
    long effect;
  } effects[] = {
      {"FadeEffect_FADE_FROM_LEFT", 1},     {"fadeeffect_dissolve", 31},       {"FadeEffect_Dissolve", 31},
      {"FADEEFFECT_DISSOLVE", 31},          {"FadeEffect_HORIZONTAL_LINES", 42}, {"FadeEffect_RANDOM", 36},
      {"FadeEffect_SPIRALOUT_RIGHT", 30},   {"FadeEffect_CLOCKWISE", 17},      {"DISSOLVE", 0},
      {"FadeEffect_", 0},                   {"", 0},                           {"FadeEffect_DISSOLVEX", 0},
      {"FadeEffect_FadeFromLeft", 0},
  };
  for (const auto& e : effects) EXPECT_EQ(_StrAsFadeType(ByteString(e.name)), e.effect) << e.name;
  const struct {
    const char* name;
    long speed;
  } speeds[] = {{"SLOW", 0}, {"slow", 0}, {"FAST", 2}, {"fAsT", 2}, {"MEDIUM", 1}, {"", 1}, {"QUICK", 1}};
  for (const auto& s : speeds) EXPECT_EQ(_StrAsFadeSpeed(ByteString(s.name)), s.speed) << s.name;
}

// The text's pieces as a metafile recorded them: what, where and how high.
struct Piece {
  std::string text;
  Point pos;
  long height;
};
std::vector<Piece> Pieces(const GDIMetaFile& recording) {
  std::vector<Piece> pieces;
  for (const DrawCall& call : recording.GetCalls())
    if (call.kind == DrawCall::Text) pieces.push_back({ByteString(call.text, RTL_TEXTENCODING_UTF8).str(), call.pos, call.font.GetHeight()});
  return pieces;
}

// The title (the first line) with the slide's height + 4 and a 1000-pixel width; the other
// lines in the slide's height, broken at its width after a blank; an empty line takes no
// room; a text that starts with a line break has no title.
TEST_F(Slides, TextTitleAndLines) {
  const SiSlide slide = Slide("A title that is longer than the width\\nwords words words words words\\n\\nend");
  Column().AnimSlide(&slide);
  GDIMetaFile recording;
  recording.SetPrefSize(Column().GetOutputSizePixel());
  Column().DrawSlideText(&recording, 0);
  EXPECT_TRUE(Pieces(recording).empty()) << "pass 0 only places the text";
  const Point bitmap((180 - 40) / 2, (325 - 30) / 2);
  const Point origin(bitmap.X() + 4, bitmap.Y() + 6);
  EXPECT_EQ(Column().GetTextOrigin(), origin);
  Column().DrawSlideText(&recording, 1);
  const std::vector<Piece> pieces = Pieces(recording);
  ASSERT_GE(pieces.size(), 4u);
  EXPECT_EQ(pieces[0].text, "A title that is longer than the width");
  EXPECT_EQ(pieces[0].pos, origin);
  EXPECT_EQ(pieces[0].height, 16);
  EXPECT_EQ(pieces[1].pos.Y(), origin.Y() + 16 + 8);
  EXPECT_EQ(pieces[1].height, 12);

  // The second line breaks after blanks, each piece within 100 pixels but for its blank.
  VirtualDevice measure(Column());
  Font font = vcl::test::PinnedFont(12);
  measure.SetFont(font);
  std::string joined;
  size_t i = 1;
  for (; i < pieces.size() && pieces[i].text != "end"; ++i) {
    std::string text = pieces[i].text;
    joined += text;
    if (i + 1 < pieces.size() && pieces[i + 1].text != "end") EXPECT_EQ(text.back(), ' ') << text;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    EXPECT_LE(measure.GetTextWidth(A(text.c_str())), 100) << text;
    EXPECT_EQ(pieces[i].pos.X(), origin.X());
    if (i > 1) EXPECT_EQ(pieces[i].pos.Y(), pieces[i - 1].pos.Y() + measure.GetTextHeight() + 2);
  }
  EXPECT_EQ(joined, "words words words words words");
  ASSERT_LT(i, pieces.size());
  EXPECT_EQ(pieces[i].pos.Y(), pieces[i - 1].pos.Y() + measure.GetTextHeight() + 2) << "the empty line takes no room";

  // No title: every piece keeps the style's height.
  const SiSlide untitled = Slide("\\nfirst\\nsecond");
  Column().AnimSlide(&untitled);
  GDIMetaFile again;
  Column().DrawSlideText(&again, 0);
  Column().DrawSlideText(&again, 1);
  const std::vector<Piece> plain = Pieces(again);
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_EQ(plain[0].text, "first");
  EXPECT_EQ(plain[0].pos, origin) << "the empty first line takes no room";
  EXPECT_EQ(plain[0].height, kStyleHeight);
  EXPECT_EQ(plain[1].height, kStyleHeight);
}

// A slide whose bitmap is missing draws no picture, and its text starts at the centre plus
// the offset.
TEST_F(Slides, MissingBitmapPlacesTheTextAtTheCentre) {
  const SiSlide slide = Slide("Title", "", "missing.bmp");
  Column().AnimSlide(&slide);
  EXPECT_TRUE(Column().GetSlideImage().IsEmpty());
  EXPECT_EQ(Column().GetTextOrigin(), Point(90 + 4, 162 + 6));
}

// Counts the copies and pictures the column draws.
struct DrawCount {
  DrawRecorder recorder;
  explicit DrawCount(Window& window) : window_(window) { window.SetRecorder(&recorder); }
  ~DrawCount() { window_.SetRecorder(nullptr); }
  size_t Pictures() const { return recorder.Of(DrawRecord::OutDev).size() + recorder.Of(DrawRecord::Bitmap).size(); }
  Window& window_;
};

// A slide that names a fade comes in step by step; the next one without a fade shows at
// once, while the effect and speed stay stored.
TEST_F(Slides, SlideWithoutFadeAfterOneWith) {
  vcl::test::SetFadeTimeScale(20);
  const SiSlide faded = Slide("One", "FadeEffect_DISSOLVE");
  SiSlide plain = Slide("Two");
  plain.Speed = "SLOW";
  size_t fadeDrawings = 0;
  {
    DrawCount count(Column());
    Column().AnimSlide(&faded);
    fadeDrawings = count.Pictures();
  }
  EXPECT_GT(fadeDrawings, 2u) << "the fade drew its steps";
  EXPECT_FALSE(Column().IsFadePending());
  DrawCount count(Column());
  Column().AnimSlide(&plain);
  const size_t plainDrawings = count.Pictures();
  count.recorder.Clear();
  Column().ReDrawVDev();
  EXPECT_EQ(plainDrawings, count.Pictures()) << "one copy of the picture, as a repaint makes, and no fade";
  EXPECT_EQ(Column().GetFadeEffect(), 31);
  EXPECT_EQ(Column().GetFadeSpeed(), 2);
  EXPECT_EQ(Column().GetCurrentSlide(), &plain);
}

// Every effect, none included, leaves the column showing the composed slide exactly.
TEST_F(Slides, EveryEffectEndsOnTheSlide) {
  vcl::test::SetFadeTimeScale(1);
  for (long effect = 0; effect <= FADER_EFFECT_COUNT; ++effect) {
    SCOPED_TRACE(effect);
    // A name of no effect still fades (with effect 0).
    SiSlide slide = Slide(effect % 2 ? "Odd" : "Even", "FadeEffect_NONE_OF_THEM");
    Column().Reset();
    Column().AnimSlide(&slide);
    ASSERT_TRUE(Column().GetPicture());
    const Size size = Column().GetOutputSizePixel();
    EXPECT_EQ(vcl::test::Snapshot(Column()), Column().GetPicture()->GetBitmap(Point(), size));
    if (effect == 0) continue;
    // The named effects, through their numbers.
    Fader fader(&Column());
    fader.SetEffect(effect);
    fader.SetSpeed(FADER_FAST);
    VirtualDevice next(Column());
    next.SetBackground(Color(0xFF3030));
    next.SetOutputSizePixel(size);
    fader.SetNewVirtualDevice(&next);
    fader.Fade();
    EXPECT_EQ(vcl::test::Snapshot(Column()), next.GetBitmap(Point(), size));
  }
}

// Reset leaves only the background; the next paint brings the fixed picture back.
TEST_F(Slides, ResetLeavesTheBackground) {
  const SiSlide slide = Slide("Title");
  Column().AnimSlide(&slide);
  const Point middle(71, 148);  // inside the bitmap, beside the text
  EXPECT_EQ(vcl::test::Snapshot(Column()).GetPixel(middle.X(), middle.Y()), Color(0x3366CC));
  Column().Reset();
  EXPECT_EQ(Column().GetCurrentSlide(), nullptr);
  const Bitmap after = vcl::test::Snapshot(Column());
  const Color background = setup::CommonBackground();
  EXPECT_EQ(after.GetPixel(middle.X(), middle.Y()), background);
  EXPECT_EQ(after.GetPixel(60, 30), background) << "no fixed picture until the next paint";
  Column().Invalidate();
  Column().Update();
  const Bitmap painted = vcl::test::Snapshot(Column());
  bool inked = false;
  const Size image = Column().GetFixedImage().GetSizePixel();
  for (long y = 7; y < 7 + image.Height() && !inked; ++y)
    for (long x = 25; x < 25 + image.Width() && !inked; ++x) inked = painted.GetPixel(x, y) != background;
  EXPECT_TRUE(inked) << "the fixed picture is back";
}

}  // namespace
