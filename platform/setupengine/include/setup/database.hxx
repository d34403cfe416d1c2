// The installation database: the script of an installed product, written in the script
// format with the installed state (destination, source, mode, languages, patch level and
// the Installed key of each module). The installer finds it again as "instdb.ins".
#pragma once

#include <cstdint>
#include <string>

class SiCompiledScript;

class SiDatabase {
 public:
  // The database file `path`; nothing is written before Create.
  explicit SiDatabase(const std::string& path) : path_(path) {}

  // Writes the script as it stands: its record already describes the installation.
  bool Create(const SiCompiledScript& script);
  // Writes a new installation's script, installed in `mode` from `source`. `network`
  // tells a record of a network installation; the mode written says the same.
  bool Create(const SiCompiledScript& script, int32_t mode, const std::string& source, bool network);
  const std::string& GetError() const { return error_; }

  // The text of the database for `script`.
  static std::string Text(const SiCompiledScript& script);
  static std::string Text(const SiCompiledScript& script, int32_t mode, const std::string& source);

 private:
  std::string path_;
  std::string error_;
};
