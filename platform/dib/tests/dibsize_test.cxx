/*
 * Checks the DIB size arithmetic with tables of hand-worked numbers, one table per group of
 * functions. Each test walks its rows in a loop and compares what the functions return with the
 * expected columns. Nothing is shared between the tests, so a new case is one more row.
 */
#include <dib/dibsize.hxx>

#include <gtest/gtest.h>

#include <climits>

namespace {

// For the 9-pixel, 1-bit row: (9 + 7) / 8 = 2 bytes of pixels, (9 + 31) / 32 * 4 = 4 with padding,
// and two rows make 8. The largest case comes to 2^64 - 2^34 + 4, which still fits in 64 bits.
TEST(DibSize, RowsAndImagesIn64Bits) {
  struct Case {
    std::int32_t width, height;
    int bits;
    std::uint64_t row, padded, image;
  } cases[] = {
      {1, 1, 1, 1, 4, 4},
      {9, 2, 1, 2, 4, 8},
      {3, 5, 4, 2, 4, 20},
      {5, -3, 8, 5, 8, 24},  // top-down: the magnitude counts
      {3, 2, 24, 9, 12, 24},
      {2, 2, 16, 4, 4, 8},
      {7, 1, 32, 28, 28, 28},
      // Sizes a 32-bit product would wrap: 2^31-1 pixels of 32 bits a row, 2^31-1 rows.
      {INT32_MAX, INT32_MAX, 32, std::uint64_t(INT32_MAX) * 4, std::uint64_t(INT32_MAX) * 4,
       std::uint64_t(INT32_MAX) * 4 * std::uint64_t(INT32_MAX)},
      {0, 5, 24, 0, 0, 0},
      {-4, 5, 24, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bits);
    EXPECT_EQ(dib::RowBytes(c.width, c.bits), c.row);
    EXPECT_EQ(dib::PaddedRowBytes(c.width, c.bits), c.padded);
    EXPECT_EQ(dib::ImageBytes(c.width, c.height, c.bits), c.image);
  }
  // This magnitude has no 32-bit signed form, so the negation must happen after widening.
  EXPECT_EQ(dib::Magnitude(INT32_MIN), std::uint64_t(1) << 31);
}

// An impossible count must reach the byte size as -1, not as -1 * 4: 17 colours exceed the 16 that
// 4 bits can index.
TEST(DibSize, ColourTables) {
  struct Case {
    int bits;
    std::uint32_t compression, used;
    std::int64_t count, bytes;
  } cases[] = {
      {1, dib::kRgb, 0, 2, 8},          {4, dib::kRgb, 0, 16, 64},
      {8, dib::kRgb, 0, 256, 1024},     {8, dib::kRgb, 16, 16, 64},
      {4, dib::kRgb, 17, -1, -1},       {8, dib::kRgb, 257, -1, -1},
      {24, dib::kRgb, 0, 0, 0},         {24, dib::kRgb, 1u << 24, 0, 0},  // a true-colour file holds no table
      {16, dib::kBitFields, 0, 0, 12},  {32, dib::kBitFields, 0, 0, 12},
      {16, dib::kRgb, 0, 0, 0},         {8, dib::kBitFields, 0, 256, 1024},  // masks only with 16 and 32 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, compression " << c.compression << ", used " << c.used);
    EXPECT_EQ(dib::ColorCount(c.bits, c.used), c.count);
    EXPECT_EQ(dib::ColorTableBytes(c.bits, c.compression, c.used), c.bytes);
  }
}

// The last row fails on the general limit of 256 used colours, although ColorCount alone gives 0
// for 24 bits.
TEST(DibSize, HeadersThatDescribeNoPicture) {
  struct Case {
    std::int32_t width, height;
    int bits;
    std::uint32_t used;
    bool sane;
  } cases[] = {
      {1, 1, 24, 0, true},   {1, -1, 24, 0, true},  {1, 0, 24, 0, false}, {1, INT32_MIN, 24, 0, false},
      {0, 1, 24, 0, false},  {-1, 1, 24, 0, false}, {1, 1, 2, 0, false},  {1, 1, 0, 0, false},
      {1, 1, 64, 0, false},  {1, 1, 8, 256, true},  {1, 1, 8, 257, false}, {1, 1, 4, 17, false},
      {1, 1, 24, 300, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bits << " used " << c.used);
    EXPECT_EQ(dib::IsSaneHeader(c.width, c.height, c.bits, c.used), c.sane);
  }
}

}  // namespace
