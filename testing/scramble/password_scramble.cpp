#include "password_scramble.h"

#include "password_scrambler.h"

namespace {

// Letters and digits first, so that most scrambled texts need no escaping in a page.
const std::string& Candidates() {
  static const std::string order = [] {
    std::string first, rest;
    for (int c = 0x21; c < 0x7F; ++c) {
      if (!IsScrambledCharacter(static_cast<unsigned char>(c))) continue;
      const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
      (plain ? first : rest) += static_cast<char>(c);
    }
    return first + rest;
  }();
  return order;
}

}  // namespace

bool ScramblePassword(const std::string& password, std::string& scrambled, std::string& error) {
  scrambled.clear();
  if (password.size() > 128) {
    error = "a password has at most 128 characters";
    return false;
  }
  for (std::size_t k = 0; k < password.size(); ++k) {
    const int shift = static_cast<int>(127 - k);
    bool found = false;
    for (char c : Candidates()) {
      char plain = static_cast<char>((static_cast<unsigned char>(c) + shift) & 0xFF);
      unscrambleChar(plain);
      if (plain == password[k]) {
        scrambled += c;
        found = true;
        break;
      }
    }
    if (!found) {
      error = "the character '" + std::string(1, password[k]) + "' at position " + std::to_string(k + 1) +
              " has no scrambled form (the alphabet is " + kPasswordAlphabet + ")";
      return false;
    }
  }
  return true;
}
