// The setup engine's environment: one plain record that holds everything a setup run has
// decided so far. The installer reads and writes its fields directly; the engine's agenda,
// database writer and response file take their folders and choices from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ArchDirectory;

// How a script installs: the values are those stored in scripts and databases.
enum SiInstallMode : int32_t {
  IM_NONE = 0,
  IM_LOCAL = 1,
  IM_NETWORK = 2,
  IM_WORKSTATION = 3,
  IM_APPSERVER = 4,
  IM_PATCH = 6,
};

// One language of a script. 0xFFFF stands for the script's default language.
struct SiLanguage {
  uint16_t nLanguage = 0;
  bool bSelected = false;
  bool bSecond = false;
};

// A language switch queued for a modification run.
struct LanguageContext {
  uint16_t nLanguage = 0;
  bool bFlag = false;
};

// Called when a part of a big archive is missing; returns the folder that holds it, or null.
typedef const char* (*SiFindArchProc)(const char* archiveName);

class SiEnvironment {
 public:
  SiEnvironment();
  ~SiEnvironment();
  SiEnvironment(const SiEnvironment&) = delete;
  SiEnvironment& operator=(const SiEnvironment&) = delete;

  // The folder the program runs from (with a trailing "/"), from /proc/self/exe; the
  // current folder when that cannot be read.
  void InitStartPath();
  // "name version", or the name alone when the version is empty.
  void SetProductName(const std::string& name, const std::string& version);
  void SetUILanguage(uint16_t language) { UILanguage = language; }
  // Takes ownership of the archive.
  void SetArchive(ArchDirectory* archive, SiFindArchProc findArch);
  ArchDirectory* GetArchive() const { return pArchive; }
  SiFindArchProc GetFindArch() const { return pFindArch; }
  // Where a new installation goes when -D named none: the workstation folder in HOME for a
  // workstation, else HOME + "/" + the script's default destination name.
  std::string GetDefaultDestPath(bool workstation, const std::string& defaultName) const;
  void SetUpdateError(int32_t newMode, int32_t oldMode);
  void InitRecycle() {}
  void StoreRecycle() {}
  void AddSwitchContextInstall(const LanguageContext& context) { SwitchInstall.push_back(context); }
  void AddSwitchContextDelete(const LanguageContext& context) { SwitchDelete.push_back(context); }

  bool UserDestGiven = false;
  bool BigArchive = false;
  std::string ProductName, ProductVersion;
  std::string AltProductName, AltProductVersion;
  std::string ProductString1, ProductString2;
  std::string DisplayName;
  std::string InstallInfo;  // the installation-info item's key, as the script names it
  int32_t InstallType = 1;
  int32_t InstallMode = IM_NONE;
  bool Local = true;
  bool ServerSource = false;
  bool Verbose = false;
  bool ResponseRun = false;
  bool ResponseWizard = false;
  bool NewInstallation = true;
  uint16_t ResponseKind = 0;
  std::string ResponsePath;
  std::string StartPath;
  std::string SourcePath;
  std::string DestPath;
  std::string InstallPath;
  std::string WorkstationPath;
  uint16_t UILanguage = 0;
  uint16_t DefaultLanguage = 0;

  // Option bits of the command line; the engine reads them.
  bool OptVirtual = false, OptNoReg = false, OptReinstall = false, OptDeinstall = false;
  bool OptAuse = false, OptUnoEvil = false;
  bool DeleteDestOnCancel = false;
  bool UserInterface = true;
  bool AccessibilityEnabled = false;

  // What script discovery and the update search find out.
  bool ScriptFlag = false;  // bit 6 of the script's flag byte
  bool UpdateFound = false;
  bool LanguageMismatch = false;
  bool ReadOnlyDest = false;
  bool SameServer = false;
  int32_t UpdateErrorNew = 0, UpdateErrorOld = 0;
  bool UpdateError = false;

  std::vector<SiLanguage> Languages;
  std::vector<SiLanguage> ResponseLanguages;
  std::vector<std::string> FollowApps;
  std::vector<LanguageContext> SwitchInstall, SwitchDelete;

 private:
  ArchDirectory* pArchive = nullptr;
  SiFindArchProc pFindArch = nullptr;
};
