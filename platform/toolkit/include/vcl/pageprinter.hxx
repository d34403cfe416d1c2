// A printer device that prints into pictures: each page is a white picture of the page's
// size in pixels that one draws into like a window. EndPage keeps the page and starts a
// blank one.
#pragma once

#include <vector>

#include <vcl/virdev.hxx>

class PagePrinter : public VirtualDevice {
 public:
  // An A4 page at 96 pixels an inch unless told otherwise.
  explicit PagePrinter(const Size& pagePixels = Size(794, 1123));
  ~PagePrinter() override;

  const Size& GetPaperSizePixel() const { return page_; }
  // Starts a blank page (the page being drawn is dropped unless ended).
  void StartPage();
  // Keeps the page drawn so far and starts a blank one.
  void EndPage();
  size_t GetPageCount() const { return pages_.size(); }
  const Bitmap& GetPage(size_t index) const { return pages_.at(index); }

 private:
  Size page_;
  std::vector<Bitmap> pages_;
};
