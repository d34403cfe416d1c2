#include "net_client.h"

#include <vector>

#include "update_text.h"

namespace netupdate {
namespace {

[[noreturn]] void Fail(int error, int kind = INetException::kSocket) { throw INetException{error, kind}; }

timeval Timeout(DWORD ms) {
  timeval tv;
  tv.tv_sec = static_cast<long>(ms / 1000);
  tv.tv_usec = static_cast<long>(ms % 1000) * 1000;
  return tv;
}

void SetBlocking(SOCKET s, bool blocking) {
  u_long nonBlocking = blocking ? 0 : 1;
  if (ioctlsocket(s, FIONBIO, &nonBlocking) != 0) Fail(WSAGetLastError());
}

}  // namespace

bool ResolveHost(const std::string& host, in_addr& address) {
  if (inet_pton(AF_INET, host.c_str(), &address) == 1) return true;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
  address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
  freeaddrinfo(found);
  return true;
}

TcpClient::TcpClient(const TimeLimits& limits) : limits_(limits) { Startup(); }

TcpClient::~TcpClient() {
  Close();
  WSACleanup();
}

void TcpClient::Startup() {
  WSADATA data;
  int error = WSAStartup(MAKEWORD(2, 2), &data);
  if (error != 0) {
    socket_ = INVALID_SOCKET;
    Fail(error);
  }
}

void TcpClient::Connect(const std::string& host, std::uint16_t port) {
  Close();
  socket_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (socket_ == INVALID_SOCKET) Fail(WSAGetLastError());

  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  if (!ResolveHost(host, address.sin_addr)) Fail(0, INetException::kHostNotResolved);

  // Connect without blocking, so that a server whose backlog is full cannot hold us longer
  // than the connect limit.
  SetBlocking(socket_, false);
  if (connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    int error = WSAGetLastError();
    if (error != WSAEWOULDBLOCK) Fail(error);
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(socket_, &writable);
    FD_SET(socket_, &failed);
    timeval limit = Timeout(limits_.connectMs);
    int ready = select(0, nullptr, &writable, &failed, &limit);
    if (ready == SOCKET_ERROR) Fail(WSAGetLastError());
    if (ready == 0) Fail(WSAETIMEDOUT);
    int soError = 0;
    int size = sizeof soError;
    getsockopt(socket_, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&soError), &size);
    if (FD_ISSET(socket_, &failed) || soError != 0) Fail(soError ? soError : WSAECONNREFUSED);
  }
  SetBlocking(socket_, true);
  connected_ = true;
}

void TcpClient::Close() {
  // A socket whose connect failed is closed too: it is ours from its creation.
  if (socket_ != INVALID_SOCKET) closesocket(socket_);
  socket_ = INVALID_SOCKET;
  connected_ = false;
}

void SocketStream::WaitFor(bool write) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(client_.handle(), &set);
  timeval limit = Timeout(client_.limits().idleMs);
  int ready = write ? select(0, nullptr, &set, nullptr, &limit) : select(0, &set, nullptr, nullptr, &limit);
  if (ready == SOCKET_ERROR) Fail(WSAGetLastError());
  if (ready == 0) Fail(WSAETIMEDOUT);
}

int SocketStream::ReceiveSome(char* buffer, int size) {
  WaitFor(false);
  int received = recv(client_.handle(), buffer, size, 0);
  if (received == SOCKET_ERROR) Fail(WSAGetLastError());
  return received;
}

void SocketStream::Send(const std::string& text, char terminator) {
  std::string bytes = text + terminator;
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    WaitFor(true);
    int n = send(client_.handle(), bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
    if (n == SOCKET_ERROR) Fail(WSAGetLastError());
    sent += static_cast<std::size_t>(n);
  }
}

void SocketStream::ReceiveLine(std::string& line, char delimiter) {
  line.clear();
  ReplyLine reply(delimiter);
  char chunk[512];
  while (reply.state() == ReplyLine::State::kOpen) {
    int received = ReceiveSome(chunk, sizeof chunk);
    if (received == 0) break;  // the server closed: the line is what came so far
    reply.Add(std::string_view(chunk, static_cast<std::size_t>(received)));
  }
  if (reply.state() == ReplyLine::State::kTooLong) Fail(WSAEMSGSIZE);
  line = reply.text();
}

void SocketStream::ReceiveWord(char (&buffer)[4]) {
  int have = 0;
  while (have < 4) {
    int received = ReceiveSome(buffer + have, 4 - have);
    // A word cut short by the close is no word: the reply is broken.
    if (received == 0) Fail(WSAECONNRESET);
    have += received;
  }
}

void SocketStream::ReceiveAll(const std::function<void(const char*, std::size_t)>& output) {
  std::uint64_t total = 0;
  std::vector<char> chunk(64 * 1024);
  for (;;) {
    int received = ReceiveSome(chunk.data(), static_cast<int>(chunk.size()));
    if (received == 0) return;
    total += static_cast<std::uint64_t>(received);
    if (total > client_.limits().maxDownload) Fail(WSAEMSGSIZE);
    output(chunk.data(), static_cast<std::size_t>(received));
  }
}

}  // namespace netupdate
