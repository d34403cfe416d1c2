// What Linux tests share: scratch folders, text files, a private X server, and running a
// program as another process.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace posixtest {

// The folder of the running test program, where the built programs lie.
std::string BinFolder();
// A new, empty folder under /tmp.
std::string MakeScratch(const char* tag);
void WriteText(const std::string& path, const std::string& text);
std::string ReadText(const std::string& path);

// A private Xvfb with -noreset, so the font path set on it lasts between clients.
class Xvfb {
 public:
  explicit Xvfb(bool allowAnyone = false);
  ~Xvfb();
  const std::string& Display() const { return display_; }
  bool Ok() const { return !display_.empty(); }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

struct Result {
  int code = -1;  // the exit code, or 128 + the signal that ended it
  std::string out, err;
};

struct RunOptions {
  std::string cwd;
  std::map<std::string, std::string> env;  // set ("" value: unset)
  uid_t uid = 0;                           // another user, through setpriv
  mode_t umask = 022;
  // Sends SIGTERM this long after the start, for programs that would run until asked to end.
  int terminateAfterMs = -1;
  // Told the program's process id once it runs, for a caller that signals it meanwhile.
  std::function<void(pid_t)> started;
};

// Runs `program` with `args` directly (argument vector, no shell), waits and collects.
Result Run(const std::string& program, const std::vector<std::string>& args, const RunOptions& options = {});

}  // namespace posixtest
