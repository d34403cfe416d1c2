#include <vcl/graph.hxx>
#include <vcl/outdev.hxx>
#include <vcl/timer.hxx>

#include <algorithm>

namespace {

// Draws `frame` into `picture` (and, where it covers, makes `mask` opaque).
void Compose(Bitmap& picture, Bitmap* mask, const AnimationFrame& frame) {
  const Size size = frame.bitmap.GetSizePixel(), screen = picture.GetSizePixel();
  for (long y = 0; y < size.Height(); ++y) {
    const long ty = frame.position.Y() + y;
    if (ty < 0 || ty >= screen.Height()) continue;
    for (long x = 0; x < size.Width(); ++x) {
      const long tx = frame.position.X() + x;
      if (tx < 0 || tx >= screen.Width()) continue;
      if (!frame.mask.IsEmpty() && frame.mask.GetPixel(x, y) == COL_WHITE) continue;
      picture.SetPixel(tx, ty, frame.bitmap.GetPixel(x, y));
      if (mask) mask->SetPixel(tx, ty, COL_BLACK);
    }
  }
}

void Restore(Bitmap& picture, const Bitmap& from, const AnimationFrame& frame) {
  const Size size = frame.bitmap.GetSizePixel(), screen = picture.GetSizePixel();
  for (long y = std::max(frame.position.Y(), 0L); y < std::min(frame.position.Y() + size.Height(), screen.Height()); ++y) {
    for (long x = std::max(frame.position.X(), 0L); x < std::min(frame.position.X() + size.Width(), screen.Width()); ++x) {
      picture.SetPixel(x, y, from.GetPixel(x, y));
    }
  }
}

}  // namespace

// One play of an animation on one device: the timer steps it on the main loop's thread.
class Graphic::Player : public Timer {
 public:
  Player(const Animation& animation, OutputDevice* out, const Point& pos, long id)
      : animation_(animation), out_(out), pos_(pos), id_(id) {
    background_ = out->GetBitmap(pos, animation.screen);
    picture_ = background_;
    Show(0);
  }
  ~Player() override { Stop(); }

  bool Matches(const OutputDevice* out, long id) const { return (!out || out == out_) && (!id || id == id_); }

  void Timeout() override {
    const size_t count = animation_.frames.size();
    if (index_ + 1 == count) {
      ++played_;
      if (animation_.loopCount && played_ >= animation_.loopCount) return;  // the last frame stays
    }
    const AnimationFrame& current = animation_.frames[index_];
    if (current.disposal == Disposal::Background) Restore(picture_, background_, current);
    else if (current.disposal == Disposal::Previous) picture_ = previous_;
    index_ = (index_ + 1) % count;
    if (index_ == 0) picture_ = background_;
    Show(index_);
  }

 private:
  void Show(size_t index) {
    const AnimationFrame& frame = animation_.frames[index];
    if (frame.disposal == Disposal::Previous) previous_ = picture_;
    Compose(picture_, nullptr, frame);
    out_->DrawBitmap(pos_, picture_);
    SetTimeout(frame.delayMs);
    Start();
  }

  const Animation& animation_;
  OutputDevice* out_;
  Point pos_;
  long id_;
  Bitmap background_, picture_, previous_;
  size_t index_ = 0;
  unsigned played_ = 0;
};

Graphic::Graphic() = default;
Graphic::Graphic(const Image& image) : image_(image) {}

Graphic::Graphic(const Animation& animation) : animation_(animation) {
  if (animation.frames.empty()) return;
  Bitmap first(animation.screen), mask(animation.screen, COL_WHITE);
  Compose(first, &mask, animation.frames[0]);
  image_ = Image(first, mask);
}

Graphic::Graphic(const Graphic& other) : image_(other.image_), animation_(other.animation_) {}

Graphic& Graphic::operator=(const Graphic& other) {
  if (this != &other) {
    players_.clear();
    image_ = other.image_;
    animation_ = other.animation_;
  }
  return *this;
}

Graphic::~Graphic() = default;

Size Graphic::GetSizePixel() const { return IsAnimated() ? animation_.screen : image_.GetSizePixel(); }

void Graphic::Draw(OutputDevice* out, const Point& p) const {
  if (out && !image_.IsEmpty()) out->DrawImage(p, image_);
}

void Graphic::StartAnimation(OutputDevice* out, const Point& p, long id) {
  if (!out) return;
  if (!IsAnimated()) {
    Draw(out, p);
    return;
  }
  StopAnimation(out, id);
  players_.push_back(std::make_unique<Player>(animation_, out, p, id));
}

void Graphic::StopAnimation(OutputDevice* out, long id) {
  std::erase_if(players_, [&](const std::unique_ptr<Player>& player) { return player->Matches(out, id); });
}
