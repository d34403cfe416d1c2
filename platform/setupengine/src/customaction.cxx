#include <setup/customaction.hxx>

#include <setup/environment.hxx>
#include <setup/fileutil.hxx>
#include <setup/script.hxx>

#include <osl/file.h>
#include <vos/process.hxx>

namespace {

rtl::OUString Text(const std::string& text) {
  return rtl::OStringToOUString(rtl::OString(text.c_str()), RTL_TEXTENCODING_UTF8);
}

}  // namespace

SiCustomAction::SiCustomAction(SiAgenda* agenda, SiModule* module, const std::string& name, const std::string& folder,
                               bool, bool, const SiCustomActionDecl* declaration, SiCompiledScript* script)
    : agenda_(agenda), module_(module), name_(name), folder_(folder), declaration_(declaration), script_(script) {}

bool SiCustomAction::Run(SiEnvironment* env) {
  if (!declaration_) {
    error_ = "no custom action " + name_;
    return false;
  }
  std::string program = setup::Join(folder_, declaration_->Program);
  if (!setup::IsFile(program)) {
    error_ = "the custom action " + name_ + " has no program " + program;
    return false;
  }
  vos::ArgumentList arguments;
  const std::string& text = declaration_->Arguments;
  for (size_t start = text.find_first_not_of(' '); start != std::string::npos;) {
    size_t end = text.find(' ', start);
    arguments.push_back(Text(text.substr(start, end == std::string::npos ? std::string::npos : end - start)));
    start = end == std::string::npos ? end : text.find_first_not_of(' ', end);
  }
  if (declaration_->IsResponsePlugin() && env) arguments.push_back(Text(env->ResponsePath));
  vos::OProcess process(Text(program));
  if (process.execute(vos::OProcess::OPTION_WAIT, arguments) != vos::OProcess::E_None) {
    error_ = "cannot start " + program;
    return false;
  }
  if (process.getExitCode() != 0) {
    error_ = program + " ended with " + std::to_string(process.getExitCode());
    return false;
  }
  (void)agenda_;
  (void)module_;
  (void)script_;
  return true;
}
