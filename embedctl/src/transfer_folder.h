// A folder of one's own for a document or picture on its way to or from a server: made fresh in
// the user's temporary folder for one call and removed with everything in it at the end, so
// controls in other pages never see each other's files and nothing of the user's is touched.
#pragma once

#include <windows.h>

#include <string>

class TransferFolder {
 public:
  TransferFolder() = default;
  ~TransferFolder();
  TransferFolder(const TransferFolder&) = delete;
  TransferFolder& operator=(const TransferFolder&) = delete;

  // Makes the folder; a failure (no temporary folder, none writable) is returned.
  HRESULT create();
  const std::wstring& path() const { return path_; }
  // path() + "\" + name.
  std::wstring file(const wchar_t* name) const;

  // "file:///" and the path with "/" for "\": how the office is told where a file lies.
  static std::wstring FileAddress(const std::wstring& path);
  // The path with "/" for "\".
  static std::wstring ForwardSlashes(std::wstring path);

 private:
  std::wstring path_;
};
