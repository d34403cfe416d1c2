#include <unotools/tempfiles.hxx>

#include <mutex>

#include <osl/file.h>
#include <rtl/random.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace utl {

namespace {

using rtl::OUString;

std::mutex baseMutex;
OUString& Base() {
  static OUString base;
  return base;
}

// Six letters and digits from the random pool: with 36^6 names a clash is rare, and the
// exclusive creation below settles it when one happens.
OUString UniquePart() {
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  rtlRandomPool pool = rtl_random_createPool();
  unsigned char bytes[6] = {};
  rtl_random_getBytes(pool, bytes, sizeof bytes);
  rtl_random_destroyPool(pool);
  OUString part;
  for (unsigned char byte : bytes) part += OUString(sal_Unicode(digits[byte % 36]));
  return part;
}

// Makes the file only when nothing is there yet: a name another file, folder or link already
// has is never taken over.
bool CreateNewFile(const OUString& url) {
  OUString path;
  if (osl_getSystemPathFromFileURL(url, &path) != osl_File_E_None) return false;
#ifdef _WIN32
  int fd = _wopen(reinterpret_cast<const wchar_t*>(path.getStr()), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                  _S_IREAD | _S_IWRITE);
  if (fd < 0) return false;
  _close(fd);
#else
  int fd = ::open(path.toUtf8().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
#endif
  return true;
}

OUString WithoutFinalSlash(OUString url) {
  while (url.getLength() > 1 && url.endsWithAsciiL("/", 1)) url = url.copy(0, url.getLength() - 1);
  return url;
}

}  // namespace

OUString TempFileService::SetBaseFolder(const OUString& parentUrl) {
  OUString made = Create(parentUrl, OUString(u"sv"), OUString(u".tmp"), true);
  OUString path;
  if (made.isEmpty() || osl_getSystemPathFromFileURL(made, &path) != osl_File_E_None) return OUString();
  std::lock_guard lock(baseMutex);
  Base() = made;
  return path;
}

OUString TempFileService::GetBaseFolder() {
  std::lock_guard lock(baseMutex);
  return Base();
}

OUString TempFileService::Create(const OUString& folderUrl, const OUString& leader, const OUString& extension, bool folder) {
  OUString in = folderUrl;
  if (in.isEmpty()) in = GetBaseFolder();
  if (in.isEmpty()) osl_getTempDirURL(&in);
  in = WithoutFinalSlash(in);
  if (in.isEmpty()) return OUString();
  const OUString ending = extension.isEmpty() ? OUString(u".tmp") : extension;
  for (int attempt = 0; attempt < 100; ++attempt) {
    OUString candidate = in + OUString(u"/") + leader + UniquePart() + ending;
    if (folder) {
      oslFileError made = osl_createDirectory(candidate);
      if (made == osl_File_E_None) return candidate;
      if (made != osl_File_E_EXIST) return OUString();
    } else {
      if (CreateNewFile(candidate)) return candidate;
      if (osl_getDirectoryItem(candidate) != osl_File_E_None) return OUString();  // not a clash: the folder refuses files
    }
  }
  return OUString();
}

}  // namespace utl
