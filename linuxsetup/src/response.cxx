// The run modes that work from prepared answers: "response.ini", the response-file wizard,
// the repair run and the response run.
#include "setupapp.hxx"

#include <setup/agentdlg.hxx>
#include <setup/critical.hxx>
#include <setup/customaction.hxx>
#include <setup/fileutil.hxx>
#include <setup/responsefile.hxx>
#include <setup/script.hxx>
#include <setup/sihelp.hxx>

#include <osl/thread.h>
#include <tools/config.hxx>

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The hash table of plug-in names done, as large as the engine makes it.
constexpr size_t kDoneListBuckets = 1017;

String ConfigName(const std::string& path) { return setup::ToUnicode(path); }

// Ties a key of the "UserData" group to the member it fills, so one loop reads them all and a
// further field needs just a row.
struct UserDataKey {
  const char* key;
  String SiUserData::*field;
};
const UserDataKey kUserDataKeys[] = {
    {"lastName", &SiUserData::LastName}, {"firstName", &SiUserData::FirstName}, {"email", &SiUserData::Email},
    {"firm", &SiUserData::Firm},         {"address", &SiUserData::Address},     {"zip", &SiUserData::Zip},
    {"city", &SiUserData::City},         {"title", &SiUserData::Title},         {"position", &SiUserData::Position},
    {"fax", &SiUserData::Fax},           {"telOffice", &SiUserData::TelOffice}, {"telHome", &SiUserData::TelHome},
    {"state", &SiUserData::State},       {"country", &SiUserData::Country},     {"fatherName", &SiUserData::FatherName},
    {"apartment", &SiUserData::Apartment},
};

}  // namespace

// Turns the file's answers into environment values and module selections, then runs an ordinary
// installation through EVENT_INSTALL. The start folder's file goes before the one in the source
// folder.
void SetupApp::RunResponseIni() {
  SiEnvironment& env = *pEnv;
  std::string file = env.StartPath + "response.ini";
  if (!setup::IsFile(file)) file = setup::Join(env.SourcePath, "response.ini");
  {
    // The block closes the file before the installation starts and before the file may be removed
    // at the end.
    Config config(ConfigName(file));
    config.SetGroup("Installation");
    ByteString dest = config.ReadKey("installDir");
    if (!dest.IsEmpty()) env.DestPath = dest.str();
    ByteString languages = config.ReadKey("installLang");
    // Entries look like "number:selected:second". "49:1:0;33:1:1" selects 49 and 33, and makes 33
    // a second language as well.
    for (StringLength i = 0; i < languages.GetTokenCount(';'); ++i) {
      ByteString entry = languages.GetToken(i, ';');
      ByteString number = entry.GetToken(0, ':');
      // Five digits at most keep the conversion in range, and the upper limit keeps the cast to 16
      // bits exact: "70000" passes the first test but not the second.
      if (!number.IsNumericAscii() || number.Len() > 5 || number.ToInt32() > 0xFFFF) continue;
      SiLanguage language;
      language.nLanguage = uint16_t(number.ToInt32());
      language.bSelected = entry.GetToken(1, ':').Equals("1");
      language.bSecond = entry.GetToken(2, ':').Equals("1");
      env.ResponseLanguages.push_back(language);
    }
    config.SetGroup("UserData");
    for (const UserDataKey& key : kUserDataKeys) env.UserData.*key.field = config.ReadKey(key.key, osl_getThreadTextEncoding());
    // The root is set before the modules listed with "1", so that their own Select call comes
    // last.
    if (SiModule* root = pScript->GetRootModule()) root->Select(4);
    if (config.HasGroup("Modules")) {
      config.SetGroup("Modules");
      for (sal_uInt16 i = 0; i < config.GetKeyCount(); ++i) {
        if (!config.ReadKey(i).Equals("1")) continue;
        // Names the script does not know are passed over.
        if (SiModule* module = pScript->Find<SiModule>(config.GetKeyName(i).str())) module->Select(2);
      }
    }
  }
  aResponseIniRead = file;
  if (bNoGUI) {
    Critical::GetStaticInstance()->Error(Critical::NEEDSGUI, "");
  } else {
    ShowAndHideWindow();
    ShowPane(PANE_INSTALL);
    SetHeadPictures();
    PostUserEvent(EVENT_INSTALL);
    Loop();
  }
  // Prepared answers may lie on a shared medium: only a run that used them removes them.
  if (bResponseRunDone && aResponseIniRead == file) std::remove(file.c_str());
}

// Prepares the wizard that records answers in a file. A named file that can be read supplies the
// starting values; otherwise the file and its destination count as new. The writing itself happens
// in FinishResponseFileWizard.
void SetupApp::RunResponseWizard() {
  SiEnvironment& env = *pEnv;
  Critical::GetStaticInstance()->SetFlag(Critical::DEBUG, true);
  // The wizard writes nothing into the destination, so a cancel has nothing to remove.
  env.DeleteDestOnCancel = false;
  env.ResponseWizard = true;
  bool named = !env.ResponsePath.empty();
  // A relative path is taken from the source folder, not from the current one.
  if (named) env.ResponsePath = setup::AbsolutePath(env.ResponsePath.front() == '/' ? env.ResponsePath : setup::Join(env.SourcePath, env.ResponsePath));
  pResponseFile = std::make_unique<ResponseFile>(pEnv.get(), pScript.get());
  bool read = named && pResponseFile->Read();
  if (read) {
    const SiInstallation* record = pScript->GetInstallation();
    // Cleared first, so that only the languages in the file are selected afterwards.
    for (SiLanguage& language : env.Languages) language.bSelected = false;
    for (SiLanguage& language : env.Languages) {
      // The file lists the installation's default language as kDefaultLanguage. If the default is
      // 49, language 49 is looked up under that constant and 33 under 33.
      uint16_t number = record && language.nLanguage == record->DefaultLanguage ? kDefaultLanguage : language.nLanguage;
      for (const SiLanguage& recorded : env.ResponseLanguages)
        if (recorded.nLanguage == number) language.bSelected = true;
    }
    if (!pResponseFile->Destination.empty()) env.DestPath = pResponseFile->Destination;
  }
  if (!named) {
    std::string dest = setup::AbsolutePath(env.DestPath);
    while (dest.size() > 1 && dest.back() == '/') dest.pop_back();
    std::string parent = setup::FolderOf(dest);
    // The file goes beside the destination: "/opt/suite" gives "/opt/responsefile.txt". For
    // "/suite" that would be the root folder, so it goes inside, as "/suite/responsefile.txt".
    bool oneLevel = parent.empty() || parent == "/";
    env.ResponsePath = setup::Join(oneLevel ? dest : parent, "responsefile.txt");
  }
  if (!read) pResponseFile->NewFile = pResponseFile->NewDestination = true;
  PostUserEvent(EVENT_START);
  Loop();
}

// Writes the answers, adds the Java key and lets the plug-ins run. It returns false without a
// response file, on a write error and when a plug-in fails.
bool SetupApp::FinishResponseFileWizard() {
  SiEnvironment& env = *pEnv;
  if (!pResponseFile) return false;
  // Asked before writing, since afterwards the file is there in either case and the clean-up below
  // could not tell a new one from an old one.
  bool existed = setup::IsFile(env.ResponsePath);
  pResponseFile->Destination = env.DestPath;
  if (!pResponseFile->Write(env.ResponsePath)) {
    std::fprintf(stderr, "setup: cannot write the response file %s\n", env.ResponsePath.c_str());
    failed_ = true;
    return false;
  }
  {
    // Opened after Write has finished, so the key is added to the complete file, and closed before
    // the plug-ins start.
    Config config(ConfigName(env.ResponsePath));
    config.SetGroup("JAVA");
    config.WriteKey("JavaSupport", "preinstalled_or_none");
    config.Flush();
  }
  std::unordered_set<std::string> done(kDoneListBuckets);
  bool ok = CallResponsePlugins(pScript->GetRootModule(), done);
  // A file this wizard started is not left half made; an older one of that name stays.
  if (!ok && !existed) std::remove(env.ResponsePath.c_str());
  return ok;
}

// Walks the module tree from parent to children and runs the response plug-ins of each module.
// Actions without a module id belong to the root. The first failure ends the whole walk.
bool SetupApp::CallResponsePlugins(SiModule* module, std::unordered_set<std::string>& doneList) {
  if (!module) return true;
  const SiModule* root = pScript->GetRootModule();
  for (const auto& action : pScript->CustomActions()) {
    bool mine = action->ModuleId == module->Id || (action->ModuleId.empty() && module == root);
    // The insert stands last on purpose: an id is noted as done only when its action is about to
    // run here, and an id already noted is not run again.
    if (!mine || !action->IsResponsePlugin() || !doneList.insert(action->Id).second) continue;
    SiCustomAction custom(nullptr, module, action->Id, pEnv->StartPath, false, false, action.get(), pScript.get());
    if (!custom.Run(pEnv.get())) {
      std::fprintf(stderr, "setup: %s\n", custom.GetError().c_str());
      return false;
    }
  }
  for (SiModule* child : module->Children)
    if (!CallResponsePlugins(child, doneList)) return false;
  return true;
}

// Repairs the installed version if there is one outside the start folder, by swapping in the
// script from its database. If that database is not found or not readable, the run goes on with
// the script already loaded.
void SetupApp::RunRepair() {
  SiEnvironment& env = *pEnv;
  const SiProfileItem* item = pScript->GetInstallationInfo();
  std::string folder = item ? SiHelp::IsVersionAlreadyInstalled(*item) : std::string();
  // Both sides are made absolute, so one folder written in two ways is not taken for two.
  if (!folder.empty() && setup::AbsolutePath(folder) != setup::AbsolutePath(env.StartPath)) {
    std::string database;
    // Read into a script of its own, so a failed read leaves pScript as it was.
    auto installed = std::make_unique<SiCompiledScript>();
    if (FindDatabase(setup::Join(folder, "program"), &database) && ReadScript(database, installed.get()) &&
        installed->GetRootModule()) {
      pScript = std::move(installed);
      // The sets are plain pointers into the script that the move has just destroyed, so the list
      // is built again from the new one. `item` points into the old script too and must not be
      // used from here on.
      env.ModuleSets.clear();
      for (const auto& set : pScript->ModuleSets()) env.ModuleSets.push_back(set.get());
      env.InstallPath = env.DestPath = folder;
      env.NewInstallation = false;
      if (const SiInstallation* record = pScript->GetInstallation()) {
        env.InstallMode = record->Mode;
        env.SourcePath = record->SourcePath;
      }
    }
  }
  if (bNoGUI) {
    Critical::GetStaticInstance()->Error(Critical::NEEDSGUI, "");
    return;
  }
  SetHeadPictures();
  ShowAndHideWindow();
  env.InstallType = 6;
  PostUserEvent(EVENT_REPAIR);
  Loop();
}

// Runs without questions from a response file. The file, its destination, the module selection and
// the event are settled in this order, and each failed step reports its error and returns before
// anything is posted.
void SetupApp::RunResponse() {
  SiEnvironment& env = *pEnv;
  Critical* critical = Critical::GetStaticInstance();
  // Set before the first possible error, so that every report below is made under this flag.
  critical->SetFlag(Critical::NOGUI, true);
  std::string given = env.ResponsePath, found;
  // The path as given is tried first, then under the start folder, then under the source folder;
  // the first file found wins.
  for (const std::string& candidate : {given, setup::Join(env.StartPath, given), setup::Join(env.SourcePath, given)}) {
    if (setup::IsFile(candidate)) {
      found = candidate;
      break;
    }
  }
  if (found.empty()) {
    critical->Error(Critical::RESPONSEFILE, given);
    return;
  }
  CheckForUpdate();
  env.ResponsePath = setup::AbsolutePath(found);
  pResponseFile = std::make_unique<ResponseFile>(pEnv.get(), pScript.get());
  env.ResponseRun = true;
  if (!pResponseFile->Read()) {
    critical->Error(Critical::RESPONSEFILE, env.ResponsePath);
    return;
  }
  // -D holds over the file's destination.
  if (env.UserDestGiven && !aDestParam.empty()) env.DestPath = pResponseFile->Destination = aDestParam;
  // Kind 1 leaves the choice of modules to a named set, so it cannot go on without a name.
  if (env.ResponseKind == 1 && aModuleSetName.empty()) {
    critical->Error(Critical::MODULESETMISSING, "");
    return;
  }
  if (!aModuleSetName.empty()) {
    SiModuleSet* set = SiHelp::FindModuleSetByName(pEnv.get(), aModuleSetName);
    if (!set) {
      critical->Error(Critical::MODULESET, aModuleSetName);
      return;
    }
    // The root's selection is set first and the named set is laid over it.
    if (SiModule* root = pScript->GetRootModule()) root->Select(4);
    set->Select(*pScript);
    pResponseFile->SelectionDone = true;
  }
  unsigned long event = pResponseFile->ProcessEvents();
  // Only an installation is made new: a file that asks to remove, change or repair works
  // on what is installed.
  if (env.ResponseKind == 2 && event == EVENT_INSTALL) {
    env.NewInstallation = true;
    env.InstallType = 1;
    for (SiModuleSet* set : env.ModuleSets) set->Select(*pScript, 3);
    pResponseFile->SelectionDone = true;
  }
  if (!bNoGUI) {
    if (event == EVENT_INSTALL) ShowPane(PANE_INSTALL);
    SetHeadPictures();
  }
  // Called before the event is posted, so the start procedure comes before any work on the event
  // in Loop.
  pResponseFile->ExecStartProcedure();
  PostUserEvent(event);
  Loop();
}
