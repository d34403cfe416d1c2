#include <setup/officerunning.hxx>

#include <setup/environment.hxx>
#include <setup/fileutil.hxx>

#include <vcl/msgbox.hxx>

#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

constexpr char kOfficeProgram[] = "program/suitehost";

std::string Resolved(const std::string& path) {
  char buffer[PATH_MAX];
  return ::realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

}  // namespace

bool OfficeRunning::IsProgramRunning(const std::string& program) {
  std::string wanted = Resolved(program);
  if (wanted.empty()) return false;
  DIR* proc = ::opendir("/proc");
  if (!proc) return false;
  bool found = false;
  while (dirent* entry = ::readdir(proc)) {
    std::string pid = entry->d_name;
    if (pid.find_first_not_of("0123456789") != std::string::npos || std::atol(pid.c_str()) == ::getpid()) continue;
    std::string base = "/proc/" + pid;
    if (Resolved(base + "/exe") == wanted) {
      found = true;
      break;
    }
    // A script: the interpreter's first argument that is no option names it.
    std::ifstream in(base + "/cmdline", std::ios::binary);
    std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t start = cmdline.find('\0');
    while (start != std::string::npos && start + 1 < cmdline.size() && cmdline[start + 1] == '-')
      start = cmdline.find('\0', start + 1);
    if (start == std::string::npos || start + 1 >= cmdline.size()) continue;
    std::string argument = cmdline.substr(start + 1, cmdline.find('\0', start + 1) - start - 1);
    if (!argument.empty() && argument.front() == '/' && Resolved(argument) == wanted) {
      found = true;
      break;
    }
  }
  ::closedir(proc);
  return found;
}

int OfficeRunning::isRunning(SiEnvironment* env) { return isRunning(env, env ? env->DisplayName : std::string()); }

int OfficeRunning::isRunning(SiEnvironment* env, const std::string& name) {
  if (!env || env->DestPath.empty()) return 0;
  if (!IsProgramRunning(setup::Join(env->DestPath, kOfficeProgram))) return 0;
  if (env->UserInterface) {
    String text = message_;
    text.SearchAndReplaceAll(String::CreateFromAscii("%1"), String(ByteString(name.c_str()), RTL_TEXTENCODING_UTF8));
    ErrorDialog box(nullptr, WB_OK | WB_DEF_OK, text);
    box.SetText(title_);
    box.Execute();
  }
  return 1;
}
