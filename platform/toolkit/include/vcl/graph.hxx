// Graphics: a still picture or an animation, as the GIF import gives them. An animation
// plays on an output device from the main loop's timers: each frame is composed over what
// the device showed where it plays (the GIF's disposal: keep, back to that background, or
// back to the previous frame), shown for its delay, and the whole played as often as its
// loop count says (0: for ever).
#pragma once

#include <memory>
#include <vector>

#include <vcl/bitmap.hxx>
#include <vcl/gen.hxx>

class OutputDevice;
class Stream;

enum class Disposal { Keep, Background, Previous };

struct AnimationFrame {
  Bitmap bitmap;
  Bitmap mask;  // empty: no transparent pixels
  Point position;
  unsigned long delayMs = 0;
  Disposal disposal = Disposal::Keep;
};

struct Animation {
  Size screen;
  std::vector<AnimationFrame> frames;
  unsigned loopCount = 1;  // 0: for ever
};

class Graphic {
 public:
  Graphic();
  explicit Graphic(const Image& image);
  explicit Graphic(const Animation& animation);
  Graphic(const Graphic& other);
  Graphic& operator=(const Graphic& other);
  ~Graphic();

  bool IsNone() const { return image_.IsEmpty() && !IsAnimated(); }
  bool IsAnimated() const { return animation_.frames.size() > 1; }
  const Animation& GetAnimation() const { return animation_; }
  // The picture, or an animation's first frame.
  const Image& GetImage() const { return image_; }
  Size GetSizePixel() const;

  void Draw(OutputDevice* out, const Point& p) const;
  // Plays on `out` at `p` (a still picture is drawn once). `id` tells several plays on one
  // device apart.
  void StartAnimation(OutputDevice* out, const Point& p, long id = 0);
  // Stops the plays on `out` with `id` (null and 0: all).
  void StopAnimation(OutputDevice* out = nullptr, long id = 0);

 private:
  class Player;
  Image image_;
  Animation animation_;
  std::vector<std::unique_ptr<Player>> players_;
};

// GIF files (giflib): one frame is a still picture, more an animation. False, and `graphic`
// left empty, for a file that cannot be read in full.
bool ImportGIF(const void* data, std::size_t size, Graphic& graphic);
// The stream's bytes from its position to its end (a memory stream over a built-in array,
// or a file).
bool ImportGIF(Stream& stream, Graphic& graphic);
