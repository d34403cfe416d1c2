#include <setup/customaction.hxx>

#include <setup/environment.hxx>
#include <setup/fileutil.hxx>
#include <setup/script.hxx>

#include <osl/process.h>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

rtl::OUString Text(const std::string& text) {
  return rtl::OStringToOUString(rtl::OString(text.c_str()), RTL_TEXTENCODING_UTF8);
}

// Writes all of `bytes` into the program's input. A program that ended without reading
// must not end the installer with SIGPIPE: the signal is held back on this thread and a
// pending one taken away again.
bool WriteInput(oslFileHandle input, const std::string& bytes) {
  sigset_t pipeOnly, previous;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous);
  bool ok = true;
  for (size_t done = 0; ok && done < bytes.size();) {
    sal_uInt64 written = 0;
    ok = osl_writeFile(input, bytes.data() + done, bytes.size() - done, &written) == osl_File_E_None && written > 0;
    done += size_t(written);
  }
  if (!ok && errno == EPIPE) {
    const timespec now{0, 0};
    sigtimedwait(&pipeOnly, nullptr, &now);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return ok;
}

}  // namespace

SiCustomAction::SiCustomAction(SiAgenda* agenda, SiModule* module, const std::string& name, const std::string& folder,
                               bool, bool, const SiCustomActionDecl* declaration, SiCompiledScript* script)
    : agenda_(agenda), module_(module), name_(name), folder_(folder), declaration_(declaration), script_(script) {}

bool SiCustomAction::Run(SiEnvironment* env, const std::string* password) {
  if (!declaration_) {
    error_ = "no custom action " + name_;
    return false;
  }
  std::string program = setup::Join(folder_, declaration_->Program);
  if (!setup::IsFile(program)) {
    error_ = "the custom action " + name_ + " has no program " + program;
    return false;
  }
  if (program.front() != '/') {
    char* here = ::getcwd(nullptr, 0);
    if (here) program = setup::Join(here, program);
    ::free(here);
  }
  std::vector<rtl::OUString> arguments;
  const std::string& text = declaration_->Arguments;
  for (size_t start = text.find_first_not_of(' '); start != std::string::npos;) {
    size_t end = text.find(' ', start);
    arguments.push_back(Text(text.substr(start, end == std::string::npos ? std::string::npos : end - start)));
    start = end == std::string::npos ? end : text.find_first_not_of(' ', end);
  }
  if (declaration_->IsResponsePlugin() && env) arguments.push_back(Text(env->ResponsePath));
  oslProcess process = nullptr;
  oslFileHandle input = nullptr;
  oslSecurity security = osl_getCurrentSecurity();
  oslProcessError started = osl_executeProcess_WithRedirectedIO(
      Text(program), arguments.data(), sal_uInt32(arguments.size()), osl_Process_NORMAL, security, rtl::OUString(), nullptr,
      0, &process, password ? &input : nullptr, nullptr, nullptr);
  osl_freeSecurityHandle(security);
  if (started != osl_Process_E_None) {
    error_ = "cannot start " + program;
    return false;
  }
  if (input) {
    std::string line = *password + "\n";
    WriteInput(input, line);  // a program that does not read it decides by its exit code
    setup::Wipe(line);
    osl_closeFile(input);
  }
  osl_joinProcess(process);
  sal_Int32 code = -1;
  osl_getProcessExitCode(process, &code);
  osl_freeProcessHandle(process);
  if (code != 0) {
    error_ = program + " ended with " + std::to_string(code);
    return false;
  }
  (void)agenda_;
  (void)module_;
  (void)script_;
  return true;
}
