// The office's configured folders, file URLs, from "org.zudidedire.Office.Common/Path/Current"
// ("Temp", "Backup"; defaults "$(user)/temp" and "$(user)/backup"), with their variables
// substituted.
#pragma once

#include <rtl/ustring.hxx>

class PathOptions {
 public:
  rtl::OUString GetTempPath() const;
  rtl::OUString GetBackupPath() const;

  // Replaces "$(inst)" (the shared installation), "$(user)" (the user installation's "user"
  // folder), "$(prog)" (the program's folder), "$(home)" and "$(work)" (the user's home),
  // "$(temp)" (the system's temporary folder), "$(langid)" (the office's language as a
  // decimal number) and "$(vlang)" (its ISO name); names in any letter case. An unknown
  // variable stays as written.
  rtl::OUString SubstituteVariable(const rtl::OUString& text) const;
};
