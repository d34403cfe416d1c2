#include "userlockfile.hxx"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>
#endif

#include <osl/file.h>
#include <rtl/random.h>
#include <tools/config.hxx>
#include <tools/initext.hxx>
#include <unotools/bootstrap.hxx>
#include <vcl/msgbox.hxx>
#include <vos/security.hxx>

#include "launcherresources.hxx"

namespace desktop {

namespace {

using rtl::OUString;

// Values in 7-bit ASCII; what does not fit becomes "?".
ByteString Ascii(const OUString& text) { return ByteString(String(text), RTL_TEXTENCODING_ASCII_US); }

ByteString UserName() {
  OUString name;
  vos::Security().getUserName(name);
  return Ascii(name);
}

ByteString HostName() {
  OUString name;
  vos::SocketAddress::getLocalHostname(name);
  return Ascii(name);
}

std::function<bool(unsigned char*, size_t)>& RandomSourceForTesting() {
  static std::function<bool(unsigned char*, size_t)> source;
  return source;
}
std::function<void()>& BeforeCreateForTesting() {
  static std::function<void()> call;
  return call;
}

bool RandomBytes(unsigned char* bytes, size_t count) {
  if (RandomSourceForTesting()) return RandomSourceForTesting()(bytes, count);
  rtlRandomPool pool = rtl_random_createPool();
  if (!pool) return false;
  bool ok = rtl_random_getBytes(pool, bytes, count) == rtl_Random_E_None;
  rtl_random_destroyPool(pool);
  return ok;
}

// 16 bytes, each uniform in 0..254 so the stamp never holds "FF", as two upper-case hex
// digits; empty when the random source fails (or keeps giving 0xFF), rather than waiting
// for it for ever.
ByteString MakeStamp() {
  char text[33];
  int made = 0;
  for (int round = 0; round < 64 && made < 16; ++round) {
    unsigned char bytes[16];
    if (!RandomBytes(bytes, sizeof bytes)) return ByteString();
    for (unsigned char byte : bytes) {
      if (byte == 0xFF || made == 16) continue;
      std::snprintf(text + 2 * made, 3, "%02X", byte);
      ++made;
    }
  }
  return made == 16 ? ByteString(text) : ByteString();
}

ByteString TimeText() {
  std::time_t now = std::time(nullptr);
  const char* text = std::ctime(&now);
  std::string line = text ? text : "";
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return ByteString(line.c_str());
}

String SystemPath(const OUString& url) {
  OUString path;
  return osl_getSystemPathFromFileURL(url, &path) == osl_File_E_None ? String(path) : String();
}

// The first "what" in text replaced by "with".
void ReplaceFirst(String& text, const char* what, const String& with) {
  text.SearchAndReplace(String::CreateFromAscii(what), with);
}

}  // namespace

UserLockFile::UserLockFile() {
  OUString user;
  utl::Bootstrap::PathState status = utl::Bootstrap::locateUserInstallation(user);
  if (status == utl::Bootstrap::PATH_FOUND || status == utl::Bootstrap::PATH_ABSENT) url_ = user + OUString(u"/.lock");
  Create();
}

UserLockFile::UserLockFile(const OUString& userInstallationUrl) : url_(userInstallationUrl + OUString(u"/.lock")) {
  Create();
}

UserLockFile::~UserLockFile() { Remove(); }

void UserLockFile::SetRandomSourceForTesting(std::function<bool(unsigned char*, size_t)> source) {
  RandomSourceForTesting() = std::move(source);
}

void UserLockFile::SetBeforeCreateForTesting(std::function<void()> call) { BeforeCreateForTesting() = std::move(call); }

void UserLockFile::Create() {
  // Looked up once: the user database may be a file read anew or a network service.
  user_ = UserName();
  host_ = HostName();
  stamp_ = MakeStamp();
  time_ = TimeText();
  if (!url_.isEmpty()) path_ = SystemPath(url_);
  if (path_.IsEmpty() || stamp_.IsEmpty()) return;
  switch (CreateWithRecord()) {
    case Created::Exists: fileExisted_ = true; break;
    case Created::Yes: ownsLock_ = true; break;
    case Created::Failed: break;  // no lock of ours: nothing to remove at the end either
  }
}

std::string UserLockFile::RecordBytes() const {
  tools::IniText text;
  auto write = [&](const char* key, const ByteString& value) {
    // A line end inside a value would make a line of its own.
    std::string safe = value.str();
    safe.erase(std::remove_if(safe.begin(), safe.end(), [](char c) { return c == '\r' || c == '\n'; }), safe.end());
    text.Write("Lockdata", key, safe);
  };
  write("User", user_);
  write("Host", host_);
  write("Stamp", stamp_);
  write("Time", time_);
  return text.Bytes();
}

// The record is written into the file the exclusive create made, through the same handle:
// another start sees no file, an empty one (someone else's lock: it asks) or our record. It
// goes again when the office ends, so it is not synced to the disk, and no temporary file
// is renamed over it (which would make the file system write it out at once, and its
// removal at the end wait for that). After a crash of the machine the file may come back
// empty or be gone; neither loses anything.
UserLockFile::Created UserLockFile::CreateWithRecord() {
  const std::string bytes = RecordBytes();
  bool written = true;
#ifdef _WIN32
  HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(path_.GetBuffer()), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? Created::Exists : Created::Failed;
  }
  DWORD done = 0;
  written = WriteFile(file, bytes.data(), DWORD(bytes.size()), &done, nullptr) && done == bytes.size();
  written = CloseHandle(file) && written;
#else
  ByteString path(path_, RTL_TEXTENCODING_UTF8);
  int fd = open(path.GetBuffer(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return errno == EEXIST ? Created::Exists : Created::Failed;
  for (size_t done = 0; written && done < bytes.size();) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    if (n > 0) done += size_t(n);
  }
  written = close(fd) == 0 && written;
#endif
  if (written) return Created::Yes;
  // An empty or cut record of ours would be asked about by every later start.
  osl_removeFile(url_);
  return Created::Failed;
}

UserLockFile::Record UserLockFile::ReadRecord() const {
  Record record;
  if (path_.IsEmpty()) return record;
  // A file that cannot be read (or is no file) reads as empty: no record.
  Config file(path_);
  file.SetGroup("Lockdata");
  record.user = file.ReadKey("User");
  record.host = file.ReadKey("Host");
  record.stamp = file.ReadKey("Stamp");
  record.time = file.ReadKey("Time");
  return record;
}

bool UserLockFile::IsOwnLock() {
  Record record = ReadRecord();
  // An unreadable file gives empty names, which are never ours: the user is asked.
  return !record.host.IsEmpty() && !record.user.IsEmpty() && record.host.Equals(host_) && record.user.Equals(user_);
}

bool UserLockFile::HoldsOurRecord() {
  Record record = ReadRecord();
  return record.user.Equals(user_) && record.host.Equals(host_) && record.stamp.Equals(stamp_);
}

short UserLockFile::AskUser() {
  Record record = ReadRecord();
  QuestionDialog box(nullptr, LauncherResId(2100));
  box.SetText(LauncherResId(10206).toString());
  String message = box.GetMessText();
  ReplaceFirst(message, "$u", String(record.user, RTL_TEXTENCODING_ASCII_US));
  ReplaceFirst(message, "$h", String(record.host, RTL_TEXTENCODING_ASCII_US));
  ReplaceFirst(message, "$t", String(record.time, RTL_TEXTENCODING_ASCII_US));
  box.SetMessText(message);
  return box.Execute();
}

bool UserLockFile::Check() {
  if (stamp_.IsEmpty()) return false;
  if (!fileExisted_) return true;
  ownsLock_ = false;
  bool foreign = !IsOwnLock();
  // Each round that loses the file to another start asks again, about that start's lock.
  for (int round = 0; round < 3; ++round) {
    if (foreign && AskUser() != RET_YES) return false;
    osl_removeFile(url_);
    if (BeforeCreateForTesting()) BeforeCreateForTesting()();
    switch (CreateWithRecord()) {
      case Created::Yes:
        ownsLock_ = true;
        return true;
      case Created::Exists:
        foreign = true;
        break;
      case Created::Failed:
        return true;  // the installation cannot be locked: go on without a lock of ours
    }
  }
  return false;
}

bool UserLockFile::Remove() {
  if (!ownsLock_) return false;
  ownsLock_ = false;
  // Another machine may have taken the installation over since: its lock stays.
  if (!HoldsOurRecord()) return false;
  return osl_removeFile(url_) == osl_File_E_None;
}

}  // namespace desktop
