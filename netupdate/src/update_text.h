// The text handling of the update client: numbers as the server and the configuration write
// them, file URLs, the updater's command line, the reply line and the publisher pin list.
// Free of Win32, so that it is tested natively and fuzzed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace netupdate {

// The leading decimal number of `text`: blanks skipped, an optional sign, then digits up to
// the first other character; 0 when there are none. Too many digits wrap modulo 2^32, as the
// 32-bit value the client keeps.
std::int32_t LeadingNumber(std::string_view text);

// The server's version counts as newer when it is above the local code as an unsigned
// number, so a negative server version is newer than any non-negative local code.
bool IsNewerVersion(std::int32_t serverVersion, std::int32_t localCode);

// A path given as "file:///C:/dir" becomes "C:\dir": the first "file:///" is removed and every
// "/" after it becomes "\". A path without it is left as it is.
void FileUrlToPath(std::string& path);

// Tells whether an 8-bit byte starts a two-byte character in the code page the text is in.
// A trail byte may be 0x5C, which must not be taken for a backslash.
using LeadBytePredicate = bool (*)(unsigned char);
bool NoLeadBytes(unsigned char);

// `text` in double quotes, written so that the C runtime's command-line parser reads back
// exactly `text`: quotes are escaped and backslashes before a quote (the closing one
// included) are doubled.
std::string QuoteArgument(std::string_view text, LeadBytePredicate isLeadByte = NoLeadBytes);

// The updater's command line: "Stepvane.exe " + quoted arg + " " + quoted configDir.
std::string UpdaterCommandLine(std::string_view arg, std::string_view configDir,
                               LeadBytePredicate isLeadByte = NoLeadBytes);

inline constexpr char kUpdaterName[] = "Stepvane.exe";

// Collects one line of a reply from the chunks the socket delivers. The line ends at the
// delimiter (the rest of that chunk is dropped) or when the peer closes. A line that grows
// past `limit` bytes without a delimiter is refused: a server cannot make the client hold an
// endless line.
class ReplyLine {
 public:
  static constexpr std::size_t kDefaultLimit = 4096;
  explicit ReplyLine(char delimiter = '\n', std::size_t limit = kDefaultLimit)
      : delimiter_(delimiter), limit_(limit) {}

  enum class State { kOpen, kComplete, kTooLong };
  // Adds a received chunk; once the state is not kOpen, further chunks are ignored.
  State Add(std::string_view chunk);
  State state() const { return state_; }
  const std::string& text() const { return text_; }

 private:
  char delimiter_;
  std::size_t limit_;
  State state_ = State::kOpen;
  std::string text_;
};

using KeyPin = std::array<std::uint8_t, 32>;

// The publisher pin file: one SHA-256 of a SubjectPublicKeyInfo per line, as 64 hex digits.
// Blanks around a pin, empty lines and lines starting with "#" are allowed; any other line is
// not a pin and is skipped.
std::vector<KeyPin> ParsePinList(std::string_view bytes);

}  // namespace netupdate
