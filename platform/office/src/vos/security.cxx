#include <vos/security.hxx>

#include <string>

#ifdef _WIN32
#include <windows.h>
#include <sddl.h>
#else
#include <pwd.h>
#include <unistd.h>

#include <vector>
#endif

namespace vos {

#ifdef _WIN32

namespace {
rtl::OUString FromWide(const wchar_t* text, size_t length) {
  return rtl::OUString(reinterpret_cast<const sal_Unicode*>(text), sal_Int32(length));
}
}  // namespace

bool OSecurity::getUserName(rtl::OUString& name) const {
  wchar_t buffer[257];
  DWORD size = 257;
  if (!GetUserNameW(buffer, &size) || size == 0) return false;
  name = FromWide(buffer, size - 1);
  return true;
}

bool OSecurity::getUserIdent(rtl::OUString& ident) const {
  HANDLE token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  bool ok = false;
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::string buffer(size, '\0');
  if (size && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
    wchar_t* text = nullptr;
    if (ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
      ident = FromWide(text, wcslen(text));
      LocalFree(text);
      ok = true;
    }
  }
  CloseHandle(token);
  return ok;
}

OSocketAddr::TResult OSocketAddr::getLocalHostname(rtl::OUString& name) {
  wchar_t buffer[256];
  DWORD size = 256;
  if (!GetComputerNameExW(ComputerNameDnsHostname, buffer, &size) || size == 0) return E_Error;
  name = FromWide(buffer, size);
  return E_None;
}

#else

bool OSecurity::getUserName(rtl::OUString& name) const {
  std::vector<char> buffer(16384);
  struct passwd entry, *found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return false;
  name = rtl::OUString::fromUtf8(found->pw_name);
  return true;
}

bool OSecurity::getUserIdent(rtl::OUString& ident) const {
  ident = rtl::OUString::createFromAscii(std::to_string(geteuid()).c_str());
  return true;
}

OSocketAddr::TResult OSocketAddr::getLocalHostname(rtl::OUString& name) {
  char buffer[256] = {};
  if (gethostname(buffer, sizeof buffer - 1) != 0 || !buffer[0]) return E_Error;
  name = rtl::OUString::fromUtf8(buffer);
  return E_None;
}

#endif

}  // namespace vos
