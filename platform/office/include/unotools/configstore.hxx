// The office's configuration as the launcher and its option classes see it: properties by
// node path and name, in two layers of ini files whose groups are node paths
// ("[org.zudidedire.Office.Common/Misc]", "FirstRun=true"):
//   shared  <BaseInstallation>/share/registry/office.ini   read only
//   user    <UserInstallation>/user/registry/office.ini    wins; changes are written here
// A test stages any state by writing those two files.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include <rtl/ustring.hxx>

class Config;

namespace utl {

class ConfigurationStore {
 public:
  // The process's store, read on first use from the installations utl::Bootstrap locates.
  static ConfigurationStore& get();

  std::optional<rtl::OUString> getValue(const rtl::OUString& node, const rtl::OUString& property) const;
  rtl::OUString getString(const rtl::OUString& node, const rtl::OUString& property, const rtl::OUString& fallback) const;
  // "true" and "false", any letter case; anything else gives the fallback.
  bool getBool(const rtl::OUString& node, const rtl::OUString& property, bool fallback) const;

  // Changes the user layer in memory; store() writes it.
  void setValue(const rtl::OUString& node, const rtl::OUString& property, const rtl::OUString& value);
  void setBool(const rtl::OUString& node, const rtl::OUString& property, bool value);
  // Writes the user layer when it changed (the file is replaced as a whole, never torn);
  // false when it could not be written or there is no user installation. Sync::Atomic skips
  // the syncs to the disk: the new file replaces the old at once, and reaches the disk when
  // the system writes it (a crashed process loses nothing of it; a lost power may).
  enum class Sync { ToDisk, Atomic };
  bool store(Sync sync = Sync::ToDisk);

  // Reads both layers anew (for tests, after staging a new installation).
  void reload();

 private:
  ConfigurationStore();
  using Layer = std::map<std::pair<rtl::OUString, rtl::OUString>, rtl::OUString>;
  void Load();

  mutable std::mutex mutex_;
  Layer shared_;
  Layer user_;
  Layer changed_;
  rtl::OUString userFile_;  // system path, empty without a user installation
};

}  // namespace utl
