/*
 * Gives tests a private folder, whole-file reads and writes, and child processes with a time
 * limit. ScratchFolder clears its path with RemoveTree both before creating it and when it is
 * destroyed. Run builds on Start and owns the process handle it gets from it, whereas a direct
 * caller of Start must close the handle.
 */
#include "wintest.h"

#include <gtest/gtest.h>

#include <atomic>

namespace wintest {

ScratchFolder::ScratchFolder() {
  // The process id keeps test programs running at the same time apart, and the counter keeps
  // folders within one process apart.
  static std::atomic<unsigned> counter{0};
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  path_ = std::wstring(temp) + L"suitetest-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
          std::to_wstring(counter++);
  // Process ids are reused, so an earlier run that was cut short may have left a folder of this
  // name.
  RemoveTree(path_);
  if (!CreateDirectoryW(path_.c_str(), nullptr)) ADD_FAILURE() << "cannot make the scratch folder";
}

ScratchFolder::~ScratchFolder() { RemoveTree(path_); }

std::wstring ScratchFolder::Make(const std::wstring& relative) const {
  std::wstring full = path_ + L"\\" + relative;
  // Starts behind the scratch folder and makes a folder at each backslash: "a\b\c.txt" makes a and
  // a\b, but not c.txt. The result of CreateDirectoryW is ignored because the folder may exist
  // already.
  for (std::size_t i = path_.size() + 1; i < full.size(); ++i) {
    if (full[i] == L'\\') CreateDirectoryW(full.substr(0, i).c_str(), nullptr);
  }
  return full;
}

void WriteFile(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  // A failed ASSERT returns from this function only; the calling test goes on with the failure
  // recorded.
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << "cannot write a fixture file";
  DWORD written = 0;
  ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  ASSERT_EQ(written, bytes.size());
}

std::string ReadFile(const std::wstring& path) {
  std::string bytes;
  // Shared every way, so that reading never stands in the way of whoever writes or renames it.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  char buffer[4096];
  DWORD got = 0;
  while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void RemoveTree(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  // A read-only attribute would make the deletion fail, so it is cleared first.
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    DeleteFileW(path.c_str());
    return;
  }
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      std::wstring name = found.cFileName;
      // Every folder lists itself and its parent; following them would recurse without end or
      // leave the tree.
      if (name != L"." && name != L"..") RemoveTree(path + L"\\" + name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  // Works only on an empty folder, hence after the contents and after the search handle is closed.
  RemoveDirectoryW(path.c_str());
}

std::wstring ProgramFolder() {
  wchar_t self[MAX_PATH];
  DWORD size = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self, size);
  return path.substr(0, path.find_last_of(L'\\'));
}

std::wstring BuiltProgram(const std::wstring& name) { return ProgramFolder() + L"\\" + name; }

std::string ToAnsi(const std::wstring& text) {
  // WideCharToMultiByte treats a length of 0 as an error. For other text the first call measures
  // and the second converts; with an explicit length no terminating zero is counted.
  if (text.empty()) return {};
  int size = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(size, '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
  return bytes;
}

HANDLE Start(const std::wstring& program, const std::wstring& arguments) {
  std::wstring commandLine = L"\"" + program + L"\"";
  if (!arguments.empty()) commandLine += L" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // The path is given separately as well, so the system does not have to find the program's name
  // in the command line.
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return nullptr;
  }
  CloseHandle(process.hThread);
  return process.hProcess;
}

// If the program cannot be started, `started` stays false and the other fields keep their
// defaults. A program killed for overrunning normally reports exit code 1, with `finished` false.
RunResult Run(const std::wstring& program, const std::wstring& arguments, DWORD timeoutMs) {
  RunResult result;
  DWORD begin = GetTickCount();
  HANDLE process = Start(program, arguments);
  if (!process) return result;
  result.started = true;
  result.finished = WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0;
  if (!result.finished) {
    TerminateProcess(process, 1);
    // TerminateProcess only begins the end, so this waits until the exit code is final.
    WaitForSingleObject(process, INFINITE);
  }
  GetExitCodeProcess(process, &result.exitCode);
  CloseHandle(process);
  result.elapsedMs = GetTickCount() - begin;
  return result;
}

}  // namespace wintest
