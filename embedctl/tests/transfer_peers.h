// The real servers the control's transfers are tested against, started once per test program:
// the raw-socket HTTP peer (testing/httppeer) and the FTP peer over pyftpdlib (testing/ftppeer).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "peer.h"

namespace peers {

struct Http {
  wintest::ScriptedPeer peer;
  std::uint16_t port = 0, refusedPort = 0, stalledPort = 0;
  Http();
  // "http://127.0.0.1:PORT" + path.
  std::wstring Url(const std::wstring& path) const;
  // The requests since the last case, as the peer recorded them.
  wintest::Json Requests();
};
Http& HttpPeer();

// The FTP peer logs `kFtpUser` in with `kFtpPassword` on port 21 of a loopback address that
// no other run uses at the same time.
extern const char kFtpUser[];
extern const char kFtpPassword[];
struct Ftp {
  wintest::ScriptedPeer peer;
  // Why the peer cannot serve here (port 21 taken or not to be bound), or "".
  std::string unavailable;
  // The user's root folder on the server, as a Windows path.
  std::wstring home;
  // The server's address, e.g. "127.0.93.21".
  std::string address;
  Ftp();
  // The commands the server received since the last case.
  std::vector<std::string> Commands();
};
Ftp& FtpPeer();

// The SHA-256 of `bytes` in hex, as the peers report it.
std::string Sha256(const std::string& bytes);

}  // namespace peers
