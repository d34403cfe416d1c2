/*
 * Holds an ini file in memory, answers and edits it there, and writes it back on Flush or
 * destruction. Parsing and editing are left to IniText; the code here adds the current group, the
 * string conversions and the modified_ flag that decides whether a write is due. A read error is
 * kept in error_ and blocks later writes.
 */
#include <tools/config.hxx>

#include "syspath.hxx"

#include <algorithm>
#include <files/files.hxx>

namespace {

std::filesystem::path SystemPath(const String& fileName) { return std::filesystem::path(tools::detail::ToSystem(fileName.str())); }

}  // namespace

Config::Config(const String& fileName) : fileName_(fileName) {
  const std::filesystem::path path = SystemPath(fileName_);
  std::error_code missing;
  // A missing file is no error: error_ stays empty, so a later Flush may write it. symlink_status
  // does not follow links, so a link to nowhere still goes on to the read.
  if (std::filesystem::symlink_status(path, missing).type() == std::filesystem::file_type::not_found) return;
  std::string bytes;
  if (files::ReadContents(path, kMaxFileBytes, &bytes, &error_)) text_ = tools::IniText(bytes);
}

Config::~Config() { Flush(); }

bool Config::HasGroup(const ByteString& group) const { return text_.HasGroup(group.str()); }

void Config::DeleteGroup(const ByteString& group) {
  if (!text_.HasGroup(group.str())) return;
  text_.DeleteGroup(group.str());
  modified_ = true;
}

sal_uInt16 Config::GetGroupCount() const { return static_cast<sal_uInt16>(text_.Groups().size()); }

ByteString Config::GetGroupName(sal_uInt16 index) const {
  auto groups = text_.Groups();
  return index < groups.size() ? ByteString(groups[index]) : ByteString();
}

ByteString Config::ReadKey(const ByteString& key, const ByteString& fallback) const {
  auto value = text_.Read(group_.str(), key.str());
  return value ? ByteString(*value) : fallback;
}

String Config::ReadKey(const ByteString& key, rtl_TextEncoding encoding) const {
  return String(ReadKey(key), encoding);
}

void Config::WriteKey(const ByteString& key, const ByteString& value) {
  // A line end inside a value would make a line of its own: a key or a group of its own.
  std::string safe = value.str();
  // "a\r\nb" is stored as "ab".
  safe.erase(std::remove_if(safe.begin(), safe.end(), [](char c) { return c == '\r' || c == '\n'; }), safe.end());
  // An absent key reads as nullopt, which differs from an empty string, so a new key is written
  // even with an empty value. An equal value leaves modified_ alone.
  if (text_.Read(group_.str(), key.str()) == safe) return;
  text_.Write(group_.str(), key.str(), safe);
  modified_ = true;
}

void Config::WriteKey(const ByteString& key, const String& value, rtl_TextEncoding encoding) {
  WriteKey(key, ByteString(value, encoding));
}

void Config::DeleteKey(const ByteString& key) {
  if (!text_.Read(group_.str(), key.str())) return;
  text_.Delete(group_.str(), key.str());
  modified_ = true;
}

sal_uInt16 Config::GetKeyCount() const { return static_cast<sal_uInt16>(text_.Keys(group_.str()).size()); }

ByteString Config::GetKeyName(sal_uInt16 index) const {
  // Indexes run over the key lines of the current group in file order, repeated keys included; one
  // past the end gives an empty name.
  auto keys = text_.Keys(group_.str());
  return index < keys.size() ? ByteString(keys[index].first) : ByteString();
}

ByteString Config::ReadKey(sal_uInt16 index) const {
  auto keys = text_.Keys(group_.str());
  return index < keys.size() ? ByteString(keys[index].second) : ByteString();
}

bool Config::Flush() {
  if (!modified_) return true;
  // A file that could not be read is never replaced: its contents would be lost.
  if (!error_.empty()) return false;
  if (!files::ReplaceContents(SystemPath(fileName_), text_.Bytes(), durable_ ? files::Sync::ToDisk : files::Sync::None))
    return false;
  // Cleared only after a successful write, so after a failure the next Flush, or the destructor,
  // tries again.
  modified_ = false;
  return true;
}
