// The process layer: this process's command line, and starting other programs, over the
// runtime's osl process functions.
//
// Programs are started from an argument vector and never through a shell, so no argument
// is ever read as a command. On Windows the command line is quoted so that the standard
// parsing (CommandLineToArgvW, the C runtime) hands the child exactly these arguments, and
// batch files are refused, since the system would run them through its command interpreter.
// A relative program path is taken against this process's current folder on both systems.
#pragma once

#include <osl/process.h>
#include <rtl/ustring.hxx>

#include <initializer_list>
#include <vector>

namespace vos {

// The process's own start: its program and its arguments (the program not counted).
class StartupInfo {
 public:
  enum StartupError { E_None, E_NoExecutable, E_NotFound, E_Unknown };

  // The program's file URL.
  StartupError getExecutableFile(rtl::OUString& fileUrl) const;
  sal_uInt32 getCommandArgCount() const;
  StartupError getCommandArg(sal_uInt32 index, rtl::OUString& argument) const;
};

class ArgumentList {
 public:
  ArgumentList() = default;
  ArgumentList(std::initializer_list<rtl::OUString> arguments) : arguments_(arguments) {}
  explicit ArgumentList(std::vector<rtl::OUString> arguments) : arguments_(std::move(arguments)) {}
  ArgumentList(const rtl::OUString* arguments, sal_uInt32 count) : arguments_(arguments, arguments + count) {}

  sal_uInt32 getCount() const { return sal_uInt32(arguments_.size()); }
  const rtl::OUString& operator[](sal_uInt32 index) const { return arguments_[index]; }
  void push_back(const rtl::OUString& argument) { arguments_.push_back(argument); }

 private:
  std::vector<rtl::OUString> arguments_;
};

// "NAME=value" sets a variable, "NAME" alone removes it; everything else is inherited. An
// empty list inherits the environment as it is.
typedef ArgumentList ProcessEnvironment;

class OProcess {
 public:
  enum Option {
    OPTION_NORMAL = osl_Process_NORMAL,
    OPTION_WAIT = osl_Process_WAIT,              // return when the program has ended
    OPTION_SEARCH_PATH = osl_Process_SEARCHPATH,  // a bare program name is looked up along PATH
    OPTION_DETACHED = osl_Process_DETACHED,      // a session of its own, no console, no exit code
    OPTION_HIDDEN = osl_Process_HIDDEN,          // no window shown
  };
  enum ProcessError {
    E_None = osl_Process_E_None,
    E_NotFound = osl_Process_E_NotFound,
    E_TimedOut = osl_Process_E_TimedOut,
    E_NoPermission = osl_Process_E_NoPermission,
    E_Unknown = osl_Process_E_Unknown,
    E_InvalidError = osl_Process_E_InvalidError,
  };

  // `program` and `workingFolder` are file URLs or system paths; an empty folder keeps
  // this process's current folder.
  explicit OProcess(const rtl::OUString& program, const rtl::OUString& workingFolder = rtl::OUString());
  OProcess(const OProcess&) = delete;
  OProcess& operator=(const OProcess&) = delete;
  // Never waits; a child nobody waited for is still reaped when it ends.
  ~OProcess();

  ProcessError execute(int options, const ArgumentList& arguments = ArgumentList(),
                        const ProcessEnvironment& environment = ProcessEnvironment());
  // The next execute puts the program's standard output on a pipe, read with readOutput.
  void captureOutput() { capture_ = true; }
  // Up to `size` bytes of that output; 0 once the program closed it, -1 on an error.
  sal_Int32 readOutput(void* buffer, sal_uInt32 size);
  // Stops reading: a program still writing then fails its writes instead of waiting for ever.
  void closeOutput();

  // Waits for the started program to end (closing its output pipe first, so that a caller
  // who read only part of it never waits on a program blocked in a write).
  ProcessError join();
  // The ended program's exit code (-1 before it ended; 128 + the signal on Linux when a
  // signal ended it).
  sal_Int32 getExitCode() const { return exitCode_; }

 private:
  rtl::OUString program_;
  rtl::OUString folder_;
  sal_Int32 exitCode_ = -1;
  bool capture_ = false;
  oslProcess process_ = nullptr;
  oslFileHandle output_ = nullptr;
};

}  // namespace vos
