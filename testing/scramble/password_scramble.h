// The inverse of the control's password unscrambler, for whoever builds FTP addresses for it.
#pragma once

#include <string>

// The scrambled text an FTP address carries for `password`: for each character, a printable
// character other than "@" (a letter or digit where one serves) that the control unscrambles
// to it at that position. False, with the reason in `error`, when the password is longer than
// 128 characters or holds a character that has no such form at its position.
bool ScramblePassword(const std::string& password, std::string& scrambled, std::string& error);
