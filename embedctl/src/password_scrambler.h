// The control's scrambler of FTP passwords. An FTP address carries its password scrambled, so
// that it does not stand in a page in plain text; the control unscrambles it before it logs
// in. This is obfuscation, not protection: anyone with the table reverses it.
//
// Character k of the scrambled text (counted from 0) is shifted by 127 - k, kept to 8 bits,
// and looked up in a table of 130 entries at that byte modulo 130. At most 128 characters are
// unscrambled. The table is chosen so that every password of lower-case letters, digits, "-",
// "_" and "." of up to 128 characters has a scrambled form at every position in printable ASCII
// without "@" (which would end the password in the address); testing/scramble makes it.
#pragma once

#include <string>

// The password of a scrambled text: its first 128 characters unscrambled, up to its first NUL.
std::string unscramblePassword(const std::string& scrambled);

// Unscrambles at most `count` characters of the NUL-terminated `text` into `buffer` (which
// holds count + 1 bytes), ends them with a NUL, and returns how many it unscrambled.
int unscrambleBuffer(const char* text, char* buffer, int count);

// Replaces `character` by its table entry: the byte read as signed, widened, taken unsigned
// modulo 130, which comes to the byte's value modulo 130.
void unscrambleChar(char& character);

// The table substitution alone, without the shift by position, over every character.
void unscrambleString(std::string& text);

// Characters a password may hold at any of its 128 positions, and those its scrambled form is
// made of: the guarantee of the table, for the scrambler and the tests.
extern const char kPasswordAlphabet[];
bool IsScrambledCharacter(unsigned char c);
