// The documents an emergency save left for the next start to offer back: one entry per
// document, kept in the user's configuration ("org.zudidedire.Office.Common/Recovery",
// "Entries") so that it outlives the process that wrote it.
#pragma once

#include <vector>

#include <rtl/ustring.hxx>

struct RecoveryEntry {
  rtl::OUString sourceUrl;   // where the document came from; its title for a new one
  rtl::OUString filterName;  // empty when it was loaded without one
  rtl::OUString backupUrl;   // its saved copy; the source URL again for a document kept as it was
};

class RecoveryList {
 public:
  bool IsEmpty() const;
  // The oldest entry, removed from the list and from the user's configuration on disk; false
  // when the list is empty.
  bool TakeNext(RecoveryEntry& entry);
  // Appends entries; they reach the disk when the configuration is stored.
  void Add(const RecoveryEntry& entry);
  void Add(const std::vector<RecoveryEntry>& entries);
};
