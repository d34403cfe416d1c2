// Named pipes between the processes of one user on one machine: one process serves a name,
// others connect to it and exchange bytes.
//
// Linux: a Unix-domain socket in a private folder of the user, "/tmp/suite-<uid>" (made with
// mode 0700; a folder that is not the user's own, is a symbolic link or lets others in is
// refused). Every connection's peer is checked with SO_PEERCRED: the server closes a
// connection of another user unanswered, a client refuses a server of another user. A socket
// left behind by a killed server is found by its refused connection and taken over; creating
// and taking over happen under a lock file beside the socket, so two starts never both serve.
// The server unlinks its socket when it stops, unless another server has taken the name over.
//
// Windows: a named pipe "\\.\pipe\<name>-<user SID>" whose access list lets in only the user,
// which refuses remote clients, and a named mutex that only one server of the name holds.
#pragma once

#include <memory>

#include <rtl/ustring.hxx>
#include <sal/types.h>

namespace vos {

class Security;
struct PipeWake;

// One connection: a byte stream in both directions. Reads and writes wait at most the time
// given (-1: without limit) and give up at once when the pipe that accepted the connection is
// interrupted.
class PipeConnection {
 public:
  PipeConnection() = default;
  ~PipeConnection();
  PipeConnection(PipeConnection&& other) noexcept;
  PipeConnection& operator=(PipeConnection&& other) noexcept;
  PipeConnection(const PipeConnection&) = delete;
  PipeConnection& operator=(const PipeConnection&) = delete;

  bool isValid() const { return handle_ != kNoHandle; }
  // Up to `size` bytes: the count, 0 when the other end has closed, -1 after a failure, a
  // time-out or an interruption.
  sal_Int32 read(void* buffer, sal_uInt32 size, sal_Int32 timeoutMs = -1);
  // All `size` bytes, written again after a partial write; returns how many went out, fewer
  // than `size` after a failure, a time-out or an interruption.
  sal_Int32 write(const void* data, sal_uInt32 size, sal_Int32 timeoutMs = -1);
  void close();

 private:
  friend class NamedPipe;
  static constexpr intptr_t kNoHandle = -1;
  intptr_t handle_ = kNoHandle;  // a descriptor on Linux, a HANDLE on Windows
  std::shared_ptr<PipeWake> wake_;
};

class NamedPipe {
 public:
  enum Result {
    E_None,
    E_InUse,     // another process serves the name, or is about to
    E_NotFound,  // nobody serves the name
    E_Refused,   // the name is served by another user
    E_Invalid,   // not a valid name
    E_Error,     // the pipe layer failed (the private folder is unsafe, no socket could be made...)
  };

  NamedPipe();
  ~NamedPipe();
  NamedPipe(const NamedPipe&) = delete;
  NamedPipe& operator=(const NamedPipe&) = delete;

  // Serves `name` for the processes of the user `security` stands for (the process's own).
  Result create(const rtl::OUString& name, const Security& security);
  // Connects to the process that serves `name`.
  static Result open(const rtl::OUString& name, const Security& security, PipeConnection& connection);
  // Waits for the next connection of this user. E_Error once interrupted or closed.
  Result accept(PipeConnection& connection);
  // From any thread: a waiting accept, and every read and write on the connections it
  // accepted, give up now and from now on.
  void interrupt();
  // Stops serving the name.
  void close();
  bool isValid() const;

  // 1 to 64 ASCII letters, digits, '_', '-' and '.', not starting with '.': a name that can
  // never reach outside the pipes' folder.
  static bool isValidName(const rtl::OUString& name);

  // For tests. The folder the Linux sockets lie in (empty: the default), and the user id
  // counted as this user's (-1: the process's own), so that the process's own connections can
  // play a foreign user.
  static void setFolderForTesting(const rtl::OUString& systemPath);
  static void setOwnUserForTesting(long uid);

 private:
  intptr_t handle_ = PipeConnection::kNoHandle;
  std::shared_ptr<PipeWake> wake_;
  rtl::OUString path_;  // the socket's system path, or the pipe's name on Windows
#ifdef _WIN32
  void* security_ = nullptr;  // the access list every instance is made with
  void* owner_ = nullptr;     // the named mutex held while serving
#else
  unsigned long long inode_ = 0;  // of the socket we bound, so close unlinks only ours
#endif
};

}  // namespace vos
