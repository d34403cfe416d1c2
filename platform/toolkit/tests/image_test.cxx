// Picture files: good BMP (with an alpha mask), XPM and GIF files give the expected
// pixels; truncated files and headers that promise more than the file holds give an empty
// picture; the animation player follows delays, disposals and the loop count on a test
// clock.
#include <vcl/graph.hxx>
#include <vcl/imagefile.hxx>
#include <vcl/virdev.hxx>

#include <tools/stream.hxx>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "fixture.hxx"
#include "pictures.hxx"

namespace {

using namespace testpictures;

// Builds small picture files in memory, reads them back and compares pixels, masks and animation
// data. The broken ones are mostly good files with one header field overwritten by Put16 or Put32
// at its byte offset, and the readers must then both fail and clear the picture they were given.
// The Animator fixture plays GIF files on a virtual device: Advance moves a hand-set clock and
// runs the main loop once, so frames change at exact times without waiting.
constexpr std::uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0x000000;

// Flattens the picture row by row from the top, so pixel (x, y) is at y * width + x. The size is
// lost: 3x2 and 2x3 can give the same list, and a test that cares about it checks GetSizePixel as
// well.
std::vector<std::uint32_t> Pixels(const Bitmap& b) {
  std::vector<std::uint32_t> out;
  const Size s = b.GetSizePixel();
  for (long y = 0; y < s.Height(); ++y) {
    for (long x = 0; x < s.Width(); ++x) out.push_back(b.GetPixel(x, y).GetColor());
  }
  return out;
}

TEST(Pictures, BmpFilesOfEachDepthGiveTheirPixels) {
  Bitmap bitmap, mask;
  // 24 bits, bottom-up, rows padded: 3x2.
  ASSERT_TRUE(vcl::ReadBmp(Bmp(3, 2, {R, G, B, W, K, R}).data(), Bmp(3, 2, {R, G, B, W, K, R}).size(), bitmap));
  EXPECT_EQ(bitmap.GetSizePixel(), Size(3, 2));
  // Three pixels take 9 bytes and a row is padded to 12, so a reader that forgot the padding would
  // start the next row 3 bytes early and get other colours.
  EXPECT_EQ(Pixels(bitmap), (std::vector<std::uint32_t>{R, G, B, W, K, R}));

  // 8 bits with a palette.
  const Bytes palette = PaletteBmp(2, 2, {K, 0x123456, W}, {0, 1, 2, 1});
  ASSERT_TRUE(vcl::ReadBmp(palette.data(), palette.size(), bitmap));
  // The indexes 0, 1, 2, 1 pick from the palette, so its second colour comes twice. Its three
  // channels all differ, so swapped red and blue would show.
  EXPECT_EQ(Pixels(bitmap), (std::vector<std::uint32_t>{K, 0x123456, W, 0x123456}));

  // 32 bits with an alpha channel: the transparent pixels make the mask.
  const Bytes alpha = Bmp(2, 1, {R, G}, {0xFF, 0x00});
  ASSERT_TRUE(vcl::ReadBmp(alpha.data(), alpha.size(), bitmap, &mask));
  EXPECT_EQ(Pixels(bitmap), (std::vector<std::uint32_t>{R, G}));
  // White in the mask means transparent: alpha 0xFF gives black, alpha 0 gives white. The
  // transparent pixel still keeps its colour in the bitmap.
  EXPECT_EQ(Pixels(mask), (std::vector<std::uint32_t>{K, W}));

  // Top-down (negative height).
  Bytes topDown = Bmp(1, 2, {R, G});
  // Offset 22 holds the height. The bytes stay in bottom-up order, G before R, and the negative
  // height makes the first stored row the top one, so the picture comes out upside down as G, R.
  Put32(topDown, 22, std::uint32_t(-2));
  ASSERT_TRUE(vcl::ReadBmp(topDown.data(), topDown.size(), bitmap));
  EXPECT_EQ(Pixels(bitmap), (std::vector<std::uint32_t>{G, R}));
}

TEST(Pictures, BrokenBmpFilesGiveNothing) {
  const Bytes good = Bmp(4, 4, std::vector<std::uint32_t>(16, R));
  const Bytes goodPalette = PaletteBmp(2, 2, {K, W}, {0, 1, 1, 0});
  struct Case {
    const char* what;
    Bytes bytes;
  };
  std::vector<Case> cases;
  // A row of 4 pixels takes 12 bytes and needs no padding, so the byte cut off belongs to a pixel.
  cases.push_back({"truncated in the pixels", Bytes(good.begin(), good.end() - 1)});
  // The file header and the info header take 14 + 40 = 54 bytes, so 30 bytes end in the middle of
  // the second.
  cases.push_back({"truncated in the header", Bytes(good.begin(), good.begin() + 30)});
  Bytes huge = good;
  // Offset 18 holds the width. Three bytes for each of 0x7FFFFFFF pixels do not fit in 32 bits, so
  // the row size has to be worked out in a wider type or checked first.
  Put32(huge, 18, 0x7FFFFFFF);
  cases.push_back({"a width far beyond the bytes", huge});
  Bytes tall = good;
  // As a signed 32-bit number this is the one negative height that has no positive counterpart, so
  // it cannot simply be negated like the -2 of a top-down file.
  Put32(tall, 22, 0x80000000);
  cases.push_back({"the most negative height", tall});
  Bytes wide = good;
  // Each side alone is moderate, but together they ask for 400 million pixels.
  Put32(wide, 18, 20000), Put32(wide, 22, 20000);
  cases.push_back({"more pixels than any picture may have", wide});
  Bytes offset = good;
  // Offset 10 says where the pixels start. Adding the 48 pixel bytes in 32 bits would wrap round
  // to 0x20 and look as if it were inside the file.
  Put32(offset, 10, 0xFFFFFFF0);
  cases.push_back({"pixels behind the end", offset});
  Bytes inside = good;
  Put32(inside, 10, 20);
  cases.push_back({"pixels inside the header", inside});
  Bytes colours = goodPalette;
  // Offset 46 holds the number of palette colours. An 8-bit index reaches 256 of them at most.
  Put32(colours, 46, 300);
  cases.push_back({"more colours than 8 bits hold", colours});
  Bytes rle = good;
  Put32(rle, 30, 1);
  cases.push_back({"run-length compression", rle});
  Bytes bits = good;
  Put16(bits, 28, 7);
  cases.push_back({"7 bits per pixel", bits});
  Bytes header = good;
  Put32(header, 14, 64);
  cases.push_back({"an info header of unknown size", header});
  cases.push_back({"not a BMP", Bytes{'G', 'I', 'F', '8', '9', 'a'}});
  for (const Case& c : cases) {
    // Both start with a pixel, so IsEmpty below shows that the failed read cleared them and not
    // that they were empty all along.
    Bitmap bitmap(Size(1, 1)), mask(Size(1, 1));
    EXPECT_FALSE(vcl::ReadBmp(c.bytes.data(), c.bytes.size(), bitmap, &mask)) << c.what;
    EXPECT_TRUE(bitmap.IsEmpty()) << c.what;
    EXPECT_TRUE(mask.IsEmpty()) << c.what;
  }
}

TEST(Pictures, MaskToleranceIsPerChannelAndInclusive) {
  Bitmap bitmap(Size(4, 1));
  bitmap.SetPixel(0, 0, Color(0xFF00FF));
  bitmap.SetPixel(1, 0, Color(250, 5, 250));   // 5 off in each channel: masked
  bitmap.SetPixel(2, 0, Color(249, 0, 255));   // 6 off in red: not
  bitmap.SetPixel(3, 0, Color(255, 6, 255));   // 6 off in green: not
  // The second pixel is 15 off when its channels are added up and is still masked, because each
  // channel is compared with the 5 by itself.
  const Bitmap mask = bitmap.CreateMask(COL_MAGENTA, 5);
  EXPECT_EQ(Pixels(mask), (std::vector<std::uint32_t>{W, W, K, K}));
}

TEST(Pictures, XpmFilesAndProgramArrays) {
  const char* text =
      "/* XPM */\n"
      "static char *icon[] = {\n"
      "/* columns rows colours chars */\n"
      "\"3 2 3 1\",\n"
      "\". c None\",\n"
      "\"r c #FF0000\",\n"
      "\"g c green\",\n"
      "\"r.g\",\n"
      "\"grr\"};\n";
  Bitmap bitmap, mask;
  ASSERT_TRUE(vcl::ReadXpm(std::string_view(text), bitmap, &mask));
  EXPECT_EQ(bitmap.GetSizePixel(), Size(3, 2));
  EXPECT_EQ(bitmap.GetPixel(0, 0), COL_RED);
  EXPECT_EQ(bitmap.GetPixel(2, 0), COL_GREEN);
  // Only the dot, second in the first row, has the colour None, so it alone is white in the mask.
  EXPECT_EQ(Pixels(mask), (std::vector<std::uint32_t>{K, W, K, K, K, K}));

  const char* const lines[] = {"2 1 2 2", "aa c #000", "bb c #FFFFFF", "bbaa"};
  ASSERT_TRUE(vcl::ReadXpm(lines, bitmap, &mask));
  // With two characters per pixel "bbaa" is bb and then aa, so white comes before black. The short
  // form #000 must be understood as well.
  EXPECT_EQ(Pixels(bitmap), (std::vector<std::uint32_t>{W, K}));
  // The mask still holds the 3x2 one from the read above, so the reader has to clear it.
  EXPECT_TRUE(mask.IsEmpty()) << "no transparent colour, no mask";
}

TEST(Pictures, BrokenXpmFilesGiveNothing) {
  const char* cases[] = {
      "/* XPM */ \"2 2 1 1\", \"a c #000\", \"aa\"",                   // a row missing
      "/* XPM */ \"2 1 1 1\", \"a c #000\", \"a\"",                    // a row too short
      "/* XPM */ \"1 1 1 1\", \"a c #000\", \"b\"",                    // a character with no colour
      "/* XPM */ \"1 1 1 1\", \"a c chartreuse-ish\", \"a\"",          // a colour we do not know
      "/* XPM */ \"100000 100000 1 1\", \"a c #000\", \"a\"",          // far more pixels than any picture
      "/* XPM */ \"1 1 1 9\", \"a c #000\", \"a\"",                    // 9 characters per pixel
      "/* XPM */ \"1 1 1 1\", \"a c #000\", \"a",                      // an open string
      "/* XPM */ \"1 1 one 1\"",
  };
  for (const char* c : cases) {
    Bitmap bitmap(Size(1, 1));
    EXPECT_FALSE(vcl::ReadXpm(std::string_view(c), bitmap)) << c;
    EXPECT_TRUE(bitmap.IsEmpty()) << c;
  }
}

TEST(Pictures, GifStillAndAnimation) {
  // One full frame: a still picture, the transparent index in its mask.
  const Bytes still = Gif(2, 1, {R, G}, {{0, 0, 2, 1, {0, 1}, 10, 0, 1}});
  Graphic graphic;
  ASSERT_TRUE(ImportGIF(still.data(), still.size(), graphic));
  // The frame carries a delay of 10, but a delay alone does not make an animation.
  EXPECT_FALSE(graphic.IsAnimated());
  EXPECT_EQ(graphic.GetImage().GetBitmap().GetPixel(0, 0), COL_RED);
  EXPECT_EQ(Pixels(graphic.GetImage().GetMask()), (std::vector<std::uint32_t>{K, W}));

  // A frame is given as x, y, width, height, palette indexes, delay in hundredths of a second,
  // disposal and transparent index; the number after the list of frames is the loop count to
  // store.
  const Bytes moving = Gif(4, 2, {W, R, G, B},
                           {{0, 0, 4, 2, std::vector<std::uint8_t>(8, 1), 7, 1}, {1, 0, 2, 2, {2, 2, 2, 2}, 0, 2}}, 0);
  ASSERT_TRUE(ImportGIF(moving.data(), moving.size(), graphic));
  ASSERT_TRUE(graphic.IsAnimated());
  const Animation& animation = graphic.GetAnimation();
  EXPECT_EQ(animation.screen, Size(4, 2));
  EXPECT_EQ(animation.loopCount, 0u) << "NETSCAPE2.0 with 0: for ever";
  ASSERT_EQ(animation.frames.size(), 2u);
  EXPECT_EQ(animation.frames[0].delayMs, 70u);
  EXPECT_EQ(animation.frames[1].delayMs, 100u) << "a delay of 0 plays as 10 hundredths";
  EXPECT_EQ(animation.frames[0].disposal, Disposal::Keep);
  EXPECT_EQ(animation.frames[1].disposal, Disposal::Background);
  // A frame may be smaller than the screen: this one is 2x2 and sits one pixel in from the left of
  // a 4x2 screen.
  EXPECT_EQ(animation.frames[1].position, Point(1, 0));

  Bytes copy = moving;
  MemoryStream stream(copy.data(), copy.size(), STREAM_READ);
  ASSERT_TRUE(ImportGIF(stream, graphic));
  EXPECT_TRUE(graphic.IsAnimated());
}

TEST(Pictures, BrokenGifFilesGiveNothing) {
  const Bytes good = Gif(4, 4, {R, G}, {{0, 0, 4, 4, std::vector<std::uint8_t>(16, 1)}});
  struct Case {
    const char* what;
    Bytes bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"truncated in the frame", Bytes(good.begin(), good.end() - 6)});
  // The signature and the screen description take 6 + 7 = 13 bytes, so the file ends before its
  // first colour.
  cases.push_back({"only the header", Bytes(good.begin(), good.begin() + 13)});
  Bytes screen = good;
  Put16(screen, 6, 60000), Put16(screen, 8, 60000);
  cases.push_back({"a screen larger than any picture", screen});
  // A 4x4 frame placed at (2, 2) would reach to 6 in a screen of 4; drawing it unchecked would
  // write outside the picture.
  Bytes outside = Gif(4, 4, {R, G}, {{2, 2, 4, 4, std::vector<std::uint8_t>(16, 1)}});
  cases.push_back({"a frame reaching out of the screen", outside});
  cases.push_back({"not a GIF", Bytes{'B', 'M', 0, 0, 0, 0, 0, 0}});
  for (const Case& c : cases) {
    Graphic graphic(Image(Bitmap(Size(1, 1))));
    EXPECT_FALSE(ImportGIF(c.bytes.data(), c.bytes.size(), graphic)) << c.what;
    EXPECT_TRUE(graphic.IsNone()) << c.what;
  }
}

TEST(Pictures, ReadPictureTellsTheFormatsApartAndLoadImageReadsFiles) {
  // Each format gets its own colour, so a pixel left in `bitmap` by the read before cannot pass
  // for the next one.
  const Bytes bmp = Bmp(1, 1, {B});
  const Bytes gif = Gif(1, 1, {G, R}, {{0, 0, 1, 1, {0}}});
  const std::string xpm = "/* XPM */ \"1 1 1 1\", \"x c red\", \"x\"";
  Bitmap bitmap;
  ASSERT_TRUE(vcl::ReadPicture(bmp.data(), bmp.size(), bitmap));
  EXPECT_EQ(bitmap.GetPixel(0, 0), COL_BLUE);
  ASSERT_TRUE(vcl::ReadPicture(gif.data(), gif.size(), bitmap));
  EXPECT_EQ(bitmap.GetPixel(0, 0), COL_GREEN);
  ASSERT_TRUE(vcl::ReadPicture(xpm.data(), xpm.size(), bitmap));
  EXPECT_EQ(bitmap.GetPixel(0, 0), COL_RED);

  // The process id keeps test runs going on at the same time from using each other's file.
  const std::filesystem::path file = std::filesystem::temp_directory_path() / ("toolkit-picture-" + std::to_string(::getpid()) + ".bmp");
  // The stream is a temporary and is closed at the end of this statement, so the file is complete
  // before it is loaded.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));
  EXPECT_EQ(vcl::LoadImage(String::CreateFromAscii(file.c_str())).GetBitmap().GetPixel(0, 0), COL_BLUE);
  EXPECT_EQ(vcl::LoadImage(String::CreateFromAscii(("file://" + file.string()).c_str())).GetSizePixel(), Size(1, 1));
  FileStream stream(String::CreateFromAscii(file.c_str()), STREAM_READ);
  stream >> bitmap;
  EXPECT_EQ(bitmap.GetPixel(0, 0), COL_BLUE);
  std::filesystem::remove(file);
  EXPECT_TRUE(vcl::LoadImage(String::CreateFromAscii(file.c_str())).IsEmpty());
}

// The player on a virtual device, stepped by a test clock.
class Animator : public ToolkitTest {
 protected:
  std::atomic<std::uint64_t> now{1000};
  VirtualDevice device;
  void SetUp() override {
    ToolkitTest::SetUp();
    // The clock refers to this fixture, so it must be taken away before the fixture goes;
    // ToolkitTest::TearDown does that.
    Timer::SetClock([this] { return now.load(); });
    device.SetBackground(COL_BLACK);
    ASSERT_TRUE(device.SetOutputSizePixel(Size(6, 2)));
  }
  // Jumps in one go and then lets the loop run the timers that are due, so a test steps to either
  // side of a frame change.
  void Advance(std::uint64_t ms) {
    now += ms;
    Application::Reschedule();
  }
  std::uint32_t At(long x) { return device.GetPixel(Point(x, 0)).GetColor(); }
};

TEST_F(Animator, FramesFollowTheirDelaysAndTheAnimationLoops) {
  const Bytes bytes = Gif(2, 1, {R, G, B}, {{0, 0, 2, 1, {0, 0}, 5}, {0, 0, 2, 1, {1, 1}, 20}, {0, 0, 2, 1, {2, 2}, 5}}, 0);
  Graphic graphic;
  ASSERT_TRUE(ImportGIF(bytes.data(), bytes.size(), graphic));
  graphic.StartAnimation(&device, Point(1, 0));
  EXPECT_EQ(At(1), R) << "the first frame shows at once";
  EXPECT_EQ(At(0), K) << "beside the animation the device keeps its picture";
  // The first delay is 5 hundredths, 50 ms. Stepping 49 and then 1 pins the change to the exact
  // millisecond, and 199 and 1 do the same for the 200 ms frame.
  Advance(49);
  EXPECT_EQ(At(1), R);
  Advance(1);
  EXPECT_EQ(At(1), G);
  Advance(199);
  EXPECT_EQ(At(1), G) << "the second frame stays 200 ms";
  Advance(1);
  EXPECT_EQ(At(1), B);
  Advance(50);
  EXPECT_EQ(At(1), R) << "and round again, for ever";
  graphic.StopAnimation(&device);
  // One round takes 50 + 200 + 50 = 300 ms, so a player still running would have changed the
  // picture several times; the color seen must be the one from the moment of stopping.
  Advance(1000);
  EXPECT_EQ(At(1), R) << "a stopped animation stays as it was";
}

TEST_F(Animator, DisposalsRestoreTheBackgroundOrThePreviousPicture) {
  // Frame 1 covers both pixels in red; frame 2 paints the left one green and disposes to
  // the background; frame 3 the right one blue and restores what was before it; frame 4
  // paints nothing visible (transparent) so we see what the disposals left.
  const Bytes bytes = Gif(2, 1, {R, G, B, W},
                          {{0, 0, 2, 1, {0, 0}, 10, 1}, {0, 0, 1, 1, {1}, 10, 2}, {1, 0, 1, 1, {2}, 10, 3}, {0, 0, 1, 1, {3}, 10, 1, 3}},
                          -1);
  Graphic graphic;
  ASSERT_TRUE(ImportGIF(bytes.data(), bytes.size(), graphic));
  EXPECT_EQ(graphic.GetAnimation().loopCount, 1u) << "without a loop block it plays once";
  graphic.StartAnimation(&device, Point(0, 0));
  EXPECT_EQ(At(0), R);
  Advance(100);
  EXPECT_EQ(At(0), G);
  EXPECT_EQ(At(1), R);
  Advance(100);
  // A frame's disposal is carried out when the next one is due. The pixels go from green, red to
  // black, red by frame 2's disposal, and frame 3 then paints black, blue.
  EXPECT_EQ(At(0), K) << "frame 2 went back to what the device showed";
  EXPECT_EQ(At(1), B);
  Advance(100);
  // Frame 3 saved black, red before it painted, and that comes back. Frame 4 is transparent, so it
  // hides nothing of this.
  EXPECT_EQ(At(1), R) << "frame 3 went back to the picture before it";
  EXPECT_EQ(At(0), K);
  Advance(1000);
  EXPECT_EQ(At(1), R) << "played once, the last frame stays";
}

TEST_F(Animator, ALoopCountPlaysThatManyMoreTimes) {
  const Bytes bytes = Gif(1, 1, {R, G}, {{0, 0, 1, 1, {0}, 10}, {0, 0, 1, 1, {1}, 10}}, 1);
  Graphic graphic;
  ASSERT_TRUE(ImportGIF(bytes.data(), bytes.size(), graphic));
  // The file stores how often to repeat, while loopCount holds how often to play, so 1 becomes 2.
  // A stored 0 stays 0 and means no end.
  EXPECT_EQ(graphic.GetAnimation().loopCount, 2u);
  graphic.StartAnimation(&device, Point(0, 0));
  std::vector<std::uint32_t> seen{At(0)};
  for (int i = 0; i < 6; ++i) {
    Advance(100);
    seen.push_back(At(0));
  }
  // The first entry is taken before the clock moves. Two rounds of two frames give R, G, R, G, and
  // the three steps after that find the last frame unchanged.
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{R, G, R, G, G, G, G}));
}

}  // namespace
