// The launcher's resource file, "dkt645" + language, and its texts with the built-in English
// ones used when the file is missing.
#pragma once

#include <tools/resmgr.hxx>
#include <tools/string.hxx>

namespace desktop {

// Made on first use; null when no resource file was found. Lives until the process ends.
ResMgr* launcherResources();

// A resource id of the launcher's resource file.
class LauncherResId : public ResourceId {
 public:
  explicit LauncherResId(sal_uInt16 id) : ResourceId(id, launcherResources()) {}
};

// The text of `id`, or `english` without a resource file.
String messageText(sal_uInt16 id, const char* english);

}  // namespace desktop
