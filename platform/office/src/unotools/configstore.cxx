/*
 * Keeps configuration strings by node and property in three layers: changed_ for values set but
 * not saved, user_ for the user's ini file, shared_ for the installation's. Load fills the last
 * two and getValue looks through all three, so a set value is seen at once. store writes the
 * changes to the user's file alone and then moves them into user_. mutex_ guards the layers, and
 * the file work of store and reload is done while it is held.
 */
#include <unotools/configstore.hxx>

#include <osl/file.h>
#include <tools/config.hxx>
#include <unotools/bootstrap.hxx>

namespace utl {

namespace {

using rtl::OUString;

ByteString Utf8(const OUString& s) { return ByteString(String(s), RTL_TEXTENCODING_UTF8); }
OUString FromUtf8(const ByteString& s) { return OUString::fromUtf8(s.str()); }

// Every property of an ini file, by (node, name).
template <class Layer>
void ReadLayer(const OUString& systemPath, Layer& layer) {
  layer.clear();
  if (systemPath.isEmpty()) return;
  Config file{String(systemPath)};
  for (sal_uInt16 g = 0; g < file.GetGroupCount(); ++g) {
    ByteString group = file.GetGroupName(g);
    file.SetGroup(group);
    for (sal_uInt16 k = 0; k < file.GetKeyCount(); ++k) {
      layer[{FromUtf8(group), FromUtf8(file.GetKeyName(k))}] = FromUtf8(file.ReadKey(k));
    }
  }
}

OUString SystemPath(const OUString& url) {
  OUString path;
  return osl_getSystemPathFromFileURL(url, &path) == osl_File_E_None ? path : OUString();
}

}  // namespace

ConfigurationStore& ConfigurationStore::get() {
  static ConfigurationStore store;
  return store;
}

ConfigurationStore::ConfigurationStore() { Load(); }

// Does not lock: reload already holds mutex_, and the constructor runs inside the static
// initialisation in get. Unsaved changes are dropped.
void ConfigurationStore::Load() {
  OUString base, user;
  OUString sharedFile;
  Bootstrap::PathState baseStatus = Bootstrap::locateBaseInstallation(base);
  if (baseStatus == Bootstrap::PATH_FOUND) sharedFile = SystemPath(base + OUString(u"/share/registry/office.ini"));
  Bootstrap::PathState userStatus = Bootstrap::locateUserInstallation(user);
  // An absent user installation still gets a file path, since store creates the folders; the
  // shared file is read only from an installation that exists.
  userFile_ = userStatus == Bootstrap::PATH_FOUND || userStatus == Bootstrap::PATH_ABSENT
                  ? SystemPath(user + OUString(u"/user/registry/office.ini"))
                  : OUString();
  ReadLayer(sharedFile, shared_);
  ReadLayer(userFile_, user_);
  changed_.clear();
}

void ConfigurationStore::reload() {
  std::lock_guard lock(mutex_);
  Load();
}

std::optional<OUString> ConfigurationStore::getValue(const OUString& node, const OUString& property) const {
  std::lock_guard lock(mutex_);
  // The first layer that has the key decides, even with an empty string as its value.
  for (const Layer* layer : {&changed_, &user_, &shared_}) {
    if (auto found = layer->find({node, property}); found != layer->end()) return found->second;
  }
  return std::nullopt;
}

OUString ConfigurationStore::getString(const OUString& node, const OUString& property, const OUString& fallback) const {
  return getValue(node, property).value_or(fallback);
}

bool ConfigurationStore::getBool(const OUString& node, const OUString& property, bool fallback) const {
  std::optional<OUString> value = getValue(node, property);
  if (!value) return fallback;
  if (value->equalsIgnoreAsciiCase(OUString(u"true"))) return true;
  if (value->equalsIgnoreAsciiCase(OUString(u"false"))) return false;
  // Text other than true or false, such as "1", counts as not set.
  return fallback;
}

void ConfigurationStore::setValue(const OUString& node, const OUString& property, const OUString& value) {
  std::lock_guard lock(mutex_);
  changed_[{node, property}] = value;
}

void ConfigurationStore::setBool(const OUString& node, const OUString& property, bool value) {
  setValue(node, property, OUString(value ? u"true" : u"false"));
}

bool ConfigurationStore::store(Sync sync) {
  std::lock_guard lock(mutex_);
  if (changed_.empty()) return true;
  if (userFile_.isEmpty()) return false;
  OUString folderUrl, fileUrl;
  osl_getFileURLFromSystemPath(userFile_, &fileUrl);
  folderUrl = fileUrl.copy(0, fileUrl.lastIndexOf(u'/'));
  osl_createDirectoryPath(folderUrl);
  {
    Config file{String(userFile_)};
    file.SetDurable(sync == Sync::ToDisk);
    for (const auto& [key, value] : changed_) {
      file.SetGroup(Utf8(key.first));
      file.WriteKey(Utf8(key.second), Utf8(value));
    }
    // On failure changed_ is left whole, so a later store tries the same values again.
    if (!file.Flush()) return false;
  }
  for (const auto& [key, value] : changed_) user_[key] = value;
  changed_.clear();
  return true;
}

}  // namespace utl
