#include "update_text.h"

namespace netupdate {

std::int32_t LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
  }
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

bool IsNewerVersion(std::int32_t serverVersion, std::int32_t localCode) {
  return static_cast<std::uint32_t>(serverVersion) > static_cast<std::uint32_t>(localCode);
}

void FileUrlToPath(std::string& path) {
  static constexpr std::string_view kPrefix = "file:///";
  std::size_t at = path.find(kPrefix);
  if (at == std::string::npos) return;
  path.erase(at, kPrefix.size());
  for (std::size_t i = at; i < path.size(); ++i) {
    if (path[i] == '/') path[i] = '\\';
  }
}

bool NoLeadBytes(unsigned char) { return false; }

std::string QuoteArgument(std::string_view text, LeadBytePredicate isLeadByte) {
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (isLeadByte(static_cast<unsigned char>(c)) && i + 1 < text.size()) {
      // A two-byte character: its trail byte is no backslash and no quote.
      quoted.append(backslashes, '\\');
      backslashes = 0;
      quoted += c;
      quoted += text[++i];
      continue;
    }
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      quoted.append(backslashes * 2 + 1, '\\');
    } else {
      quoted.append(backslashes, '\\');
    }
    backslashes = 0;
    quoted += c;
  }
  // Backslashes before the closing quote would escape it unless doubled.
  quoted.append(backslashes * 2, '\\');
  quoted += '"';
  return quoted;
}

std::string UpdaterCommandLine(std::string_view arg, std::string_view configDir, LeadBytePredicate isLeadByte) {
  std::string line = kUpdaterName;
  line += ' ';
  line += QuoteArgument(arg, isLeadByte);
  line += ' ';
  line += QuoteArgument(configDir, isLeadByte);
  return line;
}

ReplyLine::State ReplyLine::Add(std::string_view chunk) {
  if (state_ != State::kOpen) return state_;
  std::size_t end = chunk.find(delimiter_);
  std::string_view part = chunk.substr(0, end);
  if (text_.size() + part.size() > limit_) {
    state_ = State::kTooLong;
    text_.clear();
    return state_;
  }
  text_.append(part);
  if (end != std::string_view::npos) state_ = State::kComplete;
  return state_;
}

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view TrimBlanks(std::string_view text) {
  static constexpr std::string_view kBlanks = " \t\r\n";
  std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

}  // namespace

std::vector<KeyPin> ParsePinList(std::string_view bytes) {
  std::vector<KeyPin> pins;
  while (!bytes.empty()) {
    std::size_t end = bytes.find('\n');
    std::string_view line = TrimBlanks(bytes.substr(0, end));
    bytes = end == std::string_view::npos ? std::string_view{} : bytes.substr(end + 1);
    if (line.size() != 2 * KeyPin{}.size()) continue;
    KeyPin pin{};
    bool valid = true;
    for (std::size_t i = 0; i < pin.size() && valid; ++i) {
      int high = HexValue(line[2 * i]);
      int low = HexValue(line[2 * i + 1]);
      valid = high >= 0 && low >= 0;
      pin[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    if (valid) pins.push_back(pin);
  }
  return pins;
}

}  // namespace netupdate
