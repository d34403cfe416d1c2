// The update configuration "olupgrade.uxc": which server to ask and the local version code.
// The file belongs to the installation; the client only reads it.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

namespace netupdate {

inline constexpr char kConfigFileName[] = "olupgrade.uxc";

class ServerConfig {
 public:
  // Longest line the reader takes, without its line end; a longer one ends the reading.
  static constexpr std::size_t kMaxLineLength = 255;

  // Reads the file at once. A file that cannot be opened leaves the initial values.
  explicit ServerConfig(std::string path);

  // The same reading from bytes already in memory.
  static ServerConfig FromText(std::string_view text);

  void Load();

  // Removes leading tabs, line feeds, carriage returns and spaces; a line made only of them
  // is kept as it is.
  static std::string TrimLeading(const std::string& line);

  const std::string& path() const { return path_; }
  const std::string& host() const { return host_; }
  std::uint16_t port() const { return port_; }
  std::int32_t code() const { return code_; }
  const std::string& info() const { return info_; }

 private:
  class LineReader;

  ServerConfig() = default;
  void Read(std::istream& in);
  void ReadServerLine(const std::string& line);
  void ReadVersionSection(LineReader& lines);
  void ParseCodeNumber(const std::string& line);

  std::string path_;
  std::string host_;
  std::uint16_t port_ = 0;
  std::int32_t code_ = 0;
  std::string info_ = "non valid info";
};

}  // namespace netupdate
