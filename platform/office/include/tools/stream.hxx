// Byte streams: files and memory, read and written in bytes and in lines.
//
// A stream keeps the first error that happens (GetError) until ResetError; while it holds
// one, reads give nothing and writes write nothing, so a failure in the middle of a file is
// never followed by a silently shortened remainder. The end of the data is no error (IsEof).
// Writes to files are buffered: a full disk may show only at Flush or Close, which report it.
#pragma once

#include <tools/string.hxx>

#include <cstdio>
#include <vector>

typedef sal_uInt16 StreamMode;
inline constexpr StreamMode STREAM_READ = 0x0001;
inline constexpr StreamMode STREAM_WRITE = 0x0002;
inline constexpr StreamMode STREAM_MUST_EXIST = 0x0004;  // writing: fail when the file is missing
inline constexpr StreamMode STREAM_TRUNCATE = 0x0008;    // writing: start with an empty file
// (Windows) what others may not do with the file while it is open.
inline constexpr StreamMode STREAM_DENY_READ = 0x0200;
inline constexpr StreamMode STREAM_DENY_WRITE = 0x0400;
inline constexpr StreamMode STREAM_DENY_ALL = 0x0800;
inline constexpr StreamMode STREAM_READWRITE = STREAM_READ | STREAM_WRITE;

typedef sal_uInt32 StreamError;
inline constexpr StreamError STREAM_OK = 0;
inline constexpr StreamError STREAM_GENERAL_ERROR = 1;
inline constexpr StreamError STREAM_FILE_NOT_FOUND = 2;
inline constexpr StreamError STREAM_PATH_NOT_FOUND = 3;
inline constexpr StreamError STREAM_ACCESS_DENIED = 4;
inline constexpr StreamError STREAM_SHARING_VIOLATION = 5;
inline constexpr StreamError STREAM_INVALID_PARAMETER = 6;
inline constexpr StreamError STREAM_READ_ERROR = 7;
inline constexpr StreamError STREAM_WRITE_ERROR = 8;
inline constexpr StreamError STREAM_DISK_FULL = 9;
inline constexpr StreamError STREAM_OUT_OF_MEMORY = 10;
inline constexpr StreamError STREAM_INVALID_ACCESS = 11;  // read on a write-only stream and the like

inline constexpr sal_uInt64 STREAM_END = ~sal_uInt64(0);

enum LineBreak { LINEBREAK_CR, LINEBREAK_LF, LINEBREAK_CRLF };
// The line break of text files written on this system.
LineBreak SystemLineBreak();

class Stream {
 public:
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  virtual ~Stream() = default;

  StreamError GetError() const { return error_; }
  // Keeps the first error: a later one does not hide what went wrong first.
  void SetError(StreamError error) {
    if (error_ == STREAM_OK) error_ = error;
  }
  void ResetError() {
    error_ = STREAM_OK;
    eof_ = false;
  }
  bool IsEof() const { return eof_; }
  bool good() const { return error_ == STREAM_OK && !eof_; }
  StreamMode GetStreamMode() const { return mode_; }
  bool IsWritable() const { return (mode_ & STREAM_WRITE) != 0; }

  // The number of bytes read; fewer than asked at the end of the data (IsEof) or on an error.
  sal_Size Read(void* data, sal_Size size);
  sal_Size Write(const void* data, sal_Size size);
  // STREAM_END goes to the end; returns the new position.
  sal_uInt64 Seek(sal_uInt64 position);
  sal_uInt64 SeekRel(sal_Int64 offset);
  sal_uInt64 Tell() const { return position_; }
  bool Flush();

  // A line ends at LF, CR or CR LF; the line end is not part of the text. False when no line
  // was left to read. A line longer than a string holds comes back in pieces.
  bool ReadLine(ByteString& line);
  bool ReadByteStringLine(String& line, rtl_TextEncoding encoding);
  // Writes the text and the stream's line break.
  bool WriteLine(const ByteString& line);
  bool WriteByteStringLine(const String& line, rtl_TextEncoding encoding);
  void SetLineBreak(LineBreak lineBreak) { lineBreak_ = lineBreak; }
  LineBreak GetLineBreak() const { return lineBreak_; }

  Stream& operator>>(char& c);
  Stream& operator>>(sal_uInt8& c);
  Stream& operator<<(char c) { return Put(&c, 1); }
  Stream& operator<<(const char* text);
  Stream& operator<<(const ByteString& text) { return Put(text.GetBuffer(), text.Len()); }

 protected:
  Stream() = default;
  // The medium: each moves `position_` by what it did and reports errors with SetError.
  virtual sal_Size GetData(void* data, sal_Size size) = 0;
  virtual sal_Size PutData(const void* data, sal_Size size) = 0;
  virtual sal_uInt64 SeekPos(sal_uInt64 position) = 0;
  virtual bool FlushData() { return true; }

  StreamMode mode_ = 0;
  sal_uInt64 position_ = 0;

 private:
  Stream& Put(const void* data, sal_Size size) {
    Write(data, size);
    return *this;
  }

  StreamError error_ = STREAM_OK;
  bool eof_ = false;
  LineBreak lineBreak_ = SystemLineBreak();
};

class FileStream : public Stream {
 public:
  FileStream() = default;
  FileStream(const String& fileName, StreamMode mode) { Open(fileName, mode); }
  ~FileStream() override { Close(); }

  // A missing file read gives STREAM_FILE_NOT_FOUND; opening clears the old error.
  bool Open(const String& fileName, StreamMode mode);
  // Writes what is buffered; false (and the error set) when that fails.
  bool Close();
  bool IsOpen() const { return file_ != nullptr; }
  const String& GetFileName() const { return fileName_; }

 protected:
  sal_Size GetData(void* data, sal_Size size) override;
  sal_Size PutData(const void* data, sal_Size size) override;
  sal_uInt64 SeekPos(sal_uInt64 position) override;
  bool FlushData() override;

 private:
  void Turn(bool writing);

  std::FILE* file_ = nullptr;
  String fileName_;
  bool writing_ = false;
};

// In memory: a growing buffer of its own, or a fixed one of the caller's (a write past its
// end fails with STREAM_OUT_OF_MEMORY and writes nothing of what does not fit).
class MemoryStream : public Stream {
 public:
  MemoryStream();
  MemoryStream(void* buffer, sal_Size size, StreamMode mode);

  const void* GetData() const { return fixed_ ? fixed_ : own_.data(); }
  sal_Size GetSize() const { return size_; }

 protected:
  sal_Size GetData(void* data, sal_Size size) override;
  sal_Size PutData(const void* data, sal_Size size) override;
  sal_uInt64 SeekPos(sal_uInt64 position) override;

 private:
  std::vector<char> own_;
  char* fixed_ = nullptr;
  sal_Size capacity_ = 0;
  sal_Size size_ = 0;
};
