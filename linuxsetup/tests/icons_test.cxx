// The window icons the toolkit finds by name: four XPM images, largest first.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

extern "C" void vcl_customIcon1(char***, char***, char***, char***);
extern "C" void vcl_customIcon500(char***, char***, char***, char***);

namespace {

TEST(Icons, FourXpmImagesLargestFirst) {
  for (auto icon : {&vcl_customIcon1, &vcl_customIcon500}) {
    // Null at first, so a pointer the function leaves unset fails the check below.
    char** xpm[4] = {};
    icon(&xpm[0], &xpm[1], &xpm[2], &xpm[3]);
    const int sizes[] = {48, 32, 24, 16};
    for (int i = 0; i < 4; ++i) {
      ASSERT_TRUE(xpm[i]);
      int w = 0, h = 0, colours = 0, chars = 0;
      ASSERT_EQ(std::sscanf(xpm[i][0], "%d %d %d %d", &w, &h, &colours, &chars), 4);
      EXPECT_EQ(w, sizes[i]);
      EXPECT_EQ(h, sizes[i]);
      EXPECT_EQ(colours, 17);
      EXPECT_EQ(chars, 1);
      std::string keys;
      // One character per pixel makes the first character of each colour string its key.
      for (int c = 1; c <= colours; ++c) keys += xpm[i][c][0];
      for (int y = 0; y < h; ++y) {
        // Rows follow the header and the colours: with 17 colours, row 0 is string 18 and row 47
        // of the largest image string 65.
        std::string row = xpm[i][1 + colours + y];
        ASSERT_EQ(int(row.size()), w);
        for (char pixel : row) ASSERT_NE(keys.find(pixel), std::string::npos);
      }
    }
  }
}

}  // namespace
