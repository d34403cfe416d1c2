/*
 * Reads, extracts and creates archives made of a magic line followed by members, each a "size
 * name" header line, the raw bytes and a line end. SetArchFile parses the headers into a table of
 * offsets and an index by name, without loading the contents. Extraction reopens the file at the
 * stored path and copies from those offsets, so SetArchFile must succeed first and the archive
 * must stay unchanged afterwards.
 */
#include <setup/archive.hxx>

#include <setup/fileutil.hxx>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

constexpr char kMagic[] = "SETUP-ARCHIVE 1\n";
// A member header is a size of at most 20 digits, a blank and a name of at most 4096 bytes.
constexpr size_t kMaxSizeDigits = 20, kMaxName = 4096;
// The format records no permissions, so each extracted member is given this mode.
constexpr unsigned kMemberMode = 0644;

}  // namespace

// Names are joined to a destination folder, so absolute names and "." or ".." parts are refused:
// "a/../b" fails, and so does "a//b" for its empty part, while "a..b" passes. Line ends are
// refused because they terminate the header.
bool ArchDirectory::IsSafeName(const std::string& name) {
  if (name.empty() || name.size() > kMaxName || name.front() == '/' || name.back() == '/') return false;
  size_t start = 0;
  while (true) {
    size_t end = name.find('/', start);
    std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part)
      if (c == '\0' || c == '\n' || c == '\r') return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

// Expects the stream at its start and `size` to be its full length, since offsets and seeks are
// absolute. On failure `members` may hold the entries read so far, so use it only after true.
bool ArchDirectory::ParseTable(std::istream& in, uint64_t size, std::vector<Member>* members, std::string* error) {
  members->clear();
  const size_t magic = sizeof kMagic - 1;
  std::string head(magic, '\0');
  if (size < magic || !in.read(head.data(), std::streamsize(magic)) || head != kMagic) {
    *error = "not a setup archive";
    return false;
  }
  std::set<std::string> names;
  uint64_t at = magic;
  while (at < size) {
    std::string header;
    char c = 0;
    while (in.get(c) && c != '\n' && header.size() <= kMaxSizeDigits + 1 + kMaxName) header += c;
    // Reached at the end of the stream or once the header outgrows its limit, which keeps a file
    // without line ends from being read whole into memory.
    if (!in || c != '\n') {
      *error = header.size() > kMaxSizeDigits + 1 + kMaxName ? "a bad member header" : "a member header without a line end";
      return false;
    }
    size_t blank = header.find(' ');
    if (blank == std::string::npos || blank == 0 || blank > kMaxSizeDigits) {
      *error = "a bad member header";
      return false;
    }
    uint64_t length = 0;
    for (size_t i = 0; i < blank; ++i) {
      char c = header[i];
      // The bound leaves room for one more digit of any value: 1844674407370955160 may still take
      // a 9, but any greater prefix is refused before the multiplication could wrap.
      if (c < '0' || c > '9' || length > (UINT64_MAX - 9) / 10) {
        *error = "a bad member size";
        return false;
      }
      length = length * 10 + uint64_t(c - '0');
    }
    Member member;
    member.name = header.substr(blank + 1);
    if (!IsSafeName(member.name) || !names.insert(member.name).second) {
      *error = "a bad or repeated member name";
      return false;
    }
    // For "5 a.txt" directly after the 16-byte magic, the header has 7 characters, so the data
    // starts at 16 + 7 + 1 = 24, the separator is at 29 and the next header at 30.
    member.offset = at + header.size() + 1;
    member.size = length;
    // The member's bytes are skipped, not read: only the separator after them is.
    char separator = 0;
    // The order matters: each unsigned subtraction is done only after the test before it has ruled
    // out a wrap. The last size test keeps one byte for the separator.
    if (member.offset > size || length > size - member.offset || size - member.offset - length < 1 ||
        !in.seekg(std::streamoff(member.offset + length)) || !in.get(separator) || separator != '\n') {
      *error = "the archive ends inside " + member.name;
      return false;
    }
    at = member.offset + length + 1;
    members->push_back(std::move(member));
  }
  return true;
}

bool ArchDirectory::ParseTable(const std::string& bytes, std::vector<Member>* members, std::string* error) {
  std::istringstream in(bytes);
  return ParseTable(in, bytes.size(), members, error);
}

bool ArchDirectory::SetArchFile(const std::string& path) {
  path_ = path;
  members_.clear();
  byName_.clear();
  std::ifstream in(path, std::ios::binary);
  std::error_code ec;
  uint64_t size = std::filesystem::is_regular_file(path, ec) ? std::filesystem::file_size(path, ec) : 0;
  // A path that opens but is not a regular file, such as a folder, is refused here too.
  if (!in || ec || !std::filesystem::is_regular_file(path, ec)) {
    error_ = "cannot open " + path;
    return false;
  }
  byName_.clear();
  if (!ParseTable(in, size, &members_, &error_)) return false;
  // The index is filled only after the whole table has parsed, so after a failure FindMember finds
  // nothing.
  for (size_t i = 0; i < members_.size(); ++i) byName_.emplace(members_[i].name, i);
  return true;
}

// The pointer leads into the member table and is invalid after the next SetArchFile.
const ArchDirectory::Member* ArchDirectory::FindMember(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &members_[it->second];
}

bool ArchDirectory::ExtractFrom(int fd, const Member& member, const std::string& target, std::string* madeFolder) {
  std::string folder = setup::FolderOf(target);
  // `madeFolder` remembers the last folder made, so a run of members in one folder creates it
  // once. With null the folder is made on each call.
  if (!madeFolder || folder != *madeFolder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      error_ = "cannot make the folder for " + target;
      return false;
    }
    if (madeFolder) *madeFolder = folder;
  }
  return setup::CopyIntoFile(fd, member.offset, member.size, target, kMemberMode, &error_);
}

bool ArchDirectory::ExtractTo(const Member& member, const std::string& target) {
  int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error_ = "cannot open " + path_ + ": " + std::strerror(errno);
    return false;
  }
  bool ok = ExtractFrom(fd, member, target, nullptr);
  ::close(fd);
  return ok;
}

bool ArchDirectory::GetFile(const std::string& name, const std::string& destFolder) {
  // The member's own folders are kept: "docs/a.txt" lands in a docs folder below the destination.
  if (const Member* member = FindMember(name)) return ExtractTo(*member, setup::Join(destFolder, member->name));
  error_ = name + " is not in " + path_;
  return false;
}

bool ArchDirectory::ExtractAll(const std::string& destFolder, std::vector<std::string>* written) {
  int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error_ = "cannot open " + path_ + ": " + std::strerror(errno);
    return false;
  }
  std::string madeFolder;
  bool ok = true;
  for (const Member& member : members_) {
    // The first failure ends the loop; files extracted before it stay on disk, and `written` names
    // just those that were completed.
    if (!(ok = ExtractFrom(fd, member, setup::Join(destFolder, member.name), &madeFolder))) break;
    if (written) written->push_back(member.name);
  }
  ::close(fd);
  return ok;
}

bool ArchDirectory::Create(const std::string& path, const std::vector<std::pair<std::string, std::string>>& members,
                           std::string* error) {
  // The archive is assembled in memory and written at the end, so a bad name or an unreadable
  // source leaves no partial archive.
  std::string bytes = kMagic;
  for (const auto& [name, source] : members) {
    if (!IsSafeName(name)) {
      *error = "bad member name " + name;
      return false;
    }
    std::string content;
    if (!setup::ReadWholeFile(source, &content, error)) return false;
    bytes += std::to_string(content.size()) + " " + name + "\n" + content + "\n";
  }
  return setup::WriteNewFile(path, bytes, error);
}
