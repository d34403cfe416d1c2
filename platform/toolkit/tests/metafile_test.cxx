// The recording device and the page printer: a metafile keeps each call with its text,
// place, font and colours and draws the same picture into another device when played; a
// printer's pages are pictures of what was drawn on them.
#include <vcl/metafile.hxx>
#include <vcl/pageprinter.hxx>
#include <vcl/testhooks.hxx>
#include <vcl/virdev.hxx>

#include "fixture.hxx"

namespace {

class Devices : public ToolkitTest {};

// Draws a small scene: a filled rectangle, a line, two texts, a pixel and a masked picture.
void Scene(OutputDevice& out) {
  out.SetLineColor(COL_BLACK);
  out.SetFillColor(Color(0x3366CC));
  out.DrawRect(Rectangle(Point(2, 2), Size(40, 20)));
  out.SetLineColor(Color(0xCC0000));
  out.DrawLine(Point(0, 30), Point(60, 45));
  Font font = vcl::test::PinnedFont(14);
  font.SetColor(COL_WHITE);
  out.SetFont(font);
  out.DrawText(Point(4, 4), A("Title"));
  out.SetTextColor(Color(0x008000));
  out.DrawText(Rectangle(Point(0, 50), Size(70, 40)), A("two words"), TEXT_DRAW_MULTILINE | TEXT_DRAW_WORDBREAK);
  out.DrawPixel(Point(69, 0), Color(0xFF00FF));
  Bitmap picture(Size(4, 4), Color(0xFFAA00));
  Bitmap mask(Size(4, 4), COL_BLACK);
  mask.SetPixel(0, 0, COL_WHITE);
  out.DrawImage(Point(60, 80), Image(picture, mask));
}

TEST_F(Devices, AMetaFileKeepsTheCallsAndPlaysThemBack) {
  GDIMetaFile recording;
  recording.SetPrefSize(Size(80, 100));
  Scene(recording);
  const std::vector<DrawCall>& calls = recording.GetCalls();
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].kind, DrawCall::Rect);
  EXPECT_EQ(calls[0].rect, Rectangle(Point(2, 2), Size(40, 20)));
  EXPECT_EQ(calls[0].fillColor, Color(0x3366CC));
  EXPECT_EQ(calls[1].kind, DrawCall::Line);
  EXPECT_EQ(calls[1].lineColor, Color(0xCC0000));
  EXPECT_EQ(calls[2].kind, DrawCall::Text);
  EXPECT_EQ(calls[2].text, A("Title"));
  EXPECT_EQ(calls[2].pos, Point(4, 4));
  EXPECT_EQ(calls[2].color, COL_WHITE);
  EXPECT_EQ(calls[2].font.GetHeight(), 14);
  EXPECT_EQ(calls[2].font.GetName(), vcl::test::PinnedFont(14).GetName());
  EXPECT_EQ(calls[3].kind, DrawCall::TextInRect);
  EXPECT_EQ(calls[3].color, Color(0x008000));
  EXPECT_EQ(calls[4].kind, DrawCall::Pixel);
  EXPECT_EQ(calls[5].kind, DrawCall::Picture);
  EXPECT_TRUE(calls[5].picture.HasMask());
  EXPECT_EQ(recording.GetOutputSizePixel(), Size(80, 100));
  EXPECT_GT(recording.GetTextWidth(A("Title")), 0) << "a recording measures as every device does";

  // Played into a device, at an offset, it draws what the scene draws there directly.
  VirtualDevice direct, played;
  for (VirtualDevice* d : {&direct, &played}) d->SetOutputSizePixel(Size(100, 120));
  direct.SetClipRegion();
  {
    VirtualDevice scene;
    scene.SetOutputSizePixel(Size(80, 100));
    Scene(scene);
    direct.DrawOutDev(Point(10, 10), Size(80, 100), Point(), Size(80, 100), scene);
  }
  played.SetLineColor(COL_GREEN);
  recording.Play(played, Point(10, 10));
  EXPECT_EQ(played.GetBitmap(Point(), Size(100, 120)), direct.GetBitmap(Point(), Size(100, 120)));
  EXPECT_EQ(played.GetLineColor(), COL_GREEN) << "the target keeps its own state";

  // A copy of another device is kept as its picture at the time.
  GDIMetaFile copy;
  copy.DrawOutDev(Point(1, 1), Size(80, 100), Point(), Size(80, 100), direct);
  ASSERT_EQ(copy.GetActionCount(), 1u);
  EXPECT_EQ(copy.GetCalls()[0].picture.GetBitmap(), direct.GetBitmap(Point(), Size(80, 100)));
}

TEST_F(Devices, ThePinnedFontMeasuresAsItsFace) {
  VirtualDevice pinned, face, other;
  pinned.SetFont(vcl::test::PinnedFont(16));
  face.SetFont(Font(A("DejaVu Sans"), Size(0, 16)));
  other.SetFont(Font(A("WenQuanYi Zen Hei"), Size(0, 16)));
  const String text = A("Setup copies the files");
  EXPECT_EQ(pinned.GetTextWidth(text), face.GetTextWidth(text));
  EXPECT_EQ(pinned.GetTextHeight(), face.GetTextHeight());
  EXPECT_NE(pinned.GetTextWidth(text), other.GetTextWidth(text));
  EXPECT_EQ(vcl::test::PinnedFont(20).GetHeight(), 20);
}

TEST_F(Devices, APrinterPrintsPagesAsPictures) {
  PagePrinter printer(Size(120, 160));
  EXPECT_EQ(printer.GetOutputSizePixel(), Size(120, 160));
  EXPECT_EQ(printer.GetPixel(Point(5, 5)), COL_WHITE);
  Scene(printer);
  printer.EndPage();
  printer.DrawPixel(Point(0, 0), COL_BLACK);
  printer.EndPage();
  ASSERT_EQ(printer.GetPageCount(), 2u);
  const Bitmap& first = printer.GetPage(0);
  EXPECT_EQ(first.GetPixel(40, 19), Color(0x3366CC));
  EXPECT_TRUE(Inked(first, COL_WHITE, Color(0x3366CC))) << "the title is on it";
  EXPECT_EQ(printer.GetPage(1).GetPixel(0, 0), COL_BLACK);
  EXPECT_EQ(printer.GetPage(1).GetPixel(40, 19), COL_WHITE) << "each page starts blank";
  EXPECT_EQ(printer.GetPixel(Point(0, 0)), COL_WHITE) << "and so does the next";
}

}  // namespace
