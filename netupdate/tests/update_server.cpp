#include "update_server.h"

#include <gtest/gtest.h>

#ifndef SUITE_UPDATE_SERVER
#error "SUITE_UPDATE_SERVER names the server script"
#endif

namespace netupdate_test {

UpdateServer::UpdateServer() : peer_(SUITE_UPDATE_SERVER) {
  const auto& words = peer_.greeting();
  if (words.size() != 3 || words[0] != "ports") {
    if (peer_.running()) ADD_FAILURE() << "unexpected greeting from the update server";
    return;
  }
  port_ = static_cast<std::uint16_t>(std::stoi(words[1]));
  stalledPort_ = static_cast<std::uint16_t>(std::stoi(words[2]));
}

void UpdateServer::Release() { peer_.Ask("{\"op\": \"release\"}"); }

std::vector<std::string> UpdateServer::Requests() {
  const wintest::Json answer = wintest::Json::Parse(peer_.Ask("{\"op\": \"log\"}"))["requests"];
  std::vector<std::string> requests;
  for (std::size_t i = 0; i < answer.size(); ++i) requests.push_back(answer[i].str());
  return requests;
}

}  // namespace netupdate_test
