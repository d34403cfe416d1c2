// File system names and the entries they name.
//
// A DirEntry is a path in one notation (the host's unless told otherwise): an optional root
// ("/" on Linux; "C:\", "\\server\share\" or "\" on Windows) and the names below it. Paths are
// normalised as they are made: "." disappears, "x/.." cancels, ".." above a root stays at the
// root, and repeated or trailing separators go. Windows notation takes "/" and "\" alike.
#pragma once

#include <tools/date.hxx>
#include <tools/string.hxx>
#include <tools/time.hxx>

#include <vector>

enum PathStyle { PATH_STYLE_HOST, PATH_STYLE_UNIX, PATH_STYLE_DOS };

typedef sal_uInt32 FileError;
inline constexpr FileError FILEERR_OK = 0;
inline constexpr FileError FILEERR_INVALID_NAME = 1;
inline constexpr FileError FILEERR_EXISTS = 2;
inline constexpr FileError FILEERR_NOT_FOUND = 3;
inline constexpr FileError FILEERR_ACCESS_DENIED = 4;
inline constexpr FileError FILEERR_NOT_A_FOLDER = 5;
inline constexpr FileError FILEERR_NOT_EMPTY = 6;
inline constexpr FileError FILEERR_UNKNOWN = 99;

class DirEntry {
 public:
  // The current folder, ".".
  DirEntry();
  DirEntry(const String& path, PathStyle style = PATH_STYLE_HOST);
  explicit DirEntry(const ByteString& path, PathStyle style = PATH_STYLE_HOST);

  // The path in this entry's notation; "." for the current folder.
  String GetFull() const;
  // The last name; the root itself for a bare root.
  String GetName() const;
  // The name before / after its last `separator`; a leading one starts no extension.
  String GetBase(char separator = '.') const;
  String GetExtension(char separator = '.') const;
  // The entry one level up; a root stays itself, a single relative name gives ".".
  DirEntry GetPath() const;
  // Names including the root: "/a/b" has 3, "a/b" 2, "/" 1.
  sal_uInt16 Level() const;
  bool IsAbs() const;

  // Appends `other` below this entry; an absolute `other` replaces it (on Windows, a
  // drive-less "\x" keeps this entry's drive).
  DirEntry& operator+=(const DirEntry& other);
  friend DirEntry operator+(DirEntry a, const DirEntry& b) { return a += b; }
  friend bool operator==(const DirEntry& a, const DirEntry& b);
  friend bool operator!=(const DirEntry& a, const DirEntry& b) { return !(a == b); }

  // Makes the entry absolute against the process's current folder.
  bool ToAbs();

  // On the file system (host notation only).
  bool Exists() const;
  // Makes the folder and those on the way; true when it is a folder afterwards.
  bool MakeDir() const;
  // Removes a file, a link (never what it points to) or an empty folder.
  FileError Kill() const;
  // Makes this folder the process's current folder.
  bool SetCWD() const;

 private:
  void Parse(const std::u16string& path);
  void Normalise();

  PathStyle style_;
  std::u16string root_;  // "", "/", "X:\", "\\server\share\", "\" or a drive-relative "X:"
  std::vector<std::u16string> names_;
};

typedef sal_uInt32 FileKind;
inline constexpr FileKind FILEKIND_NONE = 0;
inline constexpr FileKind FILEKIND_FILE = 1;
inline constexpr FileKind FILEKIND_FOLDER = 2;
inline constexpr FileKind FILEKIND_SPECIAL = 4;  // devices, pipes, sockets

// What the file system says about an entry (following links).
class FileStat {
 public:
  FileStat() = default;
  explicit FileStat(const DirEntry& entry) { Update(entry); }
  bool Update(const DirEntry& entry);

  FileError GetError() const { return error_; }
  FileKind GetKind() const { return kind_; }
  bool IsKind(FileKind kind) const { return (kind_ & kind) != 0; }
  sal_uInt64 GetSize() const { return size_; }
  const Date& DateModified() const { return dateModified_; }
  const Time& TimeModified() const { return timeModified_; }

 private:
  FileError error_ = FILEERR_NOT_FOUND;
  FileKind kind_ = FILEKIND_NONE;
  sal_uInt64 size_ = 0;
  Date dateModified_{0, 0, 0};
  Time timeModified_{0, 0};
};
