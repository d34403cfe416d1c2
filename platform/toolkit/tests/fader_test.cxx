// The fader: every effect ends with exactly the new picture in the target window (and
// touches nothing beside it), its steps go the effect's way, and a fade takes about as
// long as its speed says, drawing several steps on the way.
#include <vcl/fader.hxx>
#include <vcl/testhooks.hxx>
#include <vcl/virdev.hxx>
#include <vcl/window.hxx>

#include <chrono>

#include "fixture.hxx"

namespace {

// Runs real fades into a window, a hidden window and a virtual device, and checks single steps
// through the static Fader::Step, which needs neither a target nor time. Pictures from Coded carry
// their own coordinates in their pixels, so one pixel read back tells both which picture it came
// from and how far it was moved. The Fading fixture inherits the held solar mutex and the pinned
// settings, and puts the fade time scale back after each test, because the duration test needs
// full-length fades.
constexpr long kW = 60, kH = 40;
// The two differ in one bit that the coordinates do not reach, so testing that bit is enough to
// tell the pictures apart.
constexpr std::uint32_t kOld = 0x000000, kNew = 0x800000;

// Each pixel tells where it comes from: the picture in the top bit of red, x in green, y in blue.
Bitmap Coded(std::uint32_t which) {
  // Both coordinates must stay below 256, or x would run into the red channel and y into the green
  // one. With 60 by 40 the largest are 59 and 39.
  Bitmap picture(Size(kW, kH));
  for (long y = 0; y < kH; ++y) {
    for (long x = 0; x < kW; ++x) picture.SetPixel(x, y, Color(which | std::uint32_t(x) << 8 | std::uint32_t(y)));
  }
  return picture;
}

class Fading : public ToolkitTest {
 protected:
  void TearDown() override {
    // The scale is not held by the fixture, so without this it would still be 2 in the next test,
    // and a slow fade would last 40 ms instead of 2000.
    vcl::test::SetFadeTimeScale(100);
    ToolkitTest::TearDown();
  }
};

TEST_F(Fading, EveryEffectEndsWithTheNewPictureInItsPane) {
  vcl::test::SetFadeTimeScale(2);  // 10 to 40 ms a fade
  WorkWindow top(nullptr);
  top.SetOutputSizePixel(Size(100, 80));
  top.SetBackground(COL_LIGHTGRAY);
  Window pane(&top);
  pane.SetPosSizePixel(Point(20, 10), Size(kW, kH));
  // Neither the gray around the pane nor the new picture, whose red is 0x80, has this colour, so
  // leftover background shows up as a difference.
  pane.SetBackground(Color(0xFF4040));
  pane.Show();
  top.Show();
  VirtualDevice picture;
  picture.SetOutputSizePixel(Size(kW, kH));
  picture.DrawBitmap(Point(), Coded(kNew));
  // Read back from the device rather than taken from Coded, so that both sides of the comparison
  // below have been drawn and fetched.
  const Bitmap wanted = picture.GetBitmap(Point(), Size(kW, kH));

  // Starts below and ends above the effects 1 to FADER_EFFECT_COUNT: an effect number out of range
  // must still end with the new picture.
  for (long effect = -1; effect <= FADER_EFFECT_COUNT + 1; ++effect) {
    for (long speed : {FADER_FAST, FADER_SLOW}) {
      // The pane still shows the picture of the round before. Repainting puts its background back,
      // which the ASSERT below confirms, so a fade that draws nothing cannot pass.
      top.Invalidate();
      top.Update();
      const Bitmap before = vcl::test::Snapshot(top);
      ASSERT_EQ(pane.GetPixel(Point(kW / 2, kH / 2)), Color(0xFF4040));
      Fader fader(&pane);
      fader.SetEffect(effect);
      fader.SetSpeed(speed);
      // Rectangle takes its last column and row, not a width and height, hence the - 1 for the
      // full 60 by 40.
      fader.SetSourceRect(Rectangle(0, 0, kW - 1, kH - 1));
      fader.SetTargetRect(Rectangle(0, 0, kW - 1, kH - 1));
      fader.SetNewVirtualDevice(&picture);
      fader.Fade();
      EXPECT_EQ(pane.GetBitmap(Point(), Size(kW, kH)), wanted) << "effect " << effect << " speed " << speed;
      // Beside the pane the window is as it was.
      Bitmap after = vcl::test::Snapshot(top);
      // Overwrites the pane's part of the second snapshot, 20 to 79 across and 10 to 49 down, with
      // the first one. What still differs afterwards lies outside the pane.
      for (long y = 0; y < kH; ++y) {
        for (long x = 0; x < kW; ++x) after.SetPixel(20 + x, 10 + y, before.GetPixel(20 + x, 10 + y));
      }
      EXPECT_EQ(after, before) << "effect " << effect;
      EXPECT_GE(fader.GetStepCount(), 1);
    }
  }
}

TEST_F(Fading, AHiddenWindowGetsTheNewPictureAtOnce) {
  WorkWindow top(nullptr);  // never shown
  top.SetOutputSizePixel(Size(kW, kH));
  VirtualDevice picture;
  picture.SetOutputSizePixel(Size(kW, kH));
  Fader fader(&top);
  fader.SetEffect(FADER_DISSOLVE);
  fader.SetSpeed(FADER_SLOW);
  fader.SetNewVirtualDevice(&picture);
  const auto start = std::chrono::steady_clock::now();
  fader.Fade();
  // A slow fade would take 2000 ms, so staying below 500 shows that no time went into steps nobody
  // can see.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_EQ(fader.GetStepCount(), 1) << "only the new picture";
}

TEST_F(Fading, WithoutANewPictureNothingIsDrawn) {
  VirtualDevice target;
  target.SetOutputSizePixel(Size(kW, kH));
  DrawRecorder recorder;
  // The recorder collects what is drawn on the target, so an empty list proves more than unchanged
  // pixels would: drawing the same colour again would be noticed too.
  target.SetRecorder(&recorder);
  Fader fader(&target);
  fader.SetEffect(FADER_DISSOLVE);
  fader.Fade();
  EXPECT_TRUE(recorder.records.empty());
  EXPECT_EQ(fader.GetStepCount(), 0);
}

// Halfway through, which picture (and which of its pixels) shows at a few places.
TEST_F(Fading, HalfwayEachEffectShowsBothPicturesItsWay) {
  const Bitmap oldPicture = Coded(kOld), newPicture = Coded(kNew);
  // One probe: at (x, y) the step must show pixel (fromX, fromY) of picture `which`. Wipes leave
  // pixels in place, so both pairs are equal. A slide from the left at half way is shifted by 30,
  // so x 0 shows the new picture's x 30; a push moves the old one as well, so x 45 shows its x 15.
  // A stretch from the left doubles x: 15 shows 30.
  struct From {
    long x, y;
    std::uint32_t which;
    long fromX, fromY;
  };
  struct Case {
    long effect;
    std::vector<From> at;
  } cases[] = {
      {FADER_WIPE_FROM_LEFT, {{0, 20, kNew, 0, 20}, {kW - 1, 20, kOld, kW - 1, 20}}},
      {FADER_WIPE_FROM_TOP, {{30, 0, kNew, 30, 0}, {30, kH - 1, kOld, 30, kH - 1}}},
      {FADER_WIPE_FROM_RIGHT, {{0, 20, kOld, 0, 20}, {kW - 1, 20, kNew, kW - 1, 20}}},
      {FADER_WIPE_FROM_BOTTOM, {{30, 0, kOld, 30, 0}, {30, kH - 1, kNew, 30, kH - 1}}},
      {FADER_WIPE_TO_CENTER, {{0, 0, kNew, 0, 0}, {30, 20, kOld, 30, 20}}},
      {FADER_WIPE_FROM_CENTER, {{0, 0, kOld, 0, 0}, {30, 20, kNew, 30, 20}}},
      // The new picture's right half has come in from the left.
      {FADER_SLIDE_FROM_LEFT, {{0, 5, kNew, 30, 5}, {45, 5, kOld, 45, 5}}},
      {FADER_SLIDE_FROM_RIGHT, {{kW - 1, 5, kNew, 29, 5}, {10, 5, kOld, 10, 5}}},
      {FADER_SLIDE_FROM_TOP, {{5, 0, kNew, 5, 20}, {5, 30, kOld, 5, 30}}},
      {FADER_SLIDE_FROM_BOTTOM, {{5, kH - 1, kNew, 5, 19}, {5, 10, kOld, 5, 10}}},
      // ... and pushed the old one out to the right.
      {FADER_PUSH_FROM_LEFT, {{0, 5, kNew, 30, 5}, {45, 5, kOld, 15, 5}}},
      {FADER_PUSH_FROM_RIGHT, {{kW - 1, 5, kNew, 29, 5}, {10, 5, kOld, 40, 5}}},
      {FADER_PUSH_FROM_TOP, {{5, 0, kNew, 5, 20}, {5, 30, kOld, 5, 10}}},
      {FADER_PUSH_FROM_BOTTOM, {{5, kH - 1, kNew, 5, 19}, {5, 10, kOld, 5, 30}}},
      {FADER_SWEEP_CLOCKWISE, {{45, 10, kNew, 45, 10}, {10, 10, kOld, 10, 10}}},
      {FADER_SWEEP_COUNTERCLOCKWISE, {{45, 10, kOld, 45, 10}, {10, 10, kNew, 10, 10}}},
      {FADER_WIPE_FROM_UPPER_LEFT, {{0, 0, kNew, 0, 0}, {kW - 1, kH - 1, kOld, kW - 1, kH - 1}}},
      {FADER_WIPE_FROM_UPPER_RIGHT, {{kW - 1, 0, kNew, kW - 1, 0}, {0, kH - 1, kOld, 0, kH - 1}}},
      {FADER_WIPE_FROM_LOWER_LEFT, {{0, kH - 1, kNew, 0, kH - 1}, {kW - 1, 0, kOld, kW - 1, 0}}},
      {FADER_WIPE_FROM_LOWER_RIGHT, {{kW - 1, kH - 1, kNew, kW - 1, kH - 1}, {0, 0, kOld, 0, 0}}},
      {FADER_CLOSE_VERTICAL, {{0, 20, kNew, 0, 20}, {30, 20, kOld, 30, 20}}},
      {FADER_CLOSE_HORIZONTAL, {{30, 0, kNew, 30, 0}, {30, 20, kOld, 30, 20}}},
      {FADER_OPEN_VERTICAL, {{0, 20, kOld, 0, 20}, {30, 20, kNew, 30, 20}}},
      {FADER_OPEN_HORIZONTAL, {{30, 0, kOld, 30, 0}, {30, 20, kNew, 30, 20}}},
      {FADER_SPIRAL_IN_LEFT, {{0, 0, kNew, 0, 0}, {30, 20, kOld, 30, 20}}},
      {FADER_SPIRAL_IN_RIGHT, {{0, 0, kNew, 0, 0}, {30, 20, kOld, 30, 20}}},
      {FADER_SPIRAL_OUT_LEFT, {{0, 0, kOld, 0, 0}, {30, 20, kNew, 30, 20}}},
      {FADER_SPIRAL_OUT_RIGHT, {{0, 0, kOld, 0, 0}, {30, 20, kNew, 30, 20}}},
      {FADER_WAVE_FROM_LEFT, {{0, 20, kNew, 0, 20}, {kW - 1, 20, kOld, kW - 1, 20}}},
      {FADER_WAVE_FROM_TOP, {{30, 0, kNew, 30, 0}, {30, kH - 1, kOld, 30, kH - 1}}},
      {FADER_WAVE_FROM_RIGHT, {{0, 20, kOld, 0, 20}, {kW - 1, 20, kNew, kW - 1, 20}}},
      {FADER_WAVE_FROM_BOTTOM, {{30, 0, kOld, 30, 0}, {30, kH - 1, kNew, 30, kH - 1}}},
      // The new picture squeezed into the left half.
      {FADER_STRETCH_FROM_LEFT, {{15, 5, kNew, 30, 5}, {45, 5, kOld, 45, 5}}},
      {FADER_STRETCH_FROM_RIGHT, {{45, 5, kNew, 30, 5}, {15, 5, kOld, 15, 5}}},
      {FADER_STRETCH_FROM_TOP, {{5, 10, kNew, 5, 20}, {5, 30, kOld, 5, 30}}},
      {FADER_STRETCH_FROM_BOTTOM, {{5, 30, kNew, 5, 20}, {5, 10, kOld, 5, 10}}},
  };
  for (const Case& c : cases) {
    const Bitmap step = Fader::Step(c.effect, oldPicture, newPicture, 0.5);
    for (const From& f : c.at) {
      // Built the same way as in Coded: the new picture's pixel (30, 5) is 0x800000 | 0x1E00 |
      // 0x05, which is 0x801E05.
      const std::uint32_t wanted = f.which | std::uint32_t(f.fromX) << 8 | std::uint32_t(f.fromY);
      EXPECT_EQ(step.GetPixel(f.x, f.y).GetColor(), wanted) << "effect " << c.effect << " at " << f.x << "," << f.y;
    }
  }
  // Every effect halfway shows some of each picture; at its ends just one.
  for (long effect = 1; effect <= FADER_EFFECT_COUNT; ++effect) {
    const Bitmap step = Fader::Step(effect, oldPicture, newPicture, 0.5);
    long fresh = 0;
    for (long y = 0; y < kH; ++y) {
      for (long x = 0; x < kW; ++x) fresh += (step.GetPixel(x, y).GetColor() & kNew) != 0;
    }
    // Of 2400 pixels, more than 400 and fewer than 2000 must be new. The limits are wide because
    // half way need not mean half the area: a rectangle with both sides halved covers a quarter,
    // 600 pixels.
    EXPECT_GT(fresh, kW * kH / 6) << "effect " << effect;
    EXPECT_LT(fresh, kW * kH * 5 / 6) << "effect " << effect;
    // Whole pictures are compared here, so at 0 and 1 a single pixel of the wrong picture, or one
    // that is shifted, fails.
    EXPECT_EQ(Fader::Step(effect, oldPicture, newPicture, 0), oldPicture) << "effect " << effect;
    EXPECT_EQ(Fader::Step(effect, oldPicture, newPicture, 1), newPicture) << "effect " << effect;
  }
  // No effect: the new picture at once.
  EXPECT_EQ(Fader::Step(FADER_NONE, oldPicture, newPicture, 0.5), newPicture);
}

TEST_F(Fading, ASlowFadeTakesAboutTwoSecondsAndShowsManySteps) {
  EXPECT_EQ(Fader::Duration(FADER_SLOW), 2000);
  EXPECT_EQ(Fader::Duration(FADER_MEDIUM), 1000);
  EXPECT_EQ(Fader::Duration(FADER_FAST), 500);
  EXPECT_EQ(Fader::Duration(7), 1000) << "an unknown speed is medium";
  VirtualDevice target, picture;
  target.SetOutputSizePixel(Size(180, 300));
  picture.SetOutputSizePixel(Size(180, 300));
  Fader fader(&target);
  fader.SetEffect(FADER_DISSOLVE);
  fader.SetSpeed(FADER_SLOW);
  fader.SetNewVirtualDevice(&picture);
  const auto start = std::chrono::steady_clock::now();
  fader.Fade();
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  // The time scale is 100 here, so the fade may not end early; the 600 ms allowed on top leave
  // room for a last step that starts just before the time is up.
  EXPECT_GE(took, 2000);
  EXPECT_LT(took, 2600) << "a fade is bounded by its time, however slow the steps";
  // More than 10 steps in about 2000 ms means that a step of this 180 by 300 picture may take a
  // little under 200 ms on average.
  EXPECT_GT(fader.GetStepCount(), 10);
}

}  // namespace
