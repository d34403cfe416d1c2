#include <tools/direntry.hxx>

#include "syspath.hxx"

#include <osl/thread.h>

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

PathStyle Resolve(PathStyle style) {
#ifdef _WIN32
  return style == PATH_STYLE_HOST ? PATH_STYLE_DOS : style;
#else
  return style == PATH_STYLE_HOST ? PATH_STYLE_UNIX : style;
#endif
}

bool IsSeparator(char16_t c, PathStyle style) { return c == '/' || (style == PATH_STYLE_DOS && c == '\\'); }

bool IsDriveLetter(char16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

fs::path SystemPath(const DirEntry& entry) { return fs::path(tools::detail::ToSystem(entry.GetFull().str())); }

FileError FromErrorCode(const std::error_code& error) {
  if (error == std::errc::no_such_file_or_directory) return FILEERR_NOT_FOUND;
  if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) return FILEERR_ACCESS_DENIED;
  if (error == std::errc::directory_not_empty) return FILEERR_NOT_EMPTY;
  if (error == std::errc::not_a_directory) return FILEERR_NOT_A_FOLDER;
  if (error == std::errc::file_exists) return FILEERR_EXISTS;
  return FILEERR_UNKNOWN;
}

}  // namespace

DirEntry::DirEntry() : style_(Resolve(PATH_STYLE_HOST)) {}

DirEntry::DirEntry(const String& path, PathStyle style) : style_(Resolve(style)) { Parse(path.str()); }

DirEntry::DirEntry(const ByteString& path, PathStyle style)
    : DirEntry(String(path, osl_getThreadTextEncoding()), style) {}

void DirEntry::Parse(const std::u16string& path) {
  size_t at = 0;
  if (style_ == PATH_STYLE_UNIX) {
    if (!path.empty() && path[0] == '/') root_ = u"/";
  } else if (path.size() >= 2 && IsSeparator(path[0], style_) && IsSeparator(path[1], style_)) {
    // \\server\share: both belong to the root.
    at = 2;
    root_ = u"\\\\";
    for (int part = 0; part < 2 && at < path.size(); ++part) {
      size_t end = at;
      while (end < path.size() && !IsSeparator(path[end], style_)) ++end;
      if (end == at) break;
      root_ += path.substr(at, end - at) + u"\\";
      at = end;
      while (at < path.size() && IsSeparator(path[at], style_)) ++at;
    }
  } else if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':') {
    root_ = path.substr(0, 2);
    at = 2;
    if (path.size() > 2 && IsSeparator(path[2], style_)) root_ += u"\\";
  } else if (!path.empty() && IsSeparator(path[0], style_)) {
    root_ = u"\\";
  }
  while (at < path.size()) {
    size_t end = at;
    while (end < path.size() && !IsSeparator(path[end], style_)) ++end;
    if (end > at) names_.push_back(path.substr(at, end - at));
    at = end + 1;
  }
  Normalise();
}

void DirEntry::Normalise() {
  std::vector<std::u16string> kept;
  for (std::u16string& name : names_) {
    if (name == u".") continue;
    if (name == u"..") {
      if (!kept.empty() && kept.back() != u"..") {
        kept.pop_back();
        continue;
      }
      if (!root_.empty()) continue;  // nothing lies above a root
    }
    kept.push_back(std::move(name));
  }
  names_ = std::move(kept);
}

String DirEntry::GetFull() const {
  if (root_.empty() && names_.empty()) return String::CreateFromAscii(".");
  char16_t separator = style_ == PATH_STYLE_DOS ? u'\\' : u'/';
  std::u16string full = root_;
  for (size_t i = 0; i < names_.size(); ++i) {
    if (i) full += separator;
    full += names_[i];
  }
  return String(full.c_str(), StringLength(std::min<size_t>(full.size(), STRING_LONGEST)));
}

String DirEntry::GetName() const {
  const std::u16string& name = names_.empty() ? root_ : names_.back();
  return String(name.c_str(), StringLength(name.size()));
}

String DirEntry::GetBase(char separator) const {
  String name = GetName();
  StringLength dot = name.SearchBackward(sal_Unicode(separator));
  return dot == STRING_NOT_FOUND || dot == 0 ? name : name.Copy(0, dot);
}

String DirEntry::GetExtension(char separator) const {
  String name = GetName();
  StringLength dot = name.SearchBackward(sal_Unicode(separator));
  return dot == STRING_NOT_FOUND || dot == 0 ? String() : name.Copy(dot + 1);
}

DirEntry DirEntry::GetPath() const {
  DirEntry parent(*this);
  if (!parent.names_.empty()) parent.names_.pop_back();
  return parent;
}

sal_uInt16 DirEntry::Level() const { return sal_uInt16(names_.size() + (root_.empty() ? 0 : 1)); }

bool DirEntry::IsAbs() const {
  if (style_ == PATH_STYLE_UNIX) return root_ == u"/";
  return root_.size() >= 3 && (root_[1] == ':' || root_[1] == '\\');
}

DirEntry& DirEntry::operator+=(const DirEntry& other) {
  if (other.root_.empty()) {
    names_.insert(names_.end(), other.names_.begin(), other.names_.end());
  } else if (style_ == PATH_STYLE_DOS && other.root_ == u"\\" && root_.size() >= 2 && root_[1] == ':') {
    root_ = root_.substr(0, 2) + u"\\";
    names_ = other.names_;
  } else {
    root_ = other.root_;
    names_ = other.names_;
  }
  Normalise();
  return *this;
}

bool operator==(const DirEntry& a, const DirEntry& b) {
  return a.style_ == b.style_ && a.root_ == b.root_ && a.names_ == b.names_;
}

bool DirEntry::ToAbs() {
  if (IsAbs()) return true;
  std::error_code error;
  fs::path current = fs::current_path(error);
  if (error) return false;
  std::u16string text = tools::detail::FromSystem(current.native());
  DirEntry absolute(String(text.c_str(), StringLength(std::min<size_t>(text.size(), STRING_LONGEST))), style_);
  if (style_ == PATH_STYLE_DOS && root_.size() == 2) root_.clear();  // "X:name": the drive's own folder is unknown
  absolute += *this;
  *this = absolute;
  return IsAbs();
}

bool DirEntry::Exists() const {
  std::error_code error;
  return fs::exists(SystemPath(*this), error);
}

bool DirEntry::MakeDir() const {
  std::error_code error;
  fs::path path = SystemPath(*this);
  fs::create_directories(path, error);
  return fs::is_directory(path, error);
}

FileError DirEntry::Kill() const {
  std::error_code error;
  fs::path path = SystemPath(*this);
  fs::file_status status = fs::symlink_status(path, error);
  if (error || !fs::exists(status)) return FILEERR_NOT_FOUND;
  // remove() takes only empty folders, and a link itself rather than what it names.
  if (!fs::remove(path, error)) {
    if (!error) return FILEERR_NOT_FOUND;
    // Systems differ in what they report for a folder with something in it.
    std::error_code ignored;
    if (fs::is_directory(status) && !fs::is_empty(path, ignored)) return FILEERR_NOT_EMPTY;
    return FromErrorCode(error);
  }
  return FILEERR_OK;
}

bool DirEntry::SetCWD() const {
  std::error_code error;
  fs::current_path(SystemPath(*this), error);
  return !error;
}

bool FileStat::Update(const DirEntry& entry) {
  *this = FileStat();
  tools::detail::SysString path = tools::detail::ToSystem(entry.GetFull().str());
#ifdef _WIN32
  struct _stat64 info;
  if (_wstat64(path.c_str(), &info) != 0) {
#else
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
#endif
    error_ = errno == ENOENT || errno == ENOTDIR ? FILEERR_NOT_FOUND
             : errno == EACCES                  ? FILEERR_ACCESS_DENIED
                                                : FILEERR_UNKNOWN;
    return false;
  }
  error_ = FILEERR_OK;
  kind_ = (info.st_mode & S_IFMT) == S_IFDIR ? FILEKIND_FOLDER
          : (info.st_mode & S_IFMT) == S_IFREG ? FILEKIND_FILE
                                               : FILEKIND_SPECIAL;
  size_ = sal_uInt64(info.st_size);
  dateModified_ = Date::FromTime(info.st_mtime);
  timeModified_ = Time::FromTime(info.st_mtime);
  return true;
}
