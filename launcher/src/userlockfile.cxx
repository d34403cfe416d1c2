#include "userlockfile.hxx"

#include <cstdio>
#include <ctime>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <osl/file.h>
#include <rtl/random.h>
#include <tools/config.hxx>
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

// 16 bytes, each uniform in 0..254 so the stamp never holds "FF", as two upper-case hex digits.
ByteString MakeStamp() {
  rtlRandomPool pool = rtl_random_createPool();
  char text[33];
  for (int i = 0; i < 16;) {
    unsigned char byte = 0xFF;
    rtl_random_getBytes(pool, &byte, 1);
    if (byte == 0xFF) continue;
    std::snprintf(text + 2 * i, 3, "%02X", byte);
    ++i;
  }
  rtl_random_destroyPool(pool);
  return ByteString(text);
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

void UserLockFile::Create() {
  stamp_ = MakeStamp();
  time_ = TimeText();
  if (!url_.isEmpty()) path_ = SystemPath(url_);
  if (path_.IsEmpty()) return;
  if (!CreateExclusive() && osl_getDirectoryItem(url_) == osl_File_E_None) {
    fileExisted_ = true;
    return;
  }
  // Created, or creation failed for another reason: the record decides whether we own it.
  ownsLock_ = WriteRecord();
}

bool UserLockFile::CreateExclusive() {
#ifdef _WIN32
  HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(path_.GetBuffer()), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
#else
  ByteString path(path_, RTL_TEXTENCODING_UTF8);
  int fd = open(path.GetBuffer(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  close(fd);
  return true;
#endif
}

bool UserLockFile::WriteRecord() {
  if (path_.IsEmpty()) return false;
  Config file(path_);
  file.SetGroup("Lockdata");
  file.WriteKey("User", UserName());
  file.WriteKey("Host", HostName());
  file.WriteKey("Stamp", stamp_);
  file.WriteKey("Time", time_);
  return file.Flush();
}

bool UserLockFile::IsOwnLock() {
  if (path_.IsEmpty()) return false;
  Config file(path_);
  file.SetGroup("Lockdata");
  ByteString host = file.ReadKey("Host");
  ByteString user = file.ReadKey("User");
  // An unreadable file gives empty names, which are never ours: the user is asked.
  return !host.IsEmpty() && !user.IsEmpty() && host.Equals(HostName()) && user.Equals(UserName());
}

bool UserLockFile::HoldsOurRecord() {
  Config file(path_);
  file.SetGroup("Lockdata");
  return file.ReadKey("User").Equals(UserName()) && file.ReadKey("Host").Equals(HostName()) &&
         file.ReadKey("Stamp").Equals(stamp_);
}

short UserLockFile::AskUser() {
  Config file(path_);
  file.SetGroup("Lockdata");
  QuestionDialog box(nullptr, LauncherResId(2100));
  box.SetText(LauncherResId(10206).toString());
  String message = box.GetMessText();
  ReplaceFirst(message, "$u", String(file.ReadKey("User"), RTL_TEXTENCODING_ASCII_US));
  ReplaceFirst(message, "$h", String(file.ReadKey("Host"), RTL_TEXTENCODING_ASCII_US));
  ReplaceFirst(message, "$t", String(file.ReadKey("Time"), RTL_TEXTENCODING_ASCII_US));
  box.SetMessText(message);
  return box.Execute();
}

bool UserLockFile::Check() {
  if (!fileExisted_) return true;
  if (IsOwnLock() || AskUser() == RET_YES) {
    osl_removeFile(url_);
    CreateExclusive();
    ownsLock_ = WriteRecord();
    return true;
  }
  ownsLock_ = false;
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
