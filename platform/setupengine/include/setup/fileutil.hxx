// File helpers the engine's pieces share.
#pragma once

#include <string>

namespace setup {

// Reads a whole regular file (at most `limit` bytes); false with the reason otherwise.
bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* error, size_t limit = size_t(1) << 30);
// Writes `bytes` to `path` through a temporary file beside it and a rename, so that a
// failed write leaves the old file (or none) instead of a torn one. Mode 0644.
bool WriteNewFile(const std::string& path, const std::string& bytes, std::string* error);
// The folder part of a path ("" for a bare name) and the path joined with a name.
std::string FolderOf(const std::string& path);
std::string Join(const std::string& folder, const std::string& name);
bool IsFile(const std::string& path);
bool IsFolder(const std::string& path);

}  // namespace setup
