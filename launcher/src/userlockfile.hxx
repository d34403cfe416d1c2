// The ".lock" file in the user installation: who runs an office on it, from which machine,
// since when. A user installation in a shared home folder can be reached from several
// machines; the single-instance pipe only finds an office on this one.
//
// Format: an ini file, group "Lockdata", keys "User", "Host", "Stamp" (32 upper-case hex
// digits) and "Time" (the C library's ctime text, 24 characters), values in ASCII.
#pragma once

#include <functional>
#include <string>

#include <rtl/ustring.hxx>
#include <tools/string.hxx>

namespace desktop {

class UserLockFile {
 public:
  // Locates the user installation through the office bootstrap and tries to create the file.
  UserLockFile();
  // For a given user installation (a file URL).
  explicit UserLockFile(const rtl::OUString& userInstallationUrl);
  ~UserLockFile();
  UserLockFile(const UserLockFile&) = delete;
  UserLockFile& operator=(const UserLockFile&) = delete;

  // May this process go on with the user installation? A lock of this user on this machine
  // (left by a crash) is taken over; a foreign one only when the user says yes. Taking one
  // over ends in an exclusive create of our own record: a start that got in between makes
  // the lock foreign again, and the user is asked about it. False also when no stamp could
  // be made (see HasStamp).
  bool Check();
  bool IsOwnLock();
  short AskUser();
  // Deletes the file when this process owns it and it still holds this process's record.
  bool Remove();

  const rtl::OUString& GetURL() const { return url_; }
  const ByteString& GetStamp() const { return stamp_; }
  const ByteString& GetTime() const { return time_; }
  bool OwnsLock() const { return ownsLock_; }
  bool FileExisted() const { return fileExisted_; }
  // False when the system's random source gave no stamp: then no lock is made or taken.
  bool HasStamp() const { return !stamp_.IsEmpty(); }

  // For tests: the random source (null: the system's), and a call made after an old lock
  // was deleted and before our record is created, where another start could slip in.
  static void SetRandomSourceForTesting(std::function<bool(unsigned char* bytes, size_t count)> source);
  static void SetBeforeCreateForTesting(std::function<void()> call);

 private:
  enum class Created { Yes, Exists, Failed };
  struct Record {
    ByteString user, host, stamp, time;
  };
  Record ReadRecord() const;
  void Create();
  // Creates the file when there is none, with our record in it; a file whose record could
  // not be written is removed again (Failed).
  Created CreateWithRecord();
  std::string RecordBytes() const;
  bool HoldsOurRecord();

  rtl::OUString url_;
  String path_;  // system path, empty when the user installation is unknown
  bool ownsLock_ = false;
  bool fileExisted_ = false;
  ByteString user_, host_;  // this process's, as the record names them
  ByteString stamp_;
  ByteString time_;
};

}  // namespace desktop
