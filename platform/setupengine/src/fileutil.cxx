#include <setup/fileutil.hxx>

#include <tools/initext.hxx>
#include <tools/string.hxx>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace setup {

bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* error, size_t limit) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    *error = path + " is not a file";
    return false;
  }
  bytes->clear();
  char buffer[65536];
  while (true) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = "cannot read " + path + ": " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    if (bytes->size() + size_t(n) > limit) {
      *error = path + " is too large";
      ::close(fd);
      return false;
    }
    bytes->append(buffer, size_t(n));
  }
  ::close(fd);
  return true;
}

bool WriteNewFile(const std::string& path, const std::string& bytes, std::string* error) {
  std::string why;
  if (!tools::ReplaceFileAtomically(path, bytes, &why)) {
    *error = "cannot write " + path + (why.empty() ? "" : ": " + why);
    return false;
  }
  return true;
}

namespace {

// Moves `size` bytes from `in` (at `offset`) to `out`: in the kernel where it can, else
// through a buffer.
bool CopyBytes(int in, uint64_t offset, uint64_t size, int out) {
  off_t from = off_t(offset);
  uint64_t left = size;
  while (left > 0) {
    ssize_t n = ::copy_file_range(in, &from, out, nullptr, size_t(std::min<uint64_t>(left, 1u << 30)), 0);
    if (n > 0) {
      left -= uint64_t(n);
      continue;
    }
    if (n == 0) return false;  // the source ended early
    if (errno == EINTR) continue;
    if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return false;
    break;
  }
  if (left == 0) return true;
  constexpr size_t kBuffer = size_t(1) << 20;
  std::unique_ptr<char[]> buffer(new char[kBuffer]);
  while (left > 0) {
    ssize_t n = ::pread(in, buffer.get(), size_t(std::min<uint64_t>(left, kBuffer)), from);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(out, buffer.get() + done, size_t(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      done += w;
    }
    from += n;
    left -= uint64_t(n);
  }
  return true;
}

}  // namespace

bool CopyIntoFile(int fd, uint64_t offset, uint64_t size, const std::string& path, unsigned mode, std::string* error) {
  // A new file is written in place: until the run is complete nothing claims it. One that
  // is there already is replaced through a temporary file and a rename.
  static std::atomic<unsigned> serial{0};
  static const std::string pid = std::to_string(::getpid());
  std::string target = path;
  int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0777);
  bool replacing = out < 0 && errno == EEXIST;
  if (replacing) {
    target = path + ".tmp" + pid + "-" + std::to_string(serial++);
    out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0777);
  }
  if (out < 0) {
    *error = "cannot create " + target + ": " + std::strerror(errno);
    return false;
  }
  bool ok = CopyBytes(fd, offset, size, out);
  int saved = errno;
  ok = ::close(out) == 0 && ok;
  if (!ok || (replacing && ::rename(target.c_str(), path.c_str()) != 0)) {
    saved = errno ? errno : saved;
    ::unlink(target.c_str());
    *error = "cannot write " + path + ": " + std::strerror(saved);
    return false;
  }
  return true;
}

int OpenRegularFile(const std::string& path, uint64_t* size, unsigned* mode) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    return -1;
  }
  if (size) *size = uint64_t(st.st_size);
  if (mode) *mode = st.st_mode & 0777;
  return fd;
}

bool CopyFile(const std::string& source, const std::string& target, std::string* error) {
  uint64_t size = 0;
  unsigned mode = 0;
  int in = OpenRegularFile(source, &size, &mode);
  if (in < 0) {
    *error = "cannot open " + source + ": " + std::strerror(errno);
    return false;
  }
  bool ok = CopyIntoFile(in, 0, size, target, mode, error);
  ::close(in);
  return ok;
}

bool SyncFileSystem(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::syncfs(fd) == 0;
  ::close(fd);
  return ok;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (name.empty()) return folder;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool IsFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void Wipe(std::string& secret) {
  // explicit_bzero: a plain memset of memory about to be freed may be left out by the compiler.
  if (!secret.empty()) explicit_bzero(secret.data(), secret.size());
  secret.clear();
}

void Wipe(ByteString& secret) {
  // The string's own bytes, not a copy of them.
  Wipe(const_cast<std::string&>(secret.str()));
}

}  // namespace setup

bool FileCopier::Copy() {
  std::error_code ec;
  std::filesystem::create_directories(setup::FolderOf(target_), ec);
  if (ec) {
    error_ = "cannot make the folder of " + target_;
    return false;
  }
  return setup::CopyFile(source_, target_, &error_);
}
