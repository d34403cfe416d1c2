/*
 * Gives the update client's tests their surroundings: one shared server, the paths of the
 * fixtures, and a scratch installation whose configuration names the server to ask. A test writes
 * the configuration, runs the client, then looks at the program folder and at the record the
 * started updater leaves. The record's path travels in an environment variable of this process, so
 * an Installation has to exist before an updater is started.
 */
#include "update_fixture.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#ifndef SUITE_UPDATERS_UNIX
#error "SUITE_UPDATERS_UNIX names the updater fixtures"
#endif

namespace netupdate_test {

UpdateServer& Server() {
  // The first call starts the server and later calls share it. It is never deleted, so its
  // destructor does not run at exit.
  static UpdateServer* server = new UpdateServer;  // lives as long as the test program
  return *server;
}

std::wstring Updaters(const std::wstring& name) { return wintest::BuiltProgram(L"updaters\\" + name); }
std::string UpdatersUnix(const std::string& name) { return std::string(SUITE_UPDATERS_UNIX) + "/" + name; }

std::string ReadBytes(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::wstring> Listing(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  // A folder that does not exist gives the same empty list as an empty one.
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

bool WaitForFile(const std::wstring& path, unsigned ms) {
  for (unsigned waited = 0; waited < ms; waited += 50) {
    if (wintest::Exists(path)) return true;
    Sleep(50);
  }
  // Catches a file that came during the last sleep, and is the only look when ms is 0.
  return wintest::Exists(path);
}

std::uint16_t ClosedPort() {
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof address;
  // The port in the address is 0, so bind picks a free one; getsockname has to read it before the
  // socket is closed.
  bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
  closesocket(s);
  WSACleanup();
  return ntohs(address.sin_port);
}

Installation::Installation() {
  programDir = scratch.Make(L"Program Files\\Suite");
  CreateDirectoryW(programDir.c_str(), nullptr);
  configDir = scratch.Make(L"config");
  CreateDirectoryW(configDir.c_str(), nullptr);
  recordFile = scratch.Make(L"record.txt");
  SetEnvironmentVariableW(L"SUITE_UPDATER_RECORD", recordFile.c_str());
}

Installation::~Installation() {
  SetEnvironmentVariableW(L"SUITE_UPDATER_RECORD", nullptr);
  // A started updater may still be finishing its record.
  if (wintest::Exists(recordFile + L".partial")) Sleep(500);
}

void Installation::WriteConfig(const std::string& host, std::uint16_t port, std::int32_t code) {
  wintest::WriteFile(configDir + L"\\olupgrade.uxc", "<Servers>\r\n" + host + ":" + std::to_string(port) +
                                                         "\r\n</Servers>\r\n<Version>\r\n<Code number=" +
                                                         std::to_string(code) + " />\r\n</Version>\r\n");
}

std::vector<std::string> Installation::Record(unsigned waitMs) {
  std::vector<std::string> lines;
  // The updater moves its record in place whole; a read that gets nothing (the file not
  // there yet, or still held for a moment by the move) is tried again.
  std::string bytes;
  // A waitMs of 0 still reads once. If nothing comes in time the result has no lines, so callers
  // check its size before indexing.
  for (unsigned waited = 0; waited <= waitMs && bytes.empty(); waited += 50) {
    if (wintest::Exists(recordFile)) bytes = ReadBytes(recordFile);
    if (bytes.empty()) Sleep(50);
  }
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace netupdate_test
