// The local update server (testing/updateserver/update_server.py) as a test fixture: started
// on 127.0.0.1 on ephemeral ports, scripted per case, and asked what it was sent.
#pragma once

#include <winsock2.h>

#include <cstdint>
#include <string>
#include <vector>

namespace netupdate_test {

class UpdateServer {
 public:
  UpdateServer();
  ~UpdateServer();
  UpdateServer(const UpdateServer&) = delete;
  UpdateServer& operator=(const UpdateServer&) = delete;

  bool running() const { return control_ != INVALID_SOCKET; }
  std::uint16_t port() const { return port_; }
  // A port whose listener never answers a connect.
  std::uint16_t stalledPort() const { return stalledPort_; }

  // Sets the behaviour for the next connections, as a JSON object's members without the
  // braces, e.g. `"reply": "313\n"`. The request log starts afresh.
  void Script(const std::string& members);
  // The request lines seen since the last Script, in the order they came.
  std::vector<std::string> Requests();
  // Lets a reply held by `"hold": true` go.
  void Release();

 private:
  std::string Ask(const std::string& json);

  SOCKET control_ = INVALID_SOCKET;
  std::string pending_;
  std::uint16_t port_ = 0;
  std::uint16_t stalledPort_ = 0;
};

// Text as a JSON string literal.
std::string JsonString(const std::string& text);

}  // namespace netupdate_test
