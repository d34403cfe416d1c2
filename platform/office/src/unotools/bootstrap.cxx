/*
 * Finds where the installation, the user installation, the ini file and the version file lie, and
 * judges whether together they make a usable setup. Locate turns a bootstrap value into an
 * absolute URL and a PathState tested on disk, and the public locate methods build on it or run
 * the same test. checkBootstrapStatus makes these lookups in a fixed order and stops at the first
 * that fails, so its Failure names the earliest problem. No result is kept here between calls.
 */
#include <unotools/bootstrap.hxx>

#include <mutex>
#include <optional>

#include <osl/file.h>
#include <rtl/bootstrap.hxx>
#include <tools/config.hxx>

namespace utl {

namespace {

using rtl::OUString;

#ifdef _WIN32
constexpr char16_t kDefaultVersionFile[] = u"$ORIGIN/versions.ini";
#else
constexpr char16_t kDefaultVersionFile[] = u"$ORIGIN/versionsrc";
#endif

struct Location {
  OUString url;
  Bootstrap::PathState status = Bootstrap::VALUE_UNKNOWN;
};

OUString WithoutTrailingSlashes(OUString url) {
  while (url.getLength() > 8 && url.endsWithAsciiL("/", 1)) url = url.copy(0, url.getLength() - 1);
  return url;
}

// `url` resolved to a plain absolute file URL ("$ORIGIN/.." and the like) without trailing
// slashes, so that URLs compare and print well.
OUString Plain(const OUString& url) {
  OUString absolute;
  if (osl_getAbsoluteFileURL(OUString(u"file:///"), url, &absolute) != osl_File_E_None) absolute = url;
  return WithoutTrailingSlashes(absolute);
}

// A URL from a bootstrap value: missing, not a file URL of this machine, or there or not.
Location Locate(const char16_t* name, const char16_t* defaultValue) {
  Location where;
  OUString value;
  bool found = rtl_bootstrap_get(OUString(name), &value, nullptr);
  // The default stands in only for an absent entry. One that is present but empty skips it and
  // ends as VALUE_MISSING below. The macros are expanded by hand because the default has not
  // passed through rtl_bootstrap_get.
  if (!found && defaultValue) {
    value = OUString(defaultValue);
    rtl_bootstrap_expandMacros(&value);
    found = true;
  }
  if (!found || value.isEmpty()) {
    where.status = Bootstrap::VALUE_MISSING;
    return where;
  }
  OUString absolute, path;
  if (!value.matchIgnoreAsciiCaseAsciiL("file:", 5) ||
      osl_getAbsoluteFileURL(OUString(u"file:///"), value, &absolute) != osl_File_E_None ||
      osl_getSystemPathFromFileURL(absolute, &path) != osl_File_E_None) {
    where.url = value;
    where.status = Bootstrap::VALUE_INVALID;
    return where;
  }
  where.url = WithoutTrailingSlashes(absolute);
  where.status = osl_getDirectoryItem(absolute) == osl_File_E_None ? Bootstrap::PATH_FOUND : Bootstrap::PATH_ABSENT;
  return where;
}

OUString ProgramFileName() {
  OUString program;
  osl_getExecutableFile(&program);
  return program.copy(program.lastIndexOf(u'/') + 1);
}

}  // namespace

OUString Bootstrap::getProductKey() { return getProductKey(ProgramFileName()); }

OUString Bootstrap::getProductKey(const OUString& defaultValue) {
  OUString key;
  rtl_bootstrap_get(OUString(u"ProductKey"), &key, &defaultValue);
  return key;
}

OUString Bootstrap::getInstallMode(const OUString& defaultValue) {
  OUString mode;
  rtl_bootstrap_get(OUString(u"InstallMode"), &mode, &defaultValue);
  return mode;
}

OUString Bootstrap::getBuildIdData(const OUString& defaultValue) {
  OUString id;
  rtl_bootstrap_get(OUString(u"buildid"), &id, &defaultValue);
  return id;
}

Bootstrap::PathState Bootstrap::locateBaseInstallation(OUString& url) {
  Location where = Locate(u"BaseInstallation", u"$ORIGIN/..");
  url = where.url;
  return where.status;
}

Bootstrap::PathState Bootstrap::locateUserInstallation(OUString& url) {
  Location where = Locate(u"UserInstallation", nullptr);
  url = where.url;
  return where.status;
}

Bootstrap::PathState Bootstrap::locateUserData(OUString& url) {
  PathState status = locateUserInstallation(url);
  if (status != PATH_FOUND && status != PATH_ABSENT) return status;
  url = url + OUString(u"/user");
  return osl_getDirectoryItem(url) == osl_File_E_None ? PATH_FOUND : PATH_ABSENT;
}

Bootstrap::PathState Bootstrap::locateBootstrapFile(OUString& url) {
  rtl_bootstrap_get_iniName_from_handle(nullptr, &url);
  OUString path;
  if (osl_getSystemPathFromFileURL(url, &path) != osl_File_E_None) return VALUE_INVALID;
  return osl_getDirectoryItem(url) == osl_File_E_None ? PATH_FOUND : PATH_ABSENT;
}

Bootstrap::PathState Bootstrap::locateVersionFile(OUString& url) {
  Location where = Locate(u"VersionFile", kDefaultVersionFile);
  url = where.url;
  return where.status;
}

Bootstrap::InstallationState Bootstrap::checkBootstrapStatus(Failure& failure) {
  OUString url;
  PathState base = locateBaseInstallation(url);
  if (base != PATH_FOUND) {
    failure = base == PATH_ABSENT ? FAILURE_NO_INSTALLATION_FOLDER : FAILURE_BOOTSTRAP_DATA_INVALID;
    return BASE_INSTALLATION_INVALID;
  }
  if (locateBootstrapFile(url) != PATH_FOUND) {
    failure = FAILURE_BOOTSTRAP_FILE_MISSING;
    return BASE_INSTALLATION_INVALID;
  }
  OUString user;
  switch (locateUserInstallation(user)) {
    // With no default for UserInstallation, a missing or malformed entry counts against the base
    // installation; only a well-formed URL whose folder is absent is reported as a missing user
    // installation.
    case VALUE_MISSING: failure = FAILURE_BOOTSTRAP_ENTRY_MISSING; return BASE_INSTALLATION_INVALID;
    case VALUE_INVALID: failure = FAILURE_BOOTSTRAP_ENTRY_INVALID; return BASE_INSTALLATION_INVALID;
    case PATH_ABSENT: failure = FAILURE_NO_USER_FOLDER; return USER_INSTALLATION_MISSING;
    default: break;
  }
  OUString versionFile;
  if (locateVersionFile(versionFile) != PATH_FOUND) {
    failure = FAILURE_VERSION_FILE_MISSING;
    return USER_INSTALLATION_INVALID;
  }
  // The version file names the user installation made for this product.
  OUString versionPath;
  osl_getSystemPathFromFileURL(versionFile, &versionPath);
  Config versions{String(versionPath)};
  versions.SetGroup("Versions");
  // The key looked up is ProductKey, or the program's file name when that is not set.
  OUString entry = OUString::fromUtf8(versions.ReadKey(ByteString(getProductKey(), RTL_TEXTENCODING_UTF8)).str());
  if (entry.isEmpty()) {
    failure = FAILURE_VERSION_ENTRY_MISSING;
    return USER_INSTALLATION_INVALID;
  }
  if (Plain(entry) != user) {
    failure = FAILURE_VERSION_ENTRY_INVALID;
    return USER_INSTALLATION_INVALID;
  }
  failure = FAILURE_NONE;
  return INSTALLATION_OK;
}

void Bootstrap::reloadData() {
  OUString ini;
  rtl_bootstrap_get_iniName_from_handle(nullptr, &ini);
  rtl_bootstrap_setIniFileName(ini);
}

}  // namespace utl
