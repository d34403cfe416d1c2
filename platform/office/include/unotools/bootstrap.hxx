// What the office knows about its installation before its configuration runs: where the
// shared (base) and the user installation are, its bootstrap ini file and version file, the
// product key and install mode, and whether all of that is sound.
//
// Values come from the process's bootstrap variables (its own ini file beside the program,
// see rtl/bootstrap.h):
//   BaseInstallation   the shared installation's folder URL (default: $ORIGIN/..)
//   UserInstallation   the user installation's folder URL (no default)
//   VersionFile        the version file (default: $ORIGIN/versionsrc, versions.ini on Windows),
//                      whose "[Versions]" group maps each product key to the URL of the user
//                      installation made for it
//   ProductKey, InstallMode, buildid
#pragma once

#include <rtl/ustring.hxx>

namespace utl {

class Bootstrap {
 public:
  enum PathState {
    PATH_FOUND,   // the URL is known and something is there
    PATH_ABSENT,    // the URL is known and well formed, nothing is there yet
    VALUE_INVALID,  // the value is no usable file URL
    VALUE_MISSING,  // there is no value
    VALUE_UNKNOWN
  };
  enum InstallationState { INSTALLATION_OK, USER_INSTALLATION_MISSING, USER_INSTALLATION_INVALID, BASE_INSTALLATION_INVALID };
  enum Failure {
    FAILURE_NONE,
    FAILURE_NO_INSTALLATION_FOLDER,
    FAILURE_BOOTSTRAP_FILE_MISSING,
    FAILURE_BOOTSTRAP_ENTRY_MISSING,
    FAILURE_BOOTSTRAP_ENTRY_INVALID,
    FAILURE_VERSION_FILE_MISSING,
    FAILURE_VERSION_ENTRY_MISSING,
    FAILURE_VERSION_ENTRY_INVALID,
    FAILURE_NO_USER_FOLDER,
    FAILURE_BOOTSTRAP_DATA_INVALID
  };

  // The product key; without one, the program's file name.
  static rtl::OUString getProductKey();
  static rtl::OUString getProductKey(const rtl::OUString& defaultValue);
  static rtl::OUString getInstallMode(const rtl::OUString& defaultValue);
  static rtl::OUString getBuildIdData(const rtl::OUString& defaultValue);

  static PathState locateBaseInstallation(rtl::OUString& url);
  static PathState locateUserInstallation(rtl::OUString& url);
  static PathState locateUserData(rtl::OUString& url);  // the user installation's "user" folder
  static PathState locateBootstrapFile(rtl::OUString& url);
  static PathState locateVersionFile(rtl::OUString& url);

  // INSTALLATION_OK, or the first problem found, checked from the shared installation inwards.
  static InstallationState checkBootstrapStatus(Failure& failure);

  // Forgets what was read, so a test can stage a new installation in the same process.
  static void reloadData();
};

}  // namespace utl
