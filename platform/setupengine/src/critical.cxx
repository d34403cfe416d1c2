#include <setup/critical.hxx>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

Critical* theInstance = nullptr;

[[noreturn]] void DefaultExit(int code) { SetupExit(code); }

Critical::ExitProc exitProc = nullptr;

void WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += size_t(n);
  }
}

}  // namespace

void SetupExit(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  ::_exit(code);
}

int OpenLogForAppend(const std::string& name) {
  return ::open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
}

void Critical::AllocStaticInstance() {
  if (!theInstance) theInstance = new Critical;
}

void Critical::DeleteStaticInstance() {
  delete theInstance;
  theInstance = nullptr;
}

Critical* Critical::GetStaticInstance() {
  AllocStaticInstance();
  return theInstance;
}

void Critical::SetExitProc(ExitProc proc) { exitProc = proc; }

void Critical::WriteLog(const std::string& text) {
  if (!GetFlag(LOGFILE) || logFile_.empty()) return;
  int fd = OpenLogForAppend(logFile_);
  if (fd < 0) {
    std::fprintf(stderr, "setup: cannot write the log %s\n", logFile_.c_str());
    return;
  }
  std::string line = text;
  if (line.empty() || line.back() != '\n') line += '\n';
  WriteAll(fd, line);
  ::close(fd);
}

void Critical::Error(int32_t code, const std::string& text) {
  lastError_ = code;
  if (code != PATCHINSTALLED) failed_ = true;
  std::string line = "setup: critical error " + std::to_string(code);
  if (!text.empty()) line += ": " + text;
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  WriteLog(line);
  if (GetFlag(NOEXIT)) return;
  (exitProc ? exitProc : DefaultExit)(ExitCode());
}
