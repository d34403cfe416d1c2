// Config: an ini file of settings, read at construction and written back by Flush (and by
// the destructor) when changed. Only the groups that changed are rewritten; every other
// line stays as it was, and the file is replaced atomically.
#pragma once

#include <tools/initext.hxx>
#include <tools/string.hxx>

class Config {
 public:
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

  // Writes the changes; false (the file untouched) when it cannot be written.
  bool Flush();

 private:
  String fileName_;
  ByteString group_;
  tools::IniText text_;
  bool modified_ = false;
};
