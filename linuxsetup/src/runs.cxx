// Installation runs: the agenda of one run, its close (database, patch backup, workstation
// loop, cancellation), the update of an older version and the removal of folder trees.
#include "dialogs.hxx"
#include "setupapp.hxx"
#include "setupwindow.hxx"
#include "uicallback.hxx"

#include <setup/archive.hxx>
#include <setup/critical.hxx>
#include <setup/database.hxx>
#include <setup/fileutil.hxx>
#include <setup/officerunning.hxx>
#include <setup/script.hxx>
#include <setup/sihelp.hxx>

#include <vos/mutex.hxx>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// At least two digits: 1 gives "01", 49 gives "49". The largest value, "65535", fits the buffer
// with its NUL.
std::string LanguageText(uint16_t number) {
  char text[8];
  std::snprintf(text, sizeof text, "%02u", unsigned(number));
  return text;
}

// Removes the entry `name` of the open folder `parent` and, for a folder, what it holds
// (files only with `deleteFiles`). Links are removed, never followed, and every folder is
// entered through its own handle, so nothing outside the tree can be reached.
void RemoveTree(int parent, const char* name, bool deleteFiles) {
  // O_NOFOLLOW with O_DIRECTORY makes the open fail for files and links alike, so both end in the
  // branch that removes the entry itself.
  int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (deleteFiles) ::unlinkat(parent, name, 0);
    return;
  }
  DIR* folder = ::fdopendir(fd);
  // fdopendir takes over the handle and closedir closes it; only when it fails does the handle
  // have to be closed here.
  if (!folder) {
    ::close(fd);
    return;
  }
  while (dirent* entry = ::readdir(folder)) {
    std::string child = entry->d_name;
    // These two entries lead back to the folder itself and its parent; following them would leave
    // the tree.
    if (child == "." || child == "..") continue;
    struct stat st;
    // AT_SYMLINK_NOFOLLOW reports a link to a folder as a link, so it is unlinked like a file and
    // not entered.
    if (::fstatat(fd, child.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(st.st_mode))
      RemoveTree(fd, child.c_str(), deleteFiles);
    else if (deleteFiles)
      ::unlinkat(fd, child.c_str(), 0);
  }
  ::closedir(folder);
  ::unlinkat(parent, name, AT_REMOVEDIR);
}

}  // namespace

namespace setup {

// Decides whether a whole folder may be removed: the path must be absolute, at least two levels
// deep and not the home folder. "/opt" has one slash and is refused, "/opt/suite" has two and
// passes.
bool MayKillEntireDir(const std::string& folder) {
  if (folder.empty() || folder.front() != '/') return false;
  std::string normal = setup::AbsolutePath(folder);
  char resolved[PATH_MAX];
  // A path that does not exist cannot be resolved and is judged as written.
  std::string real = ::realpath(normal.c_str(), resolved) ? std::string(resolved) : normal;
  const char* home = std::getenv("HOME");
  std::string homeReal;
  if (home && *home) homeReal = ::realpath(home, resolved) ? std::string(resolved) : setup::AbsolutePath(home);
  // Both forms must pass: a link two levels down that points to "/" looks harmless as written but
  // fails once resolved.
  for (const std::string& path : {normal, real}) {
    size_t levels = std::count(path.begin(), path.end(), '/');
    if (path == "/" || levels < 2 || (!homeReal.empty() && path == homeReal) || (home && path == setup::AbsolutePath(home)))
      return false;
  }
  return true;
}

}  // namespace setup

// Runs the agenda on its own thread when there is a user interface, else right here. The direct
// way closes the run before it returns, which destroys pAgenda, so a caller must not touch the
// agenda or what belongs to the run afterwards.
void SetupApp::StartAgenda(SiAgenda* agenda, const ExecuterData& data) {
  if (agenda->GetEnvironment()->UserInterface) {
    pExecuter = std::make_unique<ThreadExecuter>(agenda, this);
    // The data has to be in place before create() starts the thread.
    pExecuter->GetData() = data;
    pExecuter->create();
    pExecuter->setPriority(vos::OThread::PRIORITY_ABOVE_NORMAL);
    return;
  }
  // CloseInstallation wants data it may change, and the caller's is const.
  ExecuterData local = data;
  agenda->Run(local.pScript, local.SubMode);
  CloseInstallation(&local);
}

// Settles mode, source folder and selection, builds the matching agenda and starts it. `join` adds
// the script to an installation that exists and takes over its mode; for work on an installed
// version, mode and source come from its record.
void SetupApp::RunInstallation(SiCompiledScript* script, int32_t mode, SiInstallSubMode subMode, bool join,
                               bool noEndEvent) {
  SiEnvironment& env = *pEnv;
  if (!script || !script->GetRootModule()) return;
  SiHelp::KillQuickStarter(pEnv.get(), script);
  if (!IsResponseMode()) {
    // With a single language there is nothing to choose, so it is taken as selected.
    if (env.Languages.size() == 1) env.Languages[0].bSelected = env.Languages[0].bSecond = true;
    PrepareLanguageContext();
  }
  // The old agenda goes before the new one is built; the assignment alone would let both exist for
  // a moment.
  pAgenda.reset();
  pAgenda = std::make_unique<SiAgenda>(new UIAgendaCallback(pWindow, pScript.get(), pEnv.get()),
                                       LINK(this, SetupApp, WindowHideHdl), uint16_t(nLanguage), pEnv.get());
  const SiInstallation* record = script->GetInstallation();
  if (join) {
    env.NewInstallation = true;
    if (pScript->GetInstallation()) mode = pScript->GetInstallation()->Mode;
  } else if (env.NewInstallation) {
    script->GetRootModule()->Select(3);
    if (env.SourcePath.empty()) env.SourcePath = env.StartPath;
  } else if (record) {
    mode = record->Mode;
    env.SourcePath = record->SourcePath;
  }
  // Kept because the next line overwrites it, while bAppServer depends on the mode from before
  // this run.
  int32_t previousMode = env.InstallMode;
  env.InstallMode = mode;
  // A new installation goes before the sub-mode, which only matters for an installed version.
  if (env.NewInstallation) {
    pAgenda->CreateForInstall(script, mode, record && record->Mode == IM_NETWORK);
  } else if (subMode == SUBMODE_UNINSTALL) {
    pAgenda->CreateForUninstall(script, SUBMODE_UNINSTALL);
  } else if (subMode == SUBMODE_CHANGE) {
    pAgenda->CreateForChange(script, SUBMODE_CHANGE);
  } else if (subMode == SUBMODE_RECOVER) {
    pAgenda->CreateForRecover(script);
  }
  bAppServer = previousMode == IM_APPSERVER;

  OfficeRunning running(ResString(2004), ResString(2005));
  if (running.isRunning(pEnv.get()) == 1) {
    // Nothing has started yet and bAgendaRunning is still false, so dropping the agenda is all
    // there is to undo.
    pAgenda.reset();
    // An unattended run that did nothing must not end as if it had.
    if (IsResponseMode()) Critical::GetStaticInstance()->Error(Critical::OFFICERUNNING, env.DestPath);
    PostUserEvent(EVENT_EXIT);
    return;
  }
  // Must come before StartAgenda: a direct run clears the flag before that call returns, and
  // setting it later would leave it on for good.
  bAgendaRunning = true;
  ExecuterData data;
  data.pScript = script;
  data.SourcePath = env.SourcePath;
  data.Mode = mode;
  data.SubMode = subMode;
  data.Flags = uint8_t((join ? ExecuterData::kJoinRun : 0) | (noEndEvent ? ExecuterData::kNoEndEvent : 0));
  StartAgenda(pAgenda.get(), data);
}

// Finishes a run in fixed steps. Without an argument it takes the data of the thread's executer.
// It does nothing when there is no data or no agenda, so a second call after the end has no
// effect.
void SetupApp::CloseInstallation(ExecuterData* given) {
  ExecuterData* data = given ? given : pExecuter ? &pExecuter->GetData() : nullptr;
  if (!data || !pAgenda) return;
  SiEnvironment& env = *pEnv;
  // A workstation run works on an environment of its own; what the close does for "the
  // installation" it does for the run's.
  SiEnvironment& runEnv = *pAgenda->GetEnvironment();
  bool aborted = pAgenda->IsAborted();
  bool workstationRun = (data->Flags & ExecuterData::kWorkstationRun) != 0;
  bool noEndEvent = (data->Flags & ExecuterData::kNoEndEvent) != 0;
  SiCompiledScript* script = data->pScript;
  SiInstallation* record = script ? script->GetInstallation() : nullptr;
  // A copy, because step 7 may turn a network run into an application server one.
  int32_t runMode = data->Mode;

  // 1.-2. Slides and what the engine keeps for later runs.
  if (env.NewInstallation && runMode == IM_LOCAL) KillSlideshowFiles(script);
  if (!aborted && env.NewInstallation && env.Local) env.StoreRecycle();

  // 3. Where the database goes.
  std::string databaseFolder = !bAppServer && env.InstallType == 4 ? env.DestPath : pScript->GetSetupExePath(env);
  std::string database = setup::Join(databaseFolder, "instdb.ins");

  // 4. A patch keeps the database it changes, and the patch base takes what is new.
  if (env.InstallMode == IM_PATCH && pOldScript && record) {
    // Patch level 3 copies program/instdb.ins to Backup_PP3/program/instdb.ins below the
    // destination. This has to happen before step 7 writes the database.
    std::string backup = "Backup_PP" + std::to_string(record->PatchLevel);
    FileCopier(setup::Join(setup::Join(env.DestPath, "program"), "instdb.ins"),
               setup::Join(setup::Join(setup::Join(env.DestPath, backup), "program"), "instdb.ins"))
        .Copy();
    const SiModule* baseRoot = pOldScript->GetRootModule();
    for (const SiDeclarator* declarator : pScript->Declarators()) {
      // What the base already has stays as it is; only new ids are added.
      if (pOldScript->FindDeclarator(declarator->Id)) continue;
      if (declarator->GetType() == SiType::Module && baseRoot) {
        // A copy is changed, so the patch's own script keeps its tree. The new module hangs below
        // the base's root, whose id can differ from that of its parent in the patch.
        SiModule module = static_cast<const SiModule&>(*declarator);
        module.ParentId = baseRoot->Id;
        pOldScript->Add(module);
      } else {
        pOldScript->Add(*declarator);
      }
    }
    pOldScript->AddUnlinkedObjectsToRoot();
    if (SiInstallation* base = pOldScript->GetInstallation()) {
      base->PatchLevel = record->PatchLevel;
      base->Patched = true;
    }
  }

  // 5.-6. The record describes the installation.
  if (record) {
    record->DestPath = runEnv.DestPath;
    record->Flags = uint8_t(env.ScriptFlag ? record->Flags | SiInstallation::kScriptFlagBit
                                           : record->Flags & ~SiInstallation::kScriptFlagBit);
    // The list is rebuilt only where the record already has one. Selected languages 49 and 1
    // become "49,01", with kDefaultLanguage written as the real number.
    if (env.InstallMode != IM_NETWORK && !record->Languages.empty()) {
      std::string list;
      for (const SiLanguage& language : env.ResponseLanguages) {
        if (!language.bSelected) continue;
        uint16_t number = language.nLanguage == kDefaultLanguage ? record->DefaultLanguage : language.nLanguage;
        list += (list.empty() ? "" : ",") + LanguageText(number);
      }
      record->Languages = list;
      record->SecondLanguages.clear();
    }
  }

  // 7. The database: written after a completed run, removed after a completed removal.
  if (!aborted && data->SubMode != SUBMODE_UNINSTALL && !workstationRun && record) {
    std::error_code ec;
    fs::create_directories(databaseFolder, ec);
    SiDatabase db(database);
    // Changing or recovering an installation leaves it recorded as unpatched, at level 0.
    if (data->SubMode == SUBMODE_CHANGE || data->SubMode == SUBMODE_RECOVER) {
      record->PatchLevel = 0;
      record->Patched = false;
    }
    // A network run on an application server keeps being recorded as an application server.
    if (runMode == IM_NETWORK && record->Mode == IM_APPSERVER) runMode = IM_APPSERVER;
    bool written;
    if (!env.NewInstallation || (data->Flags & ExecuterData::kJoinRun)) {
      if (data->Flags & ExecuterData::kJoinRun) {
        // The added script is merged first, so the database written next describes the whole
        // installation, not just the addition.
        pScript->Join(*script);
        written = db.Create(*pScript);
      } else {
        written = db.Create(*script);
      }
    } else {
      // After a network installation from the big archive, the destination itself is recorded as
      // the source for later runs.
      std::string source = runMode == IM_NETWORK && env.BigArchive ? env.DestPath : data->SourcePath;
      if (env.InstallMode == IM_PATCH && pOldScript && pOldScript->GetInstallation()) {
        // The patched installation stays what it was: its mode and source are its own,
        // not the patch run's.
        const SiInstallation* base = pOldScript->GetInstallation();
        written = db.Create(*pOldScript, base->Mode, base->SourcePath, base->Mode == IM_NETWORK);
      } else {
        written = db.Create(*script, runMode, source, record->Mode == IM_NETWORK);
      }
    }
    if (!written) {
      setup::ErrorBox(pWindow, setup::ToUnicode(db.GetError()));
      // The run goes on to its end, but the failure is remembered.
      failed_ = true;
    }
  } else if (!aborted && data->SubMode == SUBMODE_UNINSTALL && !workstationRun) {
    ::unlink(database.c_str());
    // What the removal emptied goes too; a folder that still holds something stays.
    ::rmdir(databaseFolder.c_str());
    ::rmdir(env.DestPath.c_str());
  }

  // 8. The window comes before the boxes and the wizard that follow.
  if (pWindow && !IsResponseMode()) pWindow->ToTop();

  // 9. Application servers, and the next workstation.
  if (!aborted && bAppServer && record) record->Mode = IM_APPSERVER;
  if (!aborted && !env.Workstations.empty()) {
    // Written while agenda and data still exist, since the resets below destroy both.
    if (workstationRun) WriteWorkstationDB(data);
    bAgendaRunning = false;
    // `data` may point into the executer and is dead after this line. Script and environment go
    // last, because the agenda was built with plain pointers to them.
    pExecuter.reset();
    pAgenda.reset();
    pWorkstationScript.reset();
    pWorkstationEnv.reset();
    PostUserEvent(EVENT_NEXTWORKSTATION);
    return;
  }
  // Reached when the run was aborted or the workstation list is empty; WriteWorkstationDB itself
  // skips an aborted run.
  if (workstationRun) WriteWorkstationDB(data);

  // 10.-11. What follows.
  if (aborted) {
    // Only a folder that this run was making is offered for removal, and for a workstation that is
    // its own folder, not the server's.
    if (runEnv.NewInstallation && QueryKillEntireDir(runEnv.DestPath)) KillEntireDir(runEnv.DestPath);
    if (!noEndEvent) PostUserEvent(EVENT_END);
  } else {
    // RunResponseIni removes its answer file only if this is set.
    bResponseRunDone = true;
    if (!noEndEvent) {
      if (!aFollowProgram.empty()) {
        // With a program to follow, setup ends at once and skips EVENT_ENDINSTALLATION.
        _StartApplication(aFollowProgram, std::string());
        PostUserEvent(EVENT_END);
      } else {
        PostUserEvent(EVENT_ENDINSTALLATION);
      }
    }
  }

  // 12. The run is over.
  bAgendaRunning = false;
  // Same order as in step 9, for the same reason; nothing below may use `data` or `script`.
  pExecuter.reset();
  pAgenda.reset();
  pWorkstationScript.reset();
  pWorkstationEnv.reset();
}

// Writes the database of one workstation into that workstation's folder. It reads the run's
// environment from pAgenda, so it has to be called before the agenda is dropped.
void SetupApp::WriteWorkstationDB(ExecuterData* data) {
  if (!pAgenda || pAgenda->IsAborted() || !data->pScript) return;
  SiEnvironment& workstation = *pAgenda->GetEnvironment();
  SiInstallation* record = data->pScript->GetInstallation();
  // Done before Create, so that the languages are in the script that gets written.
  if (record) record->SetInstalledLanguages(workstation);
  SiDatabase db(setup::Join(workstation.DestPath, "instdb.ins"));
  if (!db.Create(*data->pScript, IM_WORKSTATION, workstation.SourcePath, false)) {
    setup::ErrorBox(pWindow, setup::ToUnicode(db.GetError()));
    failed_ = true;
  }
}

// Installs one workstation from the server's database, with a script and an environment of its
// own, so its selections leave those of the main run untouched. A problem with this workstation
// alone posts EVENT_NEXTWORKSTATION and the loop goes on; an unusable server database ends it.
void SetupApp::InstallWorkstation(std::unique_ptr<InitiateWorkstation> workstation) {
  SiEnvironment& env = *pEnv;
  auto script = std::make_unique<SiCompiledScript>();
  std::string server = setup::AbsolutePath(setup::Join(pScript->GetSetupExePath(env), "instdb.ins"));
  std::string why;
  if (!setup::IsTrustedDatabase(server, &why) || !ReadScript(server, script.get())) {
    // The loop stops here; the run ends rather than wait for an event nobody posts.
    PostUserEvent(EVENT_END);
    return;
  }

  std::string folder = setup::AbsolutePath(workstation->Folder);
  std::error_code ec;
  fs::create_directories(folder, ec);
  // The folder must exist and be enterable; it also becomes the current folder of the process.
  if (ec || ::chdir(folder.c_str()) != 0) {
    String text = ResString(1027);
    text.SearchAndReplace(String::CreateFromAscii("%1"), String::CreateFromInt32(workstation->nLanguage));
    text.SearchAndReplace(String::CreateFromAscii("%2"), setup::ToUnicode(folder));
    setup::ErrorBox(pWindow, text);
    PostUserEvent(EVENT_NEXTWORKSTATION);
    return;
  }

  auto local = std::make_unique<SiEnvironment>();
  local->NewInstallation = true;
  // The workstation draws on the server installation, so the main run's destination is its source.
  local->InstallPath = local->SourcePath = env.DestPath;
  local->DestPath = folder;
  local->OptWorkstation = true;
  local->UserInterface = env.UserInterface;
  local->ResponseKind = env.ResponseKind;
  local->StartPath = env.StartPath;
  const SiInstallation* record = script->GetInstallation();
  if (record) {
    local->DefaultLanguage = record->DefaultLanguage;
    local->ProductName = record->ProductName;
    local->ProductVersion = record->ProductVersion;
    local->AltProductName = record->ProductName2;
    local->AltProductVersion = record->ProductVersion2;
    local->ProductString1 = record->ProductString1;
    local->ProductString2 = record->ProductString2;
    local->InstallMode = record->Mode;
  }
  local->SetProductName(env.ProductName, env.ProductVersion);
  local->InstallInfo = env.InstallInfo;
  // A request for kDefaultLanguage adds no entry at all. With a default of 49, a request for 49 is
  // entered as kDefaultLanguage and one for 33 as 33.
  if (workstation->nLanguage != kDefaultLanguage) {
    uint16_t number = record && workstation->nLanguage == record->DefaultLanguage ? kDefaultLanguage : workstation->nLanguage;
    local->ResponseLanguages.push_back({number, true, true});
  }
  script->PrepareForLocalInstallation();
  if (!script->GetRootModule()) {
    PostUserEvent(EVENT_NEXTWORKSTATION);
    return;
  }
  if (pWindow) pWindow->GetLeftWin()->ShowInstInfo(true, PANE_WORKSTATION, local.get(), nWorkstationIndex, nWorkstationCount);
  script->GetRootModule()->Select(5);
  pAgenda = std::make_unique<SiAgenda>(new UIAgendaCallback(pWindow, script.get(), local.get()),
                                       LINK(this, SetupApp, WindowHideHdl), uint16_t(nLanguage), local.get());
  pAgenda->CreateForInstall(script.get(), IM_WORKSTATION, true);
  bAgendaRunning = true;
  ExecuterData data;
  data.pScript = script.get();
  data.SourcePath = local->SourcePath;
  data.Mode = IM_WORKSTATION;
  data.SubMode = SUBMODE_WORKSTATION;
  data.Flags = ExecuterData::kWorkstationRun;
  // Moving the owners leaves the objects where they are, so the pointers held by the agenda and
  // `data` stay valid. It has to happen before StartAgenda, because a direct run resets both
  // members when it closes.
  pWorkstationScript = std::move(script);
  pWorkstationEnv = std::move(local);
  StartAgenda(pAgenda.get(), data);
}

// Removes the old version and installs the new one with the old one's mode and module choice. The
// removal runs directly, not on a thread, since its outcome decides whether the installation
// follows.
void SetupApp::RunUpdateOldVersion() {
  SiEnvironment& env = *pEnv;
  SiInstallation* old = pOldScript ? pOldScript->GetInstallation() : nullptr;
  // With nothing to update this becomes a plain installation.
  if (!env.UpdateFound || !old) {
    pOldScript.reset();
    env.InstallPath.clear();
    PostUserEvent(EVENT_INSTALL);
    return;
  }
  // The removal needs the old version's source in the environment; this one is put back before the
  // new version goes in.
  std::string source = env.SourcePath;
  env.DestPath = old->DestPath;
  env.SourcePath = old->SourcePath;
  env.NewInstallation = false;
  env.ScriptFlag = (old->Flags & SiInstallation::kScriptFlagBit) != 0;
  SiHelp::KillQuickStarter(pEnv.get(), pOldScript.get());
  const SiInstallation* record = pScript->GetInstallation();
  OfficeRunning running(ResString(2004), ResString(2005));
  if (running.isRunning(pEnv.get(), record ? record->OldVersions : std::string()) == 1) {
    if (IsResponseMode()) Critical::GetStaticInstance()->Error(Critical::OFFICERUNNING, env.DestPath);
    PostUserEvent(EVENT_EXIT);
    return;
  }
  pScript->GetRootModule()->Select(4);
  // The module choice is read from the old script before the uninstall agenda starts to work with
  // it.
  SiHelp::TransferSelection(pOldScript->GetRootModule(), pScript->GetRootModule());
  SiHelp::SelectNewAdded(pScript->GetRootModule(), pOldScript->GetRootModule());

  pAgenda = std::make_unique<SiAgenda>(new UIAgendaCallback(pWindow, pOldScript.get(), pEnv.get()),
                                       LINK(this, SetupApp, WindowHideHdl), uint16_t(nLanguage), pEnv.get());
  pAgenda->CreateForUninstall(pOldScript.get(), SUBMODE_UNINSTALL);
  ShowPane(SUBMODE_UNINSTALL);
  pAgenda->Run(pOldScript.get(), SUBMODE_UNINSTALL);
  // Read before the agenda is destroyed. CloseInstallation plays no part in this removal, so the
  // agenda is dropped by hand.
  bool aborted = pAgenda->IsAborted();
  pAgenda.reset();
  // The new version goes in only where the old one is gone.
  if (aborted) {
    PostUserEvent(EVENT_END);
    return;
  }
  env.NewInstallation = true;
  env.SourcePath = source;
  ShowPane(PANE_INSTALL);
  env.Local = old->Mode != IM_NETWORK;
  // `old` points into pOldScript, which must therefore still exist at this point.
  RunInstallation(pScript.get(), old->Mode, SUBMODE_NONE, false, false);
}

// A response run has nobody to ask, and a patch works in a folder that was in use before it; in
// both cases the folder stays.
bool SetupApp::QueryKillEntireDir(const std::string& folder) {
  if (pEnv->ResponseRun || pEnv->InstallMode == IM_PATCH) return false;
  String text = ResString(pEnv->AltQuestion ? 1010 : 1009);
  text.SearchAndReplace(String::CreateFromAscii("%s"), setup::ToUnicode(folder));
  return setup::QueryBox(pWindow, text);
}

// Reports a refusal, where the overload below returns silently. That one repeats the check because
// it can also be called directly.
void SetupApp::KillEntireDir(const std::string& folder) {
  if (!setup::MayKillEntireDir(folder)) {
    std::fprintf(stderr, "setup: %s is not removed: too close to the root or the home folder\n", folder.c_str());
    return;
  }
  KillEntireDir(folder, true);
}

void SetupApp::KillEntireDir(const std::string& folder, bool deleteFiles) {
  if (!setup::MayKillEntireDir(folder)) return;
  std::string normal = setup::AbsolutePath(folder);
  // RemoveTree works with a name inside an open parent: "/opt/suite" becomes the folder "/opt" and
  // the entry "suite".
  std::string parent = setup::FolderOf(normal), name = normal.substr(normal.rfind('/') + 1);
  int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  RemoveTree(fd, name.c_str(), deleteFiles);
  ::close(fd);
}

// Removes the files of the root module that a slide names as one of its pictures, and marks them
// as removed. CloseInstallation calls this before it writes the database, so the marks are already
// in the script by then.
void SetupApp::KillSlideshowFiles(SiCompiledScript* script) {
  if (!script) return;
  const SiModule* root = script->GetRootModule();
  // Compares without regard to case. An empty name matches nothing, so a slide with only one
  // picture does not catch files without a name.
  auto same = [](const std::string& a, const std::string& b) {
    return !a.empty() && a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower((unsigned char)x) == std::tolower((unsigned char)y); });
  };
  // A name from the script never leads out of the destination.
  auto plain = [](const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    // Whole path parts are compared: "a..b" is accepted, "a/../b" is not.
    for (const fs::path& part : fs::path(path))
      if (part == "..") return false;
    return true;
  };
  for (const auto& slide : script->Slides()) {
    for (const auto& file : script->Files()) {
      bool inRoot = file->ModuleId.empty() || (root && file->ModuleId == root->Id);
      if (!inRoot || !(same(file->Name, slide->Bitmap) || same(file->Name, slide->Bitmap2))) continue;
      std::string folder;
      // An empty folder stands for the destination itself and is allowed; a folder that cannot be
      // worked out skips the file.
      if (!script->RelativeFolder(file->DirectoryId, &folder) || !plain(file->Name) || (!folder.empty() && !plain(folder)))
        continue;
      file->Removed = true;
      ::unlink(setup::AbsolutePath(setup::Join(setup::Join(pEnv->DestPath, folder), file->Name)).c_str());
    }
  }
}

// A part of the big archive is missing: with the main window the user names the folder that
// holds it (or gives up, which aborts the run); without one nobody can supply it, so the
// run reports it and stops.
extern "C" const char* FindArch(ArchDirectory*, const char* missingFile) {
  SetupApp* app = pSetupApp;
  if (!app) return nullptr;
  const std::string missing = missingFile ? missingFile : "";
  if (!app->pWindow) {
    Critical::GetStaticInstance()->Error(Critical::DISK, missing);
    // The abort is noted on the agenda, so that CloseInstallation later takes its cancelled path.
    if (app->pAgenda) app->pAgenda->SetAbort();
    return nullptr;
  }
  // The run may be on its own thread, and the dialog belongs to the user interface.
  vos::LockGuard guard(Application::GetSolarMutex());
  SiEnvironment& env = *app->pEnv;
  SetupInsertDiskDialog dialog(app->pWindow->GetContWin(), Point(50, 50), ByteString(env.DisplayName.c_str()),
                               ByteString(setup::FolderOf(missing).c_str()), ByteString());
  dialog.SetError();
  dialog.SetFileText(ByteString(fs::path(missing).filename().string().c_str()));
  // A cancel that is not confirmed brings the dialog back; only a chosen folder or a confirmed
  // abort leaves the loop.
  while (true) {
    const short answer = dialog.Execute();
    if (answer == RET_OK) {
      env.SourcePath = setup::AbsolutePath(setup::FromUnicode(dialog.GetPath()));
      // The pointer belongs to env.SourcePath and is good only until that string changes.
      return env.SourcePath.c_str();
    }
    if (answer == RET_CANCEL && setup::ConfirmAbort(app->pWindow)) {
      if (app->pAgenda) app->pAgenda->SetAbort();
      return nullptr;
    }
  }
}
