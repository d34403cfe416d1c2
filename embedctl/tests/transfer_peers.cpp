#include "transfer_peers.h"

#include <windows.h>
#include <bcrypt.h>

#include <gtest/gtest.h>

#ifndef SUITE_HTTP_PEER
#error "SUITE_HTTP_PEER names the HTTP peer's script"
#endif
#ifndef SUITE_FTP_PEER
#error "SUITE_FTP_PEER names the FTP peer's script"
#endif

namespace peers {

Http::Http() : peer(SUITE_HTTP_PEER) {
  const auto ports = peer.ports(3);
  if (ports.empty()) return;
  port = ports[0];
  refusedPort = ports[1];
  stalledPort = ports[2];
}

std::wstring Http::Url(const std::wstring& path) const { return L"http://127.0.0.1:" + std::to_wstring(port) + path; }

wintest::Json Http::Requests() { return wintest::Json::Parse(peer.Ask("{\"op\": \"log\"}"))["requests"]; }

Http& HttpPeer() {
  static Http* http = new Http;  // lives as long as the test program
  return *http;
}

const char kFtpUser[] = "docs";
const char kFtpPassword[] = "s3cret-pw.1";

Ftp::Ftp() : peer(SUITE_FTP_PEER, L"docs s3cret-pw.1 free") {
  const auto& words = peer.greeting();
  if (words.size() == 2 && words[0] == "unavailable") {
    unavailable = words[1];
  } else if (words.size() == 4 && words[0] == "ports") {
    // Wine shows the Unix root as drive Z:.
    home = L"Z:";
    for (char c : words[2]) home += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
    address = words[3];
  } else {
    unavailable = "the FTP peer did not start";
  }
}

std::vector<std::string> Ftp::Commands() {
  const wintest::Json commands = wintest::Json::Parse(peer.Ask("{\"op\": \"log\"}"))["commands"];
  std::vector<std::string> out;
  for (std::size_t i = 0; i < commands.size(); ++i) out.push_back(commands[i].str());
  return out;
}

Ftp& FtpPeer() {
  static Ftp* ftp = new Ftp;
  return *ftp;
}

std::string Sha256(const std::string& bytes) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  unsigned char digest[32] = {};
  if (BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0) == 0 &&
      BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0) == 0) {
    BCryptHashData(hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())), static_cast<ULONG>(bytes.size()), 0);
    BCryptFinishHash(hash, digest, sizeof digest, 0);
  }
  if (hash) BCryptDestroyHash(hash);
  if (algorithm) BCryptCloseAlgorithmProvider(algorithm, 0);
  std::string hex;
  for (unsigned char c : digest) {
    static const char digits[] = "0123456789abcdef";
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

}  // namespace peers
