#include <setup/archive.hxx>

#include <setup/fileutil.hxx>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {
constexpr char kMagic[] = "SETUP-ARCHIVE 1\n";
}

bool ArchDirectory::IsSafeName(const std::string& name) {
  if (name.empty() || name.size() > 4096 || name.front() == '/' || name.back() == '/') return false;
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

bool ArchDirectory::ParseTable(const std::string& bytes, std::vector<Member>* members, std::string* error) {
  members->clear();
  const size_t magic = sizeof kMagic - 1;
  if (bytes.compare(0, magic, kMagic) != 0) {
    *error = "not a setup archive";
    return false;
  }
  std::set<std::string> names;
  size_t at = magic;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) {
      *error = "a member header without a line end";
      return false;
    }
    std::string header = bytes.substr(at, end - at);
    size_t blank = header.find(' ');
    if (blank == std::string::npos || blank == 0 || blank > 20) {
      *error = "a bad member header";
      return false;
    }
    uint64_t size = 0;
    for (size_t i = 0; i < blank; ++i) {
      char c = header[i];
      if (c < '0' || c > '9' || size > (UINT64_MAX - 9) / 10) {
        *error = "a bad member size";
        return false;
      }
      size = size * 10 + uint64_t(c - '0');
    }
    Member member;
    member.name = header.substr(blank + 1);
    if (!IsSafeName(member.name) || !names.insert(member.name).second) {
      *error = "a bad or repeated member name";
      return false;
    }
    member.offset = end + 1;
    member.size = size;
    if (member.offset > bytes.size() || size > bytes.size() - member.offset ||
        bytes.size() - member.offset - size < 1 || bytes[member.offset + size] != '\n') {
      *error = "the archive ends inside " + member.name;
      return false;
    }
    at = member.offset + size + 1;
    members->push_back(std::move(member));
  }
  return true;
}

bool ArchDirectory::SetArchFile(const std::string& path) {
  path_ = path;
  std::string bytes;
  if (!setup::ReadWholeFile(path, &bytes, &error_)) return false;
  return ParseTable(bytes, &members_, &error_);
}

bool ArchDirectory::Extract(const Member& member, const std::string& destFolder) {
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    error_ = "cannot open " + path_;
    return false;
  }
  in.seekg(std::streamoff(member.offset));
  std::string target = destFolder + "/" + member.name;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
  if (ec) {
    error_ = "cannot make the folder for " + target;
    return false;
  }
  std::string bytes(member.size, '\0');
  if (!in.read(bytes.data(), std::streamsize(member.size))) {
    error_ = "cannot read " + member.name + " from " + path_;
    return false;
  }
  return setup::WriteNewFile(target, bytes, &error_);
}

bool ArchDirectory::GetFile(const std::string& name, const std::string& destFolder) {
  for (const Member& member : members_)
    if (member.name == name) return Extract(member, destFolder);
  error_ = name + " is not in " + path_;
  return false;
}

bool ArchDirectory::ExtractAll(const std::string& destFolder, std::vector<std::string>* written) {
  for (const Member& member : members_) {
    if (!Extract(member, destFolder)) return false;
    if (written) written->push_back(member.name);
  }
  return true;
}

bool ArchDirectory::Create(const std::string& path, const std::vector<std::pair<std::string, std::string>>& members,
                           std::string* error) {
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
