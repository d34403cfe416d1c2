// What the Windows build has in place of the X display and giflib: windows there are
// headless only (InitVCL finds no display), and GIF pictures are not read.
#include <vcl/graph.hxx>

#include "windowimpl.hxx"

namespace vcl::detail {

std::unique_ptr<Backend> MakeX11Backend() { return nullptr; }

}  // namespace vcl::detail

bool ImportGIF(const void*, std::size_t, Graphic& graphic) {
  graphic = Graphic();
  return false;
}

bool ImportGIF(Stream&, Graphic& graphic) {
  graphic = Graphic();
  return false;
}
