#include <vos/pipe.hxx>

#include <windows.h>
#include <sddl.h>

#include <string>

#include <vos/security.hxx>

#ifndef PIPE_REJECT_REMOTE_CLIENTS
#define PIPE_REJECT_REMOTE_CLIENTS 0x00000008
#endif

namespace vos {

// A manual-reset event: once set, every wait on it ends, now and later.
struct PipeWake {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ~PipeWake() {
    if (event) CloseHandle(event);
  }
};

namespace {

const wchar_t* Wide(const rtl::OUString& text) { return reinterpret_cast<const wchar_t*>(text.getStr()); }

// The user's SID as text ("S-1-5-21-..."); empty when it cannot be had.
rtl::OUString UserSid(const Security& security) {
  rtl::OUString sid;
  if (!security.getUserIdent(sid) || !sid.startsWithAscii("S-")) return rtl::OUString();
  return sid;
}

// One pipe name per user: another user's office, even one started in the same session, never
// meets ours.
rtl::OUString PipePath(const rtl::OUString& name, const rtl::OUString& sid) {
  return rtl::OUString(u"\\\\.\\pipe\\") + name + rtl::OUString(u"-") + sid;
}

HANDLE NewInstance(const rtl::OUString& path, void* security, bool first) {
  SECURITY_ATTRIBUTES attributes{sizeof attributes, security, FALSE};
  DWORD open = PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0);
  DWORD mode = PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS;
  return CreateNamedPipeW(Wide(path), open, mode, PIPE_UNLIMITED_INSTANCES, 65536, 65536, 0, &attributes);
}

// Waits for an overlapped operation; false after a failure, the time-out or the wake-up (the
// operation is cancelled then).
bool Finish(HANDLE handle, OVERLAPPED& overlapped, DWORD& transferred, DWORD timeout, PipeWake* wake) {
  HANDLE events[2] = {overlapped.hEvent, wake ? wake->event : nullptr};
  DWORD waited = WaitForMultipleObjects(wake ? 2 : 1, events, FALSE, timeout);
  if (waited != WAIT_OBJECT_0) {
    CancelIo(handle);
    GetOverlappedResult(handle, &overlapped, &transferred, TRUE);
    return false;
  }
  return GetOverlappedResult(handle, &overlapped, &transferred, FALSE) != 0;
}

struct Overlapped : OVERLAPPED {
  Overlapped() : OVERLAPPED{} { hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr); }
  ~Overlapped() {
    if (hEvent) CloseHandle(hEvent);
  }
};

DWORD Timeout(sal_Int32 timeoutMs) { return timeoutMs < 0 ? INFINITE : DWORD(timeoutMs); }

// Whether the process serving `pipe` runs as the user `sid`.
bool ServerIsUser(HANDLE pipe, const rtl::OUString& sid) {
  ULONG pid = 0;
  if (!GetNamedPipeServerProcessId(pipe, &pid)) return false;
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!process) return false;
  bool same = false;
  HANDLE token;
  if (OpenProcessToken(process, TOKEN_QUERY, &token)) {
    char buffer[512];
    DWORD size = 0;
    wchar_t* text = nullptr;
    if (GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size) &&
        ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text)) {
      same = sid == rtl::OUString(reinterpret_cast<const sal_Unicode*>(text));
      LocalFree(text);
    }
    CloseHandle(token);
  }
  CloseHandle(process);
  return same;
}

}  // namespace

sal_Int32 PipeConnection::read(void* buffer, sal_uInt32 size, sal_Int32 timeoutMs) {
  if (!isValid()) return -1;
  HANDLE handle = reinterpret_cast<HANDLE>(handle_);
  Overlapped overlapped;
  DWORD got = 0;
  if (!ReadFile(handle, buffer, size, &got, &overlapped)) {
    DWORD error = GetLastError();
    if (error == ERROR_BROKEN_PIPE) return 0;
    if (error != ERROR_IO_PENDING) return -1;
    if (!Finish(handle, overlapped, got, Timeout(timeoutMs), wake_.get())) {
      return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
    }
  }
  return sal_Int32(got);
}

sal_Int32 PipeConnection::write(const void* data, sal_uInt32 size, sal_Int32 timeoutMs) {
  if (!isValid()) return -1;
  HANDLE handle = reinterpret_cast<HANDLE>(handle_);
  const char* next = static_cast<const char*>(data);
  sal_uInt32 done = 0;
  DWORD start = GetTickCount();
  while (done < size) {
    DWORD left = INFINITE;
    if (timeoutMs >= 0) {
      DWORD spent = GetTickCount() - start;
      if (spent >= DWORD(timeoutMs)) break;
      left = DWORD(timeoutMs) - spent;
    }
    Overlapped overlapped;
    DWORD sent = 0;
    if (!WriteFile(handle, next + done, size - done, &sent, &overlapped) &&
        (GetLastError() != ERROR_IO_PENDING || !Finish(handle, overlapped, sent, left, wake_.get()))) {
      break;
    }
    done += sent;
  }
  return sal_Int32(done);
}

void PipeConnection::close() {
  if (isValid()) CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = kNoHandle;
  wake_.reset();
}

NamedPipe::Result NamedPipe::create(const rtl::OUString& name, const Security& security) {
  close();
  if (!isValidName(name)) return E_Invalid;
  rtl::OUString sid = UserSid(security);
  if (sid.isEmpty()) return E_Error;
  // Full access for the user, nobody else; not inherited from anywhere.
  rtl::OUString access = rtl::OUString(u"D:P(A;;GA;;;") + sid + rtl::OUString(u")");
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(Wide(access), SDDL_REVISION_1, &descriptor, nullptr)) {
    return E_Error;
  }
  // The server holds a named mutex for as long as it serves: it ends with the process, and
  // it tells a second server apart where the pipe's first-instance flag is not enforced.
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  rtl::OUString ownerName = rtl::OUString(u"Global\\suite-pipe-") + name + rtl::OUString(u"-") + sid;
  HANDLE owner = CreateMutexW(&attributes, FALSE, Wide(ownerName));
  if (!owner || GetLastError() == ERROR_ALREADY_EXISTS) {
    DWORD error = owner ? ERROR_ALREADY_EXISTS : GetLastError();
    if (owner) CloseHandle(owner);
    LocalFree(descriptor);
    return error == ERROR_ALREADY_EXISTS || error == ERROR_ACCESS_DENIED ? E_InUse : E_Error;
  }
  path_ = PipePath(name, sid);
  HANDLE first = NewInstance(path_, descriptor, true);
  if (first == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    CloseHandle(owner);
    LocalFree(descriptor);
    return error == ERROR_ACCESS_DENIED || error == ERROR_PIPE_BUSY ? E_InUse : E_Error;
  }
  handle_ = reinterpret_cast<intptr_t>(first);
  owner_ = owner;
  security_ = descriptor;
  wake_ = std::make_shared<PipeWake>();
  return E_None;
}

NamedPipe::Result NamedPipe::open(const rtl::OUString& name, const Security& security, PipeConnection& connection) {
  connection.close();
  if (!isValidName(name)) return E_Invalid;
  rtl::OUString sid = UserSid(security);
  if (sid.isEmpty()) return E_Error;
  rtl::OUString path = PipePath(name, sid);
  for (int attempt = 0; attempt < 20; ++attempt) {
    // Identification only: a server may learn who we are, never act as us.
    HANDLE handle = CreateFileW(Wide(path), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      if (!ServerIsUser(handle, sid)) {
        CloseHandle(handle);
        return E_Refused;
      }
      connection.handle_ = reinterpret_cast<intptr_t>(handle);
      return E_None;
    }
    DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return E_NotFound;
    if (error == ERROR_ACCESS_DENIED) return E_Refused;
    if (error != ERROR_PIPE_BUSY) return E_Error;
    // Every instance is taken: the server makes the next one as soon as it accepted.
    WaitNamedPipeW(Wide(path), 500);
  }
  return E_InUse;
}

NamedPipe::Result NamedPipe::accept(PipeConnection& connection) {
  connection.close();
  if (!isValid() && owner_) {
    // The instance after the last connection could not be made then; try again.
    HANDLE next = NewInstance(path_, security_, false);
    if (next != INVALID_HANDLE_VALUE) handle_ = reinterpret_cast<intptr_t>(next);
  }
  if (!isValid()) return E_Error;
  HANDLE instance = reinterpret_cast<HANDLE>(handle_);
  Overlapped overlapped;
  if (!ConnectNamedPipe(instance, &overlapped)) {
    DWORD error = GetLastError();
    DWORD ignored = 0;
    if (error == ERROR_IO_PENDING) {
      if (!Finish(instance, overlapped, ignored, INFINITE, wake_.get())) return E_Error;
    } else if (error != ERROR_PIPE_CONNECTED) {
      return E_Error;
    }
  }
  // The connected instance goes to the caller; the next client finds a fresh one.
  HANDLE next = NewInstance(path_, security_, false);
  handle_ = next == INVALID_HANDLE_VALUE ? PipeConnection::kNoHandle : reinterpret_cast<intptr_t>(next);
  connection.handle_ = reinterpret_cast<intptr_t>(instance);
  connection.wake_ = wake_;
  return E_None;
}

void NamedPipe::interrupt() {
  if (std::shared_ptr<PipeWake> wake = wake_) SetEvent(wake->event);
}

void NamedPipe::close() {
  interrupt();
  if (isValid()) CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = PipeConnection::kNoHandle;
  if (owner_) CloseHandle(owner_);
  owner_ = nullptr;
  if (security_) LocalFree(security_);
  security_ = nullptr;
  wake_.reset();
}

void NamedPipe::setFolderForTesting(const rtl::OUString&) {}

void NamedPipe::setOwnUserForTesting(long) {}

}  // namespace vos
