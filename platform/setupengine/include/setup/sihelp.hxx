// Helpers of the setup engine around installed versions. The installed-versions registry is
// the ini file the script's InstallInfo names (below HOME): its [Group] Key holds the folder
// of the installed product, one key per product version.
#pragma once

#include <string>

class SiCompiledScript;
class SiEnvironment;
struct SiModule;
struct SiModuleSet;
struct SiProfileItem;

class SiHelp {
 public:
  // The folder registered under the item's own key; empty when none.
  static std::string IsVersionAlreadyInstalled(const SiProfileItem& item);
  // The folder registered for the product `name` ("ProductName ProductVersion") in the
  // item's registry; empty when none.
  static std::string FindInstallation(const SiProfileItem& item, const std::string& name);
  // Reads the item's key; `fallback` when it is missing.
  static std::string GetValue(const SiProfileItem& item, const std::string& fallback);
  // Registers `folder` under the item's key, or removes the key when `folder` is empty.
  static bool SetValue(const SiProfileItem& item, const std::string& folder);

  // Writes the module tree of `script` as an HTML page to `path`.
  static bool ModuleDump(const SiCompiledScript& script, const std::string& path, std::string* error);
  // The environment's module set of that name (or id); null when there is none.
  static SiModuleSet* FindModuleSetByName(const SiEnvironment* env, const std::string& name);
  // An update takes over the old installation's choice: each module of the new tree that
  // the old one has is chosen when it was installed there.
  static void TransferSelection(const SiModule* oldRoot, SiModule* newRoot);
  // Modules the old tree lacks take their defaults.
  static void SelectNewAdded(SiModule* newRoot, const SiModule* oldRoot);
  // Nothing of an older installation is migrated, and this system runs no quick starter.
  static void InitMigration(SiCompiledScript*, SiEnvironment*) {}
  static void KillQuickStarter(SiEnvironment*, SiCompiledScript*) {}
};
