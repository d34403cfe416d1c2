// The setup engine's environment: one plain record that holds everything a setup run has
// decided so far. The installer reads and writes its fields directly; the engine's agenda,
// database writer and response file take their folders and choices from it.
#pragma once

#include <tools/string.hxx>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class ArchDirectory;
struct SiModuleSet;

// How a script installs: the values are those stored in scripts and databases.
enum SiInstallMode : int32_t {
  IM_NONE = 0,
  IM_LOCAL = 1,
  IM_NETWORK = 2,
  IM_WORKSTATION = 3,
  IM_APPSERVER = 4,
  IM_PATCH = 6,
};

// The number that stands for a script's default language in language records.
inline constexpr uint16_t kDefaultLanguage = 0xFFFF;

// One language of a script. kDefaultLanguage stands for the script's default language.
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

// Called when a part of a big archive is missing (the archive and the missing file's
// name); returns the folder that holds it, which becomes the source, or null.
typedef const char* (*SiFindArchProc)(ArchDirectory* archive, const char* missingFile);

// One workstation still to set up after a network installation: its folder and its
// language (kDefaultLanguage for none).
struct InitiateWorkstation {
  std::string Folder;
  uint16_t nLanguage = kDefaultLanguage;
};

// The user's data as a response file or the wizard gives it.
struct SiUserData {
  String LastName, FirstName, Email, Firm, Address, Zip, City, Title, Position, Fax, TelOffice, TelHome, State,
      Country, FatherName, Apartment;
};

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
  bool OptWorkstation = false;      // this environment sets up one workstation
  bool DeleteDestOnCancel = false;  // a cancelled first installation removes its empty destination
  bool UserInterface = true;
  bool AccessibilityEnabled = false;
  bool InstalledCopyFound = false;  // the wizard works on a copy installed elsewhere
  bool InstalledCopy = false;

  // What script discovery and the update search find out.
  bool ScriptFlag = false;  // bit 6 of the script's flag byte
  bool UpdateFound = false;
  bool SecondUpdateFlag = false, ThirdUpdateFlag = false;
  bool LanguageMismatch = false;
  bool ReadOnlyDest = false;
  bool SameServer = false;
  int32_t UpdateErrorNew = 0, UpdateErrorOld = 0;
  bool UpdateError = false;

  // What a run leaves for its end.
  bool EndNotice[2] = {false, false};
  bool FollowAppsReady = false;
  bool AltQuestion = false;  // the removal question takes its other text

  std::vector<SiLanguage> Languages;
  std::vector<SiLanguage> ResponseLanguages;
  std::vector<std::string> FollowApps;
  std::vector<LanguageContext> SwitchInstall, SwitchDelete;
  std::vector<SiModuleSet*> ModuleSets;  // of the script being installed
  std::deque<std::unique_ptr<InitiateWorkstation>> Workstations;
  SiUserData UserData;

 private:
  ArchDirectory* pArchive = nullptr;
  SiFindArchProc pFindArch = nullptr;
};
