#include "server_config.h"

#include <fstream>
#include <sstream>

#include "update_text.h"

namespace netupdate {

// Hands out the file's lines as text-mode reading gives them: without the line feed and a
// carriage return before it. A line longer than kMaxLineLength stops the reading there.
class ServerConfig::LineReader {
 public:
  explicit LineReader(std::istream& in) : in_(in) {}

  bool Next(std::string& line) {
    if (stopped_) return false;
    line.clear();
    bool any = false;
    for (int c; (c = in_.get()) != std::char_traits<char>::eof();) {
      any = true;
      if (c == '\n') break;
      line += static_cast<char>(c);
      // Stop collecting once the line is too long even with a CR at its end: a file of one
      // endless line is not held in memory.
      if (line.size() > kMaxLineLength + 1) return Stop();
    }
    if (!any) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kMaxLineLength) return Stop();
    return true;
  }

 private:
  bool Stop() {
    stopped_ = true;
    return false;
  }

  std::istream& in_;
  bool stopped_ = false;
};

namespace {

bool Contains(const std::string& line, std::string_view tag) { return line.find(tag) != std::string::npos; }

constexpr std::uint16_t kPortFloor = 1000;
constexpr std::uint16_t kDefaultPort = 5050;

}  // namespace

ServerConfig::ServerConfig(std::string path) : path_(std::move(path)) { Load(); }

ServerConfig ServerConfig::FromText(std::string_view text) {
  ServerConfig config;
  std::istringstream in{std::string(text)};
  try {
    config.Read(in);
  } catch (...) {
    // What was read so far stays, as for a file.
  }
  return config;
}

void ServerConfig::Load() {
  try {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;
    Read(in);
  } catch (...) {
    // An unreadable configuration is not a failure in itself: the values read so far stay.
  }
}

std::string ServerConfig::TrimLeading(const std::string& line) {
  std::size_t first = line.find_first_not_of("\t\n\r ");
  if (first == std::string::npos) return line;
  return line.substr(first);
}

void ServerConfig::Read(std::istream& in) {
  LineReader lines(in);
  std::string line;
  while (lines.Next(line)) {
    if (Contains(line, "<Servers>")) {
      while (lines.Next(line) && !Contains(line, "</Servers>")) ReadServerLine(line);
    } else if (Contains(line, "<Version>")) {
      ReadVersionSection(lines);
    }
  }
}

void ServerConfig::ReadServerLine(const std::string& raw) {
  std::string line = TrimLeading(raw);
  std::size_t colon = line.find(':');
  if (colon == std::string::npos || colon == 0) {
    host_ = line;
    return;
  }
  host_ = line.substr(0, colon);
  port_ = static_cast<std::uint16_t>(LeadingNumber(std::string_view(line).substr(colon + 1)));
  if (port_ < kPortFloor) port_ = kDefaultPort;
}

void ServerConfig::ReadVersionSection(LineReader& lines) {
  std::string line;
  while (lines.Next(line) && !Contains(line, "</Version>")) {
    if (Contains(line, "<Code")) {
      ParseCodeNumber(line);
    } else if (Contains(line, "<Info>")) {
      // A one-line "<Info>...</Info>" closes itself; otherwise the info runs to the line
      // that holds "</Info>". Lines in it are text, whatever tags they hold.
      if (Contains(line, "</Info>")) continue;
      std::string info;
      while (lines.Next(line) && !Contains(line, "</Info>")) {
        std::size_t first = line.find_first_not_of("\t ");
        if (first != std::string::npos) info += line.substr(first);
        info += ' ';
      }
      info_ = info;
    }
  }
}

void ServerConfig::ParseCodeNumber(const std::string& line) {
  static constexpr std::string_view kNumber = "number=";
  std::size_t at = line.find(kNumber);
  if (at == std::string::npos) return;
  std::string_view value = std::string_view(line).substr(at + kNumber.size());
  code_ = LeadingNumber(value.substr(0, value.find(' ')));
}

}  // namespace netupdate
