// What the update client's Windows tests share: one update server for the whole test
// program, a scratch installation (program folder, configuration folder) and the signed
// updater fixtures the build made.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "update_server.h"
#include "wintest.h"

namespace netupdate_test {

UpdateServer& Server();

// The fixture folder, as Windows and as the server (a Unix program) see it.
std::wstring Updaters(const std::wstring& name);
std::string UpdatersUnix(const std::string& name);

std::string ReadBytes(const std::wstring& path);
// File names in `folder`, sorted.
std::vector<std::wstring> Listing(const std::wstring& folder);
// Waits up to `ms` for a file to appear.
bool WaitForFile(const std::wstring& path, unsigned ms);
// A TCP port on 127.0.0.1 where nothing listens.
std::uint16_t ClosedPort();

class Installation {
 public:
  Installation();
  ~Installation();

  void WriteConfig(const std::string& host, std::uint16_t port, std::int32_t code);
  // The updater's record of its command line: the line, then each argument.
  std::vector<std::string> Record(unsigned waitMs = 20000);

  wintest::ScratchFolder scratch;
  std::wstring programDir;  // where the updater goes; with a space in its name
  std::wstring configDir;
  std::wstring recordFile;
};

}  // namespace netupdate_test
