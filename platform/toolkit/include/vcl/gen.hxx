// Geometry in device pixels (or, where a map mode says so, application-font units): points,
// sizes, and rectangles whose right and bottom edges are the last pixels they cover.
#pragma once

#include <algorithm>
#include <ostream>

class Point {
 public:
  constexpr Point() = default;
  constexpr Point(long x, long y) : x_(x), y_(y) {}
  constexpr long X() const { return x_; }
  constexpr long Y() const { return y_; }
  long& X() { return x_; }
  long& Y() { return y_; }
  constexpr Point operator+(const Point& o) const { return {x_ + o.x_, y_ + o.y_}; }
  constexpr Point operator-(const Point& o) const { return {x_ - o.x_, y_ - o.y_}; }
  Point& operator+=(const Point& o) { x_ += o.x_; y_ += o.y_; return *this; }
  Point& operator-=(const Point& o) { x_ -= o.x_; y_ -= o.y_; return *this; }
  friend constexpr bool operator==(const Point&, const Point&) = default;

 private:
  long x_ = 0, y_ = 0;
};

class Size {
 public:
  constexpr Size() = default;
  constexpr Size(long width, long height) : width_(width), height_(height) {}
  constexpr long Width() const { return width_; }
  constexpr long Height() const { return height_; }
  long& Width() { return width_; }
  long& Height() { return height_; }
  friend constexpr bool operator==(const Size&, const Size&) = default;

 private:
  long width_ = 0, height_ = 0;
};

class Rectangle {
 public:
  // The empty rectangle.
  constexpr Rectangle() = default;
  constexpr Rectangle(long left, long top, long right, long bottom) : left_(left), top_(top), right_(right), bottom_(bottom) {}
  constexpr Rectangle(const Point& topLeft, const Size& size)
      : left_(topLeft.X()), top_(topLeft.Y()), right_(topLeft.X() + size.Width() - 1), bottom_(topLeft.Y() + size.Height() - 1) {}

  constexpr long Left() const { return left_; }
  constexpr long Top() const { return top_; }
  constexpr long Right() const { return right_; }
  constexpr long Bottom() const { return bottom_; }
  constexpr long GetWidth() const { return IsEmpty() ? 0 : right_ - left_ + 1; }
  constexpr long GetHeight() const { return IsEmpty() ? 0 : bottom_ - top_ + 1; }
  constexpr Size GetSize() const { return {GetWidth(), GetHeight()}; }
  constexpr Point TopLeft() const { return {left_, top_}; }
  constexpr Point BottomRight() const { return {right_, bottom_}; }
  constexpr bool IsEmpty() const { return right_ < left_ || bottom_ < top_; }
  constexpr bool IsInside(const Point& p) const {
    return p.X() >= left_ && p.X() <= right_ && p.Y() >= top_ && p.Y() <= bottom_;
  }
  constexpr bool IsOver(const Rectangle& o) const { return !GetIntersection(o).IsEmpty(); }

  void SetPos(const Point& p) { *this = Rectangle(p, GetSize()); }
  void SetSize(const Size& s) { *this = Rectangle(TopLeft(), s); }
  void Move(long dx, long dy) { left_ += dx; right_ += dx; top_ += dy; bottom_ += dy; }

  constexpr Rectangle GetIntersection(const Rectangle& o) const {
    if (IsEmpty() || o.IsEmpty()) return {};
    Rectangle r(std::max(left_, o.left_), std::max(top_, o.top_), std::min(right_, o.right_), std::min(bottom_, o.bottom_));
    return r.IsEmpty() ? Rectangle() : r;
  }
  Rectangle& Intersection(const Rectangle& o) { return *this = GetIntersection(o); }
  // The smallest rectangle holding both.
  Rectangle& Union(const Rectangle& o) {
    if (o.IsEmpty()) return *this;
    if (IsEmpty()) return *this = o;
    *this = Rectangle(std::min(left_, o.left_), std::min(top_, o.top_), std::max(right_, o.right_), std::max(bottom_, o.bottom_));
    return *this;
  }
  friend constexpr bool operator==(const Rectangle&, const Rectangle&) = default;

 private:
  long left_ = 0, top_ = 0, right_ = -1, bottom_ = -1;
};

std::ostream& operator<<(std::ostream& out, const Point& p);
std::ostream& operator<<(std::ostream& out, const Size& s);
std::ostream& operator<<(std::ostream& out, const Rectangle& r);
