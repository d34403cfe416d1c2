// Setup scripts and installation databases share one text format, which the compiler
// (SiCompiler) turns into an SiCompiledScript. A setup medium carries "setup.ins"; an
// installed product keeps "instdb.ins", the same script with what was installed.
//
//   Installation
//   # a comment line
//     ProductName = "Tollaby Office";
//     ProductVersion = "1.1";
//     Mode = "LOCAL";
//   end
//   Module "mod_root"
//     Name = "Tollaby Office";
//   end
//
// A file is a sequence of records. A record starts with its kind on a line of its own,
// followed by a quoted id for every kind but Installation and InstallInfo, holds `Key = "value";` lines and
// ends with a line "end". The first record is always Installation, and its first line is
// the file's first line, since the installer reads that header without compiling (never
// "[", which marks the engine's old format; comments may follow it, not precede it). Values are in double
// quotes, in which \" and \\ stand for a quote and a backslash (control characters but the
// tab are refused); numbers and words may stand without quotes. Kinds and keys compare without regard to ASCII case; an unknown key or
// kind is an error, so that a misspelt script is noticed at once.
//
// Kinds and their keys:
//   Installation  ProductName ProductVersion ProductName2 ProductVersion2 ProductString1
//                 ProductString2 Mode (LOCAL NETWORK WORKSTATION APPSERVER PATCH) Flags
//                 SourcePath DestPath DefaultLanguage Languages UiProcedure FollowProgram
//                 OldVersions VendorBitmap LogoBitmap ProductBitmap PatchLevel
//                 and, in a database: InstalledLanguages Patched
//   InstallInfo   Folder File Group Key: the version registry, an ini file
//                 HOME/Folder/File whose [Group] Key names the installation folder
//   Module        Name Parent Default (0/1) and, in a database: Installed (0/1)
//   Directory     Name Parent
//   File          Module Directory Name Source Size Date (YYYYMMDD) Time (HHMMSS)
//                 Overwrite (bits: 1 always, 2 only older, 4 never)
//   Archive       Module Directory Name Members: an archive on the medium, unpacked into
//                 Directory; a database lists the names it unpacked in Members
//   Procedure     Kind (PRESELECT UI) Result (0/1): what the procedure's run answers
//   Slide         Bitmap Text Language Font (a font height) Offset Fade (an effect name)
//                 Speed (SLOW, MEDIUM or FAST)
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class SiEnvironment;

struct SiProfileItem {
  std::string Folder, File, Group, Key;
  // Sets one of the four by name ("Folder", "File", "Group", "Key"); false for another name.
  bool SetProperty(std::string_view name, const std::string& value);
  // HOME + "/" + Folder + "/" + File; empty when HOME is not set or the item names no file.
  std::string ConfigPath() const;
};

struct SiInstallation {
  std::string ProductName, ProductVersion, ProductName2, ProductVersion2;
  std::string ProductString1, ProductString2;
  int32_t Mode = 0;
  uint8_t Flags = 0;
  std::string SourcePath, DestPath;
  uint16_t DefaultLanguage = 0;
  std::string Languages;  // "01,86"
  std::string UiProcedure, FollowProgram, OldVersions;
  std::string VendorBitmap, LogoBitmap, ProductBitmap;
  uint16_t PatchLevel = 0;
  std::string InstalledLanguages;
  bool Patched = false;

  // Whether `language` is among the installed languages; both flags tell the same.
  bool IsLanguageInstalled(uint16_t language, bool* first = nullptr, bool* second = nullptr) const;
  void SetInstalledLanguages(const SiEnvironment& env);
};

struct SiModule {
  std::string Id, Name, ParentId;
  bool Default = true;
  bool Installed = false;
  bool Selected = false;
  SiModule* Parent = nullptr;
  std::vector<SiModule*> Children;

  // Selection values: 1 select this module and its sub-modules, 2 the same for a subtree,
  // 3 apply the defaults, 4 clear, 5 select what is installed, 6 the initial defaults.
  void Select(int value);
};

struct SiDirectory {
  std::string Id, Name, ParentId;
};

struct SiFile {
  std::string Id, ModuleId, DirectoryId, Name, Source;
  uint64_t Size = 0;
  uint32_t Date = 0, Time = 0;
  uint8_t Overwrite = 0;
  bool IsArchive = false;
  std::string Members;  // an archive's unpacked names, ";"-separated (kept by the database)
};

struct SiProcedure {
  std::string Id;
  std::string Kind;  // "PRESELECT" or "UI"
  bool Result = true;
};

struct SiSlide {
  std::string Id, Bitmap, Text, Fade, Speed;
  uint16_t Language = 0;
  uint16_t Font = 0;
  uint16_t Offset = 0;
};

class SiCompiledScript {
 public:
  SiInstallation* GetInstallation() { return hasInstallation_ ? &installation_ : nullptr; }
  const SiInstallation* GetInstallation() const { return hasInstallation_ ? &installation_ : nullptr; }
  SiProfileItem* GetInstallationInfo() { return hasInstallInfo_ ? &installInfo_ : nullptr; }
  SiModule* GetRootModule() { return root_; }
  const SiModule* GetRootModule() const { return root_; }

  SiModule* FindModule(std::string_view id);
  const SiDirectory* FindDirectory(std::string_view id) const;
  const SiProcedure* FindProcedure(std::string_view id) const;
  const SiProcedure* FindProcedureByName(std::string_view id) const { return FindProcedure(id); }
  const SiProcedure* FindPreSelectProc() const;
  // The folder of `directoryId` below the destination, as a relative path ("" for the
  // destination itself); false when the chain of parents is broken, loops or climbs out.
  bool RelativeFolder(std::string_view directoryId, std::string* folder) const;

  const std::vector<std::unique_ptr<SiModule>>& Modules() const { return modules_; }
  const std::vector<SiDirectory>& Directories() const { return directories_; }
  const std::vector<SiFile>& Files() const { return files_; }
  const std::vector<SiSlide>& Slides() const { return slides_; }
  const std::vector<SiProcedure>& Procedures() const { return procedures_; }

  // The program folder of the destination.
  std::string GetSetupExePath(const SiEnvironment& env) const;
  // A server script made ready to install a workstation: the mode becomes workstation.
  void PrepareForLocalInstallation();

 private:
  friend class SiCompiler;
  friend class SiDatabase;
  bool hasInstallation_ = false;
  SiInstallation installation_;
  bool hasInstallInfo_ = false;
  SiProfileItem installInfo_;
  std::vector<std::unique_ptr<SiModule>> modules_;
  SiModule* root_ = nullptr;
  std::vector<SiDirectory> directories_;
  std::vector<SiFile> files_;
  std::vector<SiProcedure> procedures_;
  std::vector<SiSlide> slides_;
};

class SiCompiler {
 public:
  // `bytes` is the script's text; `osType` and `flags` are kept for the callers that pass
  // them (4 is this system).
  SiCompiler(std::string bytes, int osType = 4, int flags = 0);
  void ClearFlag() { flags_ = 0; }

  // Compiles into `script` (which must be empty); false with the first error on failure.
  bool CompileTo(SiCompiledScript* script, int mode = 1);
  const std::string& GetError() const { return error_; }

  static constexpr size_t kMaxScriptSize = 16u << 20;

 private:
  std::string bytes_;
  int osType_;
  int flags_;
  std::string error_;
};

// The text of a value as the format writes it: in double quotes, with \ and " escaped and
// line ends dropped.
std::string SiQuote(std::string_view value);
std::string SiModeName(int32_t mode);

// Basic procedures of a script: their run answers what the script declares.
class SiBasic {
 public:
  explicit SiBasic(SiCompiledScript* script) : script_(script) {}
  bool Call(const SiProcedure& procedure) { return procedure.Result; }
  bool Call(std::string_view id) {
    const SiProcedure* procedure = script_ ? script_->FindProcedure(id) : nullptr;
    return procedure && procedure->Result;
  }

 private:
  SiCompiledScript* script_;
};
