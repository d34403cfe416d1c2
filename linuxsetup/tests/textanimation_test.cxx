// The marquee: where the text starts and ends in each mode and direction, its steps on a
// manual clock, the end of its runs, and one drawing on a printer or a recording.
#include "textanimation.hxx"
#include "windowfixture.hxx"

#include <vcl/metafile.hxx>
#include <vcl/pageprinter.hxx>
#include <vcl/testhooks.hxx>

namespace {

// Each test starts from a shown window of fixed size and an animation holding one short text in a
// pinned font, so positions depend only on the mode, the area and the measured text.
class Marquee : public WithWindow {
 protected:
  void SetUp() override {
    WithWindow::SetUp();
    window_->SetPosSizePixel(Point(), SetupWindow::kClientSize);
    window_->Show();
    Font font = vcl::test::PinnedFont(12);
    font.SetColor(COL_BLACK);
    animation_.SetFont(font);
    animation_.SetText(ByteString("Marquee"));
  }
  void TearDown() override {
    // Done before the base class tears down, so a marquee that a test left running has ended by
    // then.
    animation_.Stop();
    WithWindow::TearDown();
  }
  // Measures the same word in the same font as SetUp sets, so expected positions follow the font
  // instead of fixed numbers. Change the text or size in both places.
  long TextWidth() {
    VirtualDevice measure(*window_);
    measure.SetFont(vcl::test::PinnedFont(12));
    return measure.GetTextWidth(String::CreateFromAscii("Marquee"));
  }
  // Declared before the animation, so it is constructed first and destroyed last.
  ManualClock clock_;
  TextAnimation animation_;
};

TEST_F(Marquee, ModesAndDirections) {
  const long width = 200, text = TextWidth();
  // Positions count from the area's left edge, not the window's. With a text 50 wide in an area of
  // 200, a scroll runs from 200 to -50, a reversed slide from -50 to 150 and an alternation from
  // 150 to 0.
  const struct {
    TextAnimationMode mode;
    bool reverse, inside;
    long start, end;
  } cases[] = {
      {TEXTANIM_SCROLL, false, false, width, -text}, {TEXTANIM_SCROLL, true, false, -text, width},
      {TEXTANIM_SCROLL, false, true, 0, -text},      {TEXTANIM_SLIDE, false, false, width, 0},
      {TEXTANIM_SLIDE, true, false, -text, width - text}, {TEXTANIM_ALTERNATE, false, false, width - text, 0},
      {TEXTANIM_ALTERNATE, true, false, 0, width - text},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << (c.reverse ? " reversed" : "") << (c.inside ? " inside" : ""));
    animation_.SetMode(c.mode);
    animation_.SetDirection(c.reverse);
    animation_.SetStartPos(c.inside);
    animation_.Start(window_.get(), Point(10, 10), Size(width, 20));
    ASSERT_EQ(animation_.GetItemCount(), 1u);
    EXPECT_EQ(animation_.GetItem(0).start, c.start);
    EXPECT_EQ(animation_.GetItem(0).end, c.end);
    EXPECT_EQ(animation_.GetItem(0).current, c.start);
    // Stopping on the window empties the list, so item 0 of the next case is its own.
    animation_.Stop(window_.get());
    EXPECT_EQ(animation_.GetItemCount(), 0u);
    EXPECT_FALSE(animation_.IsRunning());
  }
}

struct Ends {
  int count = 0;
  DECL_LINK(End, void*);
};
IMPL_LINK(Ends, End, void*, ) { return ++count; }

// Each whole delay moves the text one step; a bounded scroll ends after its runs and says
// so once; an alternating one turns at the edge.
TEST_F(Marquee, StepsOnTheClock) {
  Ends ends;
  animation_.SetEndHdl(LINK(&ends, Ends, End));
  animation_.SetDelay(10);
  animation_.SetStep(5);
  animation_.SetRepeat(1);
  animation_.SetMode(TEXTANIM_SCROLL);
  animation_.Start(window_.get(), Point(10, 10), Size(100, 20));
  // This reference is read again after the runs are over, so the finished item has to stay in the
  // list.
  const ImpTextAInfo& item = animation_.GetItem(0);
  // Three steps of 5 take the text from 100 to 85; the last 5 ms are no whole delay and move
  // nothing.
  clock_.Advance(35);  // three delays
  EXPECT_EQ(item.current, 100 - 15);
  clock_.Advance(5000);
  EXPECT_EQ(item.runs, 1);
  EXPECT_EQ(item.current, item.end);
  EXPECT_EQ(ends.count, 1);
  clock_.Advance(100);
  EXPECT_EQ(ends.count, 1) << "said once";

  // Mode and repeat change without a new start, and the item already listed must take them over.
  animation_.SetRepeat(-1);
  animation_.SetMode(TEXTANIM_ALTERNATE);
  const ImpTextAInfo& bouncing = animation_.GetItem(0);
  // Copied as values, because the turn at the edge swaps the two in the item.
  const long start = bouncing.start, end = bouncing.end;
  // Holds only while the text is narrower than the area of 100.
  ASSERT_GT(start, end);
  // Steps are rounded up: a distance of 48 takes 52 / 5 = 10 steps, 100 ms. Ten steps would cover
  // 50, so landing exactly on the end shows that the last one is cut short.
  clock_.Advance((start - end + 4) / 5 * 10);
  EXPECT_EQ(bouncing.runs, 1);
  EXPECT_EQ(bouncing.current, end);
  EXPECT_EQ(bouncing.start, end) << "it turns at the edge";
  EXPECT_EQ(bouncing.end, start);
  clock_.Advance(10);
  EXPECT_EQ(bouncing.current, end + 5);
}

// The area keeps what lay under it and shows the text over it as the clock moves.
TEST_F(Marquee, DrawsOverTheBackground) {
  animation_.SetMode(TEXTANIM_SLIDE);
  LeftWin& pane = *window_->GetLeftWin();
  animation_.Start(&pane, Point(20, 250), Size(150, 24));
  ASSERT_TRUE(animation_.GetFirstBackground());
  // One pixel of the kept background stands for the whole area, which works only where the pane
  // has a single colour.
  const Color background = animation_.GetFirstBackground()->GetPixel(Point(5, 5));
  clock_.Advance(5000);
  EXPECT_EQ(animation_.GetItem(0).current, 0) << "slid in and rests";
  const Bitmap shown = vcl::test::Snapshot(pane);
  // One differing pixel is enough; the search covers the 24 rows of the area and the width of the
  // text at rest.
  bool inked = false;
  for (long y = 250; y < 274 && !inked; ++y)
    for (long x = 20; x < 20 + TextWidth() && !inked; ++x) inked = shown.GetPixel(x, y) != background;
  EXPECT_EQ(shown.GetPixel(20 + TextWidth() + 10, 260), background) << "beside the text the background stays";
  EXPECT_TRUE(inked);
}

// A recording and a printer page get the text once, at its start, and nothing runs.
TEST_F(Marquee, OneDrawingOnOtherDevices) {
  GDIMetaFile recording;
  recording.SetPrefSize(Size(300, 100));
  // On a window this mode would begin at 200 less the text width; the recording must get the end
  // position, 0, which is 20 with the area's offset.
  animation_.SetMode(TEXTANIM_ALTERNATE);
  animation_.Start(&recording, Point(20, 30), Size(200, 20));
  std::vector<DrawCall> texts;
  for (const DrawCall& call : recording.GetCalls())
    if (call.kind == DrawCall::Text) texts.push_back(call);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, String::CreateFromAscii("Marquee"));
  EXPECT_EQ(texts[0].pos.X(), 20) << "the resting place, not outside the area";
  EXPECT_EQ(animation_.GetItemCount(), 0u);
  EXPECT_FALSE(animation_.IsRunning());

  // Its place across follows the vertical alignment, in every mode.
  VirtualDevice measure(*window_);
  measure.SetFont(vcl::test::PinnedFont(12));
  const long height = measure.GetTextHeight();
  // With a text 14 high in the area of 40, the centre gives 30 + 13 = 43 and the bottom 30 + 26 =
  // 56.
  const struct {
    TextAnimationVAlign align;
    long y;
  } aligns[] = {{TEXTANIM_TOP, 30}, {TEXTANIM_CENTER, 30 + (40 - height) / 2}, {TEXTANIM_BOTTOM, 30 + 40 - height}};
  for (TextAnimationMode mode : {TEXTANIM_SCROLL, TEXTANIM_SLIDE, TEXTANIM_ALTERNATE}) {
    for (const auto& a : aligns) {
      animation_.SetMode(mode);
      animation_.SetVAlign(a.align);
      // A fresh recording for each case, so the single call counted is this case's own.
      GDIMetaFile page;
      animation_.Start(&page, Point(20, 30), Size(200, 40));
      ASSERT_EQ(page.GetCalls().size(), 1u);
      EXPECT_EQ(page.GetCalls()[0].pos, Point(20, a.y)) << mode << " " << a.align;
    }
  }
  // The loop ends on bottom alignment; what follows draws centred.
  animation_.SetVAlign(TEXTANIM_CENTER);

  PagePrinter printer(Size(400, 200));
  printer.StartPage();
  animation_.Start(&printer, Point(20, 30), Size(200, 20));
  printer.EndPage();
  ASSERT_EQ(printer.GetPageCount(), 1u);
  const Bitmap& page = printer.GetPage(0);
  long inked = 0;
  for (long y = 0; y < page.GetSizePixel().Height(); ++y)
    for (long x = 0; x < page.GetSizePixel().Width(); ++x)
      if (page.GetPixel(x, y) != COL_WHITE) {
        ++inked;
        // The area's far edges are exclusive: 20 + 200 = 220 and 30 + 20 = 50.
        EXPECT_TRUE(x >= 20 && x < 220 && y >= 30 && y < 50) << x << "," << y;
      }
  // Without this an empty page would pass, since the loop checks only inked pixels.
  EXPECT_GT(inked, 0);

  // A recorded picture takes the text's place.
  GDIMetaFile picture;
  picture.SetPrefSize(Size(30, 10));
  picture.SetFillColor(COL_BLACK);
  picture.DrawRect(Rectangle(Point(), Size(30, 10)));
  GDIMetaFile target;
  animation_.SetMetaFile(&picture);
  animation_.SetMode(TEXTANIM_SLIDE);
  animation_.Start(&target, Point(0, 0), Size(100, 20));
  // The text from SetUp is still set, so a single rectangle shows that the picture replaces it and
  // is not added to it.
  ASSERT_EQ(target.GetCalls().size(), 1u);
  EXPECT_EQ(target.GetCalls()[0].kind, DrawCall::Rect);
}

}  // namespace
