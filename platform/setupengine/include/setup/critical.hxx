// The setup engine's critical-error service: one object per process. A critical error is
// written to standard error and, when a log file is named, appended to it. Unless the
// no-exit flag is set, the run ends there with exit code 1; with it the run goes on, and
// the run's exit code still tells that it failed.
//
// Exit codes: 0 for a run that ended well, that the user quit, or that found its patch
// already installed (error 23); 1 once any other critical error was raised.
#pragma once

#include <cstdint>
#include <string>

class Critical {
 public:
  enum Flag : uint32_t {
    DEBUG = 1u << 0,
    NOGUI = 1u << 1,
    LOGFILE = 1u << 2,
    NOEXIT = 1u << 3,
  };
  // The codes the installer raises.
  enum Code : int32_t {
    RESOURCES = 1, RESPONSEFILE = 2, NEEDSGUI = 3, OFFICERUNNING = 4, OLDSCRIPT = 5, COMMANDLINE = 6, SCRIPT = 7,
    WORKSTATIONDB = 8, INSTALLINFO = 9, UIPROCEDURE = 10, MODULESETMISSING = 11, DISK = 17,
    COPY = 18, UNPACK = 19, FOLDER = 20, PATCHINSTALLED = 23, MODULESET = 31, UNO = 36,
  };

  static void AllocStaticInstance();
  static void DeleteStaticInstance();
  static Critical* GetStaticInstance();

  void SetFlag(uint32_t flag, bool on) { flags_ = on ? (flags_ | flag) : (flags_ & ~flag); }
  bool GetFlag(uint32_t flag) const { return (flags_ & flag) != 0; }
  void SetLogFileName(const std::string& name) { logFile_ = name; }
  const std::string& GetLogFileName() const { return logFile_; }

  // Raises critical error `code`. Returns only when the no-exit flag is set.
  void Error(int32_t code, const std::string& text);
  // Appends one line to the log file (when one is named and the log flag is set).
  void WriteLog(const std::string& text);

  int32_t LastError() const { return lastError_; }
  bool Failed() const { return failed_; }
  // What the process should end with now.
  int ExitCode() const { return failed_ ? 1 : 0; }

  // Raising an error ends the process through this, so tests can watch it instead.
  typedef void (*ExitProc)(int code);
  static void SetExitProc(ExitProc proc);

 private:
  uint32_t flags_ = 0;
  std::string logFile_;
  int32_t lastError_ = 0;
  bool failed_ = false;
};

// Ends the process at once with `code`, after flushing standard output, standard error
// and the log: an immediate exit skips the buffers' own clean-up.
[[noreturn]] void SetupExit(int code);

// Opens `name` for appending without following a symbolic link, creating it with mode
// 0644; -1 on failure. The log may be written as root in a folder others can reach.
int OpenLogForAppend(const std::string& name);
