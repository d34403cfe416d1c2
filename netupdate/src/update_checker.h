// One worker's run: ask the update server for its version and, when it is newer, fetch the
// updater, check it and start it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "net_client.h"
#include "updater_file.h"

namespace netupdate {

struct UpgradeRequest {
  std::string exeDir;     // where the updater is saved (a path or a "file:///" URL)
  std::string arg;        // the updater's first argument
  std::string configDir;  // the folder of the configuration; the updater's second argument
  std::wstring pinFile;   // the publisher pins the updater's signer must match
  TimeLimits limits;
};

class UpdateChecker : public TcpClient {
 public:
  explicit UpdateChecker(const UpgradeRequest& request);

  void SetServer(std::string host, std::uint16_t port, std::int32_t code);
  // Throws INetException (or another exception) on any failure of the exchange.
  void Run();

  std::int32_t serverVersion() const { return serverVersion_; }

  // The second connection: asks for `version`, takes the two words and writes the program's
  // bytes to a new temporary file in the folder of `target`. Returns that file
  // closed and opened again for the check, or nullptr when it cannot be made or reopened.
  // Throws INetException (or another exception) when the exchange fails; the file goes then.
  std::unique_ptr<DownloadedUpdater> Fetch(std::int32_t version, const std::string& target);

 private:
  void FetchAndStart(const std::string& target);

  std::string host_;
  std::uint16_t port_ = 0;
  std::int32_t code_ = 0;
  std::int32_t serverVersion_ = 0;
  std::string configDir_;
  std::string exeDir_;
  std::string arg_;
  std::wstring pinFile_;
};

// The whole worker: reads the configuration in configDir, runs the checker. 0 when it ended
// normally (updated or not), 1 when the exchange failed.
int RunUpgrade(const UpgradeRequest& request);

}  // namespace netupdate
