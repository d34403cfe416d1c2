// Documents to and from HTTP servers over plain sockets: an upload is one multipart/form-data
// POST of the form fields the page collected and the file, whose answer is not read; a
// download sends the bare request line "GET " path and keeps every byte the server sends
// until it closes. Every wait has a time limit (transferLimits), so a server that stops
// answering cannot hold the page's thread for ever, and a download that did not end with the
// server's close leaves no file behind.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <bcrypt.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "so_activex.h"
#include "transfer_address.h"
#include "upload_request.h"

namespace {

constexpr int kReceiveChunk = 64 * 1024;  // 256-byte receives cost Wine far more than the data
constexpr int kSendPiece = 1 << 20;

class WinsockUse {
 public:
  WinsockUse() {
    WSADATA data;
    error_ = WSAStartup(MAKEWORD(2, 2), &data);
  }
  ~WinsockUse() {
    if (!error_) WSACleanup();
  }
  int error() const { return error_; }

 private:
  int error_;
};

class Socket {
 public:
  explicit Socket(SOCKET s = INVALID_SOCKET) : s_(s) {}
  ~Socket() {
    if (s_ != INVALID_SOCKET) closesocket(s_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  SOCKET get() const { return s_; }
  SOCKET release() { return std::exchange(s_, INVALID_SOCKET); }
  explicit operator bool() const { return s_ != INVALID_SOCKET; }

 private:
  SOCKET s_;
};

// 0 once `s` can be written (or read), else WSAETIMEDOUT after `ms`, or the error.
int WaitFor(SOCKET s, bool write, DWORD ms) {
  fd_set ready, failed;
  FD_ZERO(&ready);
  FD_ZERO(&failed);
  FD_SET(s, &ready);
  FD_SET(s, &failed);
  timeval limit{static_cast<long>(ms / 1000), static_cast<long>(ms % 1000) * 1000};
  const int n = write ? select(0, nullptr, &ready, &failed, &limit) : select(0, &ready, nullptr, &failed, &limit);
  if (n == SOCKET_ERROR) return WSAGetLastError();
  if (n == 0) return WSAETIMEDOUT;
  if (FD_ISSET(s, &failed)) {
    int error = 0, size = sizeof error;
    getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size);
    return error ? error : WSAECONNRESET;
  }
  return 0;
}

// Hands all of `data` to the socket; fails when the peer takes nothing for `idleMs`.
int SendAll(SOCKET s, const char* data, std::size_t size, DWORD idleMs) {
  while (size) {
    if (int error = WaitFor(s, true, idleMs)) return error;
    const int n = send(s, data, static_cast<int>(std::min<std::size_t>(size, kSendPiece)), 0);
    if (n == SOCKET_ERROR) {
      const int error = WSAGetLastError();
      if (error == WSAEWOULDBLOCK) continue;
      return error;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

int SendAll(SOCKET s, const std::string& data, DWORD idleMs) { return SendAll(s, data.data(), data.size(), idleMs); }

// 1 with the IPv4 address of a dotted address or a host name, else 0.
int resolveHost(const std::string& host, in_addr& address) {
  const unsigned long dotted = inet_addr(host.c_str());
  if (dotted != INADDR_NONE) {
    address.s_addr = dotted;
    return 1;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return 0;
  address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
  freeaddrinfo(found);
  return 1;
}

// A connected socket, left non-blocking so every later wait has its own limit; the connect
// itself may take `limitMs`.
SOCKET connectTcp(const std::string& host, long port, DWORD limitMs, int& error) {
  Socket s(socket(AF_INET, SOCK_STREAM, 0));
  if (!s) {
    std::perror("create socket error");
    error = WSAGetLastError();
    return INVALID_SOCKET;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(port));
  if (!resolveHost(host, address.sin_addr)) {
    error = WSAHOST_NOT_FOUND;
    return INVALID_SOCKET;
  }
  u_long nonBlocking = 1;
  if (ioctlsocket(s.get(), FIONBIO, &nonBlocking) != 0) {
    error = WSAGetLastError();
    return INVALID_SOCKET;
  }
  if (connect(s.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    error = WSAGetLastError();
    if (error != WSAEWOULDBLOCK) return INVALID_SOCKET;
    if ((error = WaitFor(s.get(), true, limitMs)) != 0) return INVALID_SOCKET;
  }
  error = 0;
  return s.release();
}

bool ReadWholeFile(const std::wstring& path, std::string& bytes, int& error) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = static_cast<int>(GetLastError());
    return false;
  }
  LARGE_INTEGER size{};
  bool ok = GetFileSizeEx(file, &size) && size.QuadPart < (LONGLONG{1} << 31);
  if (ok) {
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD got = 0;
    ok = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) && got == bytes.size();
  }
  error = ok ? 0 : static_cast<int>(GetLastError() ? GetLastError() : ERROR_FILE_TOO_LARGE);
  CloseHandle(file);
  return ok;
}

std::uint64_t RandomBits() {
  std::uint64_t bits = 0;
  BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&bits), sizeof bits, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  return bits;
}

// The body length announced, after every byte went to the server; -1 with `error` otherwise.
long long httpPostFile(const HttpAddress& to, const TransferFile& file, const char* fieldName, const char* contentType,
                       const std::vector<FormField>& formData, const TransferLimits& limits, int& error) {
  WinsockUse winsock;
  if ((error = winsock.error()) != 0) return -1;
  std::string bytes;
  if (!ReadWholeFile(file.path, bytes, error)) return -1;
  const std::string boundary = ChooseBoundary(formData, bytes, RandomBits);
  if (boundary.empty()) {
    error = ERROR_INVALID_DATA;
    return -1;
  }
  const UploadRequest request =
      BuildUploadRequest(to, boundary, fieldName, contentType, file.shownName, formData, bytes.size());
  Socket s(connectTcp(to.host, to.port, limits.connectMs, error));
  if (!s) return -1;
  if ((error = WaitFor(s.get(), true, limits.writableMs)) != 0) return -1;
  // The small pieces go together, so the server does not wait for them one by one.
  if ((error = SendAll(s.get(), request.head + request.fields + request.fileHead, limits.idleMs)) != 0 ||
      (error = SendAll(s.get(), bytes, limits.idleMs)) != 0 ||
      (error = SendAll(s.get(), request.closing, limits.idleMs)) != 0)
    return -1;
  shutdown(s.get(), SD_SEND);
  return static_cast<long long>(request.bodyLength);
}

// The bytes received until the server closed; -1 with `error` when the request could not be
// sent, or the transfer broke, timed out or could not be written (and then there is no file).
long long httpGetToFile(const HttpAddress& from, const std::wstring& localFile, const TransferLimits& limits,
                        int& error) {
  WinsockUse winsock;
  if ((error = winsock.error()) != 0) return -1;
  Socket s(connectTcp(from.host, from.port, limits.connectMs, error));
  if (!s) return -1;
  if ((error = SendAll(s.get(), "GET " + from.path + "\r\n", limits.idleMs)) != 0) return -1;
  HANDLE file = CreateFileW(localFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = static_cast<int>(GetLastError());
    return -1;
  }
  // Receives block, with a time limit of their own: waiting in select first makes some socket
  // layers (Wine's) report a reset as the server's orderly close, and a broken document as whole.
  u_long nonBlocking = 0;
  DWORD idle = limits.idleMs;
  if (ioctlsocket(s.get(), FIONBIO, &nonBlocking) != 0 ||
      setsockopt(s.get(), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&idle), sizeof idle) != 0)
    error = WSAGetLastError();
  std::vector<char> chunk(kReceiveChunk);
  long long count = 0;
  while (!error) {
    const int n = recv(s.get(), chunk.data(), static_cast<int>(chunk.size()), 0);
    if (n == 0) break;  // the server's close: the document is complete
    if (n == SOCKET_ERROR) {
      error = WSAGetLastError();
      break;
    }
    DWORD written = 0;
    if (!WriteFile(file, chunk.data(), static_cast<DWORD>(n), &written, nullptr) || written != static_cast<DWORD>(n)) {
      error = static_cast<int>(GetLastError() ? GetLastError() : ERROR_WRITE_FAULT);
      break;
    }
    count += n;
  }
  CloseHandle(file);
  if (error) {
    // Part of a document is no document: loaded, it would be saved over the server's copy.
    DeleteFileW(localFile.c_str());
    return -1;
  }
  return count;
}

// The address as the transfers take it; E_INVALIDARG for one that must not reach any server.
HRESULT ReadHttpAddress(const std::wstring& address, HttpAddress& out) {
  out = SplitHttpAddress(SOActiveX::toAnsi(address));
  if (HoldsLineBreak(out.host) || HoldsLineBreak(out.path) || !IsPort(out.port)) return E_INVALIDARG;
  return S_OK;
}

}  // namespace

STDMETHODIMP SOActiveX::appendFormData(BSTR sName, BSTR sValue, BSTR) {
  formData.push_back({toAnsi(BstrText(sName)), toAnsi(BstrText(sValue))});
  return S_OK;
}

STDMETHODIMP SOActiveX::clearFormData() {
  formData.clear();
  return S_OK;
}

HRESULT SOActiveX::httpUpload(const std::wstring& address, const TransferFile& file) {
  HttpAddress to;
  HRESULT hr = ReadHttpAddress(address, to);
  if (FAILED(hr)) return hr;
  int error = 0;
  if (httpPostFile(to, file, "UploadDoc", "multipart/form-data", formData, transferLimits, error) < 0)
    return HRESULT_FROM_WIN32(error);
  return S_OK;
}

HRESULT SOActiveX::httpDownload(const std::wstring& address, const TransferFile& file) {
  DeleteFileW(file.path.c_str());
  HttpAddress from;
  HRESULT hr = ReadHttpAddress(address, from);
  if (FAILED(hr)) return hr;
  int error = 0;
  if (httpGetToFile(from, file.path, transferLimits, error) < 0) return HRESULT_FROM_WIN32(error);
  return S_OK;
}
