// What the office knows about its installation before its configuration runs: where the
// shared (base) and the user installation are, its bootstrap ini file and version file, the
// product key and install mode, and whether all of that is sound.
//
// Values come from the process's bootstrap variables (its own ini file beside the program,
// see rtl/bootstrap.h):
//   BaseInstallation   the shared installation's folder URL (default: $ORIGIN/..)
//   UserInstallation   the user installation's folder URL (no default)
//   VersionFile        the version file (default: $ORIGIN/versionrc, version.ini on Windows),
//                      whose "[Versions]" group maps each product key to the URL of the user
//                      installation made for it
//   ProductKey, InstallMode, buildid
#pragma once

#include <rtl/ustring.hxx>

namespace utl {

class Bootstrap {
 public:
  enum PathStatus {
    PATH_EXISTS,   // the URL is known and something is there
    PATH_VALID,    // the URL is known and well formed, nothing is there yet
    DATA_INVALID,  // the value is no usable file URL
    DATA_MISSING,  // there is no value
    DATA_UNKNOWN
  };
  enum Status { DATA_OK, MISSING_USER_INSTALL, INVALID_USER_INSTALL, INVALID_BASE_INSTALL };
  enum FailureCode {
    NO_FAILURE,
    MISSING_INSTALL_DIRECTORY,
    MISSING_BOOTSTRAP_FILE,
    MISSING_BOOTSTRAP_FILE_ENTRY,
    INVALID_BOOTSTRAP_FILE_ENTRY,
    MISSING_VERSION_FILE,
    MISSING_VERSION_FILE_ENTRY,
    INVALID_VERSION_FILE_ENTRY,
    MISSING_USER_DIRECTORY,
    INVALID_BOOTSTRAP_DATA
  };

  // The product key; without one, the program's file name.
  static rtl::OUString getProductKey();
  static rtl::OUString getProductKey(const rtl::OUString& defaultValue);
  static rtl::OUString getInstallMode(const rtl::OUString& defaultValue);
  static rtl::OUString getBuildIdData(const rtl::OUString& defaultValue);

  static PathStatus locateBaseInstallation(rtl::OUString& url);
  static PathStatus locateUserInstallation(rtl::OUString& url);
  static PathStatus locateUserData(rtl::OUString& url);  // the user installation's "user" folder
  static PathStatus locateBootstrapFile(rtl::OUString& url);
  static PathStatus locateVersionFile(rtl::OUString& url);

  // DATA_OK, or the first problem found, checked from the shared installation inwards.
  static Status checkBootstrapStatus(FailureCode& failure);

  // Forgets what was read, so a test can stage a new installation in the same process.
  static void reloadData();
};

}  // namespace utl
