// The local update server (testing/updateserver/update_server.py) as a test fixture: started
// on 127.0.0.1 on ephemeral ports, scripted per case, and asked what it was sent.
#pragma once

#include <winsock2.h>

#include <cstdint>
#include <string>
#include <vector>

#include "peer.h"

namespace netupdate_test {

class UpdateServer {
 public:
  UpdateServer();

  bool running() const { return peer_.running() && port_ != 0; }
  std::uint16_t port() const { return port_; }
  // A port whose listener never answers a connect.
  std::uint16_t stalledPort() const { return stalledPort_; }

  // Sets the behaviour for the next connections, as a JSON object's members without the
  // braces, e.g. `"reply": "313\n"`. The request log starts afresh.
  void Script(const std::string& members) { peer_.Script(members); }
  // The request lines seen since the last Script, in the order they came.
  std::vector<std::string> Requests();
  // Lets a reply held by `"hold": true` go.
  void Release();

 private:
  wintest::ScriptedPeer peer_;
  std::uint16_t port_ = 0;
  std::uint16_t stalledPort_ = 0;
};

using wintest::JsonString;

}  // namespace netupdate_test
