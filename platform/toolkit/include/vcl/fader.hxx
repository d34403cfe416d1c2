// Changes what a window shows from the picture it shows now to a new one, step by step, in
// one of 42 effects (wipes, slides, pushes, blinds, sweeps, spirals, dissolves, stretches).
// Fade is synchronous: it draws the steps into the window, showing each at once, and
// returns when the window shows exactly the new picture. It takes its time from the clock,
// so a slow machine shows fewer steps rather than a longer fade: about 2 s slow, 1 s
// medium and half a second fast.
#pragma once

#include <vcl/bitmap.hxx>
#include <vcl/gen.hxx>

class OutputDevice;
class VirtualDevice;

// The effects by their numbers (0: the new picture at once).
enum FaderEffect : long {
  FADER_NONE = 0,
  FADER_WIPE_FROM_LEFT = 1,
  FADER_WIPE_FROM_TOP = 2,
  FADER_WIPE_FROM_RIGHT = 3,
  FADER_WIPE_FROM_BOTTOM = 4,
  FADER_WIPE_TO_CENTER = 5,
  FADER_WIPE_FROM_CENTER = 6,
  FADER_SLIDE_FROM_LEFT = 7,
  FADER_SLIDE_FROM_TOP = 8,
  FADER_SLIDE_FROM_RIGHT = 9,
  FADER_SLIDE_FROM_BOTTOM = 10,
  FADER_PUSH_FROM_LEFT = 11,
  FADER_PUSH_FROM_TOP = 12,
  FADER_PUSH_FROM_RIGHT = 13,
  FADER_PUSH_FROM_BOTTOM = 14,
  FADER_BLINDS_VERTICAL = 15,
  FADER_BLINDS_HORIZONTAL = 16,
  FADER_SWEEP_CLOCKWISE = 17,
  FADER_SWEEP_COUNTERCLOCKWISE = 18,
  FADER_WIPE_FROM_UPPER_LEFT = 19,
  FADER_WIPE_FROM_UPPER_RIGHT = 20,
  FADER_WIPE_FROM_LOWER_LEFT = 21,
  FADER_WIPE_FROM_LOWER_RIGHT = 22,
  FADER_CLOSE_VERTICAL = 23,
  FADER_CLOSE_HORIZONTAL = 24,
  FADER_OPEN_VERTICAL = 25,
  FADER_OPEN_HORIZONTAL = 26,
  FADER_SPIRAL_IN_LEFT = 27,
  FADER_SPIRAL_IN_RIGHT = 28,
  FADER_SPIRAL_OUT_LEFT = 29,
  FADER_SPIRAL_OUT_RIGHT = 30,
  FADER_DISSOLVE = 31,
  FADER_WAVE_FROM_LEFT = 32,
  FADER_WAVE_FROM_TOP = 33,
  FADER_WAVE_FROM_RIGHT = 34,
  FADER_WAVE_FROM_BOTTOM = 35,
  FADER_ANY = 36,  // one of the others, chosen at random
  FADER_STRETCH_FROM_LEFT = 37,
  FADER_STRETCH_FROM_TOP = 38,
  FADER_STRETCH_FROM_RIGHT = 39,
  FADER_STRETCH_FROM_BOTTOM = 40,
  FADER_LINES_VERTICAL = 41,
  FADER_LINES_HORIZONTAL = 42,
};
inline constexpr long FADER_EFFECT_COUNT = 42;

enum FaderSpeed : long { FADER_SLOW = 0, FADER_MEDIUM = 1, FADER_FAST = 2 };

class Fader {
 public:
  // Fades in `target` (a window, usually); `oldPicture`, when given, is what it shows now,
  // else the fader reads that from the target.
  explicit Fader(OutputDevice* target, VirtualDevice* oldPicture = nullptr);
  Fader(const Fader&) = delete;
  Fader& operator=(const Fader&) = delete;
  ~Fader();

  // Numbers outside 0 to 42 mean no effect.
  void SetEffect(long effect) { effect_ = effect; }
  long GetEffect() const { return effect_; }
  // Numbers outside 0 to 2 mean medium.
  void SetSpeed(long speed) { speed_ = speed; }
  long GetSpeed() const { return speed_; }
  // Which part of the new picture goes where in the target (inclusive rectangles; both
  // default to the whole target).
  void SetSourceRect(const Rectangle& rect) { source_ = rect; }
  void SetTargetRect(const Rectangle& rect) { targetRect_ = rect; }
  // The new picture; not owned.
  void SetNewVirtualDevice(VirtualDevice* picture) { picture_ = picture; }

  // Draws the steps under the solar mutex and ends with the new picture in the target
  // rectangle; nothing without a new picture. A window that does not show (hidden or
  // minimized) gets the new picture at once.
  void Fade();
  // How many steps the last Fade drew, the last (the new picture) included.
  long GetStepCount() const { return steps_; }

  // How long a fade of `speed` takes, in milliseconds.
  static long Duration(long speed);
  // The step of `effect` that is `progress` (0 to 1) of the way from `oldPicture` to
  // `newPicture` (both of the same size): at 0 the old picture, at 1 the new one.
  static Bitmap Step(long effect, const Bitmap& oldPicture, const Bitmap& newPicture, double progress);

 private:
  OutputDevice* target_;
  VirtualDevice* old_;
  VirtualDevice* picture_ = nullptr;
  long effect_ = FADER_NONE, speed_ = FADER_MEDIUM, steps_ = 0;
  Rectangle source_, targetRect_;
};
