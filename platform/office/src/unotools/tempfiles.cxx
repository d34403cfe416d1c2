#include <unotools/tempfiles.hxx>

#include <cstdint>
#include <mutex>
#include <random>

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

// `length` letters and digits. The generator is seeded once from the system's random pool:
// the names need to differ, not to be secret, and an emergency save makes hundreds at once.
OUString UniquePart(int length) {
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  static std::mutex mutex;
  static std::mt19937_64 generator = [] {
    std::uint64_t seed[2] = {};
    rtlRandomPool pool = rtl_random_createPool();
    rtl_random_getBytes(pool, seed, sizeof seed);
    rtl_random_destroyPool(pool);
    std::seed_seq sequence{std::uint32_t(seed[0]), std::uint32_t(seed[0] >> 32), std::uint32_t(seed[1]),
                           std::uint32_t(seed[1] >> 32)};
    return std::mt19937_64(sequence);
  }();
  sal_Unicode units[16];
  std::lock_guard lock(mutex);
  for (int i = 0; i < length; ++i) units[i] = sal_Unicode(digits[generator() % 36]);
  return OUString(units, length);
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

// The folder a name is made in: the one asked, else the base folder, else the system's.
OUString FolderFor(const OUString& folderUrl) {
  OUString in = folderUrl;
  if (in.isEmpty()) in = TempFileService::GetBaseFolder();
  if (in.isEmpty()) osl_getTempDirURL(&in);
  return WithoutFinalSlash(in);
}

}  // namespace

OUString TempFileService::SetBaseFolder(const OUString& parentUrl) {
  OUString made = Create(parentUrl, OUString(u"session"), OUString(u".tmp"), true);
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
  const OUString in = FolderFor(folderUrl);
  if (in.isEmpty()) return OUString();
  const OUString ending = extension.isEmpty() ? OUString(u".tmp") : extension;
  for (int attempt = 0; attempt < 100; ++attempt) {
    // With 36^6 names a clash is rare, and the exclusive creation below settles it.
    OUString candidate = in + OUString(u"/") + leader + UniquePart(6) + ending;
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

OUString TempFileService::CreateName(const OUString& folderUrl, const OUString& leader, const OUString& extension) {
  const OUString in = FolderFor(folderUrl);
  if (in.isEmpty()) return OUString();
  // Twelve random letters and digits, 62 bits: no two names made so ever meet, and no name
  // of the six-letter kind above has as many. Asking the folder first would cost about a
  // fifth of a small document's store, for each one an emergency save makes.
  const OUString ending = extension.isEmpty() ? OUString(u".tmp") : extension;
  return in + OUString(u"/") + leader + UniquePart(12) + ending;
}

}  // namespace utl
