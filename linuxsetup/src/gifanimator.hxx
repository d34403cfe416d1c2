// The progress pane's animation for actions whose length nobody knows (writing the
// configuration, building the help, registering components): one of two built-in GIFs
// plays in a child window of its owner, framed by a line around it.
#pragma once

#include <vcl/color.hxx>
#include <vcl/gen.hxx>
#include <vcl/link.hxx>
#include <vcl/timer.hxx>

#include <cstddef>
#include <memory>

class FixedBitmap;
class Graphic;
class ResMgr;
class Window;

// The two animations, built into the program by mkprogressanim and exported with it: GIF
// files padded with zero bytes.
inline constexpr std::size_t kProgressAnimSize = 2560;
extern const unsigned char pProgressAnim[kProgressAnimSize];
extern const unsigned char pProgressAnimHC[kProgressAnimSize];

class GifAnimator {
 public:
  // The animation plays in a hidden child of `owner`; the resources are not needed.
  GifAnimator(Window* owner, ResMgr* resources);
  ~GifAnimator();
  GifAnimator(const GifAnimator&) = delete;
  GifAnimator& operator=(const GifAnimator&) = delete;

  // The animation's size, 165 x 15.
  void SetSize();
  void SetPos(const Point& pos);
  // Plays the high-contrast or the normal animation, from a short timer so that the caller
  // returns at once; nothing while it runs already.
  void StartAnim(bool highContrast);
  void StopAnim();
  // The frame around the animation, on the owner; the owner's paint calls it.
  void Paint();

  bool IsRunning() const { return running_; }
  bool IsHighContrast() const { return highContrast_; }
  // Whether a picture plays now (the timer has run and the GIF was read).
  bool IsPlaying() const { return graphic_ != nullptr; }
  const Rectangle& GetFrameRect() const { return frame_; }
  FixedBitmap& GetBitmapWindow() const { return *bitmapWindow_; }

  DECL_LINK(AnimHdl, Timer*);

 private:
  Window* owner_;
  std::unique_ptr<Graphic> graphic_;
  std::unique_ptr<FixedBitmap> bitmapWindow_;
  Rectangle frame_;
  bool running_ = false;
  bool highContrast_ = false;
  Timer timer_;
};

namespace setup {

// The colour every pane of the main window shows behind its contents: the dialog colour of
// the application's style, read anew at each use.
Color CommonBackground();
// A window takes that colour, unless it shows it already (a background set in a paint
// would ask for the next paint).
void UseCommonBackground(Window& window);

}  // namespace setup
