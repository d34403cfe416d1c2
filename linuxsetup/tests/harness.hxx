// What the installer's tests share: scratch folders, a private X server, and running the
// program as another process.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace harness {

std::string BinFolder();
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
  int code = -1;
  std::string out, err;
};

struct RunOptions {
  std::string cwd;
  std::map<std::string, std::string> env;  // set ("" value: unset)
  uid_t uid = 0;                           // another user, through setpriv
  mode_t umask = 022;
};

// Runs `program` with `args` directly (argument vector, no shell), waits and collects.
Result Run(const std::string& program, const std::vector<std::string>& args, const RunOptions& options = {});
// Puts the built program and its texts into `folder`, as a medium carries them.
void PlaceProgram(const std::string& folder);
// Builds a medium with mksetupmedium.
void BuildMedium(const std::string& folder, const std::vector<std::string>& extra = {});

}  // namespace harness
