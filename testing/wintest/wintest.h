// Helpers for Windows tests under Wine: a scratch folder, files, the programs built beside
// the test, and process runs with an exact command line.
#pragma once

#include <windows.h>

#include <string>

namespace wintest {

// A fresh folder under the temporary folder, removed with everything in it at the end.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::wstring& path() const { return path_; }
  // path() + "\" + relative; the folders on the way are made.
  std::wstring Make(const std::wstring& relative) const;

 private:
  std::wstring path_;
};

void WriteFile(const std::wstring& path, const std::string& bytes);
// The file's bytes; empty when it cannot be read.
std::string ReadFile(const std::wstring& path);
bool Exists(const std::wstring& path);
void RemoveTree(const std::wstring& path);

// The folder of the running test program, where the build puts every program and DLL.
std::wstring ProgramFolder();
std::wstring BuiltProgram(const std::wstring& name);  // ProgramFolder() + "\" + name

// Text in the ANSI code page, as 8-bit interfaces and files hold it.
std::string ToAnsi(const std::wstring& text);

struct RunResult {
  bool started = false;
  bool finished = false;  // false: killed after the time limit
  DWORD exitCode = 0;
  DWORD elapsedMs = 0;
};

// Starts `program` with the command line `"program" arguments` exactly as given (no quoting
// added to the arguments), waits up to `timeoutMs`, and kills it when it overruns.
RunResult Run(const std::wstring& program, const std::wstring& arguments, DWORD timeoutMs);

// Starts a program and returns its process handle without waiting (the caller closes it).
HANDLE Start(const std::wstring& program, const std::wstring& arguments);

}  // namespace wintest
