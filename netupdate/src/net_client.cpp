#include "net_client.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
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

  // The connect does not block, so that a server whose backlog is full cannot hold us longer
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
  // From here on each send and receive waits by itself, only when it has to, and gives up
  // with WSAETIMEDOUT after the idle limit: a transfer that keeps moving waits for nothing,
  // a silent server holds us no longer than the limit. (A limit of 0 would mean none.)
  SetBlocking(socket_, true);
  const DWORD idle = std::max<DWORD>(limits_.idleMs, 1);
  for (int option : {SO_RCVTIMEO, SO_SNDTIMEO}) {
    if (setsockopt(socket_, SOL_SOCKET, option, reinterpret_cast<const char*>(&idle), sizeof idle) != 0) {
      Fail(WSAGetLastError());
    }
  }
  connected_ = true;
}

void TcpClient::Close() {
  // A socket whose connect failed is closed too: it is ours from its creation.
  if (socket_ != INVALID_SOCKET) closesocket(socket_);
  socket_ = INVALID_SOCKET;
  connected_ = false;
}

int SocketStream::ReceiveSome(char* buffer, int size) {
  int received = recv(client_.handle(), buffer, size, 0);
  if (received == SOCKET_ERROR) Fail(WSAGetLastError());
  return received;
}

void SocketStream::Send(const std::string& text, char terminator) {
  std::string bytes = text + terminator;
  std::size_t sent = 0;
  while (sent < bytes.size()) {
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

namespace {

// Hands pieces to an output on a thread of its own, in order, so that the next pieces can be
// received while the earlier ones are written. At most `depth` pieces are handed over and not
// yet written: the receiving side cycles through that many buffers, and the one it fills next
// is always one whose piece is written. What the output throws is thrown again to the
// receiving side at its next hand-over or at Finish.
class PieceWriter {
 public:
  using Output = std::function<void(const char*, std::size_t)>;

  PieceWriter(const Output& output, std::size_t depth) : output_(output), depth_(depth), thread_([this] { Run(); }) {}
  // Without Finish (the receiving failed), pieces not yet begun are dropped; one being
  // written is waited for, since its bytes belong to the caller.
  ~PieceWriter() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  PieceWriter(const PieceWriter&) = delete;
  PieceWriter& operator=(const PieceWriter&) = delete;

  // Hands over a piece, whose bytes must stay as they are until it is written, and returns
  // once fewer than `depth` pieces wait: the oldest buffer is free again.
  void Hand(const char* data, std::size_t size) {
    std::unique_lock<std::mutex> lock(mutex_);
    Rethrow();
    pieces_.push_back({data, size});
    changed_.notify_all();
    changed_.wait(lock, [this] { return pieces_.size() < depth_ || error_; });
    Rethrow();
  }

  // Waits until every piece is written.
  void Finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return pieces_.empty(); });
    Rethrow();
  }

 private:
  struct Piece {
    const char* data;
    std::size_t size;
  };

  void Rethrow() {
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
  }

  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return !pieces_.empty() || stop_; });
      if (stop_) return;
      const Piece piece = pieces_.front();
      lock.unlock();
      std::exception_ptr error;
      try {
        output_(piece.data, piece.size);
      } catch (...) {
        error = std::current_exception();
      }
      lock.lock();
      // After a failed write the rest is not written either.
      if (error) {
        error_ = error;
        pieces_.clear();
      } else {
        pieces_.pop_front();
      }
      changed_.notify_all();
    }
  }

  const Output& output_;
  const std::size_t depth_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Piece> pieces_;
  bool stop_ = false;
  std::exception_ptr error_;
  std::thread thread_;  // last: it starts once everything above is there
};

}  // namespace

void SocketStream::ReceiveAll(const std::function<void(const char*, std::size_t)>& output) {
  std::uint64_t total = 0;
  // A few buffers in turn: one fills from the socket while the others go to the output. A
  // buffer goes out once it is full (and at the end), so the output gets few large pieces
  // however little each receive brings.
  std::vector<char> buffers[kReceiveBuffers];
  for (auto& b : buffers) b.resize(kReceiveSize);
  PieceWriter writer(output, kReceiveBuffers);
  std::size_t current = 0;
  std::size_t filled = 0;
  for (;;) {
    std::vector<char>& buffer = buffers[current];
    int received = ReceiveSome(buffer.data() + filled, static_cast<int>(buffer.size() - filled));
    if (received == 0) break;
    total += static_cast<std::uint64_t>(received);
    if (total > client_.limits().maxDownload) Fail(WSAEMSGSIZE);
    filled += static_cast<std::size_t>(received);
    if (filled == buffer.size()) {
      writer.Hand(buffer.data(), filled);
      current = (current + 1) % kReceiveBuffers;
      filled = 0;
    }
  }
  if (filled > 0) writer.Hand(buffers[current].data(), filled);
  writer.Finish();
}

}  // namespace netupdate
