#include "password_scrambler.h"

#include <gtest/gtest.h>

#include <cstring>

#include "password_scramble.h"

namespace {

// The table entry at `index`, as the unscrambler reaches it: bytes 0 to 127 stand for their own
// entries, 0x80 and 0x81 for entries 128 and 129.
char Entry(int index) {
  char c = static_cast<char>(index < 128 ? index : 0x80 + index - 128);
  unscrambleChar(c);
  return c;
}

TEST(Scrambler, Unscrambling) {
  EXPECT_EQ(unscramblePassword(""), "");
  // Position k is shifted by 127 - k: 100 + 127 wraps to the signed byte -29, entry 97.
  EXPECT_EQ(unscramblePassword("d"), std::string(1, Entry(97)));
  // Position 127 is not shifted; position 1 by 126.
  const std::string long128(128, 'x');
  const std::string unscrambled = unscramblePassword(long128);
  ASSERT_EQ(unscrambled.size(), 128u);
  EXPECT_EQ(unscrambled[127], Entry('x'));
  EXPECT_EQ(unscrambled[1], Entry(('x' + 126) % 256 % 130));
  EXPECT_EQ(unscramblePassword(std::string(129, 'x')), unscrambled) << "the 129th character is cut";

  char buffer[6];
  EXPECT_EQ(unscrambleBuffer("abcdefgh", buffer, 5), 5);
  EXPECT_EQ(std::strlen(buffer), 5u);
  EXPECT_EQ(unscrambleBuffer("ab", buffer, 5), 2);
  EXPECT_EQ(buffer[0], Entry(('a' + 4) % 130)) << "a count of 5 shifts the first by 4";
  EXPECT_EQ(buffer[2], '\0');
}

TEST(Scrambler, HighBytesWrapAroundTheTable) {
  const struct {
    unsigned char byte;
    int index;
  } rows[] = {{0x00, 0}, {0x7F, 127}, {0x80, 128}, {0x81, 129}, {0x82, 0}, {0xE3, 97}, {0xFF, 125}};
  for (const auto& r : rows) {
    char c = static_cast<char>(r.byte);
    unscrambleChar(c);
    EXPECT_EQ(c, Entry(r.index)) << static_cast<int>(r.byte);
  }
  std::string text = "ab\x80";
  unscrambleString(text);
  EXPECT_EQ(text, std::string({Entry('a'), Entry('b'), Entry(128)})) << "no shift by position";
}

TEST(Scrambler, EveryPasswordOfTheAlphabetScramblesAtEveryPosition) {
  const std::string alphabet = kPasswordAlphabet;
  ASSERT_EQ(alphabet.size(), 39u);
  // Each password puts every character at every 39th position, shifted by one more each time,
  // so together they put every character at each of the 128 positions.
  for (std::size_t offset = 0; offset < alphabet.size(); ++offset) {
    std::string password;
    for (std::size_t k = 0; k < 128; ++k) password += alphabet[(k + offset) % alphabet.size()];
    std::string scrambled, error;
    ASSERT_TRUE(ScramblePassword(password, scrambled, error)) << error;
    ASSERT_EQ(scrambled.size(), 128u);
    for (unsigned char c : scrambled) EXPECT_TRUE(IsScrambledCharacter(c)) << static_cast<int>(c);
    EXPECT_EQ(scrambled.find('@'), std::string::npos);
    EXPECT_EQ(unscramblePassword(scrambled), password);
  }
}

TEST(Scrambler, RefusesWhatItCannotScramble) {
  std::string scrambled, error;
  EXPECT_FALSE(ScramblePassword(std::string(129, 'a'), scrambled, error));
  EXPECT_NE(error.find("128"), std::string::npos) << error;
  EXPECT_FALSE(ScramblePassword("ab!", scrambled, error)) << "no table entry is '!'";
  EXPECT_NE(error.find("position 3"), std::string::npos) << error;
  EXPECT_TRUE(ScramblePassword("", scrambled, error));
  EXPECT_EQ(scrambled, "");
}

}  // namespace
