#include <vos/process.hxx>

#include <osl/file.h>
#include <tools/urlobj.hxx>

#include <string>

namespace vos {

namespace {

#ifdef _WIN32
constexpr bool kDos = true;
#else
constexpr bool kDos = false;
#endif

bool IsSeparator(sal_Unicode c) { return c == '/' || (kDos && (c == '\\' || c == ':')); }

// A program path that is neither a URL nor absolute, made absolute against this process's
// folder: the runtime changes into the child's working folder before it starts the program.
rtl::OUString AbsoluteProgram(const rtl::OUString& program, bool search) {
  if (program.getLength() == 0 || rtl::OUString(program).matchIgnoreAsciiCaseAsciiL("file:", 5)) return program;
  bool bare = true;
  for (sal_Int32 i = 0; i < program.getLength(); ++i) bare = bare && !IsSeparator(program.getStr()[i]);
  if (bare && search) return program;
  DirEntry entry{String(program)};
  if (!entry.ToAbs()) return program;
  return entry.GetFull();
}

// Batch files run through the command interpreter, which reads its own syntax in the
// arguments; they are not started at all.
bool IsBatchFile(const rtl::OUString& program) {
  if (!kDos) return false;
  String name = DirEntry(String(program)).GetName();
  if (rtl::OUString(program).matchIgnoreAsciiCaseAsciiL("file:", 5)) name = INetURLObject(String(program)).GetName();
  String extension = DirEntry(name).GetExtension();
  return extension.EqualsIgnoreCaseAscii("bat") || extension.EqualsIgnoreCaseAscii("cmd");
}

}  // namespace

StartupInfo::StartupError StartupInfo::getExecutableFile(rtl::OUString& fileUrl) const {
  return osl_getExecutableFile(&fileUrl) == osl_File_E_None ? E_None : E_NoExecutable;
}

sal_uInt32 StartupInfo::getCommandArgCount() const { return osl_getCommandArgCount(); }

StartupInfo::StartupError StartupInfo::getCommandArg(sal_uInt32 index, rtl::OUString& argument) const {
  return osl_getCommandArg(index, &argument) == osl_Process_E_None ? E_None : E_NotFound;
}

OProcess::OProcess(const rtl::OUString& program, const rtl::OUString& workingFolder)
    : program_(program), folder_(workingFolder) {}

OProcess::~OProcess() {
  closeOutput();
  if (process_) osl_freeProcessHandle(process_);  // a program still running is reaped when it ends
}

OProcess::ProcessError OProcess::execute(int options, const ArgumentList& arguments, const ProcessEnvironment& environment) {
  bool capture = capture_;
  capture_ = false;
  if (process_) return E_InvalidError;
  if (IsBatchFile(program_)) return E_InvalidError;
  std::vector<rtl::OUString> args, env;
  for (sal_uInt32 i = 0; i < arguments.getCount(); ++i) args.push_back(arguments[i]);
  for (sal_uInt32 i = 0; i < environment.getCount(); ++i) env.push_back(environment[i]);
  rtl::OUString program = AbsoluteProgram(program_, options & OPTION_SEARCH_PATH);
  oslProcessError error = osl_executeProcess_WithRedirectedIO(
      program, args.data(), sal_uInt32(args.size()), oslProcessOption(options & ~OPTION_WAIT), osl_getCurrentSecurity(),
      folder_, env.data(), sal_uInt32(env.size()), &process_, nullptr, capture ? &output_ : nullptr, nullptr);
  if (error != osl_Process_E_None) {
    process_ = nullptr;
    output_ = nullptr;
    return ProcessError(error);
  }
  return (options & OPTION_WAIT) ? join() : E_None;
}

sal_Int32 OProcess::readOutput(void* buffer, sal_uInt32 size) {
  if (!output_) return -1;
  sal_uInt64 done = 0;
  return osl_readFile(output_, buffer, size, &done) == osl_File_E_None ? sal_Int32(done) : -1;
}

void OProcess::closeOutput() {
  if (output_) osl_closeFile(output_);
  output_ = nullptr;
}

OProcess::ProcessError OProcess::join() {
  closeOutput();
  if (!process_) return E_InvalidError;
  oslProcessError error = osl_joinProcess(process_);
  sal_Int32 code = -1;
  if (error == osl_Process_E_None && osl_getProcessExitCode(process_, &code) == osl_Process_E_None) exitCode_ = code;
  osl_freeProcessHandle(process_);
  process_ = nullptr;
  return ProcessError(error);
}

}  // namespace vos
