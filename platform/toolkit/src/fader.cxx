/*
 * Blends one picture into another in timed steps. Fade reads the old and new pictures at the
 * target's size, builds one Plan for the effect and, until the duration is over, lets Compose mix
 * a frame for the elapsed fraction t and draws it. Plan works in two ways: some effects get a
 * moment per pixel in the constructor, which Compose merely compares with t, while slides, pushes
 * and stretches work out a source position at each step. Step gives a single frame without drawing
 * or waiting. Durations are scaled by a shared atomic percentage.
 */
#include <vcl/fader.hxx>
#include <vcl/svapp.hxx>
#include <vcl/virdev.hxx>
#include <vcl/window.hxx>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

#include "windowimpl.hxx"

namespace vcl::detail {
namespace {
std::atomic<long> timeScale{100};
}
// Values of zero or less restore the normal speed of 100 percent.
void SetFadeTimeScale(long percent) { timeScale = percent > 0 ? percent : 100; }
long FadeTimeScale() { return timeScale; }
}  // namespace vcl::detail

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr auto kStepInterval = std::chrono::milliseconds(20);

bool Known(long effect) { return effect >= 1 && effect <= FADER_EFFECT_COUNT; }

// Ranks 0..n-1 of the cells of a w x h grid in spiral order: from the outer ring inwards,
// clockwise from the top-left corner (`clockwise`) or counter-clockwise.
std::vector<long> SpiralRanks(long w, long h, bool clockwise) {
  std::vector<long> rank(size_t(w * h), 0);
  long left = 0, top = 0, right = w - 1, bottom = h - 1, next = 0;
  auto put = [&](long x, long y) { rank[size_t(y * w + x)] = next++; };
  while (left <= right && top <= bottom) {
    if (clockwise) {
      for (long x = left; x <= right; ++x) put(x, top);
      for (long y = top + 1; y <= bottom; ++y) put(right, y);
      // The two tests keep a ring of one row or one column from being ranked twice. A 3 x 2 grid,
      // clockwise, gets 0 1 2 in the top row and 5 4 3 in the bottom row.
      if (top < bottom) for (long x = right - 1; x >= left; --x) put(x, bottom);
      if (left < right) for (long y = bottom - 1; y > top; --y) put(left, y);
    } else {
      for (long y = top; y <= bottom; ++y) put(left, y);
      for (long x = left + 1; x <= right; ++x) put(x, bottom);
      if (left < right) for (long y = bottom - 1; y >= top; --y) put(right, y);
      if (top < bottom) for (long x = right - 1; x > left; --x) put(x, top);
    }
    ++left, ++top, --right, --bottom;
  }
  return rank;
}

// A random permutation turned round: order says which item comes at place i, rank which place an
// item has, so {2, 0, 1} gives {1, 2, 0}. The callers pass fixed seeds, so repeated fades of one
// size scatter alike.
std::vector<long> Shuffled(long n, unsigned seed) {
  std::vector<long> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0L);
  std::shuffle(order.begin(), order.end(), std::mt19937(seed));
  std::vector<long> rank(static_cast<size_t>(n));
  for (long i = 0; i < n; ++i) rank[size_t(order[size_t(i)])] = i;
  return rank;
}

// One fade's steps for pictures of w x h pixels. Most effects show each pixel of the new
// picture from a moment of its own on: those keep that moment per pixel (0 to below 1).
// The others move or stretch the pictures and compute each step.
class Plan {
 public:
  Plan(long effect, long w, long h) : effect_(effect), w_(w), h_(h) {
    if (effect_ == FADER_ANY) {
      // Draws from one number fewer than there are effects and skips over FADER_ANY: were it 5 of
      // 10, a 5 would become 6 and a 9 become 10, so it never picks itself.
      std::uniform_int_distribution<long> pick(1, FADER_EFFECT_COUNT - 1);
      std::mt19937 random(std::random_device{}());
      effect_ = pick(random);
      if (effect_ >= FADER_ANY) ++effect_;
    }
    if (!Known(effect_)) effect_ = FADER_NONE;
    // Moving effects leave moment_ empty, so Compose must ask Moves before reading it.
    if (!Moves()) MakeMoments();
  }

  long Effect() const { return effect_; }

  // out = the step at `t` (0 <= t < 1).
  void Compose(double t, const std::uint32_t* oldPixels, const std::uint32_t* newPixels, std::uint32_t* out) const {
    const size_t n = size_t(w_) * size_t(h_);
    if (!Moves()) {
      // A pixel with moment 0.25 turns new once t passes 0.25; at t = 0 each pixel is still old.
      for (size_t i = 0; i < n; ++i) out[i] = moment_[i] < t ? newPixels[i] : oldPixels[i];
      return;
    }
    const long sx = std::lround(t * double(w_)), sy = std::lround(t * double(h_));
    for (long y = 0; y < h_; ++y) {
      for (long x = 0; x < w_; ++x) {
        const std::uint32_t* from = nullptr;
        long fx = x, fy = y;
        switch (effect_) {
          // The new picture's far edge leads: with w_ 200 and sx 50, x = 0 shows its column 150.
          case FADER_SLIDE_FROM_LEFT: if (x < sx) from = newPixels, fx = x + w_ - sx; break;
          case FADER_SLIDE_FROM_RIGHT: if (x >= w_ - sx) from = newPixels, fx = x - (w_ - sx); break;
          case FADER_SLIDE_FROM_TOP: if (y < sy) from = newPixels, fy = y + h_ - sy; break;
          case FADER_SLIDE_FROM_BOTTOM: if (y >= h_ - sy) from = newPixels, fy = y - (h_ - sy); break;
          // As above, but the old picture moves along: x = 50 shows its column 0.
          case FADER_PUSH_FROM_LEFT: if (x < sx) from = newPixels, fx = x + w_ - sx; else fx = x - sx; break;
          case FADER_PUSH_FROM_RIGHT: if (x >= w_ - sx) from = newPixels, fx = x - (w_ - sx); else fx = x + sx; break;
          case FADER_PUSH_FROM_TOP: if (y < sy) from = newPixels, fy = y + h_ - sy; else fy = y - sy; break;
          case FADER_PUSH_FROM_BOTTOM: if (y >= h_ - sy) from = newPixels, fy = y - (h_ - sy); else fy = y + sy; break;
          // The whole new picture is squeezed into sx columns, so x = 25 of 50 shows column 100 of
          // 200. No division by zero: with sx = 0 no x passes the test.
          case FADER_STRETCH_FROM_LEFT: if (x < sx) from = newPixels, fx = x * w_ / sx; break;
          case FADER_STRETCH_FROM_RIGHT: if (x >= w_ - sx) from = newPixels, fx = (x - (w_ - sx)) * w_ / sx; break;
          case FADER_STRETCH_FROM_TOP: if (y < sy) from = newPixels, fy = y * h_ / sy; break;
          case FADER_STRETCH_FROM_BOTTOM: if (y >= h_ - sy) from = newPixels, fy = (y - (h_ - sy)) * h_ / sy; break;
        }
        if (!from) from = oldPixels;
        out[size_t(y) * size_t(w_) + size_t(x)] = from[size_t(fy) * size_t(w_) + size_t(fx)];
      }
    }
  }

 private:
  // Relies on the numeric order of the effect constants. An effect inside these ranges without a
  // case in Compose would show just the old picture.
  bool Moves() const {
    return (effect_ >= FADER_SLIDE_FROM_LEFT && effect_ <= FADER_PUSH_FROM_BOTTOM) ||
           (effect_ >= FADER_STRETCH_FROM_LEFT && effect_ <= FADER_STRETCH_FROM_BOTTOM);
  }

  void MakeMoments() {
    moment_.assign(size_t(w_) * size_t(h_), 0.0);
    const double w = double(w_), h = double(h_), cx = (w - 1) / 2, cy = (h - 1) / 2;
    // Band and cell sizes grow with the picture but never fall below 8 pixels; 800 x 600 gives
    // bands of 66 and cells of 60.
    const long band = std::max(8L, std::max(w_, h_) / 12), cell = std::max(8L, std::min(w_, h_) / 10), grain = 4;
    const long cols = (w_ + cell - 1) / cell, rows = (h_ + cell - 1) / cell;
    const long grainCols = (w_ + grain - 1) / grain, grainRows = (h_ + grain - 1) / grain;
    std::vector<long> ranks;
    long rankCount = 1;
    switch (effect_) {
      case FADER_SPIRAL_IN_LEFT: case FADER_SPIRAL_OUT_LEFT: ranks = SpiralRanks(cols, rows, false), rankCount = cols * rows; break;
      case FADER_SPIRAL_IN_RIGHT: case FADER_SPIRAL_OUT_RIGHT: ranks = SpiralRanks(cols, rows, true), rankCount = cols * rows; break;
      case FADER_DISSOLVE: ranks = Shuffled(grainCols * grainRows, 31), rankCount = grainCols * grainRows; break;
      case FADER_LINES_VERTICAL: ranks = Shuffled(w_, 41), rankCount = w_; break;
      case FADER_LINES_HORIZONTAL: ranks = Shuffled(h_, 42), rankCount = h_; break;
    }
    const double amplitude = std::max(8.0, w / 8), wave = std::max(16.0, h / 4);
    const double amplitudeY = std::max(8.0, h / 8), waveX = std::max(16.0, w / 4);
    for (long y = 0; y < h_; ++y) {
      for (long x = 0; x < w_; ++x) {
        // Taken at the pixel centre: 4 columns give 0.125, 0.375, 0.625 and 0.875.
        const double fx = (double(x) + 0.5) / w, fy = (double(y) + 0.5) / h;
        // Distance from the centre, 0 in the middle and just under 1 at the edge: 99.5 / 100 for
        // 200 columns.
        const double dx = std::fabs(double(x) - cx) / std::max(1.0, w / 2), dy = std::fabs(double(y) - cy) / std::max(1.0, h / 2);
        double m = 0;
        switch (effect_) {
          case FADER_NONE: m = 0; break;
          case FADER_WIPE_FROM_LEFT: m = fx; break;
          case FADER_WIPE_FROM_TOP: m = fy; break;
          case FADER_WIPE_FROM_RIGHT: m = 1 - fx; break;
          case FADER_WIPE_FROM_BOTTOM: m = 1 - fy; break;
          case FADER_WIPE_TO_CENTER: m = 1 - std::max(dx, dy); break;
          case FADER_WIPE_FROM_CENTER: m = std::max(dx, dy); break;
          // All bands run at once: with bands of 8, x = 10 gives 2.5 / 8 = 0.3125.
          case FADER_BLINDS_VERTICAL: m = (double(x % band) + 0.5) / double(band); break;
          case FADER_BLINDS_HORIZONTAL: m = (double(y % band) + 0.5) / double(band); break;
          case FADER_SWEEP_CLOCKWISE: case FADER_SWEEP_COUNTERCLOCKWISE: {
            // The angle from twelve o'clock, clockwise on the screen, as a fraction of a turn.
            double a = std::atan2(double(x) - cx, cy - double(y)) / (2 * kPi);
            // atan2 is negative on the left half: nine o'clock is -0.25 and becomes 0.75.
            if (a < 0) a += 1;
            m = effect_ == FADER_SWEEP_CLOCKWISE ? a : 1 - a;
            break;
          }
          case FADER_WIPE_FROM_UPPER_LEFT: m = (fx + fy) / 2; break;
          case FADER_WIPE_FROM_UPPER_RIGHT: m = (1 - fx + fy) / 2; break;
          case FADER_WIPE_FROM_LOWER_LEFT: m = (fx + 1 - fy) / 2; break;
          case FADER_WIPE_FROM_LOWER_RIGHT: m = (2 - fx - fy) / 2; break;
          case FADER_CLOSE_VERTICAL: m = 1 - dx; break;
          case FADER_CLOSE_HORIZONTAL: m = 1 - dy; break;
          case FADER_OPEN_VERTICAL: m = dx; break;
          case FADER_OPEN_HORIZONTAL: m = dy; break;
          case FADER_SPIRAL_IN_LEFT: case FADER_SPIRAL_IN_RIGHT:
            m = double(ranks[size_t((y / cell) * cols + x / cell)]) / double(rankCount);
            break;
          case FADER_SPIRAL_OUT_LEFT: case FADER_SPIRAL_OUT_RIGHT:
            // The inward ranks reversed, so the innermost cell comes first.
            m = double(rankCount - 1 - ranks[size_t((y / cell) * cols + x / cell)]) / double(rankCount);
            break;
          case FADER_DISSOLVE: m = double(ranks[size_t((y / grain) * grainCols + x / grain)]) / double(rankCount); break;
          case FADER_LINES_VERTICAL: m = double(ranks[size_t(x)]) / double(rankCount); break;
          case FADER_LINES_HORIZONTAL: m = double(ranks[size_t(y)]) / double(rankCount); break;
          case FADER_WAVE_FROM_LEFT: case FADER_WAVE_FROM_RIGHT: {
            // The sine delays pixels by 0 to amplitude; dividing by the width plus amplitude keeps
            // the moment in range.
            const double edge = amplitude * (1 + std::sin(2 * kPi * double(y) / wave)) / 2;
            const double along = effect_ == FADER_WAVE_FROM_LEFT ? double(x) : w - 1 - double(x);
            m = (along + edge) / (w + amplitude);
            break;
          }
          case FADER_WAVE_FROM_TOP: case FADER_WAVE_FROM_BOTTOM: {
            const double edge = amplitudeY * (1 + std::sin(2 * kPi * double(x) / waveX)) / 2;
            const double along = effect_ == FADER_WAVE_FROM_TOP ? double(y) : h - 1 - double(y);
            m = (along + edge) / (h + amplitudeY);
            break;
          }
        }
        moment_[size_t(y) * size_t(w_) + size_t(x)] = std::clamp(m, 0.0, 0.999999);
      }
    }
  }

  long effect_, w_, h_;
  std::vector<double> moment_;
};

}  // namespace

Fader::Fader(OutputDevice* target, VirtualDevice* oldPicture) : target_(target), old_(oldPicture) {}
Fader::~Fader() = default;

long Fader::Duration(long speed) {
  // Other speeds count as medium, 1000 ms. At a scale of 50 percent a fast fade takes 250 ms.
  const long full = speed == FADER_SLOW ? 2000 : speed == FADER_FAST ? 500 : 1000;
  return full * vcl::detail::FadeTimeScale() / 100;
}

Bitmap Fader::Step(long effect, const Bitmap& oldPicture, const Bitmap& newPicture, double progress) {
  const Size size = newPicture.GetSizePixel();
  // Compose indexes both pictures with one size, so pictures of different sizes skip the effect.
  if (newPicture.IsEmpty() || oldPicture.GetSizePixel() != size) return newPicture;
  if (progress >= 1) return newPicture;
  if (progress <= 0) return oldPicture;
  Bitmap out(size);
  // Each call builds its own Plan, so FADER_ANY may pick another effect at each step.
  Plan(effect, size.Width(), size.Height()).Compose(progress, oldPicture.GetData(), newPicture.GetData(), out.GetData());
  return out;
}

void Fader::Fade() {
  steps_ = 0;
  if (!target_ || !picture_) return;
  // Held until Fade returns, the sleeps included.
  vos::LockGuard solar(Application::GetSolarMutex());
  const Rectangle whole(Point(), target_->GetOutputSizePixel());
  const Rectangle to = targetRect_.IsEmpty() ? whole : targetRect_;
  const Rectangle from = source_.IsEmpty() ? Rectangle(Point(), picture_->GetOutputSizePixel()) : source_;
  if (to.IsEmpty() || from.IsEmpty()) return;
  Window* window = dynamic_cast<Window*>(target_);
  auto show = [&] {
    ++steps_;
    if (window) window->Flush();
  };

  Plan plan(effect_, to.GetWidth(), to.GetHeight());
  // Nobody would see the steps of a window that does not show.
  const bool seen = !window || (window->IsReallyVisible() && !window->IsMinimized());
  if (plan.Effect() != FADER_NONE && seen) {
    Bitmap newPicture = picture_->GetBitmap(from.TopLeft(), from.GetSize());
    if (newPicture.GetSizePixel() != to.GetSize()) newPicture.Scale(to.GetSize());
    // Read before the first frame is drawn, or it would contain the fade itself.
    const Bitmap oldPicture = old_ ? old_->GetBitmap(to.TopLeft(), to.GetSize()) : target_->GetBitmap(to.TopLeft(), to.GetSize());
    Bitmap frame(to.GetSize());
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto duration = std::chrono::milliseconds(Duration(speed_));
    for (auto now = start; now - start < duration; now = Clock::now()) {
      // Taken from the clock, not from a step count: slow drawing means fewer steps, not a longer
      // fade.
      const double t = std::chrono::duration<double>(now - start) / duration;
      plan.Compose(t, oldPicture.GetData(), newPicture.GetData(), frame.GetData());
      target_->DrawBitmap(to.TopLeft(), frame);
      show();
      // Wakes at the end of the duration at the latest; 20 ms apart, a 500 ms fade has at most 25
      // steps.
      std::this_thread::sleep_until(std::min(now + kStepInterval, start + duration));
    }
  }
  // Whatever the effect, it ends on exactly the new picture.
  target_->DrawOutDev(to.TopLeft(), to.GetSize(), from.TopLeft(), from.GetSize(), *picture_);
  show();
}
