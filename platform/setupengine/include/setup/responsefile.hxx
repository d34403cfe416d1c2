// Response files: the answers of an unattended run, an ini file.
//
//   [Installation]
//   Destination=/opt/tollaby     where to install
//   Action=install               install, uninstall, repair or modify
//   Languages=01,86              the languages to install
//   NewFile=1                    written by a wizard that started the file anew
//   NewDestination=1
//   [Modules]
//   mod_root=1                   a module chosen (1) or left out (0)
//   [Workstations]
//   /home/ws1=86                 a workstation folder of a network installation, and its
//                                language (empty for none)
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

  // Reads the file the environment's ResponsePath names (or `path`): the destination and
  // the languages go to the environment, the module choices to the script (on top of what
  // is installed, for an installed product), the workstations to the environment's list.
  // False when the file is missing, holds no [Installation] group or an unknown action.
  bool Read();
  bool Read(const std::string& path);
  bool Write(const std::string& path);
  // The first event of the run the file asks for: 52 install (44 when an older version
  // is to be updated first, 58 for a patch), 53 modify, 54 uninstall, 55 repair.
  unsigned long ProcessEvents() const;
  bool ExecStartProcedure() { return true; }
  bool ExecEndProcedure() { return true; }

  std::string Destination;
  std::string Action = "install";
  std::map<std::string, bool> Modules;
  bool NewFile = false, NewDestination = false;
  bool SelectionDone = false;

 private:
  SiEnvironment* env_;
  SiCompiledScript* script_;
};
