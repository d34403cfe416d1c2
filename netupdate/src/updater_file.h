// The downloaded updater on its way from the socket to a started process. It is written to a
// temporary file of its own (two workers never share one), checked through a handle that lets
// nobody change it, renamed by that handle and started while the handle is still held: what
// was checked is what runs. Unless it got its final name, the file is deleted at the end.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

namespace netupdate {

class DownloadedUpdater {
 public:
  // A new temporary file in `folder`; nullptr when it cannot be made.
  static std::unique_ptr<DownloadedUpdater> Create(const std::wstring& folder);
  ~DownloadedUpdater();
  DownloadedUpdater(const DownloadedUpdater&) = delete;
  DownloadedUpdater& operator=(const DownloadedUpdater&) = delete;

  // Appends bytes; throws std::runtime_error when the disk refuses them.
  void Write(const char* data, std::size_t size);
  // Ends the writing and reopens the file for reading only, sharing it for reading only.
  bool Seal();
  HANDLE handle() const { return file_; }
  const std::wstring& path() const { return path_; }

  // Gives the sealed file its final name, replacing an earlier file of that name; from then
  // on the file is kept.
  bool RenameTo(const std::wstring& finalPath);
  // Starts the file with `commandLine`, without waiting for it.
  bool Start(std::wstring commandLine);

 private:
  DownloadedUpdater(std::wstring path, HANDLE file) : path_(std::move(path)), file_(file) {}
  void Discard();

  std::wstring path_;
  HANDLE file_;
  bool keep_ = false;
};

}  // namespace netupdate
