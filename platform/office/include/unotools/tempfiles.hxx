// Temporary files and folders with names of their own: each is made new (never an existing
// one taken over) with a unique middle part between an optional leader and extension.
#pragma once

#include <rtl/ustring.hxx>

namespace utl {

class TempFileService {
 public:
  // Makes a new, uniquely named folder inside the folder `parentUrl` and makes it the base
  // folder of every later name asked for without a folder. Its system path; empty (and the
  // base folder unchanged) when none could be made.
  static rtl::OUString SetBaseFolder(const rtl::OUString& parentUrl);
  // The base folder as a URL; empty until one was set.
  static rtl::OUString GetBaseFolder();

  // A new empty file (or, with `folder`, a new folder) in `folderUrl` (the base folder when
  // empty, else the system's temporary folder) named `leader`, a unique part and
  // `extension` (".tmp" when empty). Its URL; empty when none could be made.
  static rtl::OUString Create(const rtl::OUString& folderUrl, const rtl::OUString& leader = rtl::OUString(),
                              const rtl::OUString& extension = rtl::OUString(), bool folder = false);
  // A name of the same shape, for a caller that makes the file itself at once (a copy stored
  // there): its middle part is twelve random letters and digits (62 bits), so that no other
  // name made here ever has it; nothing is made and the folder is not asked.
  static rtl::OUString CreateName(const rtl::OUString& folderUrl, const rtl::OUString& leader = rtl::OUString(),
                                  const rtl::OUString& extension = rtl::OUString());
};

}  // namespace utl
