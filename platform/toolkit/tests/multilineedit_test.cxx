// The multi-line field: line feeds and breaks at blanks (or inside a word wider than the
// field), typing, Return as a line feed, the cursor keys across lines, scrolling that
// keeps the cursor in view, and a read-only field that leaves Return to its dialog.
#include <vcl/button.hxx>
#include <vcl/dialog.hxx>
#include <vcl/multilineedit.hxx>
#include <vcl/testhooks.hxx>
#include <vcl/virdev.hxx>

#include "fixture.hxx"

namespace {

struct Count {
  int* n;
  DECL_LINK(Changed, MultiLineEdit*);
};

IMPL_LINK(Count, Changed, MultiLineEdit*, ) {
  ++*n;
  return 0;
}

// The height of a line of the fixture's font.
long LineHeight() {
  VirtualDevice measure;
  measure.SetFont(Font(A("WenQuanYi Zen Hei"), Size(0, kFontHeight)));
  return measure.GetTextHeight();
}

class MultiLine : public ToolkitTest {
 protected:
  void TearDown() override {
    SetDialogResponder({});
    ToolkitTest::TearDown();
  }
};

TEST_F(MultiLine, LinesBreakAtFeedsAndBlanks) {
  WorkWindow top(nullptr);
  top.SetOutputSizePixel(Size(400, 300));
  MultiLineEdit field(&top);
  VirtualDevice measure;
  measure.SetFont(Font(A("WenQuanYi Zen Hei"), Size(0, kFontHeight)));
  // Room for "one two " but not "one two three".
  field.SetPosSizePixel(Point(0, 0), Size(measure.GetTextWidth(A("one two thr")) + 6, 200));
  struct Case {
    String text;
    std::vector<String> lines;
  } cases[] = {
      {A("one two three"), {A("one two "), A("three")}},
      {A("first\nsecond"), {A("first"), A("second")}},
      {A("a\n\nb"), {A("a"), A(""), A("b")}},
      {A(""), {A("")}},
      {A("end\n"), {A("end"), A("")}},
      {A("abcdefghijklmnopqrstuvwxyzabcdefghij"), {}},  // checked below: broken inside the word
  };
  for (const Case& c : cases) {
    field.SetText(c.text);
    if (!c.lines.empty()) EXPECT_EQ(field.GetLines(), c.lines) << c.text.str().size();
  }
  const std::vector<String> long_ = field.GetLines();
  ASSERT_GT(long_.size(), 1u);
  String joined;
  for (const String& piece : long_) {
    EXPECT_LE(measure.GetTextWidth(piece), field.GetSizePixel().Width() - 6);
    joined += piece;
  }
  EXPECT_EQ(joined, A("abcdefghijklmnopqrstuvwxyzabcdefghij")) << "nothing lost";
}

TEST_F(MultiLine, TypingReturnAndTheCursorKeys) {
  ModalDialog dialog(nullptr);
  dialog.SetOutputSizePixel(Size(300, 200));
  MultiLineEdit field(&dialog);
  field.SetPosSizePixel(Point(10, 10), Size(280, 3 * LineHeight() + 6));  // three lines
  field.Show();
  OKButton ok(&dialog);
  ok.SetPosSizePixel(Point(200, 160), Size(80, 24));
  ok.Show();
  int changes = 0;
  Count counter{&changes};
  field.SetModifyHdl(LINK(&counter, Count, Changed));
  SetDialogResponder([&](Dialog& d) {
    EXPECT_TRUE(field.HasFocus());
    vcl::test::Type(d, A("abc"));
    vcl::test::Key(d, KEY_RETURN);  // a line feed, not OK
    EXPECT_TRUE(d.IsInExecute());
    vcl::test::Type(d, A("de"));
    vcl::test::Key(d, KEY_UP);  // to column 2 of "abc"
    vcl::test::Type(d, A("X"));
    vcl::test::Key(d, KEY_END);
    vcl::test::Key(d, KEY_DOWN);
    vcl::test::Key(d, KEY_BACKSPACE);
    for (int i = 0; i < 5; ++i) vcl::test::Key(d, KEY_RETURN);
    EXPECT_GT(field.GetTopLine(), 0) << "the cursor's line stays in view";
    vcl::test::Key(d, KEY_ESCAPE);
  });
  EXPECT_EQ(dialog.Execute(), RET_CANCEL) << "Escape still closes the dialog";
  EXPECT_EQ(field.GetText(), A("abXc\nd\n\n\n\n\n"));
  EXPECT_EQ(changes, 3 + 1 + 2 + 1 + 1 + 5);
}

TEST_F(MultiLine, AReadOnlyFieldScrollsAndLeavesReturnToTheDialog) {
  ModalDialog dialog(nullptr);
  dialog.SetOutputSizePixel(Size(300, 200));
  MultiLineEdit usage(&dialog, WB_BORDER | WB_VIEWONLY);
  usage.SetPosSizePixel(Point(10, 10), Size(280, 2 * LineHeight() + 6));  // two lines
  usage.SetText(A("usage: setup [options]\n-r file\n-v\n-h"));
  usage.Show();
  OKButton ok(&dialog);
  ok.SetPosSizePixel(Point(200, 160), Size(80, 24));
  ok.Show();
  EXPECT_TRUE(usage.IsReadOnly());
  SetDialogResponder([&](Dialog& d) {
    usage.GrabFocus();
    vcl::test::Type(d, A("x"));
    vcl::test::Key(d, KEY_DOWN);
    EXPECT_EQ(usage.GetTopLine(), 1);
    vcl::test::Key(d, KEY_END);
    EXPECT_EQ(usage.GetTopLine(), 2) << "the last line at the bottom";
    vcl::test::Key(d, KEY_RETURN);
  });
  EXPECT_EQ(dialog.Execute(), RET_OK);
  EXPECT_EQ(usage.GetText(), A("usage: setup [options]\n-r file\n-v\n-h")) << "nothing typed into it";
}


}  // namespace
