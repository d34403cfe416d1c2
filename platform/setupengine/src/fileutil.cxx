#include <setup/fileutil.hxx>

#include <tools/initext.hxx>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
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
  std::vector<char> buffer(size_t(1) << 20);
  while (left > 0) {
    ssize_t n = ::pread(in, buffer.data(), size_t(std::min<uint64_t>(left, buffer.size())), from);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(out, buffer.data() + done, size_t(n - done));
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
  static std::atomic<unsigned> serial{0};
  std::string temporary = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
  int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0777);
  if (out < 0) {
    *error = "cannot create " + temporary + ": " + std::strerror(errno);
    return false;
  }
  bool ok = CopyBytes(fd, offset, size, out);
  int saved = errno;
  ok = ::close(out) == 0 && ok;
  if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
    saved = errno ? errno : saved;
    ::unlink(temporary.c_str());
    *error = "cannot write " + path + ": " + std::strerror(saved);
    return false;
  }
  return true;
}

bool CopyFile(const std::string& source, const std::string& target, std::string* error) {
  int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    *error = "cannot open " + source + ": " + std::strerror(errno);
    return false;
  }
  struct stat st;
  bool ok = ::fstat(in, &st) == 0 && S_ISREG(st.st_mode);
  if (!ok) *error = source + " is not a file";
  ok = ok && CopyIntoFile(in, 0, uint64_t(st.st_size), target, st.st_mode & 0777, error);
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
