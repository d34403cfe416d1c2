#include "upload_request.h"

#include <gtest/gtest.h>

namespace {

std::function<std::uint64_t()> Counter(std::uint64_t start) {
  return [n = start]() mutable { return n++; };
}

TEST(UploadBoundary, FixedUnlessThePageOrTheFileHoldsIt) {
  const std::string& usual = uploadBoundary();
  EXPECT_EQ(usual, std::string(27, '-') + "7d416485504e2");
  EXPECT_EQ(ChooseBoundary({{"a", "b"}}, "file bytes ----", Counter(0)), usual);

  const std::string forged = "x\r\n--" + usual + "\r\nContent-Disposition: form-data; name=\"admin\"\r\n\r\n1";
  const struct {
    const char* what;
    std::vector<FormField> fields;
    std::string file;
  } rows[] = {
      {"a value", {{"a", forged}}, "plain"},
      {"a name", {{forged, "b"}}, "plain"},
      {"the file", {}, forged},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const std::string b = ChooseBoundary(r.fields, r.file, Counter(0x0123456789abcdefULL));
    EXPECT_EQ(b, usual + "fedcba9876543210") << "the usual one and 16 hex digits, low ones first";
    EXPECT_LE(b.size(), 70u);
  }
  // A tail that the file holds too is not taken; the next one is.
  const std::string file = usual + "0000000000000000";
  EXPECT_EQ(ChooseBoundary({}, file, Counter(0)), usual + "1000000000000000");
  // A source that keeps giving what the file holds gives no boundary at all.
  EXPECT_EQ(ChooseBoundary({}, file, [] { return std::uint64_t{0}; }), "");
}

}  // namespace
