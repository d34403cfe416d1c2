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
// kind is an error, so that a misspelt script is noticed at once. Ids are unique across
// the whole script: they name the script's declarations.
//
// Kinds and their keys:
//   Installation  ProductName ProductVersion ProductName2 ProductVersion2 ProductString1
//                 ProductString2 Mode (LOCAL NETWORK WORKSTATION APPSERVER PATCH) Flags
//                 SourcePath DestPath DefaultLanguage Languages SecondLanguages UiProcedure
//                 FollowProgram OldVersions VendorBitmap LogoBitmap ProductBitmap PatchLevel
//                 and, in a database: InstalledLanguages Patched
//   InstallInfo   Folder File Group Key: the version registry, an ini file
//                 HOME/Folder/File whose [Group] Key names the installation folder
//   Module        Name Parent Default (0/1) and, in a database: Installed (0/1)
//   ModuleSet     Name Modules (module ids separated by ";")
//   Directory     Name Parent
//   File          Module Directory Name Source Size Date (YYYYMMDD) Time (HHMMSS)
//                 Flags (names separated by ";": OVERWRITE OVERWRITE_ALWAYS
//                 OVERWRITE_EXCEPTION COMPARE LANGUAGE_SIZES; see SiFile) Sizes (the
//                 per-language sizes: "NAME:SIZE" entries separated by ";") Workstation (0/1:
//                 also copied into each workstation of a network installation) and, in a
//                 database: Removed (0/1: the run deleted it again, as it does slides)
//   Archive       Module Directory Name Members: an archive on the medium, unpacked into
//                 Directory; a database lists the names it unpacked in Members
//   Procedure     Kind (PRESELECT UI) Result (0/1): what the procedure's run answers
//   Slide         Bitmap Bitmap2 Text Language Font (a font height) Width (the text width)
//                 OffsetX OffsetY (the text's place over the bitmap) Fade (an effect name)
//                 Speed (SLOW, MEDIUM or FAST) VariantOf (the id of an earlier slide: this
//                 record is its variant for Language and takes what it leaves out from it)
//   CustomAction  Module Program (relative to the medium) Arguments (blank-separated)
//                 Kind (INSTALL: after the module's files are in place; REMOVE: before they
//                 go; RESPONSE: a plug-in of the response-file wizard) AdminPassword (0/1:
//                 the program reads the administrator's password from its standard input)
//   Help          Module Directory Name: the help index Name written into Directory, one
//                 line per file of the script installed in that folder
//   UnoComponent  Module File (the id of the File that is the component): registered in
//                 the installation's "program/services.ini"
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class SiEnvironment;
class SetupAgentDialog;

enum class SiType { Module, ModuleSet, Directory, File, Procedure, Slide, CustomAction, Help, UnoComponent };

// Everything a script declares under an id: modules, folders, files and the rest.
struct SiDeclarator {
  std::string Id;
  virtual ~SiDeclarator() = default;
  virtual SiType GetType() const = 0;
  virtual std::unique_ptr<SiDeclarator> Clone() const = 0;
};

template <class T, SiType Type>
struct SiDeclaratorOf : SiDeclarator {
  static constexpr SiType StaticType = Type;
  SiType GetType() const override { return Type; }
  std::unique_ptr<SiDeclarator> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
};

struct SiProfileItem {
  std::string Folder, File, Group, Key;
  // Sets one of the four by name ("Folder", "File", "Group", "Key"); false for another name.
  bool SetProperty(std::string_view name, const std::string& value);
  // HOME + "/" + Folder + "/" + File; empty when HOME is not set or the item names no file.
  std::string ConfigPath() const;
};

struct SiInstallation {
  // Bit 6 of Flags: the installer copies it to and from the environment's script flag.
  static constexpr uint8_t kScriptFlagBit = 0x40;

  std::string ProductName, ProductVersion, ProductName2, ProductVersion2;
  std::string ProductString1, ProductString2;
  int32_t Mode = 0;
  uint8_t Flags = 0;
  std::string SourcePath, DestPath;
  uint16_t DefaultLanguage = 0;
  std::string Languages;  // "01,86"
  std::string SecondLanguages;
  std::string UiProcedure, FollowProgram, OldVersions;
  std::string VendorBitmap, LogoBitmap, ProductBitmap;
  uint16_t PatchLevel = 0;
  std::string InstalledLanguages;
  bool Patched = false;

  // Whether `language` is among the installed languages; both flags tell the same.
  bool IsLanguageInstalled(uint16_t language, bool* first = nullptr, bool* second = nullptr) const;
  void SetInstalledLanguages(const SiEnvironment& env);
};

// Selection values of Select: 1 this module and its sub-modules, 2 the same for a subtree
// chosen by name (a module set, a response file), 3 settle the choice made so far (a module
// is chosen when any of its sub-modules is, so their files have a home), 4 clear, 5 what is
// installed, 6 the initial defaults.
struct SiModule : SiDeclaratorOf<SiModule, SiType::Module> {
  std::string Name, ParentId;
  bool Default = true;
  bool Installed = false;
  bool Selected = false;
  SiModule* Parent = nullptr;
  std::vector<SiModule*> Children;

  void Select(int value);
};

struct SiModuleSet : SiDeclaratorOf<SiModuleSet, SiType::ModuleSet> {
  std::string Name;
  std::vector<std::string> ModuleIds;
  bool Selected = false;
  int Selection = 0;  // the value it was last selected with

  // Chooses each of its modules, and the modules above them.
  void Select(class SiCompiledScript& script, int value = 2);
};

struct SiDirectory : SiDeclaratorOf<SiDirectory, SiType::Directory> {
  std::string Name, ParentId;
};

// One entry of a file's per-language sizes: the name of the file as one language ships it.
struct SiFileSize {
  std::string Name;
  uint64_t Size = 0;
  bool operator==(const SiFileSize& other) const { return Name == other.Name && Size == other.Size; }
};

// A file of the medium. Its flags tell what happens when a file lies at its place already:
// OVERWRITE replaces it unless OVERWRITE_EXCEPTION is set too, OVERWRITE_ALWAYS replaces it
// in any case, COMPARE lets sizes, dates and times decide, and LANGUAGE_SIZES takes the size
// to compare from Sizes, the entry whose name holds the existing file's name.
struct SiFile : SiDeclaratorOf<SiFile, SiType::File> {
  enum FlagBits : uint32_t {
    FLAG_OVERWRITE = 0x01,
    FLAG_OVERWRITE_ALWAYS = 0x02,
    FLAG_OVERWRITE_EXCEPTION = 0x04,
    FLAG_COMPARE = 0x08,
    FLAG_LANGUAGE_SIZES = 0x10,
  };

  std::string ModuleId, DirectoryId, Name, Source;
  uint64_t Size = 0;
  uint32_t Date = 0, Time = 0;
  uint32_t Flags = 0;
  std::vector<SiFileSize> Sizes;
  bool IsArchive = false;
  bool Workstation = false;
  bool Removed = false;
  std::string Members;  // an archive's unpacked names, ";"-separated (kept by the database)

  bool IsOverwrite() const { return (Flags & FLAG_OVERWRITE) != 0; }
  bool IsOverwriteAlways() const { return (Flags & FLAG_OVERWRITE_ALWAYS) != 0; }
  bool IsOverwriteException() const { return (Flags & FLAG_OVERWRITE_EXCEPTION) != 0; }
  bool IsCompare() const { return (Flags & FLAG_COMPARE) != 0; }
  bool HasLanguageSizes() const { return (Flags & FLAG_LANGUAGE_SIZES) != 0; }
  // Whether the flags replace an existing file without asking anyone.
  bool OverwritesWithoutQuestion() const { return (IsOverwrite() && !IsOverwriteException()) || IsOverwriteAlways(); }
  // The size of the new file when `existingName` lies at its place: with LANGUAGE_SIZES the
  // last entry of Sizes whose name contains `existingName`; the file's own Size otherwise,
  // and when no entry matches.
  uint64_t SizeFor(std::string_view existingName) const;
};

struct SiProcedure : SiDeclaratorOf<SiProcedure, SiType::Procedure> {
  std::string Kind;  // "PRESELECT" or "UI"
  bool Result = true;
};

// A slide of the installation's slide show: a bitmap (relative to the medium), a text laid
// over it (a two-character backslash-n in it breaks the line), the font height and the width
// at which ordinary lines break, both in pixels, and the text's offset from the bitmap's
// top-left corner. Fade names the effect that brings it in, Speed how fast (SLOW, MEDIUM,
// FAST). A slide may carry variants for other languages; a variant takes every field it does
// not give from its slide.
struct SiSlide : SiDeclaratorOf<SiSlide, SiType::Slide> {
  std::string Bitmap, Bitmap2, Text, Fade, Speed;
  uint16_t Language = 0;
  uint16_t Font = 0;
  uint16_t TextWidth = 0;
  uint16_t OffsetX = 0, OffsetY = 0;
  std::string VariantOf;          // a variant: the id of its slide; empty for a slide
  std::vector<SiSlide> Variants;  // a slide: its variants, in the script's order

  bool HasLanguageSlides() const { return !Variants.empty(); }
  // The variant for `language`; null when the slide has none for it.
  const SiSlide* GetLanguageSlide(uint16_t language) const;
};

struct SiCustomActionDecl : SiDeclaratorOf<SiCustomActionDecl, SiType::CustomAction> {
  std::string ModuleId, Program, Arguments;
  std::string Kind = "INSTALL";  // INSTALL, REMOVE or RESPONSE
  // The program needs the administrator's password: the agenda asks its callback for it and
  // hands it to the program alone, on its standard input.
  bool AdminPassword = false;
  bool IsResponsePlugin() const { return Kind == "RESPONSE"; }
};

struct SiHelpIndex : SiDeclaratorOf<SiHelpIndex, SiType::Help> {
  std::string ModuleId, DirectoryId, Name;
};

struct SiUnoComponent : SiDeclaratorOf<SiUnoComponent, SiType::UnoComponent> {
  std::string ModuleId, FileId;
};

template <class T>
using SiList = std::vector<std::unique_ptr<T>>;

class SiCompiledScript {
 public:
  SiCompiledScript() = default;
  SiCompiledScript(const SiCompiledScript&) = delete;
  SiCompiledScript& operator=(const SiCompiledScript&) = delete;

  SiInstallation* GetInstallation() { return hasInstallation_ ? &installation_ : nullptr; }
  const SiInstallation* GetInstallation() const { return hasInstallation_ ? &installation_ : nullptr; }
  SiProfileItem* GetInstallationInfo() { return hasInstallInfo_ ? &installInfo_ : nullptr; }
  const SiProfileItem* GetInstallationInfo() const { return hasInstallInfo_ ? &installInfo_ : nullptr; }
  SiModule* GetRootModule() { return root_; }
  const SiModule* GetRootModule() const { return root_; }

  // The declaration with this id, of any kind; null when there is none.
  SiDeclarator* FindDeclarator(std::string_view id) const;
  template <class T>
  T* Find(std::string_view id) const {
    SiDeclarator* found = FindDeclarator(id);
    return found && found->GetType() == T::StaticType ? static_cast<T*>(found) : nullptr;
  }
  SiModule* FindModule(std::string_view id) const { return Find<SiModule>(id); }
  const SiDirectory* FindDirectory(std::string_view id) const { return Find<SiDirectory>(id); }
  const SiProcedure* FindProcedure(std::string_view id) const { return Find<SiProcedure>(id); }
  const SiProcedure* FindProcedureByName(std::string_view id) const { return FindProcedure(id); }
  const SiProcedure* FindPreSelectProc() const;
  SiModuleSet* FindModuleSetByName(std::string_view name) const;
  // The folder of `directoryId` below the destination, as a relative path ("" for the
  // destination itself); false when the chain of parents is broken, loops or climbs out.
  bool RelativeFolder(std::string_view directoryId, std::string* folder) const;

  const SiList<SiModule>& Modules() const { return modules_; }
  const SiList<SiModuleSet>& ModuleSets() const { return moduleSets_; }
  const SiList<SiDirectory>& Directories() const { return directories_; }
  const SiList<SiFile>& Files() const { return files_; }
  const SiList<SiSlide>& Slides() const { return slides_; }
  const SiList<SiProcedure>& Procedures() const { return procedures_; }
  const SiList<SiCustomActionDecl>& CustomActions() const { return customActions_; }
  const SiList<SiHelpIndex>& HelpIndexes() const { return helpIndexes_; }
  const SiList<SiUnoComponent>& UnoComponents() const { return unoComponents_; }
  // Every declaration, modules first.
  std::vector<const SiDeclarator*> Declarators() const;

  // The program folder of the destination.
  std::string GetSetupExePath(const SiEnvironment& env) const;
  // A server script made ready to install a workstation: the mode becomes workstation.
  void PrepareForLocalInstallation();

  // Adds a copy of `declarator` (false when its id is taken). A module keeps the parent it
  // names; AddUnlinkedObjectsToRoot hangs the ones whose parent is missing below the root.
  bool Add(const SiDeclarator& declarator);
  void AddUnlinkedObjectsToRoot();
  // Takes every declaration of `other` whose id this script lacks.
  void Join(const SiCompiledScript& other);

 private:
  friend class SiCompiler;
  template <class T>
  SiList<T>& ListOf();
  bool Insert(std::unique_ptr<SiDeclarator> declarator);
  void Link(SiModule* module);

  bool hasInstallation_ = false;
  SiInstallation installation_;
  bool hasInstallInfo_ = false;
  SiProfileItem installInfo_;
  SiModule* root_ = nullptr;
  SiList<SiModule> modules_;
  SiList<SiModuleSet> moduleSets_;
  SiList<SiDirectory> directories_;
  SiList<SiFile> files_;
  SiList<SiProcedure> procedures_;
  SiList<SiSlide> slides_;
  SiList<SiCustomActionDecl> customActions_;
  SiList<SiHelpIndex> helpIndexes_;
  SiList<SiUnoComponent> unoComponents_;
  std::map<std::string, SiDeclarator*, std::less<>> byId_;
};

// The header of a script, read without compiling it.
struct SiScriptHeader {
  std::string ProductName, ProductVersion;
  bool HasName = false, HasVersion = false, Patch = false;
};

class SiCompiler {
 public:
  // How many lines after the first the header may take.
  static constexpr int kHeaderLines = 20;
  static constexpr size_t kMaxScriptSize = 16u << 20;

  // `bytes` is the script's text; `osType` and `flags` are kept for the callers that pass
  // them (4 is this system).
  SiCompiler(std::string bytes, int osType = 4, int flags = 0);
  void ClearFlag() { flags_ = 0; }

  // Compiles into `script` (which must be empty); false with the first error on failure.
  bool CompileTo(SiCompiledScript* script, int mode = 1);
  const std::string& GetError() const { return error_; }

  // One `Key = value;` line as the compiler reads it: the key lower-cased, the value
  // unquoted; false with the reason for anything else.
  static bool ReadValueLine(std::string_view line, std::string* key, std::string* value, std::string* why = nullptr);
  // The header: the first line is the word Installation, then up to kHeaderLines lines of
  // which those that read as values count, until a line "end".
  static bool ReadHeader(std::string_view bytes, SiScriptHeader* header);

 private:
  struct Record;
  bool Fail(size_t line, const std::string& why);
  bool CheckBytes();
  bool ReadRecords(std::vector<Record>* records);
  bool BuildRecord(Record& record, SiCompiledScript& out);
  bool LinkModules(SiCompiledScript& out);
  bool CheckReferences(const SiCompiledScript& out);

  std::string bytes_;
  int osType_;
  int flags_;
  std::string error_;
  std::set<std::string> ids_;  // every id read so far, slide variants included
};

// The text of a value as the format writes it: in double quotes, with \ and " escaped and
// line ends dropped.
std::string SiQuote(std::string_view value);
std::string SiModeName(int32_t mode);

// The records of a declaration as the compiler reads them back (what the database writes and
// what tools that build a medium write): a slide comes with a record for each of its variants.
std::string SiRecordText(const SiFile& file);
std::string SiRecordText(const SiSlide& slide);
// The value of a File's Flags key for these bits ("OVERWRITE;COMPARE").
std::string SiFileFlagNames(uint32_t flags);

// Basic procedures of a script: their run answers what the script declares. A UI
// procedure that answers true builds the wizard's pages.
class SiBasic {
 public:
  explicit SiBasic(SiCompiledScript* script, SiEnvironment* env = nullptr) : script_(script), env_(env) {}
  void SetAgentDlg(SetupAgentDialog* dialog) { dialog_ = dialog; }
  bool Call(const SiProcedure& procedure);

 private:
  SiCompiledScript* script_;
  SiEnvironment* env_;
  SetupAgentDialog* dialog_ = nullptr;
};
