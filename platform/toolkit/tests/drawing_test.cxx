// Drawing into the pixel buffers: text metrics and breaks with Chinese and Latin text, the
// clip of children, invalidation that repaints only what changed, settings changes that
// reach the windows with the settings they had, and application-font units.
#include <vcl/fixed.hxx>
#include <vcl/testhooks.hxx>
#include <vcl/virdev.hxx>
#include <vcl/window.hxx>

#include <map>

#include "fixture.hxx"

namespace {

// Checks drawing by reading results back: pixels, measured widths, line breaks, counted paints or
// recorded calls. Text tests express their widths in kFontHeight or in measured strings, which
// works because a Chinese character of the chosen face is exactly one em wide. Window tests that
// look at pixels change something, call Application::Reschedule so that pending paints run, and
// only then compare. Painter makes paints countable and gives each window a recognisable colour,
// while KeepingLabel answers a settings change with one of its own.
class Drawing : public ToolkitTest {};

TEST_F(Drawing, ChineseIsFullWidthAndLatinNarrower) {
  VirtualDevice device;
  device.SetFont(Font(A("WenQuanYi Zen Hei"), Size(0, kFontHeight)));
  const long han = device.GetTextWidth(U(u"中"));
  EXPECT_EQ(han, kFontHeight) << "a Chinese character takes the em";
  EXPECT_EQ(device.GetTextWidth(U(u"中文字")), 3 * han);
  const long latin = device.GetTextWidth(A("a"));
  EXPECT_GT(latin, 0);
  EXPECT_LT(latin, han);
  // Mixed text measures as the plain sum of its parts, so no extra space is put between Latin and
  // Chinese.
  EXPECT_EQ(device.GetTextWidth(U(u"a中")), latin + han);
  EXPECT_GE(device.GetTextHeight(), kFontHeight);
  EXPECT_LE(device.GetTextHeight(), kFontHeight * 3 / 2);
  // Twice the height, twice the width.
  device.SetFont(Font(A("WenQuanYi Zen Hei"), Size(0, 2 * kFontHeight)));
  EXPECT_EQ(device.GetTextWidth(U(u"中")), 2 * han);
}

// The same Chinese text must measure alike whether its face was asked for or filled in, so the
// fallback has to keep the requested height.
TEST_F(Drawing, ACharacterTheFaceLacksComesFromAnother) {
  // DejaVu has no Chinese: fontconfig's choice for it fills in.
  VirtualDevice latin, cjk;
  latin.SetFont(Font(A("DejaVu Sans"), Size(0, kFontHeight)));
  cjk.SetFont(Font(A("WenQuanYi Zen Hei"), Size(0, kFontHeight)));
  EXPECT_EQ(latin.GetTextWidth(U(u"中文")), cjk.GetTextWidth(U(u"中文")));
  // Guards the check above: if both names resolved to one face, the Chinese widths would match
  // without any fallback taking place.
  EXPECT_NE(latin.GetTextWidth(A("Mmmm")), cjk.GetTextWidth(A("Mmmm")));
}

TEST_F(Drawing, TextBreakNamesTheFirstCharacterThatNoLongerFits) {
  VirtualDevice device;
  device.SetFont(Font(A("WenQuanYi Zen Hei"), Size(0, kFontHeight)));
  const String text = U(u"中文中文中文");
  // The expected value is an index into the whole text, not a count from the start index. With two
  // ems of width from index 2, characters 2 and 3 fit and the answer is 4. One pixel short of
  // three ems loses the whole third character, giving 2. With one extra pixel per character, three
  // characters need more than three ems, so again only 2 fit.
  struct Case {
    long width;
    StringLength index;
    long extra;
    StringLength expected;
  } cases[] = {
      {3 * kFontHeight, 0, 0, 3},
      {3 * kFontHeight - 1, 0, 0, 2},
      {6 * kFontHeight, 0, 0, STRING_TO_END},  // all fit
      {2 * kFontHeight, 2, 0, 4},           // from the third character on
      {3 * kFontHeight, 0, 1, 2},           // one pixel after each character
      {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(device.GetTextBreak(text, c.width, c.index, STRING_TO_END, c.extra), c.expected) << c.width << " from " << c.index;
  }
}

// The blank at which a line breaks belongs to neither line: "one two three" gives "one two" and
// "three".
TEST_F(Drawing, LinesBreakAtBlanksInLatinAndAnywhereInChinese) {
  VirtualDevice device;
  device.SetFont(Font(A("WenQuanYi Zen Hei"), Size(0, kFontHeight)));
  const unsigned short wrap = TEXT_DRAW_MULTILINE | TEXT_DRAW_WORDBREAK;
  // Used for a width equal to the widest of three words, so that each word fits alone but no two
  // fit together.
  const long two = device.GetTextWidth(A("two"));
  // Ten Chinese characters at four ems per line split into 4, 4 and 2. The eight letters without a
  // blank, at the width of "abc", split into 3, 3 and 2.
  struct Case {
    String text;
    long width;
    std::vector<String> lines;
  } cases[] = {
      {A("one two three"), device.GetTextWidth(A("one two")), {A("one two"), A("three")}},
      {A("one two six"), std::max({device.GetTextWidth(A("one")), two, device.GetTextWidth(A("six"))}), {A("one"), A("two"), A("six")}},
      {A("first\nsecond"), 1000, {A("first"), A("second")}},
      {U(u"安装程序正在复制文件"), 4 * kFontHeight, {U(u"安装程序"), U(u"正在复制"), U(u"文件")}},
      // A Chinese run may break before it even right after a Latin word.
      {U(u"Setup 安装程序"), device.GetTextWidth(U(u"Setup 安装")), {U(u"Setup 安装"), U(u"程序")}},
      // A word wider than the line is cut where it must be.
      {A("abcdefgh"), device.GetTextWidth(A("abc")), {A("abc"), A("def"), A("gh")}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(device.BreakLines(c.text, c.width, wrap), c.lines) << c.text;
  }
  // A width of one pixel would force a break after every character if wrapping were on, so a
  // single unbroken line shows that the width is ignored.
  EXPECT_EQ(device.BreakLines(A("one two"), 1, 0), std::vector<String>{A("one two")}) << "no break without the style";
}

TEST_F(Drawing, TextIsDrawnInTheTextColourAndKeepsInsideTheClip) {
  VirtualDevice device;
  device.SetBackground(COL_WHITE);
  ASSERT_TRUE(device.SetOutputSizePixel(Size(100, 40)));
  Font font(A("WenQuanYi Zen Hei"), Size(0, kFontHeight));
  font.SetColor(COL_BLUE);
  device.SetFont(font);
  // The clip is one em wide and covers columns 0 to kFontHeight - 1. The text is two ems wide, so
  // its second character starts on the first column outside.
  device.SetClipRegion(Region(Rectangle(Point(0, 0), Size(kFontHeight, 40))));
  device.DrawText(Point(0, 0), U(u"田田"));
  // Both bounds are inclusive, hence kFontHeight - 1 and 99 in the calls below. Any pixel that is
  // not pure white counts, so even faint edge smoothing outside the clip would be noticed.
  auto inked = [&](long left, long right) {
    for (long y = 0; y < 40; ++y) {
      for (long x = left; x <= right; ++x) {
        if (device.GetPixel(Point(x, y)) != COL_WHITE) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(inked(0, kFontHeight - 1));
  EXPECT_FALSE(inked(kFontHeight, 99)) << "the second character lies outside the clip";
  EXPECT_TRUE(Inked(device.GetBitmap(Point(), Size(kFontHeight, 40)), COL_BLUE, COL_WHITE));
}

// A window that paints itself in one colour and counts its paints.
struct Painter : Window {
  Color colour;
  int paints = 0;
  // The area handed to the latest Paint, in the window's own coordinates.
  Rectangle last;
  Painter(Window* parent, Color c, WinBits style = 0) : Window(parent, style), colour(c) {}
  void Paint(const Rectangle& rect) override {
    ++paints;
    last = rect;
    // Without an argument this turns the outline off, so the fill colour reaches the edge pixels
    // too.
    SetLineColor();
    SetFillColor(colour);
    // Fills the whole window rather than just rect. Pixels outside the invalid area therefore
    // survive only if the toolkit clips the paint, which is what the invalidation test relies on.
    DrawRect(Rectangle(Point(), GetOutputSizePixel()));
  }
};

TEST_F(Drawing, ChildrenAreClippedToTheirParentsAndCoveredByLaterSiblings) {
  Painter top(nullptr, COL_WHITE, WB_CLIPCHILDREN);
  top.SetPosSizePixel(Point(), Size(100, 100));
  Painter pane(&top, COL_RED);
  pane.SetPosSizePixel(Point(10, 10), Size(50, 50));
  Painter inner(&pane, COL_GREEN);
  // Positions are relative to the parent: the pane starts at 10, so this child starts at 50 in the
  // top window and would run to 99. The pane ends at 59, which is why the probe at 55 is green and
  // the one at 65 is white.
  inner.SetPosSizePixel(Point(40, 40), Size(50, 50));  // reaches beyond the pane
  Painter over(&top, COL_BLUE);
  over.SetPosSizePixel(Point(30, 10), Size(10, 10));  // a later sibling over the pane
  for (Window* w : std::initializer_list<Window*>{&pane, &inner, &over, &top}) w->Show();
  Application::Reschedule();

  struct Probe {
    long x, y;
    Color colour;
  } probes[] = {
      {5, 5, COL_WHITE},   {15, 15, COL_RED},  {55, 55, COL_GREEN},
      {65, 65, COL_WHITE},  // the inner child stops at the pane's edge
      {35, 15, COL_BLUE},   // the sibling above covers the pane
  };
  // All probes read from the top window, so they see the children's pixels in its coordinates.
  for (const Probe& p : probes) EXPECT_EQ(top.GetPixel(Point(p.x, p.y)), p.colour) << p.x << "," << p.y;

  // The parent clips its children: its own paint leaves them alone.
  top.colour = COL_BLACK;
  top.Invalidate(Rectangle(Point(0, 0), Size(100, 100)));
  // Drops any paint pending for the pane. Otherwise the pane could repaint itself red and hide
  // that the parent had painted over it.
  pane.Validate();
  Application::Reschedule();
  EXPECT_EQ(top.GetPixel(Point(5, 5)), COL_BLACK);
  EXPECT_EQ(top.GetPixel(Point(15, 15)), COL_RED);
}

TEST_F(Drawing, InvalidationRepaintsOnlyWhatChanged) {
  Painter top(nullptr, COL_WHITE, WB_CLIPCHILDREN);
  top.SetPosSizePixel(Point(), Size(100, 100));
  Painter left(&top, COL_RED), right(&top, COL_GREEN);
  left.SetPosSizePixel(Point(0, 0), Size(50, 100));
  right.SetPosSizePixel(Point(50, 0), Size(50, 100));
  top.Show(), left.Show(), right.Show();
  Application::Reschedule();
  // The top window's count is only a baseline for later comparison; the children must have painted
  // exactly once.
  const int before = top.paints;
  ASSERT_EQ(left.paints, 1);
  ASSERT_EQ(right.paints, 1);

  // Both would paint blue now, but only a corner of the right one was invalidated.
  left.colour = right.colour = COL_BLUE;
  // The right window starts at x = 50, so this area covers columns 60 to 64 and rows 10 to 14 of
  // the top window. The probe at 62 lies inside, the one at 59 just beside it.
  right.Invalidate(Rectangle(Point(10, 10), Size(5, 5)));
  Application::Reschedule();
  EXPECT_EQ(left.paints, 1);
  EXPECT_EQ(top.paints, before);
  EXPECT_EQ(right.paints, 2);
  EXPECT_EQ(right.last, Rectangle(Point(10, 10), Size(5, 5)));
  EXPECT_EQ(top.GetPixel(Point(62, 12)), COL_BLUE);
  EXPECT_EQ(top.GetPixel(Point(59, 12)), COL_GREEN) << "a pixel beside the invalid area keeps its colour";
  // The left window's colour is blue by now, so red here means it really was not painted again.
  EXPECT_EQ(top.GetPixel(Point(20, 20)), COL_RED);

  // Hiding a child repaints what was under it.
  right.Hide();
  Application::Reschedule();
  EXPECT_EQ(top.GetPixel(Point(75, 50)), COL_WHITE);
  EXPECT_EQ(left.paints, 1);
}

// A label that keeps the style it was given when the desktop style changes, as the
// installer's progress labels do: it puts the style of the settings before the change back.
struct KeepingLabel : FixedText {
  // True while the label's style is being set on purpose. DataChanged then leaves the new style
  // alone, which also stops it from answering its own SetSettings call.
  bool ownUpdate = false;
  using FixedText::FixedText;
  void DataChanged(const DataChangedEvent& event) override {
    // The old style can be restored only if the event carries the old settings, and needs
    // restoring only if the style is among the changes.
    if (event.GetType() == CHANGED_SETTINGS && (event.GetFlags() & SETTINGS_STYLE) && !ownUpdate && event.GetOldSettings()) {
      // Starts from the settings already in force after the change and replaces just the style, so
      // other changes such as the UI language stay.
      ToolkitSettings mine = GetSettings();
      mine.SetStyleSettings(event.GetOldSettings()->GetStyleSettings());
      // The flag must be up before SetSettings, since that call leads back into DataChanged with a
      // style change.
      ownUpdate = true;
      SetSettings(mine);
      ownUpdate = false;
    }
    // The base class hears of every event, and only after the old style is back, so it works with
    // the style the label keeps.
    FixedText::DataChanged(event);
  }
};

bool Shows(const Window& w, const Color& c) {
  return Inked(w.GetBitmap(Point(), w.GetOutputSizePixel()), c, w.GetDisplayBackground());
}

TEST_F(Drawing, SettingsReachEveryWindowWithWhatItHadAndALabelMayKeepItsStyle) {
  WorkWindow top(nullptr, 0);
  top.SetPosSizePixel(Point(), Size(200, 60));
  FixedText plain(&top);
  KeepingLabel kept(&top);
  plain.SetPosSizePixel(Point(0, 0), Size(200, 30));
  kept.SetPosSizePixel(Point(0, 30), Size(200, 30));
  plain.SetText(U(u"田田田"));
  kept.SetText(U(u"田田田"));
  top.Show(), plain.Show(), kept.Show();

  // The kept label gets its own purple bold style.
  ToolkitSettings own = kept.GetSettings();
  StyleSettings purple = own.GetStyleSettings();
  purple.SetLabelTextColor(Color(0x594FBF));
  Font bold = purple.GetLabelFont();
  bold.SetWeight(WEIGHT_BOLD);
  purple.SetLabelFont(bold);
  own.SetStyleSettings(purple);
  // Without the flag the label would take the purple style for an outside change and put its
  // former style back.
  kept.ownUpdate = true;
  kept.SetSettings(own);
  kept.ownUpdate = false;
  Application::Reschedule();
  EXPECT_TRUE(Shows(kept, Color(0x594FBF)));

  // The desktop's label colour turns green.
  std::map<const Window*, unsigned long> flags;
  ToolkitSettings desktop = Application::GetSettings();
  StyleSettings green = desktop.GetStyleSettings();
  green.SetLabelTextColor(COL_GREEN);
  desktop.SetStyleSettings(green);
  // Style and language change in a single SetSettings call, so the label has to refuse one part of
  // the change and accept the other.
  desktop.SetUILanguage(LANGUAGE_CHINESE_SIMPLIFIED);
  Application::SetSettings(desktop);
  Application::Reschedule();
  EXPECT_TRUE(Shows(plain, COL_GREEN));
  EXPECT_FALSE(Shows(kept, COL_GREEN));
  EXPECT_TRUE(Shows(kept, Color(0x594FBF))) << "the label keeps its own style";
  EXPECT_EQ(kept.GetSettings().GetStyleSettings().GetLabelFont().GetWeight(), WEIGHT_BOLD);
  EXPECT_EQ(kept.GetSettings().GetUILanguage(), LANGUAGE_CHINESE_SIMPLIFIED) << "what it did not keep it takes";
}

TEST_F(Drawing, DataChangedSaysWhatChanged) {
  struct Listener : Window {
    std::vector<std::pair<unsigned long, bool>> heard;  // flags, and whether the old settings were there
    LanguageType oldLanguage = 0;
    using Window::Window;
    void DataChanged(const DataChangedEvent& event) override {
      heard.push_back({event.GetFlags(), event.GetOldSettings() != nullptr});
      if (event.GetOldSettings()) oldLanguage = event.GetOldSettings()->GetUILanguage();
    }
  } listener(nullptr);
  ToolkitSettings settings = Application::GetSettings();
  const LanguageType before = settings.GetUILanguage();
  // Picks whichever of the two languages is not in force, so that the first SetSettings is a real
  // change.
  settings.SetUILanguage(before == LANGUAGE_ENGLISH_US ? LANGUAGE_CHINESE_SIMPLIFIED : LANGUAGE_ENGLISH_US);
  Application::SetSettings(settings);
  Application::SetSettings(settings);  // no change: nobody hears of it
  StyleSettings contrast = settings.GetStyleSettings();
  contrast.SetHighContrastMode(true);
  settings.SetStyleSettings(contrast);
  // The language is the one already applied, so this event carries the style flag alone. Three
  // calls thus lead to two events.
  Application::SetSettings(settings);
  ASSERT_EQ(listener.heard.size(), 2u);
  EXPECT_EQ(listener.heard[0], std::make_pair(SETTINGS_UILANGUAGE, true));
  EXPECT_EQ(listener.heard[1], std::make_pair(SETTINGS_STYLE, true));
  EXPECT_TRUE(listener.GetSettings().GetStyleSettings().GetHighContrastMode());
}

TEST_F(Drawing, HighContrastAndDarkBackgrounds) {
  struct Case {
    Color colour;
    bool dark;
  } cases[] = {{COL_BLACK, true}, {Color(0x202020), true}, {Color(0x000080), true}, {COL_WHITE, false}, {Color(0xECE9E4), false},
               {Color(0xCCCCCC), false}};
  for (const Case& c : cases) EXPECT_EQ(c.colour.IsDark(), c.dark) << c.colour;

  // A disabled label draws in the style's disabled colour.
  WorkWindow top(nullptr, 0);
  top.SetPosSizePixel(Point(), Size(100, 30));
  FixedText label(&top);
  label.SetPosSizePixel(Point(), Size(100, 30));
  label.SetText(U(u"田田"));
  top.Show(), label.Show();
  label.Disable();
  Application::Reschedule();
  // The expected colour comes from the label's own settings, so the check holds for whatever style
  // is in force.
  EXPECT_TRUE(Shows(label, label.GetSettings().GetStyleSettings().GetDisableColor()));
}

TEST_F(Drawing, ApplicationFontUnitsFollowTheFont) {
  VirtualDevice device;
  // An application-font unit is a quarter of the average character width and an eighth of the
  // height, so 4 by 8 units make one character cell.
  const Size cell(device.LogicToPixel(Size(4, 8), UNIT_APPFONT));
  EXPECT_GT(cell.Width(), 0);
  EXPECT_GE(cell.Height(), kFontHeight);
  // 40 by 16 units are 10 cells across and 2 down. Converting whole cells keeps rounding out of
  // the comparison, and the way back gives the same numbers.
  EXPECT_EQ(device.LogicToPixel(Size(40, 16), UNIT_APPFONT), Size(10 * cell.Width(), 2 * cell.Height()));
  EXPECT_EQ(device.PixelToLogic(Size(10 * cell.Width(), 2 * cell.Height()), UNIT_APPFONT), Size(40, 16));
  EXPECT_EQ(device.LogicToPixel(Size(40, 16), UNIT_PIXEL), Size(40, 16));
  // A larger application font, larger units.
  ToolkitSettings large = device.GetSettings();
  StyleSettings style = large.GetStyleSettings();
  Font font = style.GetAppFont();
  font.SetHeight(2 * kFontHeight);
  style.SetAppFont(font);
  large.SetStyleSettings(style);
  device.SetSettings(large);
  EXPECT_GT(device.LogicToPixel(Size(40, 16), UNIT_APPFONT).Width(), 10 * cell.Width());
}

TEST_F(Drawing, VirtualDeviceErasesOnResizeAndCopiesToAWindow) {
  VirtualDevice picture;
  picture.SetBackground(COL_RED);
  ASSERT_TRUE(picture.SetOutputSizePixel(Size(20, 10)));
  picture.SetLineColor();
  picture.SetFillColor(COL_BLUE);
  // Only the left ten columns turn blue; the other ten keep the red background, so the copy below
  // can be checked on both halves.
  picture.DrawRect(Rectangle(Point(0, 0), Size(10, 10)));
  // An empty or a far too large size is refused by returning false, and the size in force stays.
  EXPECT_FALSE(picture.SetOutputSizePixel(Size(0, 10)));
  EXPECT_FALSE(picture.SetOutputSizePixel(Size(100000, 100000)));
  EXPECT_EQ(picture.GetOutputSizePixel(), Size(20, 10)) << "a refused size keeps the picture";

  Painter top(nullptr, COL_WHITE);
  top.SetPosSizePixel(Point(), Size(40, 40));
  top.Show();
  Application::Reschedule();
  // Destination position and size come first, then those of the source. Picture columns 0 to 19
  // land on window columns 5 to 24: x = 6 shows blue column 1, x = 20 shows red column 15, and x =
  // 30 lies beyond the copy.
  top.DrawOutDev(Point(5, 5), Size(20, 10), Point(), Size(20, 10), picture);
  EXPECT_EQ(top.GetPixel(Point(6, 6)), COL_BLUE);
  EXPECT_EQ(top.GetPixel(Point(20, 6)), COL_RED);
  EXPECT_EQ(top.GetPixel(Point(30, 6)), COL_WHITE);
  // The size is the same as before, yet the blue at (1, 1) must give way to the background:
  // setting a size erases even when nothing grows or shrinks.
  ASSERT_TRUE(picture.SetOutputSizePixel(Size(20, 10)));
  EXPECT_EQ(picture.GetPixel(Point(1, 1)), COL_RED) << "a new size erases";
}

TEST_F(Drawing, TheRecorderSeesTheCallsOfOneDevice) {
  VirtualDevice device;
  ASSERT_TRUE(device.SetOutputSizePixel(Size(50, 50)));
  DrawRecorder recorder;
  device.SetRecorder(&recorder);
  device.SetFillColor(COL_GREEN);
  device.DrawRect(Rectangle(Point(1, 2), Size(3, 4)));
  device.DrawText(Point(5, 6), A("hi"));
  // Ends the recording, so the next text leaves no record. The recorder is also destroyed before
  // the device, being declared later, so the device should not be left holding its address.
  device.SetRecorder(nullptr);
  device.DrawText(Point(5, 6), A("unseen"));
  // Setting the fill colour makes no record of its own; the colour appears in the record of the
  // rectangle drawn with it.
  ASSERT_EQ(recorder.records.size(), 2u);
  EXPECT_EQ(recorder.records[0].kind, DrawRecord::Rect);
  EXPECT_EQ(recorder.records[0].area, Rectangle(Point(1, 2), Size(3, 4)));
  EXPECT_EQ(recorder.records[0].color, COL_GREEN);
  const auto texts = recorder.Of(DrawRecord::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, A("hi"));
  EXPECT_EQ(texts[0].area.TopLeft(), Point(5, 6));
  // No font was set on this device, so its default font already has the height kFontHeight.
  EXPECT_EQ(texts[0].font.GetHeight(), kFontHeight);
}

}  // namespace

TEST_F(Drawing, TheDisplaysColourCount) {
  WorkWindow top(nullptr, 0);
  FixedText child(&top);
  EXPECT_EQ(top.GetColorCount(), 1ul << 24);  // headless buffers hold 24-bit colour
  // The override names no window, yet the child reports it: the count belongs to the display
  // rather than to one window. Setting 0 lifts the override and brings the buffers' own depth
  // back.
  vcl::test::SetColorCount(16);
  EXPECT_EQ(child.GetColorCount(), 16ul);
  vcl::test::SetColorCount(0);
  EXPECT_EQ(child.GetColorCount(), 1ul << 24);
}
