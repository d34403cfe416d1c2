// The update client's socket side: one TCP connection at a time to the update server, and a
// stream over it for one request. Every wait has a time limit, so a server that neither
// answers nor closes cannot keep the worker for ever.
#pragma once

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdint>
#include <functional>
#include <string>

namespace netupdate {

// The one failure type of the client: the Windows Sockets error (or 0) and what failed.
struct INetException {
  enum Kind { kSocket = 0, kHostNotResolved = 1 };
  int error = 0;
  int kind = kSocket;
};

struct TimeLimits {
  DWORD connectMs = 15000;  // until a connection is made
  DWORD idleMs = 60000;     // without a byte moving either way
  std::uint64_t maxDownload = std::uint64_t{256} << 20;  // bytes of the updater program
};

// The host as a dotted IPv4 address, else the first IPv4 address its lookup gives.
bool ResolveHost(const std::string& host, in_addr& address);

class TcpClient {
 public:
  // Starts Windows Sockets 2.2; throws INetException when that fails.
  explicit TcpClient(const TimeLimits& limits = {});
  virtual ~TcpClient();
  TcpClient(const TcpClient&) = delete;
  TcpClient& operator=(const TcpClient&) = delete;

  void Connect(const std::string& host, std::uint16_t port);
  void Close();
  bool connected() const { return connected_; }
  SOCKET handle() const { return socket_; }
  const TimeLimits& limits() const { return limits_; }

 private:
  void Startup();

  TimeLimits limits_;
  SOCKET socket_ = INVALID_SOCKET;
  bool connected_ = false;
};

class SocketStream {
 public:
  // ReceiveAll's buffers: how many, and the bytes of each, which it hands to its output.
  static constexpr std::size_t kReceiveBuffers = 4;
  static constexpr std::size_t kReceiveSize = 512 * 1024;

  explicit SocketStream(TcpClient& client) : client_(client) {}

  void Send(const std::string& text, char terminator);
  // One line up to the delimiter (not kept) or the server's close. A line longer than
  // ReplyLine's limit throws.
  void ReceiveLine(std::string& line, char delimiter);
  // Exactly 4 bytes; a close before them throws.
  void ReceiveWord(char (&buffer)[4]);
  // Everything until the server closes, handed to `output` in pieces of kReceiveSize bytes
  // (the last one shorter), on a thread of its own while the next pieces are received. More
  // than the download limit throws, and so does whatever `output` throws.
  void ReceiveAll(const std::function<void(const char*, std::size_t)>& output);

 private:
  int ReceiveSome(char* buffer, int size);

  TcpClient& client_;
};

}  // namespace netupdate
