// An area of pixels as a set of rectangles that never overlap: what a window may draw on
// (its clip) and what waits to be painted again (its invalid area).
#pragma once

#include <vector>

#include <vcl/gen.hxx>

class Region {
 public:
  Region() = default;
  explicit Region(const Rectangle& rect) {
    if (!rect.IsEmpty()) rects_.push_back(rect);
  }

  bool IsEmpty() const { return rects_.empty(); }
  const std::vector<Rectangle>& GetRects() const { return rects_; }
  Rectangle GetBoundRect() const;
  bool IsInside(const Point& p) const;
  bool IsOver(const Rectangle& rect) const;

  void SetEmpty() { rects_.clear(); }
  void Union(const Rectangle& rect);
  void Union(const Region& other);
  void Intersect(const Rectangle& rect);
  void Intersect(const Region& other);
  void Exclude(const Rectangle& rect);
  void Move(long dx, long dy);

  friend bool operator==(const Region&, const Region&) = default;

 private:
  std::vector<Rectangle> rects_;
};
