#include <vos/process.hxx>

#include <osl/file.h>
#include <tools/urlobj.hxx>

#include <string>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include <map>
#else
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>

extern char** environ;
#endif

namespace vos {

namespace {

// A file URL as a system path; anything else is taken as a system path already.
std::u16string SystemPathOf(const rtl::OUString& text) {
  std::u16string wide(text.getStr(), text.getLength());
  if (wide.size() > 5 && rtl::OUString(text).matchIgnoreAsciiCaseAsciiL("file:", 5)) {
    String path = INetURLObject(String(text)).getFSysPath();
    return path.str();
  }
  return wide;
}

rtl::OUString ToOUString(const std::u16string& text) { return rtl::OUString(text.data(), sal_Int32(text.size())); }

}  // namespace

// The runtime's answer, so that a test which moves "the program" moves it for every layer.
OStartupInfo::TStartupError OStartupInfo::getExecutableFile(rtl::OUString& fileUrl) const {
  return osl_getExecutableFile(&fileUrl) == osl_File_E_None ? E_None : E_NoExecutable;
}

rtl::OUString quoteWindowsArgument(const rtl::OUString& argument) {
  std::u16string text(argument.getStr(), argument.getLength());
  if (!text.empty() && text.find_first_of(u" \t\n\v\"") == std::u16string::npos) return argument;
  std::u16string quoted = u"\"";
  size_t backslashes = 0;
  for (char16_t c : text) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count only before a quote: then each stands doubled, and the quote escaped.
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, u'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, u'\\');  // before the closing quote
  quoted += u'"';
  return ToOUString(quoted);
}

OProcess::OProcess(const rtl::OUString& program, const rtl::OUString& workingFolder)
    : program_(program), folder_(workingFolder) {}

#ifdef _WIN32

namespace {

std::wstring Wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

std::vector<std::wstring> CommandLineArguments() {
  std::vector<std::wstring> arguments;
  int count = 0;
  wchar_t** list = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!list) return arguments;
  for (int i = 0; i < count; ++i) arguments.emplace_back(list[i]);
  LocalFree(list);
  return arguments;
}

struct LessIgnoreCase {
  bool operator()(const std::wstring& a, const std::wstring& b) const { return _wcsicmp(a.c_str(), b.c_str()) < 0; }
};

// The inherited environment with the changes applied, as CreateProcessW takes it.
std::wstring EnvironmentBlock(const OEnvironment& changes) {
  std::map<std::wstring, std::wstring, LessIgnoreCase> variables;
  std::vector<std::wstring> special;  // "=C:=C:\x" entries of the drives' current folders
  if (wchar_t* block = GetEnvironmentStringsW()) {
    for (const wchar_t* entry = block; *entry; entry += wcslen(entry) + 1) {
      std::wstring text(entry);
      size_t equals = text.find(L'=', 1);
      if (text[0] == L'=' || equals == std::wstring::npos) special.push_back(text);
      else variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    FreeEnvironmentStringsW(block);
  }
  for (sal_uInt32 i = 0; i < changes.getCount(); ++i) {
    std::wstring text = Wide(std::u16string(changes[i].getStr(), changes[i].getLength()));
    size_t equals = text.find(L'=');
    if (equals == std::wstring::npos) variables.erase(text);
    else variables[text.substr(0, equals)] = text.substr(equals + 1);
  }
  std::wstring out;
  for (const std::wstring& s : special) out += s + L'\0';
  for (const auto& [name, value] : variables) out += name + L'=' + value + L'\0';
  out += L'\0';
  return out;
}

bool IsBatchFile(const std::wstring& path) {
  size_t dot = path.rfind(L'.');
  if (dot == std::wstring::npos || path.find_first_of(L"\\/", dot) != std::wstring::npos) return false;
  std::wstring extension = path.substr(dot);
  return _wcsicmp(extension.c_str(), L".bat") == 0 || _wcsicmp(extension.c_str(), L".cmd") == 0;
}

}  // namespace

sal_uInt32 OStartupInfo::getCommandArgCount() const {
  size_t count = CommandLineArguments().size();
  return count ? sal_uInt32(count - 1) : 0;
}

OStartupInfo::TStartupError OStartupInfo::getCommandArg(sal_uInt32 index, rtl::OUString& argument) const {
  std::vector<std::wstring> arguments = CommandLineArguments();
  if (index + 1 >= arguments.size()) return E_NotFound;
  const std::wstring& text = arguments[index + 1];
  argument = rtl::OUString(reinterpret_cast<const sal_Unicode*>(text.c_str()), sal_Int32(text.size()));
  return E_None;
}

OProcess::~OProcess() {
  closeOutput();
  if (handle_) CloseHandle(handle_);
}

sal_Int32 OProcess::readOutput(void* buffer, sal_uInt32 size) {
  if (!output_) return -1;
  DWORD done = 0;
  if (!ReadFile(output_, buffer, size, &done, nullptr)) return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
  return sal_Int32(done);
}

void OProcess::closeOutput() {
  if (output_) CloseHandle(output_);
  output_ = nullptr;
}

OProcess::TProcessError OProcess::execute(int options, const OArgumentList& arguments, const OEnvironment& environment) {
  if (handle_) return E_InvalidError;
  std::wstring program = Wide(SystemPathOf(program_));
  if (program.empty()) return E_NotFound;
  if ((options & TOption_SearchPath) && program.find_first_of(L"\\/:") == std::wstring::npos) {
    wchar_t found[MAX_PATH];
    DWORD length = SearchPathW(nullptr, program.c_str(), L".exe", MAX_PATH, found, nullptr);
    if (length == 0 || length >= MAX_PATH) return E_NotFound;
    program.assign(found, length);
  }
  if (IsBatchFile(program)) return E_InvalidError;

  // The program's name is quoted whole: a path cannot hold a quote, and the system then
  // never tries the shorter names a path with blanks would otherwise offer.
  std::wstring commandLine = L"\"" + program + L"\"";
  for (sal_uInt32 i = 0; i < arguments.getCount(); ++i) {
    rtl::OUString quoted = quoteWindowsArgument(arguments[i]);
    commandLine += L" " + Wide(std::u16string(quoted.getStr(), quoted.getLength()));
  }
  std::wstring folder = folder_.getLength() ? Wide(SystemPathOf(folder_)) : std::wstring();
  std::wstring block = environment.getCount() ? EnvironmentBlock(environment) : std::wstring();

  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  if (options & TOption_Hidden) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
  }
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (capture_) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return E_Unknown;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    startup.dwFlags |= STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  }
  DWORD flags = CREATE_UNICODE_ENVIRONMENT | ((options & TOption_Detached) ? DETACHED_PROCESS : 0);
  PROCESS_INFORMATION info = {};
  BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, capture_ ? TRUE : FALSE, flags,
                                block.empty() ? nullptr : block.data(), folder.empty() ? nullptr : folder.c_str(),
                                &startup, &info);
  DWORD error = GetLastError();
  if (writeEnd) CloseHandle(writeEnd);
  capture_ = false;
  if (!started) {
    if (readEnd) CloseHandle(readEnd);
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_DIRECTORY) return E_NotFound;
    if (error == ERROR_ACCESS_DENIED) return E_NoPermission;
    return E_Unknown;
  }
  CloseHandle(info.hThread);
  handle_ = info.hProcess;
  output_ = readEnd;
  return (options & TOption_Wait) ? join() : E_None;
}

OProcess::TProcessError OProcess::join() {
  closeOutput();
  if (!handle_) return E_InvalidError;
  if (WaitForSingleObject(handle_, INFINITE) != WAIT_OBJECT_0) return E_Unknown;
  DWORD code = 0;
  GetExitCodeProcess(handle_, &code);
  exitCode_ = sal_Int32(code);
  CloseHandle(handle_);
  handle_ = nullptr;
  return E_None;
}

#else  // Linux

namespace {

std::mutex gArgumentsMutex;
std::vector<std::string>* gArguments = nullptr;

// The C library hands every initialiser the program's own arguments before main runs.
void CaptureArguments(int argc, char** argv, char**) {
  std::lock_guard<std::mutex> lock(gArgumentsMutex);
  gArguments = new std::vector<std::string>(argv, argv + argc);
}
__attribute__((section(".init_array"), used)) void (*const gCaptureArguments)(int, char**, char**) = &CaptureArguments;

std::vector<std::string> ProcessArguments() {
  std::lock_guard<std::mutex> lock(gArgumentsMutex);
  return gArguments ? *gArguments : std::vector<std::string>();
}

std::string Bytes(const rtl::OUString& text) { return text.toUtf8(); }
std::string Bytes(const std::u16string& text) { return rtl::OUString(text.data(), sal_Int32(text.size())).toUtf8(); }

std::vector<std::string> Environment(const OEnvironment& changes) {
  std::vector<std::string> variables;
  for (char** entry = environ; entry && *entry; ++entry) variables.emplace_back(*entry);
  for (sal_uInt32 i = 0; i < changes.getCount(); ++i) {
    std::string change = Bytes(changes[i]);
    std::string name = change.substr(0, change.find('='));
    std::erase_if(variables, [&](const std::string& v) { return v.compare(0, name.size() + 1, name + "=") == 0; });
    if (change.find('=') != std::string::npos) variables.push_back(change);
  }
  return variables;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& t : texts) pointers.push_back(t.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

sal_uInt32 OStartupInfo::getCommandArgCount() const {
  size_t count = ProcessArguments().size();
  return count ? sal_uInt32(count - 1) : 0;
}

OStartupInfo::TStartupError OStartupInfo::getCommandArg(sal_uInt32 index, rtl::OUString& argument) const {
  std::vector<std::string> arguments = ProcessArguments();
  if (index + 1 >= arguments.size()) return E_NotFound;
  argument = rtl::OUString::fromUtf8(arguments[index + 1]);
  return E_None;
}

sal_Int32 OProcess::readOutput(void* buffer, sal_uInt32 size) {
  if (output_ < 0) return -1;
  ssize_t done;
  while ((done = read(output_, buffer, size)) < 0 && errno == EINTR) {
  }
  return sal_Int32(done);
}

void OProcess::closeOutput() {
  if (output_ >= 0) close(output_);
  output_ = -1;
}

OProcess::~OProcess() {
  closeOutput();
  if (pid_ > 0) {
    // Nobody waited: reap the child when it ends, so it does not linger as a zombie.
    std::thread([pid = pid_] {
      while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  }
}

OProcess::TProcessError OProcess::execute(int options, const OArgumentList& arguments, const OEnvironment& environment) {
  if (pid_ > 0) return E_InvalidError;
  std::string program = Bytes(SystemPathOf(program_));
  if (program.empty()) return E_NotFound;
  bool search = (options & TOption_SearchPath) && program.find('/') == std::string::npos;
  if (!search && program[0] != '/') {
    // Against this process's folder, as Windows takes it, not the child's working folder.
    char here[PATH_MAX];
    if (!getcwd(here, sizeof here)) return E_Unknown;
    program = std::string(here) + "/" + program;
  }

  // Asked first as well: not every C library reports a failed exec from posix_spawn.
  if (!search && access(program.c_str(), X_OK) != 0) return errno == EACCES ? E_NoPermission : E_NotFound;
  std::string folderPath = folder_.getLength() ? Bytes(SystemPathOf(folder_)) : std::string();
  if (!folderPath.empty() && access(folderPath.c_str(), X_OK) != 0) return E_NotFound;

  std::vector<std::string> argv{program};
  for (sal_uInt32 i = 0; i < arguments.getCount(); ++i) argv.push_back(Bytes(arguments[i]));
  std::vector<std::string> envp = Environment(environment);
  std::vector<char*> argPointers = Pointers(argv), envPointers = Pointers(envp);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!folderPath.empty()) posix_spawn_file_actions_addchdir_np(&actions, folderPath.c_str());
  int pipeEnds[2] = {-1, -1};
  if (capture_) {
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
      posix_spawn_file_actions_destroy(&actions);
      return E_Unknown;
    }
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  }
  capture_ = false;

  // The child starts with no signal blocked and the usual handlers, whatever this process
  // set up for itself (its terminate signals wait blocked for the signal thread).
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int s : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE, SIGCHLD, SIGUSR1, SIGUSR2}) sigaddset(&defaults, s);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (options & TOption_Detached) flags |= POSIX_SPAWN_SETSID;
  posix_spawnattr_setflags(&attributes, flags);

  pid_t pid = 0;
  int error = search ? posix_spawnp(&pid, program.c_str(), &actions, &attributes, argPointers.data(), envPointers.data())
                     : posix_spawn(&pid, program.c_str(), &actions, &attributes, argPointers.data(), envPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (pipeEnds[1] >= 0) close(pipeEnds[1]);
  if (error != 0) {
    if (pipeEnds[0] >= 0) close(pipeEnds[0]);
    if (error == ENOENT || error == ENOTDIR) return E_NotFound;
    if (error == EACCES || error == EPERM) return E_NoPermission;
    return E_Unknown;
  }
  pid_ = pid;
  output_ = pipeEnds[0];
  return (options & TOption_Wait) ? join() : E_None;
}

OProcess::TProcessError OProcess::join() {
  closeOutput();
  if (pid_ <= 0) return E_InvalidError;
  int status = 0;
  pid_t done;
  while ((done = waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
  }
  pid_ = 0;
  if (done < 0) return E_Unknown;
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return E_None;
}

#endif

}  // namespace vos
