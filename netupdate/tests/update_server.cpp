/*
 * Talks to the server script in JSON requests, and takes its two ports once, at construction.
 */
#include "update_server.h"

#ifndef SUITE_UPDATE_SERVER
#error "SUITE_UPDATE_SERVER names the server script"
#endif

namespace netupdate_test {

UpdateServer::UpdateServer() : peer_(SUITE_UPDATE_SERVER) {
  const auto ports = peer_.ports(2);
  // Without ports both members stay 0 and running() is false, which ends a test in its SetUp.
  if (ports.empty()) return;
  port_ = ports[0];
  stalledPort_ = ports[1];
}

void UpdateServer::Release() { peer_.Ask("{\"op\": \"release\"}"); }

std::vector<std::string> UpdateServer::Requests() {
  const wintest::Json answer = wintest::Json::Parse(peer_.Ask("{\"op\": \"log\"}"))["requests"];
  std::vector<std::string> requests;
  for (std::size_t i = 0; i < answer.size(); ++i) requests.push_back(answer[i].str());
  return requests;
}

}  // namespace netupdate_test
