/*
 * Gives files and memory blocks one byte-stream interface. Read, Write and Seek check the error
 * state, hand the transfer to GetData, PutData or SeekPos of the file or memory stream, and then
 * update position_. The line and character calls are built on Read and Write, so they obey the
 * same checks. Once error_ is set, reading, writing and seeking do nothing until it is reset, as
 * FileStream::Open does before it opens a file.
 */
#include <tools/stream.hxx>

#include "syspath.hxx"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#include <share.h>
#define SUITE_CLOSE _close
#define SUITE_FDOPEN _fdopen
#define SUITE_FSTAT _fstat64
typedef struct _stat64 SuiteStat;
#else
#include <unistd.h>
#define SUITE_CLOSE ::close
#define SUITE_FDOPEN fdopen
#define SUITE_FSTAT fstat
typedef struct stat SuiteStat;
#endif

LineBreak SystemLineBreak() {
#ifdef _WIN32
  return LINEBREAK_CRLF;
#else
  return LINEBREAK_LF;
#endif
}

// A short count without an error means the end of the data and sets eof_: asking for 5 bytes with
// 2 left returns 2. Reading exactly the last bytes does not set it; the next Read does.
sal_Size Stream::Read(void* data, sal_Size size) {
  if (error_ != STREAM_OK || size == 0) return 0;
  if (!(mode_ & STREAM_READ)) {
    SetError(STREAM_INVALID_ACCESS);
    return 0;
  }
  sal_Size done = GetData(data, size);
  position_ += done;
  if (done < size && error_ == STREAM_OK) eof_ = true;
  return done;
}

sal_Size Stream::Write(const void* data, sal_Size size) {
  if (error_ != STREAM_OK || size == 0) return 0;
  if (!(mode_ & STREAM_WRITE)) {
    SetError(STREAM_INVALID_ACCESS);
    return 0;
  }
  sal_Size done = PutData(data, size);
  position_ += done;
  // Unlike a short read, a short write is an error; position_ has still moved by the bytes that
  // were taken.
  if (done < size) SetError(STREAM_WRITE_ERROR);
  return done;
}

sal_uInt64 Stream::Seek(sal_uInt64 position) {
  if (error_ != STREAM_OK) return position_;
  eof_ = false;
  position_ = SeekPos(position);
  return position_;
}

sal_uInt64 Stream::SeekRel(sal_Int64 offset) {
  if (offset < 0 && sal_uInt64(-offset) > position_) return Seek(0);
  // A negative offset relies on unsigned wrap-around: position 10 and offset -4 give 6.
  return Seek(position_ + sal_uInt64(offset));
}

bool Stream::Flush() { return error_ == STREAM_OK && FlushData(); }

// Accepts LF, CR and CR LF as line ends. An empty line returns true with an empty string; false
// means that no byte was left or that an error came up. A line longer than STRING_LONGEST comes
// back in pieces over several calls.
bool Stream::ReadLine(ByteString& line) {
  line = ByteString();
  std::string text;
  bool any = false;
  char c;
  while (text.size() < STRING_LONGEST && Read(&c, 1) == 1) {
    any = true;
    if (c == '\n') break;
    if (c == '\r') {
      char next;
      // The byte after a lone CR belongs to the next line, so the position steps back over it:
      // "a\rb" gives "a", then "b".
      if (Read(&next, 1) == 1 && next != '\n') SeekRel(-1);
      break;
    }
    text += c;
  }
  if (!any || error_ != STREAM_OK) return false;
  line = ByteString(std::string_view(text));
  return true;
}

bool Stream::ReadByteStringLine(String& line, rtl_TextEncoding encoding) {
  ByteString bytes;
  bool read = ReadLine(bytes);
  line = String(bytes, encoding);
  return read;
}

bool Stream::WriteLine(const ByteString& line) {
  // Indexed by lineBreak_, so the order must match the LineBreak values.
  static const char* const ends[] = {"\r", "\n", "\r\n"};
  Write(line.GetBuffer(), line.Len());
  const char* end = ends[lineBreak_];
  Write(end, std::strlen(end));
  return error_ == STREAM_OK;
}

bool Stream::WriteByteStringLine(const String& line, rtl_TextEncoding encoding) {
  return WriteLine(ByteString(line, encoding));
}

Stream& Stream::operator>>(char& c) {
  Read(&c, 1);
  return *this;
}

Stream& Stream::operator>>(sal_uInt8& c) {
  Read(&c, 1);
  return *this;
}

Stream& Stream::operator<<(const char* text) { return Put(text, text ? std::strlen(text) : 0); }

// Files.

namespace {

StreamError FromErrno(int error) {
  switch (error) {
    case ENOENT: return STREAM_FILE_NOT_FOUND;
    case ENOTDIR: return STREAM_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return STREAM_ACCESS_DENIED;
    case ENOSPC: return STREAM_DISK_FULL;
    case ENOMEM: return STREAM_OUT_OF_MEMORY;
    case EINVAL: return STREAM_INVALID_PARAMETER;
    default: return STREAM_GENERAL_ERROR;
  }
}

}  // namespace

bool FileStream::Open(const String& fileName, StreamMode mode) {
  Close();
  ResetError();
  fileName_ = fileName;
  mode_ = mode;
  position_ = 0;
  writing_ = false;
  if (!(mode & (STREAM_READ | STREAM_WRITE))) {
    SetError(STREAM_INVALID_PARAMETER);
    return false;
  }
  bool reading = mode & STREAM_READ, writing = mode & STREAM_WRITE;
  int flags = reading && writing ? O_RDWR : writing ? O_WRONLY : O_RDONLY;
  if (writing && !(mode & STREAM_MUST_EXIST)) flags |= O_CREAT;
  if (writing && (mode & STREAM_TRUNCATE)) flags |= O_TRUNC;
  tools::detail::SysString path = tools::detail::ToSystem(fileName.str());
#ifdef _WIN32
  int share = (mode & STREAM_DENY_ALL)     ? _SH_DENYRW
              : (mode & STREAM_DENY_WRITE) ? _SH_DENYWR
              : (mode & STREAM_DENY_READ)  ? _SH_DENYRD
                                           : _SH_DENYNO;
  int fd = -1;
  errno = _wsopen_s(&fd, path.c_str(), flags | _O_BINARY | _O_NOINHERIT, share, _S_IREAD | _S_IWRITE);
#else
  int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
#endif
  if (fd < 0) {
    SetError(FromErrno(errno));
    return false;
  }
  SuiteStat info;
  // POSIX systems let a directory be opened for reading, so it has to be caught here before it
  // passes as a file.
  if (SUITE_FSTAT(fd, &info) == 0 && (info.st_mode & S_IFMT) == S_IFDIR) {
    SUITE_CLOSE(fd);
    SetError(STREAM_ACCESS_DENIED);
    return false;
  }
  // The descriptor is already open, so "wb" does not truncate here; O_TRUNC above decides that.
  // From here on fclose also closes the descriptor.
  file_ = SUITE_FDOPEN(fd, reading && writing ? "r+b" : writing ? "wb" : "rb");
  if (!file_) {
    // Read errno before closing, since the close may overwrite it.
    SetError(FromErrno(errno));
    SUITE_CLOSE(fd);
    return false;
  }
  return true;
}

bool FileStream::Close() {
  if (!file_) return GetError() == STREAM_OK;
  bool ok = true;
  if (std::fflush(file_) != 0) {
    SetError(FromErrno(errno));
    ok = false;
  }
  if (std::fclose(file_) != 0 && ok) {
    SetError(FromErrno(errno));
    ok = false;
  }
  // fclose gives up the FILE even when it fails, so the pointer must not be used again.
  file_ = nullptr;
  return ok && GetError() == STREAM_OK;
}

// Standard C streams need a seek between writing and reading.
void FileStream::Turn(bool writing) {
  if (writing_ != writing) {
    std::fflush(file_);
    std::fseek(file_, 0, SEEK_CUR);
    writing_ = writing;
  }
}

sal_Size FileStream::GetData(void* data, sal_Size size) {
  if (!file_) {
    SetError(STREAM_INVALID_ACCESS);
    return 0;
  }
  Turn(false);
  sal_Size done = std::fread(data, 1, size, file_);
  if (done < size && std::ferror(file_)) SetError(FromErrno(errno ? errno : EIO));
  return done;
}

sal_Size FileStream::PutData(const void* data, sal_Size size) {
  if (!file_) {
    SetError(STREAM_INVALID_ACCESS);
    return 0;
  }
  Turn(true);
  // Cleared so that a value left by an earlier call is not taken for the cause of a short write.
  errno = 0;
  sal_Size done = std::fwrite(data, 1, size, file_);
  if (done < size) SetError(errno ? FromErrno(errno) : STREAM_WRITE_ERROR);
  return done;
}

sal_uInt64 FileStream::SeekPos(sal_uInt64 position) {
  if (!file_) return 0;
  if (writing_) std::fflush(file_);
  // The seek below already separates writing from reading, so a read that follows needs no further
  // turn.
  writing_ = false;
#ifdef _WIN32
  int failed = position == STREAM_END ? _fseeki64(file_, 0, SEEK_END) : _fseeki64(file_, static_cast<long long>(position), SEEK_SET);
  if (failed) SetError(STREAM_GENERAL_ERROR);
  return sal_uInt64(_ftelli64(file_));
#else
  int failed = position == STREAM_END ? fseeko(file_, 0, SEEK_END) : fseeko(file_, off_t(position), SEEK_SET);
  if (failed) SetError(FromErrno(errno));
  return sal_uInt64(ftello(file_));
#endif
}

bool FileStream::FlushData() {
  if (!file_) return true;
  if (std::fflush(file_) != 0) {
    SetError(FromErrno(errno));
    return false;
  }
  return true;
}

// Memory.

MemoryStream::MemoryStream() { mode_ = STREAM_READWRITE; }

MemoryStream::MemoryStream(void* buffer, sal_Size size, StreamMode mode)
    : fixed_(static_cast<char*>(buffer)), capacity_(size), size_(size) {
  mode_ = mode;
}

sal_Size MemoryStream::GetData(void* data, sal_Size size) {
  sal_Size left = position_ < size_ ? size_ - sal_Size(position_) : 0;
  sal_Size done = std::min(size, left);
  if (done) std::memcpy(data, static_cast<const char*>(GetData()) + position_, done);
  return done;
}

sal_Size MemoryStream::PutData(const void* data, sal_Size size) {
  sal_Size at = sal_Size(position_), done = size;
  if (fixed_) {
    // With a capacity of 10 and position 8, a write of 5 bytes stores 2 and sets the error.
    done = at < capacity_ ? std::min(size, capacity_ - at) : 0;
    if (done < size) SetError(STREAM_OUT_OF_MEMORY);
    if (done) std::memcpy(fixed_ + at, data, done);
  } else {
    if (own_.size() < at + size) own_.resize(at + size);
    std::memcpy(own_.data() + at, data, size);
  }
  // Overwriting bytes in the middle must not shorten the content, hence the maximum.
  size_ = std::max(size_, at + done);
  return done;
}

sal_uInt64 MemoryStream::SeekPos(sal_uInt64 position) { return std::min<sal_uInt64>(position, size_); }
