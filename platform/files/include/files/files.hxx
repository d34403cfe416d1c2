// Whole files, kept the way every part of the suite keeps them: replaced atomically (and,
// unless asked otherwise, durably), and read only when they are regular files of a sane size.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace files {

// How far a replacement goes before the call returns.
enum class Sync {
    ToDisk,  // the new bytes and the rename are on the disk: a settings file, an export
    None,    // atomic only: for a file that is removed again when its program ends (a lock record)
};

// Replaces the file at `path` with `bytes`, so that a crash at any moment leaves the old file
// or the new one, never a mix: the bytes go to a temporary file of a fresh name beside it
// (a file already there is never opened), which is flushed and, with Sync::ToDisk, written
// through to the disk, then renamed over the old one, and the folder synced. The new file
// keeps the old one's permissions. False, with the reason in `*error` when given, on any
// failure; the old file is then untouched and the temporary file gone.
bool ReplaceContents(const std::filesystem::path& path, std::string_view bytes, Sync sync = Sync::ToDisk,
                     std::string* error = nullptr);

// Reads the whole file at `path` into `*bytes`, when it is a regular file of at most `limit`
// bytes. It is opened without blocking and its type checked before anything is read, so a
// pipe, a device or a folder under that name is refused at once instead of stalling the
// caller. False, with the reason in `*error` when given, otherwise.
bool ReadContents(const std::filesystem::path& path, std::size_t limit, std::string* bytes,
                  std::string* error = nullptr);

}  // namespace files
