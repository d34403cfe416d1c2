// Where the generated test pictures lie, as paths the bitmap class takes.
#pragma once

#include <string>

namespace tbtest {

// A path of the Linux build folder; under Wine it is reached through drive Z:.
inline std::string HostPath(std::string path) {
#ifdef _WIN32
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return "Z:" + path;
#else
  return path;
#endif
}

inline std::string TestPicture(const std::string& name) { return HostPath(std::string(TBSETUP_TEST_PICTURES) + "/" + name); }

// The colours of the test pictures' quadrants: top left, top right, bottom left, bottom right.
struct Rgb {
  unsigned char r, g, b;
};
inline constexpr Rgb kQuadrants[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};

}  // namespace tbtest
