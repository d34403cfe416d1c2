// Config: an ini file of settings, read at construction and written back by Flush (and by
// the destructor) when changed. Only the groups that changed are rewritten; every other
// line stays as it was, and the file is replaced atomically and durably. Files in a shared
// home may have been written by anybody: one over 1 MiB, or anything but a regular file, is
// not read (GetError says why) and never written.
#pragma once

#include <tools/initext.hxx>
#include <tools/string.hxx>

class Config {
 public:
  // Every ini file of the suite is far smaller.
  static constexpr std::size_t kMaxFileBytes = std::size_t(1) << 20;

  // `fileName` is a system path; a missing file reads as empty and is made by the first Flush.
  explicit Config(const String& fileName);
  ~Config();
  Config(const Config&) = delete;
  Config& operator=(const Config&) = delete;

  const String& GetPathName() const { return fileName_; }

  void SetGroup(const ByteString& group) { group_ = group; }
  const ByteString& GetGroup() const { return group_; }
  bool HasGroup(const ByteString& group) const;
  void DeleteGroup(const ByteString& group);
  sal_uInt16 GetGroupCount() const;
  ByteString GetGroupName(sal_uInt16 index) const;

  // In the current group.
  ByteString ReadKey(const ByteString& key) const { return ReadKey(key, ByteString()); }
  ByteString ReadKey(const ByteString& key, const ByteString& fallback) const;
  String ReadKey(const ByteString& key, rtl_TextEncoding encoding) const;
  // Line ends in a value are dropped: they would start lines of their own, keys or groups.
  void WriteKey(const ByteString& key, const ByteString& value);
  void WriteKey(const ByteString& key, const String& value, rtl_TextEncoding encoding);
  void DeleteKey(const ByteString& key);
  sal_uInt16 GetKeyCount() const;
  ByteString GetKeyName(sal_uInt16 index) const;
  ByteString ReadKey(sal_uInt16 index) const;

  // Writes the changes; false (the file untouched) when it cannot be written, or could not
  // be read.
  bool Flush();
  // Why the file was not read: empty when it was (or is missing), else a sentence naming it
  // ("... is larger than 1048576 bytes", "... is not a regular file", "cannot open ...").
  const std::string& GetError() const { return error_; }
  // A file that is removed again when its program ends (a lock record) needs no sync to the
  // disk: false makes Flush replace it atomically only.
  void SetDurable(bool durable) { durable_ = durable; }

 private:
  String fileName_;
  ByteString group_;
  tools::IniText text_;
  std::string error_;
  bool modified_ = false;
  bool durable_ = true;
};
