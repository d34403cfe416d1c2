// The text of an ini file, kept line by line with each line's own ending, so that changing
// one group leaves every other byte of the file as it was. Config reads and writes through
// it; so may anything else that keeps settings in ini files.
//
// Groups start at "[name]" lines; "key=value" lines inside a group are its keys (blanks
// around key and value do not count); every other line (comments, blank lines, text before
// the first group) is kept untouched. Group and key names compare without regard to ASCII
// case. A file reads the same with LF and CR LF line ends; new lines take the file's own.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tools {

class IniText {
 public:
  IniText() = default;
  explicit IniText(std::string_view bytes);

  std::string Bytes() const;  // exactly the bytes read, plus the changes since

  std::vector<std::string> Groups() const;
  bool HasGroup(std::string_view group) const;
  std::optional<std::string> Read(std::string_view group, std::string_view key) const;
  std::vector<std::pair<std::string, std::string>> Keys(std::string_view group) const;

  // Sets a key, adding the key at the end of its group and the group at the end of the file
  // when they are new.
  void Write(std::string_view group, std::string_view key, std::string_view value);
  void Delete(std::string_view group, std::string_view key);
  void DeleteGroup(std::string_view group);

 private:
  struct Line {
    std::string text;
    std::string end;  // "\n", "\r\n", or empty for a last line without one
  };
  struct Group {
    std::string name;         // empty for the lines before the first group
    std::vector<Line> lines;  // the header line first, for a real group
  };

  Group* Find(std::string_view group);
  const Group* Find(std::string_view group) const;
  std::string NewLineEnd() const;

  std::vector<Group> groups_{Group{}};
};

// Replaces the file at `path` with `bytes` so that a crash at any moment leaves either the
// old file or the new one, never a mix (files::ReplaceContents, durably). False, with the
// reason, on failure; the old file is then untouched.
bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

}  // namespace tools
