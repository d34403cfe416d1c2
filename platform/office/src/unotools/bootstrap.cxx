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
constexpr char16_t kDefaultVersionFile[] = u"$ORIGIN/version.ini";
#else
constexpr char16_t kDefaultVersionFile[] = u"$ORIGIN/versionrc";
#endif

struct Location {
  OUString url;
  Bootstrap::PathStatus status = Bootstrap::DATA_UNKNOWN;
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
  if (!found && defaultValue) {
    value = OUString(defaultValue);
    rtl_bootstrap_expandMacros(&value);
    found = true;
  }
  if (!found || value.isEmpty()) {
    where.status = Bootstrap::DATA_MISSING;
    return where;
  }
  OUString absolute, path;
  if (!value.matchIgnoreAsciiCaseAsciiL("file:", 5) ||
      osl_getAbsoluteFileURL(OUString(u"file:///"), value, &absolute) != osl_File_E_None ||
      osl_getSystemPathFromFileURL(absolute, &path) != osl_File_E_None) {
    where.url = value;
    where.status = Bootstrap::DATA_INVALID;
    return where;
  }
  where.url = WithoutTrailingSlashes(absolute);
  where.status = osl_getDirectoryItem(absolute) == osl_File_E_None ? Bootstrap::PATH_EXISTS : Bootstrap::PATH_VALID;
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

Bootstrap::PathStatus Bootstrap::locateBaseInstallation(OUString& url) {
  Location where = Locate(u"BaseInstallation", u"$ORIGIN/..");
  url = where.url;
  return where.status;
}

Bootstrap::PathStatus Bootstrap::locateUserInstallation(OUString& url) {
  Location where = Locate(u"UserInstallation", nullptr);
  url = where.url;
  return where.status;
}

Bootstrap::PathStatus Bootstrap::locateUserData(OUString& url) {
  PathStatus status = locateUserInstallation(url);
  if (status != PATH_EXISTS && status != PATH_VALID) return status;
  url = url + OUString(u"/user");
  return osl_getDirectoryItem(url) == osl_File_E_None ? PATH_EXISTS : PATH_VALID;
}

Bootstrap::PathStatus Bootstrap::locateBootstrapFile(OUString& url) {
  rtl_bootstrap_get_iniName_from_handle(nullptr, &url);
  OUString path;
  if (osl_getSystemPathFromFileURL(url, &path) != osl_File_E_None) return DATA_INVALID;
  return osl_getDirectoryItem(url) == osl_File_E_None ? PATH_EXISTS : PATH_VALID;
}

Bootstrap::PathStatus Bootstrap::locateVersionFile(OUString& url) {
  Location where = Locate(u"VersionFile", kDefaultVersionFile);
  url = where.url;
  return where.status;
}

Bootstrap::Status Bootstrap::checkBootstrapStatus(FailureCode& failure) {
  OUString url;
  PathStatus base = locateBaseInstallation(url);
  if (base != PATH_EXISTS) {
    failure = base == PATH_VALID ? MISSING_INSTALL_DIRECTORY : INVALID_BOOTSTRAP_DATA;
    return INVALID_BASE_INSTALL;
  }
  if (locateBootstrapFile(url) != PATH_EXISTS) {
    failure = MISSING_BOOTSTRAP_FILE;
    return INVALID_BASE_INSTALL;
  }
  OUString user;
  switch (locateUserInstallation(user)) {
    case DATA_MISSING: failure = MISSING_BOOTSTRAP_FILE_ENTRY; return INVALID_BASE_INSTALL;
    case DATA_INVALID: failure = INVALID_BOOTSTRAP_FILE_ENTRY; return INVALID_BASE_INSTALL;
    case PATH_VALID: failure = MISSING_USER_DIRECTORY; return MISSING_USER_INSTALL;
    default: break;
  }
  OUString versionFile;
  if (locateVersionFile(versionFile) != PATH_EXISTS) {
    failure = MISSING_VERSION_FILE;
    return INVALID_USER_INSTALL;
  }
  // The version file names the user installation made for this product.
  OUString versionPath;
  osl_getSystemPathFromFileURL(versionFile, &versionPath);
  Config versions{String(versionPath)};
  versions.SetGroup("Versions");
  OUString entry = OUString::fromUtf8(versions.ReadKey(ByteString(getProductKey(), RTL_TEXTENCODING_UTF8)).str());
  if (entry.isEmpty()) {
    failure = MISSING_VERSION_FILE_ENTRY;
    return INVALID_USER_INSTALL;
  }
  if (Plain(entry) != user) {
    failure = INVALID_VERSION_FILE_ENTRY;
    return INVALID_USER_INSTALL;
  }
  failure = NO_FAILURE;
  return DATA_OK;
}

void Bootstrap::reloadData() {
  OUString ini;
  rtl_bootstrap_get_iniName_from_handle(nullptr, &ini);
  rtl_bootstrap_setIniFileName(ini);
}

}  // namespace utl
