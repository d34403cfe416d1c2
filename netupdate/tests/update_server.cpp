#include "update_server.h"

#include <gtest/gtest.h>
#include <ws2tcpip.h>

#include <sstream>

#ifndef SUITE_UPDATE_SERVER
#error "SUITE_UPDATE_SERVER names the server script"
#endif

namespace netupdate_test {
namespace {

bool WaitReadable(SOCKET s, int ms) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(s, &set);
  timeval limit{ms / 1000, (ms % 1000) * 1000};
  return select(0, &set, nullptr, nullptr, &limit) == 1;
}

}  // namespace

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      char escape[8];
      snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

UpdateServer::UpdateServer() {
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof address;
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 1) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    ADD_FAILURE() << "cannot listen for the update server";
    closesocket(listener);
    return;
  }
  // Wine starts a Unix program as it is; it connects back to tell its ports.
  std::wstring commandLine = L"/usr/bin/python3 " SUITE_UPDATE_SERVER L" " + std::to_wstring(ntohs(address.sin_port));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    ADD_FAILURE() << "cannot start the update server";
    closesocket(listener);
    return;
  }
  if (process.hProcess) CloseHandle(process.hProcess);
  if (process.hThread) CloseHandle(process.hThread);
  if (WaitReadable(listener, 30000)) control_ = accept(listener, nullptr, nullptr);
  closesocket(listener);
  if (control_ == INVALID_SOCKET) {
    ADD_FAILURE() << "the update server did not call back";
    return;
  }
  std::istringstream ports(Ask(""));
  std::string word;
  ports >> word >> port_ >> stalledPort_;
  if (word != "ports") ADD_FAILURE() << "unexpected greeting from the update server";
}

UpdateServer::~UpdateServer() {
  // The server ends when its control connection closes.
  if (control_ != INVALID_SOCKET) closesocket(control_);
  WSACleanup();
}

std::string UpdateServer::Ask(const std::string& json) {
  if (control_ == INVALID_SOCKET) return {};
  if (!json.empty()) {
    std::string line = json + "\n";
    send(control_, line.data(), static_cast<int>(line.size()), 0);
  }
  for (;;) {
    std::size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string answer = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return answer;
    }
    char chunk[4096];
    if (!WaitReadable(control_, 30000)) {
      ADD_FAILURE() << "the update server does not answer";
      return {};
    }
    int n = recv(control_, chunk, sizeof chunk, 0);
    if (n <= 0) return {};
    pending_.append(chunk, static_cast<std::size_t>(n));
  }
}

void UpdateServer::Script(const std::string& members) {
  std::string answer = Ask("{\"op\": \"case\"" + (members.empty() ? "" : ", " + members) + "}");
  EXPECT_EQ(answer, "{\"ok\": true}");
}

void UpdateServer::Release() { Ask("{\"op\": \"release\"}"); }

std::vector<std::string> UpdateServer::Requests() {
  // {"requests": ["check 312\n", ...]}: strings as Python's json writes them for our ASCII.
  std::string answer = Ask("{\"op\": \"log\"}");
  std::vector<std::string> requests;
  std::size_t at = answer.find('[');
  while (at != std::string::npos) {
    std::size_t open = answer.find('"', at + 1);
    if (open == std::string::npos) break;
    std::string text;
    std::size_t i = open + 1;
    for (; i < answer.size() && answer[i] != '"'; ++i) {
      if (answer[i] == '\\' && i + 1 < answer.size()) {
        char e = answer[++i];
        if (e == 'n') text += '\n';
        else if (e == 'r') text += '\r';
        else if (e == 't') text += '\t';
        else if (e == 'u' && i + 4 < answer.size()) {
          text += static_cast<char>(std::stoi(answer.substr(i + 1, 4), nullptr, 16));
          i += 4;
        } else text += e;
      } else {
        text += answer[i];
      }
    }
    requests.push_back(text);
    at = i;
  }
  return requests;
}

}  // namespace netupdate_test
