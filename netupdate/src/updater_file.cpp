#include "updater_file.h"

#include <atomic>
#include <stdexcept>
#include <vector>

namespace netupdate {

std::unique_ptr<DownloadedUpdater> DownloadedUpdater::Create(const std::wstring& folder) {
  static std::atomic<unsigned> counter{0};
  std::wstring path = folder + L"\\Stepvane-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                      std::to_wstring(GetCurrentThreadId()) + L"-" + std::to_wstring(counter++) + L".tmp";
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  return std::unique_ptr<DownloadedUpdater>(new DownloadedUpdater(std::move(path), file));
}

DownloadedUpdater::~DownloadedUpdater() {
  if (!keep_) Discard();
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

void DownloadedUpdater::Write(const char* data, std::size_t size) {
  while (size > 0) {
    DWORD written = 0;
    DWORD piece = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    if (!WriteFile(file_, data, piece, &written, nullptr) || written == 0) {
      throw std::runtime_error("cannot write the updater");
    }
    data += written;
    size -= written;
  }
}

bool DownloadedUpdater::Seal() {
  CloseHandle(file_);
  // DELETE access lets us rename or remove it by this handle; sharing only reading keeps
  // every other writer, renamer and deleter out until we close it.
  file_ = CreateFileW(path_.c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
  return file_ != INVALID_HANDLE_VALUE;
}

bool DownloadedUpdater::RenameTo(const std::wstring& finalPath) {
  std::size_t nameBytes = finalPath.size() * sizeof(wchar_t);
  std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  info->ReplaceIfExists = TRUE;
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(nameBytes);
  std::copy(finalPath.begin(), finalPath.end(), info->FileName);
  if (!SetFileInformationByHandle(file_, FileRenameInfo, info, static_cast<DWORD>(buffer.size()))) return false;
  path_ = finalPath;
  // Under its final name it is the checked updater, started or not: it stays.
  keep_ = true;
  return true;
}

bool DownloadedUpdater::Start(std::wstring commandLine) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(path_.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

void DownloadedUpdater::Discard() {
  if (file_ != INVALID_HANDLE_VALUE) {
    FILE_DISPOSITION_INFO disposition{TRUE};
    if (SetFileInformationByHandle(file_, FileDispositionInfo, &disposition, sizeof disposition)) return;
    CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
  }
  DeleteFileW(path_.c_str());
}

}  // namespace netupdate
