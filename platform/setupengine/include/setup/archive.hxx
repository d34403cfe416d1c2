// The setup engine's archive: many files in one, so that a medium carries few large files.
//
//   SETUP-ARCHIVE 1\n
//   <size> <name>\n <size bytes> \n      one per member, in order
//
// Sizes are decimal; a name is a relative path of plain parts separated by "/" (never
// absolute, never "." or ".."), so unpacking cannot reach outside its target folder.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <unordered_map>
#include <vector>

class ArchDirectory {
 public:
  struct Member {
    std::string name;
    uint64_t offset = 0;  // of the first byte in the archive
    uint64_t size = 0;
  };

  // Reads the archive's table of members, seeking past their bytes; false (with the
  // reason) when the file is not an archive or is damaged.
  bool SetArchFile(const std::string& path);
  const std::string& GetArchFile() const { return path_; }
  const std::string& GetError() const { return error_; }
  const std::vector<Member>& Members() const { return members_; }
  const Member* FindMember(const std::string& name) const;

  // Writes one member to `destFolder` + "/" + its name (folders made as needed); false
  // when the archive lacks it or it cannot be written.
  bool GetFile(const std::string& name, const std::string& destFolder);
  // Writes one member to the file `target`.
  bool ExtractTo(const Member& member, const std::string& target);
  // Unpacks every member below `destFolder`; the names written go to `written`.
  bool ExtractAll(const std::string& destFolder, std::vector<std::string>* written = nullptr);

  // Reads a table of members from an archive of `size` bytes (the fuzz target's entry).
  static bool ParseTable(std::istream& in, uint64_t size, std::vector<Member>* members, std::string* error);
  static bool ParseTable(const std::string& bytes, std::vector<Member>* members, std::string* error);
  static bool IsSafeName(const std::string& name);

  // Builds an archive from (name, source file) pairs.
  static bool Create(const std::string& path, const std::vector<std::pair<std::string, std::string>>& members,
                     std::string* error);

 private:
  // Writes a member from the open archive; the folder made last is not made again.
  bool ExtractFrom(int fd, const Member& member, const std::string& target, std::string* madeFolder);

  std::string path_;
  std::string error_;
  std::vector<Member> members_;
  std::unordered_map<std::string, size_t> byName_;
};
