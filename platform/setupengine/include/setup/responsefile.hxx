// Response files: the answers of an unattended run, an ini file.
//
//   [Installation]
//   Destination=/opt/tollaby     where to install
//   Action=install               install, uninstall, repair or modify
//   [Modules]
//   mod_root=1            a module chosen (1) or left out (0)
//
// The administrator's password is never stored in it.
#pragma once

#include <map>
#include <string>

class SiCompiledScript;
class SiEnvironment;

class ResponseFile {
 public:
  ResponseFile(SiEnvironment* env, SiCompiledScript* script) : env_(env), script_(script) {}

  // Reads the file the environment's ResponsePath names; false when it is missing or
  // holds no [Installation] group.
  bool Read();
  bool Write(const std::string& path);
  // The first event of the run the file asks for: 52 install, 53 modify, 54 uninstall,
  // 55 repair.
  unsigned long ProcessEvents() const;
  bool ExecStartProcedure() { return true; }
  bool ExecEndProcedure() { return true; }

  std::string Destination;
  std::string Action = "install";
  std::map<std::string, bool> Modules;
  bool SelectionDone = false;

 private:
  SiEnvironment* env_;
  SiCompiledScript* script_;
};
