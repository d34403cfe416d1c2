#include <vos/pipe.hxx>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>

namespace vos {

// A self-pipe: once a byte is in it, every wait on it ends, now and later.
struct PipeWake {
  int fds[2] = {-1, -1};
  PipeWake() {
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) fds[0] = fds[1] = -1;
  }
  ~PipeWake() {
    for (int fd : fds)
      if (fd >= 0) ::close(fd);
  }
  void set() {
    char byte = 1;
    if (fds[1] < 0) return;
    [[maybe_unused]] ssize_t written = ::write(fds[1], &byte, 1);
  }
};

namespace {

std::mutex settingsMutex;
std::string testFolder;
long testUid = -1;

uid_t OwnUser() {
  std::lock_guard lock(settingsMutex);
  return testUid >= 0 ? uid_t(testUid) : geteuid();
}

std::string Folder() {
  std::lock_guard lock(settingsMutex);
  return testFolder.empty() ? "/tmp/suite-" + std::to_string(geteuid()) : testFolder;
}

// The folder must be ours alone: a real folder (not a link to one), owned by us, closed to
// everybody else. Otherwise another user could plant a socket of theirs under our name.
NamedPipe::Result CheckFolder(const std::string& folder, bool make) {
  if (make && mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return NamedPipe::E_Error;
  struct stat st {};
  if (lstat(folder.c_str(), &st) != 0) return errno == ENOENT ? NamedPipe::E_NotFound : NamedPipe::E_Error;
  if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 077) != 0) return NamedPipe::E_Error;
  return NamedPipe::E_None;
}

bool SocketAddress(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  path.copy(address.sun_path, path.size());
  return true;
}

bool PeerIsOwnUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == OwnUser();
}

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Whether a server still answers at `address`: only a refused connection (or no socket at
// all) means that its owner is gone. A full backlog means it is alive, only busy.
bool Answers(const sockaddr_un& address) {
  int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (probe < 0) return true;
  int result = connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  int error = errno;
  ::close(probe);
  return result == 0 || (error != ECONNREFUSED && error != ENOENT);
}

// The lock file beside a socket, held while a server makes the socket, takes a dead one over
// or removes its own. Its owner removes it too, under the lock: so a lock taken on a file that
// is no longer the one in the folder is given up and taken on the new one.
class LockFile {
 public:
  ~LockFile() { release(); }
  NamedPipe::Result take(const std::string& path) {
    for (int attempt = 0; attempt < 8; ++attempt) {
      release();
      fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
      if (fd_ < 0) return NamedPipe::E_Error;
      if (flock(fd_, LOCK_EX | LOCK_NB) != 0) return errno == EWOULDBLOCK ? NamedPipe::E_InUse : NamedPipe::E_Error;
      struct stat held {}, named {};
      if (fstat(fd_, &held) == 0 && lstat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
          held.st_dev == named.st_dev) {
        path_ = path;
        return NamedPipe::E_None;
      }
    }
    return NamedPipe::E_InUse;
  }
  // Removes the file while it is still locked.
  void remove() {
    if (fd_ >= 0 && !path_.empty()) unlink(path_.c_str());
  }
  void release() {
    if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
    fd_ = -1;
    path_.clear();
  }

 private:
  int fd_ = -1;
  std::string path_;
};

using Clock = std::chrono::steady_clock;

// Waits until `fd` is ready for `events`: 1 ready, 0 the time ran out, -1 interrupted or failed.
int WaitFor(int fd, short events, Clock::time_point deadline, bool limited, PipeWake* wake) {
  for (;;) {
    pollfd fds[2] = {{fd, events, 0}, {wake ? wake->fds[0] : -1, POLLIN, 0}};
    int timeout = -1;
    if (limited) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      timeout = left > 0 ? int(std::min<long long>(left, 1 << 30)) : 0;
    }
    int ready = poll(fds, wake ? 2 : 1, timeout);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return -1;
    if (wake && fds[1].revents) return -1;
    if (ready == 0) return 0;
    return 1;
  }
}

Clock::time_point Deadline(sal_Int32 timeoutMs) { return Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs); }

}  // namespace

sal_Int32 PipeConnection::read(void* buffer, sal_uInt32 size, sal_Int32 timeoutMs) {
  if (!isValid()) return -1;
  int fd = int(handle_);
  Clock::time_point deadline = Deadline(timeoutMs);
  for (;;) {
    if (WaitFor(fd, POLLIN, deadline, timeoutMs >= 0, wake_.get()) != 1) return -1;
    ssize_t got = recv(fd, buffer, size, 0);
    if (got >= 0) return sal_Int32(got);
    if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return -1;
  }
}

sal_Int32 PipeConnection::write(const void* data, sal_uInt32 size, sal_Int32 timeoutMs) {
  if (!isValid()) return -1;
  int fd = int(handle_);
  Clock::time_point deadline = Deadline(timeoutMs);
  const char* next = static_cast<const char*>(data);
  sal_uInt32 done = 0;
  while (done < size) {
    if (WaitFor(fd, POLLOUT, deadline, timeoutMs >= 0, wake_.get()) != 1) break;
    ssize_t sent = send(fd, next + done, size - done, MSG_NOSIGNAL);
    if (sent > 0) {
      done += sal_uInt32(sent);
    } else if (sent < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
      break;
    }
  }
  return sal_Int32(done);
}

void PipeConnection::close() {
  if (isValid()) ::close(int(handle_));
  handle_ = kNoHandle;
  wake_.reset();
}

NamedPipe::Result NamedPipe::create(const rtl::OUString& name, const Security&) {
  close();
  if (!isValidName(name)) return E_Invalid;
  std::string folder = Folder();
  if (CheckFolder(folder, true) != E_None) return E_Error;
  std::string path = folder + "/" + name.toUtf8();
  sockaddr_un address;
  if (!SocketAddress(path, address)) return E_Invalid;

  // Whoever holds the lock is making the socket, or taking a dead one over.
  LockFile held;
  if (Result locked = held.take(path + ".lock"); locked != E_None) return locked;

  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return E_Error;
  for (int attempt = 0;; ++attempt) {
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) break;
    if (errno != EADDRINUSE || attempt > 0 || Answers(address)) {
      int error = errno;
      ::close(fd);
      return error == EADDRINUSE ? E_InUse : E_Error;
    }
    // The server that made it is gone: the socket is ours to take over, if it is a socket.
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || unlink(path.c_str()) != 0) {
      ::close(fd);
      return E_Error;
    }
  }
  struct stat st {};
  if (listen(fd, SOMAXCONN) != 0 || lstat(path.c_str(), &st) != 0) {
    ::close(fd);
    unlink(path.c_str());
    return E_Error;
  }
  handle_ = fd;
  inode_ = st.st_ino;
  path_ = rtl::OUString::fromUtf8(path);
  wake_ = std::make_shared<PipeWake>();
  return E_None;
}

NamedPipe::Result NamedPipe::open(const rtl::OUString& name, const Security&, PipeConnection& connection) {
  connection.close();
  if (!isValidName(name)) return E_Invalid;
  std::string folder = Folder();
  if (Result checked = CheckFolder(folder, false); checked != E_None) return checked;
  sockaddr_un address;
  if (!SocketAddress(folder + "/" + name.toUtf8(), address)) return E_Invalid;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return E_Error;
  int result;
  do {
    result = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    int error = errno;
    ::close(fd);
    return error == ECONNREFUSED || error == ENOENT ? E_NotFound : E_Error;
  }
  if (!PeerIsOwnUser(fd)) {
    ::close(fd);
    return E_Refused;
  }
  SetNonBlocking(fd);
  connection.handle_ = fd;
  return E_None;
}

NamedPipe::Result NamedPipe::accept(PipeConnection& connection) {
  connection.close();
  for (;;) {
    if (!isValid() || WaitFor(int(handle_), POLLIN, Clock::now(), false, wake_.get()) != 1) return E_Error;
    int fd = accept4(int(handle_), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      return E_Error;
    }
    // Another user's process gets no answer at all, not even a refusal in words.
    if (!PeerIsOwnUser(fd)) {
      ::close(fd);
      continue;
    }
    SetNonBlocking(fd);
    connection.handle_ = fd;
    connection.wake_ = wake_;
    return E_None;
  }
}

void NamedPipe::interrupt() {
  if (std::shared_ptr<PipeWake> wake = wake_) wake->set();
}

void NamedPipe::close() {
  if (!isValid()) return;
  // Unlinked while our descriptor still answers, so nobody can have taken the name over in
  // between; a socket someone else put there since stays. The lock file goes with our socket,
  // unless a start holds it right now (that start finds our socket answering, or gone).
  std::string path = path_.toUtf8();
  struct stat st {};
  if (lstat(path.c_str(), &st) == 0 && st.st_ino == inode_) {
    LockFile lock;
    bool locked = lock.take(path + ".lock") == E_None;
    unlink(path.c_str());
    if (locked) lock.remove();
  }
  ::close(int(handle_));
  handle_ = PipeConnection::kNoHandle;
  interrupt();
  wake_.reset();
}

void NamedPipe::setFolderForTesting(const rtl::OUString& systemPath) {
  std::lock_guard lock(settingsMutex);
  testFolder = systemPath.toUtf8();
}

void NamedPipe::setOwnUserForTesting(long uid) {
  std::lock_guard lock(settingsMutex);
  testUid = uid;
}

}  // namespace vos
