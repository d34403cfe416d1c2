// Finding, compiling and evaluating the setup script or the installed database.
#include "dialogs.hxx"
#include "setupapp.hxx"

#include <setup/agentdlg.hxx>
#include <setup/archive.hxx>
#include <setup/critical.hxx>
#include <setup/fileutil.hxx>
#include <setup/script.hxx>
#include <setup/sihelp.hxx>

#include <vos/mutex.hxx>
#include <vos/process.hxx>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The database search goes up no further than this many levels below the root.
constexpr size_t kMinSearchLevels = 2;
// A patch follows workstations to their server at most this many times.
constexpr int kMaxPatchRounds = 4;
// The compiler's operating-system type of this system.
constexpr int kOsType = 4;
// What the header reader reads of a script: the header's lines at their longest.
constexpr size_t kHeaderBytes = size_t(SiCompiler::kHeaderLines + 2) * 4096;

// An empty folder stays empty instead of turning into "/", the root. FindDatabase relies on that:
// its loop ends on an empty folder.
std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// Counts the names between slashes, so leading, doubled and trailing slashes add nothing:
// "/opt//office/" gives 2 and "/" gives 0.
size_t Levels(const std::string& folder) {
  size_t levels = 0;
  bool inName = false;
  for (char c : folder) {
    if (c != '/' && !inName) ++levels;
    inName = c != '/';
  }
  return levels;
}

// The result keeps its closing slash, so a file name can be appended directly:
// "/opt/office/program/" gives "/opt/office/". A bare name without a slash gives an empty string.
// The root is its own parent, so a loop that climbs with this needs another way to end.
std::string Parent(const std::string& folder) {
  std::string trimmed = folder;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  size_t slash = trimmed.rfind('/');
  if (slash == std::string::npos) return std::string();
  return trimmed.substr(0, slash + 1);
}

// Reads a comma-separated list and keeps its order and duplicates. Pieces that are not a plain
// number up to 65535 are dropped without a message: "1,,49,x,70000" gives 1 and 49. A blank next
// to a number makes that piece invalid too.
std::vector<uint16_t> LanguageNumbers(const std::string& list) {
  std::vector<uint16_t> numbers;
  size_t start = 0;
  while (start <= list.size() && !list.empty()) {
    size_t end = list.find(',', start);
    std::string piece = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // With digits only and five of them at most, std::stoul can neither throw nor overflow. Values
    // from 65536 to 99999 still get through, hence the range test after the conversion.
    if (!piece.empty() && piece.size() <= 5 && piece.find_first_not_of("0123456789") == std::string::npos) {
      unsigned long value = std::stoul(piece);
      if (value <= 0xFFFF) numbers.push_back(uint16_t(value));
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return numbers;
}

}  // namespace

namespace setup {

// Works on the text alone: the path need not exist, and ".." is removed without following links,
// so "/opt/a/../b/" gives "/opt/b". When the current folder cannot be determined, the path comes
// back as it was given.
std::string AbsolutePath(const std::string& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec) return path;
  std::string text = absolute.lexically_normal().string();
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// Decides whether an installed database may be used, by file type and by the write bit for others
// on the file and on its folders. `why` is set only when the answer is false. stat follows links,
// so a link to a regular file passes the first test and its target's mode is what counts.
bool IsTrustedDatabase(const std::string& path, std::string* why) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    *why = "it is not a file";
    return false;
  }
  if (st.st_mode & S_IWOTH) {
    *why = "others can write it";
    return false;
  }
  // A link is judged by the file it names as well: both folders must be closed to others.
  std::vector<std::string> folders = {setup::FolderOf(setup::AbsolutePath(path))};
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved)) folders.push_back(setup::FolderOf(resolved));
  for (const std::string& folder : folders) {
    struct stat fst;
    // stat fails on an empty name, so an empty folder is asked for as the current one.
    if (::stat(folder.empty() ? "." : folder.c_str(), &fst) != 0) {
      *why = "its folder cannot be read";
      return false;
    }
    if (fst.st_mode & S_IWOTH) {
      *why = "others can write its folder";
      return false;
    }
  }
  return true;
}

// Finds out by creating a file and removing it again, which also notices a file system mounted
// read-only. False is a certain refusal. True with `definite` set means the file was created; true
// with `definite` cleared means the probe could not tell, for example because the folder does not
// exist or all hundred names are taken.
bool ProbeWritable(const std::string& folder, bool* definite) {
  *definite = true;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = attempt == 0 ? "foo.tmp" : "foo" + std::to_string(attempt) + ".tmp";
    std::string path = setup::Join(folder, name);
    // O_EXCL makes the call fail when the name exists, even as a dangling link. The unlink below
    // therefore removes only a file that this call created.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      ::unlink(path.c_str());
      return true;
    }
    // A taken name says nothing about the folder, so the next one is tried: foo.tmp, foo1.tmp, up
    // to foo99.tmp.
    if (errno == EEXIST) continue;
    if (errno == EACCES || errno == EPERM || errno == EROFS) return false;
    break;
  }
  *definite = false;
  return true;
}

// Compares the output of the program "dbversion" with `version` as text: "11.0.1" against "11.0.2"
// gives true, equal texts give false. When the program cannot be started, the answer is true as
// well, so a missing program counts as an older version.
bool isDBVersionOlder(const std::string& version) {
  // Looked up along PATH and started from its argument vector, never through a shell.
  vos::OProcess program(rtl::OUString::createFromAscii("dbversion"));
  program.captureOutput();
  if (program.execute(vos::OProcess::OPTION_SEARCH_PATH | vos::OProcess::OPTION_HIDDEN) != vos::OProcess::E_None)
    return true;
  // A version is a short line; whatever comes beyond the cap is read and dropped, so the
  // child never blocks on a full pipe, and the child is waited for.
  constexpr size_t kCap = 4096;
  std::string output;
  char chunk[32000];
  while (true) {
    sal_Int32 n = program.readOutput(chunk, sizeof chunk);
    if (n <= 0) break;
    // Appends only what still fits under the cap: with 4000 characters kept and 200 just read, 96
    // are added. Once the cap is reached this appends nothing, while the loop goes on reading to
    // the end.
    output.append(chunk, std::min(size_t(n), kCap - std::min(kCap, output.size())));
  }
  program.join();
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
  return !(output.compare(version) >= 0);
}

}  // namespace setup

// Climbs from the start folder and takes the first instdb.ins that passes the checks. One that is
// refused is reported on stderr and the search continues above it. `found` is written only on
// success.
bool SetupApp::FindDatabase(const std::string& startFolder, std::string* found) const {
  std::string folder = WithSlash(startFolder);
  while (!folder.empty()) {
    std::string candidate = folder + "instdb.ins";
    if (setup::IsFile(candidate)) {
      std::string why;
      if (setup::IsTrustedDatabase(candidate, &why)) {
        *found = candidate;
        return true;
      }
      std::fprintf(stderr, "setup: %s is not used: %s\n", candidate.c_str(), why.c_str());
    }
    // Tested after the candidate, so a folder with two levels is still searched, but nothing above
    // it: from "/opt/office/program/" the search covers that folder and "/opt/office/". A start
    // folder with fewer levels is itself searched once. This also ends the loop before it could
    // circle at the root.
    if (Levels(folder) <= kMinSearchLevels) break;
    folder = Parent(folder);
  }
  return false;
}

// Compiles one file into the script object of the caller and leaves pScript alone, so the update
// and patch searches can read other databases beside the current script. An unreadable file gives
// false without a message; a compile error goes to stderr.
bool SetupApp::ReadScript(const std::string& file, SiCompiledScript* script) {
  // Holds bReadingScript for the length of the call. The destructor clears it, so no early return
  // below can leave it set.
  struct Reading {
    std::atomic<bool>& flag;
    explicit Reading(std::atomic<bool>& f) : flag(f) { flag = true; }
    ~Reading() { flag = false; }
  } reading(bReadingScript);

  std::string path = file;
  std::string bytes, error;
  if (!setup::ReadWholeFile(path, &bytes, &error, SiCompiler::kMaxScriptSize)) {
    // Only a request for instdb.inf has a second chance, with setup.inf in the same folder. From
    // then on `path` names the file really read, and messages and the derived source path use that
    // one.
    if (fs::path(path).filename() != "instdb.inf") return false;
    path = setup::Join(setup::FolderOf(path), "setup.inf");
    if (!setup::ReadWholeFile(path, &bytes, &error, SiCompiler::kMaxScriptSize)) return false;
  }
  SiCompiler compiler(bytes, kOsType, 0);
  if (bNoGUI) compiler.ClearFlag();
  // An opening bracket marks the old script format, which is refused before the compiler runs.
  if (!bytes.empty() && bytes[0] == '[') {
    if (!IsResponseMode())
      setup::InfoBox(nullptr, String::CreateFromAscii("Alte Scripts werden nicht mehr unterstuetzt!"));
    else
      Critical::GetStaticInstance()->Error(Critical::OLDSCRIPT, path);
    return false;
  }
  if (!compiler.CompileTo(script, 1)) {
    std::fprintf(stderr, "setup: %s: %s\n", path.c_str(), compiler.GetError().c_str());
    return false;
  }
  // A medium's script need not name the medium: it is where the script lies.
  if (SiInstallation* in = script->GetInstallation(); in && in->SourcePath.empty())
    in->SourcePath = setup::FolderOf(setup::AbsolutePath(path));
  return true;
}

SetupApp::PleaseWait::PleaseWait(SetupApp& app) : app_(app) {
  // Without a box the destructor has nothing to do: it tests box_, which stays null in response
  // mode.
  if (app.IsResponseMode()) return;
  vos::LockGuard guard(Application::GetSolarMutex());
  box_ = std::make_unique<SetupInfoDialog>(nullptr, 0);
  box_->Show();
  box_->Update();
  app.pPleaseWait = box_.get();
}

SetupApp::PleaseWait::~PleaseWait() {
  if (!box_) return;
  vos::LockGuard guard(Application::GetSolarMutex());
  // The raw pointer is cleared before the box goes, because the box lets pending events run while
  // it is destroyed, and none of them should find a pointer to it.
  app_.pPleaseWait = nullptr;
  box_->Hide();
  box_.reset();
}

// Replaces the current script, so every pointer into the former one, such as its SiInstallation,
// is invalid after this call and must be fetched again. Beyond compiling, success also needs a
// root module.
bool SetupApp::ReadScript(const std::string& file) {
  pScript = std::make_unique<SiCompiledScript>();
  pEnv->ModuleSets.clear();
  PleaseWait wait(*this);
  bool ok = ReadScript(file, pScript.get()) && pScript->GetRootModule() != nullptr;
  // The environment gets plain pointers; the sets still belong to pScript and live only as long as
  // it does. They are filled in even after a failure, from whatever the script then holds.
  for (const auto& set : pScript->ModuleSets()) pEnv->ModuleSets.push_back(set.get());
  return ok;
}

// Returns false in both branches, so a caller can report the missing script and fail in one
// statement. In a run with a user the path is handed over in InstallPath; a response run records
// it as a critical error.
bool SetupApp::ScriptNotFound(const std::string& path) {
  if (!IsResponseMode()) {
    pEnv->InstallPath = path;
    ShowScriptNotFound();
    return false;
  }
  Critical::GetStaticInstance()->Error(Critical::SCRIPT, path);
  return false;
}

// Where the script is: an installed product's database in the start folder or above, else
// the medium's script (out of its big archive, when it has one).
bool SetupApp::FindScriptFile(std::string* script) {
  SiEnvironment& env = *pEnv;
  // A database found here makes this a maintenance run, and the medium is then not looked at.
  if (FindDatabase(env.StartPath, script)) {
    env.NewInstallation = false;
    return true;
  }
  env.NewInstallation = true;
  if (env.BigArchive) {
    auto archive = std::make_unique<ArchDirectory>();
    std::string archivePath = setup::AbsolutePath(aSourceParam);
    // The archive's setup.ins is put into the start folder, where the ordinary look-up below then
    // finds it.
    if (!archive->SetArchFile(archivePath) || !archive->GetFile("setup.ins", env.StartPath)) return ScriptNotFound(archivePath);
    // The environment takes over the archive through release(); until then the unique_ptr frees it
    // on the failing return above.
    env.SetArchive(archive.release(), &FindArch);
  }
  // StartPath is joined without a separator and so must already end with a slash. The source
  // parameter is tried second, and only without a big archive, since with one it names the archive
  // file and not a folder.
  std::string tried = env.StartPath + "setup.ins";
  if (!setup::IsFile(tried) && !aSourceParam.empty() && !env.BigArchive) tried = setup::Join(aSourceParam, "setup.ins");
  if (!setup::IsFile(tried)) return ScriptNotFound(setup::AbsolutePath(tried));
  *script = tried;
  return true;
}

// What the script's record says, and where a maintenance run finds its source.
void SetupApp::TakeRecord(SiInstallation* record, bool* workstation) {
  SiEnvironment& env = *pEnv;
  env.DefaultLanguage = record->DefaultLanguage;
  env.ProductName = record->ProductName;
  env.ProductVersion = record->ProductVersion;
  env.AltProductName = record->ProductName2;
  env.AltProductVersion = record->ProductVersion2;
  env.ProductString1 = record->ProductString1;
  env.ProductString2 = record->ProductString2;
  env.InstallMode = record->Mode;
  env.ScriptFlag = false;
  if (env.AltProductName.empty()) bResponseWizardPath = false;
  if (SiProfileItem* item = pScript->GetInstallationInfo()) env.InstallInfo = item->Key;
  env.SetProductName(env.ProductName, env.ProductVersion);

  // Without a destination from the user the record decides the paths. A server installation is its
  // own source, one level above the start folder: "/opt/office/program/" gives "/opt/office".
  if (!env.UserDestGiven) {
    env.ScriptFlag = (record->Flags & SiInstallation::kScriptFlagBit) != 0;
    env.InstallPath = env.DestPath = record->DestPath;
    if (env.InstallMode == IM_NETWORK) {
      env.SourcePath = setup::AbsolutePath(Parent(env.StartPath));
      env.ServerSource = true;
    } else {
      env.SourcePath = record->SourcePath;
    }
    if (!(env.Local && env.InstallMode == IM_NETWORK)) {
      auto archive = std::make_unique<ArchDirectory>();
      // SourcePath may name a file instead of a folder. If that file opens as an archive, it
      // becomes the source, just as if the run had started with a big archive. A local run on a
      // server installation leaves this out, since its source is the server's folder.
      if (setup::IsFile(record->SourcePath) && archive->SetArchFile(record->SourcePath)) {
        env.BigArchive = true;
        env.SetArchive(archive.release(), &FindArch);
        env.SourcePath = record->SourcePath;
      }
    }
  } else if (env.InstallMode == IM_APPSERVER) {
    // With the flag cleared, step 5 of FindAndReadScript takes the default destination instead of
    // the one from the parameter.
    env.UserDestGiven = false;
  }
  *workstation = false;
}

// For a workstation of a server installation: its own database, when it has one.
bool SetupApp::FindWorkstationDatabase(SiInstallation*& record, bool* workstation) {
  // Called for a local run whose script belongs to a server installation. A workstation database
  // that is found replaces the server's script and makes this a maintenance run; if there is none,
  // a new workstation is set up. Returns false only when a database exists but cannot be used.
  SiEnvironment& env = *pEnv;
  SiProfileItem* item = pScript->GetInstallationInfo();
  if (!item) {
    *workstation = true;
  } else {
    // The fallback "__empty__" tells an entry without a value from a real folder.
    std::string folder = GetValue(item, "__empty__");
    std::string database = setup::Join(folder, "instdb.ins");
    if (folder != "__empty__" && setup::IsFile(database)) {
      std::string why;
      // Copied now because ReadScript(database) destroys the server's script, and with it the
      // object `record` points to. For the same reason `record` is fetched again afterwards, and
      // the caller passes it by reference.
      std::string serverLanguages = record->Languages;
      if (!setup::IsTrustedDatabase(database, &why) || !ReadScript(database)) {
        if (!IsResponseMode()) {
          setup::ErrorBox(nullptr, ResString(4017));
          return false;
        }
        Critical::GetStaticInstance()->Error(Critical::WORKSTATIONDB, database);
        return false;
      }
      record = pScript->GetInstallation();
      env.InstallPath = env.DestPath = folder;
      env.NewInstallation = false;
      if (record) {
        env.InstallMode = record->Mode;
        env.ScriptFlag = (record->Flags & SiInstallation::kScriptFlagBit) != 0;
        // A workstation record without languages inherits the server's list. atoi stops at the
        // first comma, so "49,1" makes 49 the language of the user interface.
        if (record->Languages.empty() && !serverLanguages.empty()) {
          record->Languages = serverLanguages;
          env.SetUILanguage(uint16_t(std::atoi(record->Languages.c_str())));
        }
      }
    } else {
      env.NewInstallation = true;
      env.ScriptFlag = false;
      // Provisional, and possibly still "__empty__": NewInstallation is now true and the mode is
      // that of a server, so step 5 of FindAndReadScript sets DestPath again.
      env.DestPath = folder;
      *workstation = true;
    }
  }
  if (*workstation && env.NewInstallation && env.InstallMode == IM_NETWORK) pScript->PrepareForLocalInstallation();
  return true;
}

// For a patch: the installed copy it patches, followed through up to kMaxPatchRounds
// databases of workstations to their server.
bool SetupApp::FindPatchBase(const SiInstallation* record, SiCompiledScript** languageSource) {
  // Looks for the folder in three places, in this order: the version registry under the item's own
  // key, the registry under a second key, and the destination parameter. Each database then either
  // is the base or names the next folder in its SourcePath. Failures go to Critical even when a
  // user is present, except for the message that the patch is already installed.
  SiEnvironment& env = *pEnv;
  Critical* critical = Critical::GetStaticInstance();
  SiProfileItem* item = pScript->GetInstallationInfo();
  std::string folder = item ? SiHelp::IsVersionAlreadyInstalled(*item) : std::string();
  if (folder.empty() && item) {
    item->SetProperty("Key", "DavoDarez 6.0");
    folder = SiHelp::IsVersionAlreadyInstalled(*item);
  }
  if (folder.empty()) folder = aDestParam;
  std::string base;
  for (int round = 0;; ++round) {
    // Rounds 0 to 4 read at most five databases, the first one and four that it leads to. The
    // limit ends the loop when records name each other as their source.
    if (round > kMaxPatchRounds) {
      critical->Error(Critical::INSTALLINFO, "no patch base in " + folder);
      return false;
    }
    std::string database;
    if (folder.empty() || !FindDatabase(setup::Join(folder, "program"), &database)) {
      critical->Error(Critical::INSTALLINFO, "no installation to patch in " + folder);
      return false;
    }
    // Each round replaces the script of the round before. The last one stays in pOldScript, and
    // languageSource points to it, so it must outlive the making of the language list.
    pOldScript = std::make_unique<SiCompiledScript>();
    const SiInstallation* old = nullptr;
    if (!ReadScript(database, pOldScript.get()) || !(old = pOldScript->GetInstallation())) {
      critical->Error(Critical::INSTALLINFO, database);
      return false;
    }
    env.ProductName = old->ProductName;
    env.ProductVersion = old->ProductVersion;
    // A base with patch level 0 is never refused. Otherwise the patch must be newer: level 3 on an
    // installed 3 is refused, level 3 on an installed 2 goes on.
    if (old->PatchLevel != 0 && record && old->PatchLevel >= record->PatchLevel) {
      String text = PatchResString(1030);
      if (!IsResponseMode()) {
        String title = setup::ToUnicode(env.DisplayName);
        title += sal_Unicode(' ');
        title += PatchResString(2006);
        setup::ErrorBox(nullptr, text, title);
        SetupExit(0);
      }
      critical->Error(Critical::PATCHINSTALLED, setup::FromUnicode(text));
      return false;
    }
    // A local or a server installation ends the chain. For a workstation in "/home/office" with
    // the source "/opt/office", WorkstationPath becomes the first folder and the next round
    // examines the second.
    if (old->Mode == IM_LOCAL || old->Mode == IM_NETWORK) {
      env.Local = old->Mode == IM_LOCAL;
      base = old->DestPath;
      break;
    }
    env.Local = false;
    env.WorkstationPath = old->DestPath;
    folder = old->SourcePath;
  }
  env.InstallPath = env.DestPath = base;
  env.SetProductName(env.ProductName, env.ProductVersion);
  *languageSource = pOldScript.get();
  return true;
}

// The script's follow-up program, for a new local installation.
void SetupApp::AddFollowProgram() {
  // Needs the final SourcePath, and so runs after the record has been taken. A program that is
  // found neither as written nor below the source is left out without a message.
  SiEnvironment& env = *pEnv;
  const SiInstallation* record = pScript->GetInstallation();
  if (!env.NewInstallation || !env.Local || !record || record->FollowProgram.empty()) return;
  std::string program = record->FollowProgram;
  if (!setup::IsFile(program)) program = setup::Join(env.SourcePath, record->FollowProgram);
  if (!setup::IsFile(program)) return;
  program = setup::AbsolutePath(program);
  // Quotes a path with blanks so that it stays one word in a command line: /opt/my app/run is
  // stored as '/opt/my app/run'.
  if (program.find(' ') != std::string::npos) program = "'" + program + "'";
  env.FollowApps.push_back(program);
}

// The languages of the script (of the patch base in patch mode).
void SetupApp::MakeLanguages(const SiCompiledScript* source) {
  SiEnvironment& env = *pEnv;
  const SiInstallation* languages = source ? source->GetInstallation() : nullptr;
  env.Languages.clear();
  if (!languages) return;
  for (uint16_t number : LanguageNumbers(languages->Languages)) {
    SiLanguage language;
    language.nLanguage = number;
    languages->IsLanguageInstalled(number, &language.bSelected, &language.bSecond);
    // Saved before the next line overwrites bSelected, because the test after it still needs to
    // know what the server has.
    bool installed = language.bSelected;
    // A local run does not start from the installed marks: only a language that was given
    // explicitly is selected. With the list "1,49" and 49 given, 1 is offered unselected and 49
    // selected. When the source is a server, languages it has not installed are left out
    // altogether.
    if (env.Local) language.bSelected = language.bSecond = bLanguageGiven && nLanguage == number;
    if (env.ServerSource && env.Local && !installed) continue;
    env.Languages.push_back(language);
  }
}

// Runs the whole search in a fixed order: the record supplies the mode and the paths, these decide
// the destination, and the patch base decides whose languages count. Whoever gets false need not
// report it, as the failing step has already done so.
bool SetupApp::FindAndReadScript() {
  Critical* critical = Critical::GetStaticInstance();
  SiEnvironment& env = *pEnv;

  // 1.-3. Find the script and compile it.
  std::string script;
  if (!FindScriptFile(&script)) return false;
  if (!ReadScript(script)) {
    if (!IsResponseMode()) {
      setup::ErrorBox(nullptr, ResString(4017));
      return false;
    }
    critical->Error(Critical::SCRIPT, script);
    return false;
  }

  // 4. What the script says.
  bool workstation = false;
  SiInstallation* record = pScript->GetInstallation();
  if (record) {
    TakeRecord(record, &workstation);
    // May exchange pScript and `record`, so the script pointer for the languages is taken only
    // after this.
    if (env.Local && env.InstallMode == IM_NETWORK && !FindWorkstationDatabase(record, &workstation)) return false;
  }

  // 5. Where a new installation goes.
  SiCompiledScript* languageSource = pScript.get();
  if (env.NewInstallation) {
    if (env.InstallMode == IM_PATCH) {
      if (!FindPatchBase(record, &languageSource)) return false;
    } else {
      // Only a new installation gets here; a maintenance run keeps the destination from its
      // record.
      env.DestPath = env.UserDestGiven && !aDestParam.empty()
                         ? aDestParam
                         : env.GetDefaultDestPath(workstation, record ? record->DestPath : std::string());
    }
  }

  // 6. The version registry is needed for every later step.
  if (!pScript->GetInstallationInfo()) {
    if (!IsResponseMode()) {
      setup::ErrorBox(nullptr, String::CreateFromAscii("INSTALL_INFO\nis missing!"));
      return false;
    }
    critical->Error(Critical::INSTALLINFO, "INSTALL_INFO is missing");
    return false;
  }

  // 7.-8. Follow-up program and languages.
  AddFollowProgram();
  MakeLanguages(languageSource);

  // 9. The script's pre-selection.
  if (env.NewInstallation) {
    // Comes last because the procedure works on the environment, which by now holds the
    // destination and the languages. The solar mutex is taken only when there is a user interface.
    if (const SiProcedure* preselect = pScript->FindPreSelectProc()) {
      if (env.UserInterface) {
        vos::LockGuard guard(Application::GetSolarMutex());
        SiBasic(pScript.get(), pEnv.get()).Call(*preselect);
      } else {
        SiBasic(pScript.get(), pEnv.get()).Call(*preselect);
      }
    }
  }
  return true;
}

// The key may be written in any case, since it is lowered before the comparison; the name from the
// line is compared as ReadValueLine delivers it. Without a match `value` keeps its old content.
bool SetupApp::GetValue(const std::string& line, const char* key, std::string& value) {
  std::string name, text;
  if (!SiCompiler::ReadValueLine(line, &name, &text)) return false;
  std::string wanted = key;
  for (char& c : wanted) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (name != wanted) return false;
  value = text;
  return true;
}

// A null item gives the fallback too, so callers need not test it first.
std::string SetupApp::GetValue(const SiProfileItem* item, const std::string& fallback) const {
  return item ? SiHelp::GetValue(*item, fallback) : fallback;
}

// A quick look at the product's name, version and patch mark, without compiling and without
// messages. It repeats the look-up of FindScriptFile, but when nothing is found it simply returns
// and leaves the environment's product data as they were.
void SetupApp::SimpleFindAndReadScript() {
  SiEnvironment& env = *pEnv;
  std::string script;
  if (!FindDatabase(env.StartPath, &script)) {
    if (env.BigArchive) {
      ArchDirectory archive;
      if (!archive.SetArchFile(setup::AbsolutePath(aSourceParam)) || !archive.GetFile("setup.ins", env.StartPath)) return;
    }
    script = env.StartPath + "setup.ins";
    if (!setup::IsFile(script) && !aSourceParam.empty()) script = setup::Join(aSourceParam, "setup.ins");
    if (!setup::IsFile(script)) return;
  }
  // The header lies within the first lines; no need to read a large file whole.
  std::ifstream in(script, std::ios::binary);
  std::string bytes(kHeaderBytes, '\0');
  in.read(bytes.data(), std::streamsize(bytes.size()));
  // gcount is what was really read, so a shorter file is cut to its length and a file that did not
  // open gives an empty text.
  bytes.resize(size_t(in.gcount()));
  SiScriptHeader header;
  if (!SiCompiler::ReadHeader(bytes, &header)) return;
  // The Has flags keep a header without these lines from wiping values set earlier.
  if (header.HasName) env.ProductName = header.ProductName;
  if (header.HasVersion) env.ProductVersion = header.ProductVersion;
  if (header.Patch) {
    env.InstallMode = IM_PATCH;
    if (pPatchResMgr) aPatchName = PatchResString(2007);
  }
  if (!env.ProductName.empty()) env.SetProductName(env.ProductName, env.ProductVersion);
}

// Picks the dialogs' language for a local run: the user interface's own if it is installed, else
// the first installed one in the record's order. With 49 wanted, the list "1,33" and only 33
// installed, the dialog switches to 33. If none is installed, nothing changes.
void SetupApp::CheckLanguage() {
  SiEnvironment& env = *pEnv;
  const SiInstallation* record = pScript ? pScript->GetInstallation() : nullptr;
  if (!record || !pAgentDlg || !env.Local) return;
  auto switchTo = [&](uint16_t language) {
    if (language != nLanguage) pAgentDlg->SwitchLanguage(language);
  };
  if (record->IsLanguageInstalled(env.UILanguage)) {
    switchTo(env.UILanguage);
    return;
  }
  for (uint16_t number : LanguageNumbers(record->Languages)) {
    if (record->IsLanguageInstalled(number)) {
      switchTo(number);
      return;
    }
  }
}

std::string SetupApp::GetUpdateDestURL() const {
  if (aUpdatePath.empty()) return std::string();
  return "file://" + setup::AbsolutePath(aUpdatePath);
}

// Looks for an older installation that this new one can update. The record's OldVersions names the
// candidates, separated by semicolons; for each, a folder is found, its database read and its
// product compared. The first match leaves its script in pOldScript and its folder in InstallPath.
// Response runs and maintenance runs do not search.
void SetupApp::CheckForUpdate() {
  SiEnvironment& env = *pEnv;
  if (!pScript || !env.NewInstallation || env.ResponseRun) return;
  const SiInstallation* record = pScript->GetInstallation();
  SiProfileItem* item = pScript->GetInstallationInfo();
  if (!record) return;
  int32_t newMode = 0, oldMode = 0;
  std::string list = record->OldVersions;
  size_t start = 0;
  bool found = false;
  while (start <= list.size() && !found) {
    size_t end = list.find(';', start);
    std::string name = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // After the last name `start` is set beyond the end of the list, which ends the loop; an empty
    // name is skipped.
    start = end == std::string::npos ? list.size() + 1 : end + 1;
    if (name.empty()) continue;
    // A given update path is used for every name in the list; the registry is asked only without
    // one.
    std::string folder = aUpdatePath.empty() ? std::string() : setup::AbsolutePath(aUpdatePath);
    if (folder.empty() && item) folder = SiHelp::FindInstallation(*item, name);
    if (folder.empty() && name.rfind("Adabas D", 0) == 0) {
      const char* root = std::getenv("DBROOT");
      if (root && *root) folder = root;
    }
    if (folder.empty()) continue;
    auto old = std::make_unique<SiCompiledScript>();
    bool opened = false;
    // The first subfolder whose database passes the checks decides, so "program/" wins over the
    // folder itself.
    for (const char* sub : {"program/", "", "adabas/"}) {
      std::string database = WithSlash(folder) + sub + "instdb.ins";
      std::string why;
      if (!setup::IsFile(database)) continue;
      if (!setup::IsTrustedDatabase(database, &why)) {
        std::fprintf(stderr, "setup: %s is not used: %s\n", database.c_str(), why.c_str());
        continue;
      }
      opened = true;
      PleaseWait wait(*this);
      if (!ReadScript(database, old.get())) return;
      break;
    }
    if (!opened || !old->GetInstallation()) continue;
    const SiInstallation* oldRecord = old->GetInstallation();
    // Both the name and the version of the record found must occur in the list entry: the entry
    // "Office 5.1" accepts the name "Office" with version "5.1", but not version "5.0".
    bool counts = name.rfind("Adabas D", 0) == 0
                      ? setup::isDBVersionOlder(record->ProductVersion)
                      : name.find(oldRecord->ProductName) != std::string::npos &&
                            name.find(oldRecord->ProductVersion) != std::string::npos;
    if (!counts) return;
    // The mode this run would install: without a mode in the script, local or network by
    // env.Local; a local run from a server installation counts as a workstation. Other cases give
    // 0. It is compared with the old mode at the end.
    newMode = env.InstallMode == IM_NONE ? (env.Local ? IM_LOCAL : IM_NETWORK)
              : (env.InstallMode == IM_NETWORK && env.Local) ? IM_WORKSTATION : 0;
    oldMode = oldRecord->Mode;
    if (oldRecord->Languages.find(record->Languages) == std::string::npos) env.LanguageMismatch = true;
    // Provisional: withdrawn below when the old installation is a workstation whose server's
    // database cannot be used.
    env.UpdateFound = true;
    env.InstallPath = folder;
    if (oldMode != IM_WORKSTATION) {
      pOldScript = std::move(old);
      found = true;
    } else if (newMode == IM_WORKSTATION) {
      env.InstallType = 4;
      if (oldRecord->SourcePath == env.SourcePath) env.SameServer = true;
      pOldScript = std::move(old);
      found = true;
    } else {
      // The old installation is a workstation but the new one will not be, so the server behind it
      // is what gets updated: its folder, mode and script take the place of the workstation's.
      std::string server = WithSlash(oldRecord->SourcePath) + "program/instdb.ins";
      auto serverScript = std::make_unique<SiCompiledScript>();
      std::string why;
      if (setup::IsFile(server) && setup::IsTrustedDatabase(server, &why) && ReadScript(server, serverScript.get()) &&
          serverScript->GetInstallation()) {
        env.InstallPath = oldRecord->SourcePath;
        // Read before the move in the next line, which leaves serverScript null.
        oldMode = serverScript->GetInstallation()->Mode;
        pOldScript = std::move(serverScript);
        found = true;
      } else {
        env.UpdateFound = false;
      }
    }
  }
  if (!found) return;
  if (newMode != oldMode) env.SetUpdateError(newMode, oldMode);
  bool definite = true;
  // ProbeWritable returns false only for a certain refusal, so a doubtful result does not mark the
  // destination as read-only.
  if (!setup::ProbeWritable(env.InstallPath, &definite)) env.ReadOnlyDest = true;
}

// Builds the language list for the response file and, for install type 5, the differences between
// what is installed and what is now selected.
void SetupApp::PrepareLanguageContext() {
  SiEnvironment& env = *pEnv;
  const SiInstallation* record = pScript ? pScript->GetInstallation() : nullptr;
  env.ResponseLanguages.clear();
  for (const SiLanguage& language : env.Languages) {
    bool installed = !env.ServerSource && record && record->IsLanguageInstalled(language.nLanguage);
    if (installed || language.bSelected) {
      SiLanguage copy = language;
      // Only the copy is changed: the default language goes into the response list as 0xFFFF,
      // while env.Languages keeps the real number.
      if (record && language.nLanguage == record->DefaultLanguage) copy.nLanguage = 0xFFFF;
      env.ResponseLanguages.push_back(copy);
    }
  }
  if (env.InstallType == 5 && record) {
    for (uint16_t number : LanguageNumbers(record->Languages)) {
      for (const SiLanguage& language : env.Languages) {
        if (language.nLanguage != number) continue;
        bool installed1 = false, installed2 = false;
        record->IsLanguageInstalled(number, &installed1, &installed2);
        // The two marks are compared separately, so one language can yield two contexts. A mark
        // that is now set but was not before asks for an install; one that was set and no longer
        // is asks for a delete; equal marks add nothing.
        if (language.bSelected != installed1) {
          LanguageContext context{number, language.bSelected};
          language.bSelected ? env.AddSwitchContextInstall(context) : env.AddSwitchContextDelete(context);
        }
        if (language.bSecond != installed2) {
          LanguageContext context{number, language.bSecond};
          language.bSecond ? env.AddSwitchContextInstall(context) : env.AddSwitchContextDelete(context);
        }
      }
    }
  }
  // Stays behind the comparisons above, which need the record as it was before this run's
  // selection is handed to it.
  if (pScript && pScript->GetInstallation()) pScript->GetInstallation()->SetInstalledLanguages(env);
}
