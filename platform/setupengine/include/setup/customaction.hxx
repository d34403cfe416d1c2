// A custom action of a script: a program of the medium that a run starts for one module, or
// that the response-file wizard starts as a plug-in. It runs to its end; it succeeded when
// it ended with exit code 0.
#pragma once

#include <string>

class SiAgenda;
class SiCompiledScript;
class SiEnvironment;
struct SiCustomActionDecl;
struct SiModule;

class SiCustomAction {
 public:
  // `folder` is where the program lies (the medium, or the folder the installer started
  // from); the two flags are kept for the callers that pass them.
  SiCustomAction(SiAgenda* agenda, SiModule* module, const std::string& name, const std::string& folder, bool flag1,
                 bool flag2, const SiCustomActionDecl* declaration, SiCompiledScript* script);
  // Starts the program with the declared arguments (a plug-in also gets the response
  // file's path) and waits for it. A given `password` is the program's standard input,
  // followed by a line end, and goes nowhere else; without one the input is inherited.
  bool Run(SiEnvironment* env, const std::string* password = nullptr);
  const std::string& GetError() const { return error_; }

 private:
  SiAgenda* agenda_;
  SiModule* module_;
  std::string name_, folder_;
  const SiCustomActionDecl* declaration_;
  SiCompiledScript* script_;
  std::string error_;
};
