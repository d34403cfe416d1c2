// File helpers the engine's pieces share.
#pragma once

#include <cstdint>
#include <string>

class ByteString;

namespace setup {

// Reads a whole regular file (at most `limit` bytes); false with the reason otherwise.
bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* error, size_t limit = size_t(1) << 30);
// Writes `bytes` to `path` through a temporary file beside it and a rename, so that a
// failed write leaves the old file (or none) instead of a torn one. Mode 0644.
bool WriteNewFile(const std::string& path, const std::string& bytes, std::string* error);
// Copies `size` bytes of the open file `fd` from `offset` into the file at `path`, made
// with `mode` under the file-creation mask. A file that is there already is replaced
// through a temporary file beside it and a rename, so a failed copy leaves the old one (and
// a running program keeps its image); a failed new file is removed again. Nothing is
// synced: a run syncs its destination once, when it is complete.
bool CopyIntoFile(int fd, uint64_t offset, uint64_t size, const std::string& path, unsigned mode, std::string* error);
// Opens a regular file for reading, with its size and permission bits; -1 (errno set) otherwise.
int OpenRegularFile(const std::string& path, uint64_t* size, unsigned* mode);
// Copies a whole file that way, with the source's permission bits.
bool CopyFile(const std::string& source, const std::string& target, std::string* error);
// Writes everything of the file system that holds `path` to disk.
bool SyncFileSystem(const std::string& path);
// The folder part of a path ("" for a bare name) and the path joined with a name.
std::string FolderOf(const std::string& path);
std::string Join(const std::string& folder, const std::string& name);
bool IsFile(const std::string& path);
bool IsFolder(const std::string& path);
// Overwrites a secret's bytes where they lie, then empties it.
void Wipe(std::string& secret);
void Wipe(ByteString& secret);

}  // namespace setup

// Copies one file to another place, making the folders on the way.
class FileCopier {
 public:
  FileCopier(const std::string& source, const std::string& target) : source_(source), target_(target) {}
  bool Copy();
  const std::string& GetError() const { return error_; }

 private:
  std::string source_, target_, error_;
};
