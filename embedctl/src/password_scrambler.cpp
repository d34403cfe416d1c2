#include "password_scrambler.h"

#include <cstring>

namespace {

// Found by a randomized search over coverings: each character of the alphabet stands at two
// or three indices whose windows of reachable indices, one per position, leave no position
// out; the other entries are capitals. The scrambler test checks the guarantee.
const char kTable[131] =
    "abAmx4k10scnhgltk6zev89iBoumCDdoyl.sn3v5rE04.-9zfqiymwgc0ehp86ab42uc1i-7Fy6j31Gk8xehHIz_t537f-wrsJ2ljKpvd"
    "pgr7_qLn.uMoN9Oxtq5jf_2wd";
static_assert(sizeof kTable == 131, "130 entries");

}  // namespace

const char kPasswordAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789-_.";

bool IsScrambledCharacter(unsigned char c) { return c > 0x20 && c < 0x7F && c != '@'; }

void unscrambleChar(char& character) {
  const auto widened = static_cast<unsigned int>(static_cast<int>(static_cast<signed char>(character)));
  character = kTable[widened % 130];
}

int unscrambleBuffer(const char* text, char* buffer, int count) {
  int allowance = count;
  int n = 0;
  while (text[n] != '\0' && allowance > 0) {
    --allowance;
    char c = static_cast<char>(static_cast<unsigned char>(text[n]) + allowance % 130);
    unscrambleChar(c);
    buffer[n++] = c;
  }
  buffer[n] = '\0';
  return count - allowance;
}

std::string unscramblePassword(const std::string& scrambled) {
  char buffer[129];
  unscrambleBuffer(scrambled.c_str(), buffer, 128);
  std::string password(buffer);
  // The plain password is the caller's to keep and to wipe; none is left on the stack.
  volatile char* wipe = buffer;
  for (std::size_t i = 0; i < sizeof buffer; ++i) wipe[i] = 0;
  return password;
}

void unscrambleString(std::string& text) {
  for (char& c : text) unscrambleChar(c);
}
