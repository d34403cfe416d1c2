// The installation database: the script of an installed product, written in the script
// format with the installed state (destination, source, mode, languages, patch level and
// the Installed key of each module). The installer finds it again as "instdb.ins".
#pragma once

#include <string>

class SiCompiledScript;
class SiEnvironment;

class SiDatabase {
 public:
  // The text of the database for `script` as installed by `env`.
  static std::string Text(const SiCompiledScript& script, const SiEnvironment& env);
  // Writes it to `path`, replacing an older one atomically; false with the reason.
  static bool Create(const SiCompiledScript& script, const SiEnvironment& env, const std::string& path,
                     std::string* error);
};
