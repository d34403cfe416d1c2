// One worker's run: ask the update server for its version and, when it is newer, fetch the
// updater, check it and start it.
#pragma once

#include <cstdint>
#include <string>

#include "net_client.h"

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
