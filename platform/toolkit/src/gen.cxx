#include <vcl/color.hxx>
#include <vcl/gen.hxx>
#include <vcl/region.hxx>

#include <iomanip>

std::ostream& operator<<(std::ostream& out, const Point& p) { return out << '(' << p.X() << ", " << p.Y() << ')'; }
std::ostream& operator<<(std::ostream& out, const Size& s) { return out << s.Width() << 'x' << s.Height(); }
std::ostream& operator<<(std::ostream& out, const Rectangle& r) {
  if (r.IsEmpty()) return out << "(empty)";
  return out << r.TopLeft() << '-' << r.BottomRight();
}
std::ostream& operator<<(std::ostream& out, const Color& c) {
  std::ios::fmtflags flags(out.flags());
  out << "0x" << std::hex << std::uppercase << std::setw(6) << std::setfill('0') << c.GetColor();
  out.flags(flags);
  return out;
}

Rectangle Region::GetBoundRect() const {
  Rectangle bound;
  for (const Rectangle& r : rects_) bound.Union(r);
  return bound;
}

bool Region::IsInside(const Point& p) const {
  for (const Rectangle& r : rects_) {
    if (r.IsInside(p)) return true;
  }
  return false;
}

bool Region::IsOver(const Rectangle& rect) const {
  for (const Rectangle& r : rects_) {
    if (r.IsOver(rect)) return true;
  }
  return false;
}

void Region::Union(const Rectangle& rect) {
  if (rect.IsEmpty()) return;
  // Keep the pieces disjoint: add only the parts of `rect` not yet covered.
  std::vector<Rectangle> pieces{rect};
  for (const Rectangle& have : rects_) {
    std::vector<Rectangle> rest;
    for (const Rectangle& piece : pieces) {
      Region part(piece);
      part.Exclude(have);
      rest.insert(rest.end(), part.rects_.begin(), part.rects_.end());
    }
    pieces.swap(rest);
    if (pieces.empty()) return;
  }
  rects_.insert(rects_.end(), pieces.begin(), pieces.end());
}

void Region::Union(const Region& other) {
  for (const Rectangle& r : other.rects_) Union(r);
}

void Region::Intersect(const Rectangle& rect) {
  std::vector<Rectangle> kept;
  for (const Rectangle& r : rects_) {
    Rectangle i = r.GetIntersection(rect);
    if (!i.IsEmpty()) kept.push_back(i);
  }
  rects_.swap(kept);
}

void Region::Intersect(const Region& other) {
  std::vector<Rectangle> kept;
  for (const Rectangle& a : rects_) {
    for (const Rectangle& b : other.rects_) {
      Rectangle i = a.GetIntersection(b);
      if (!i.IsEmpty()) kept.push_back(i);  // both sides are disjoint, so the pieces are too
    }
  }
  rects_.swap(kept);
}

void Region::Exclude(const Rectangle& cut) {
  if (cut.IsEmpty()) return;
  std::vector<Rectangle> kept;
  for (const Rectangle& r : rects_) {
    Rectangle i = r.GetIntersection(cut);
    if (i.IsEmpty()) {
      kept.push_back(r);
      continue;
    }
    // Up to four pieces around the cut: the bands above and below, then left and right.
    if (i.Top() > r.Top()) kept.emplace_back(r.Left(), r.Top(), r.Right(), i.Top() - 1);
    if (i.Bottom() < r.Bottom()) kept.emplace_back(r.Left(), i.Bottom() + 1, r.Right(), r.Bottom());
    if (i.Left() > r.Left()) kept.emplace_back(r.Left(), i.Top(), i.Left() - 1, i.Bottom());
    if (i.Right() < r.Right()) kept.emplace_back(i.Right() + 1, i.Top(), r.Right(), i.Bottom());
  }
  rects_.swap(kept);
}

void Region::Move(long dx, long dy) {
  for (Rectangle& r : rects_) r.Move(dx, dy);
}
