// The process layer: this process's command line, and starting other programs.
//
// Programs are started from an argument vector and never through a shell, so no argument
// is ever read as a command. On Windows the command line is quoted so that the standard
// parsing (CommandLineToArgvW, the C runtime) hands the child exactly these arguments, and
// batch files are refused, since the system would run them through its command interpreter.
#pragma once

#include <rtl/ustring.hxx>

#include <initializer_list>
#include <vector>

namespace vos {

// The process's own start: its program and its arguments (the program not counted).
class OStartupInfo {
 public:
  enum TStartupError { E_None, E_NoExecutable, E_NotFound, E_Unknown };

  // The program's file URL.
  TStartupError getExecutableFile(rtl::OUString& fileUrl) const;
  sal_uInt32 getCommandArgCount() const;
  TStartupError getCommandArg(sal_uInt32 index, rtl::OUString& argument) const;
};

class OArgumentList {
 public:
  OArgumentList() = default;
  OArgumentList(std::initializer_list<rtl::OUString> arguments) : arguments_(arguments) {}
  explicit OArgumentList(std::vector<rtl::OUString> arguments) : arguments_(std::move(arguments)) {}
  OArgumentList(const rtl::OUString* arguments, sal_uInt32 count) : arguments_(arguments, arguments + count) {}

  sal_uInt32 getCount() const { return sal_uInt32(arguments_.size()); }
  const rtl::OUString& operator[](sal_uInt32 index) const { return arguments_[index]; }
  void push_back(const rtl::OUString& argument) { arguments_.push_back(argument); }

 private:
  std::vector<rtl::OUString> arguments_;
};

// "NAME=value" sets a variable, "NAME" alone removes it; everything else is inherited. An
// empty list inherits the environment as it is.
typedef OArgumentList OEnvironment;

class OProcess {
 public:
  enum TProcessOption {
    TOption_Normal = 0x0000,
    TOption_Wait = 0x0001,        // return when the program has ended
    TOption_SearchPath = 0x0002,  // a bare program name is looked up along PATH
    TOption_Detached = 0x0004,    // a session of its own, no console
    TOption_Hidden = 0x0010,      // no window shown
  };
  enum TProcessError { E_None, E_NotFound, E_TimedOut, E_NoPermission, E_Unknown, E_InvalidError };

  // `program` and `workingFolder` are file URLs or system paths; an empty folder keeps
  // this process's current folder.
  explicit OProcess(const rtl::OUString& program, const rtl::OUString& workingFolder = rtl::OUString());
  OProcess(const OProcess&) = delete;
  OProcess& operator=(const OProcess&) = delete;
  // Never waits; a child nobody waited for is still reaped when it ends.
  ~OProcess();

  TProcessError execute(int options, const OArgumentList& arguments = OArgumentList(),
                        const OEnvironment& environment = OEnvironment());
  // The next execute puts the program's standard output on a pipe, read with readOutput.
  void captureOutput() { capture_ = true; }
  // Up to `size` bytes of that output; 0 once the program closed it, -1 on an error.
  sal_Int32 readOutput(void* buffer, sal_uInt32 size);
  // Stops reading: a program still writing then fails its writes instead of waiting for ever.
  void closeOutput();

  // Waits for the started program to end (closing its output pipe first, so that a caller
  // who read only part of it never waits on a program blocked in a write).
  TProcessError join();
  // The ended program's exit code (-1 before it ended, or after a signal on Linux).
  sal_Int32 getExitCode() const { return exitCode_; }

 private:
  rtl::OUString program_;
  rtl::OUString folder_;
  sal_Int32 exitCode_ = -1;
  bool capture_ = false;
#ifdef _WIN32
  void* handle_ = nullptr;
  void* output_ = nullptr;
#else
  int pid_ = 0;
  int output_ = -1;
#endif
};

// One argument as a Windows command line writes it (quoted when it must be).
rtl::OUString quoteWindowsArgument(const rtl::OUString& argument);

}  // namespace vos
