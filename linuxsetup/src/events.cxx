// The user events of a run: the gate, the dispatcher, the wizard's model and its start and
// end, and the exit handler.
#include "setupapp.hxx"
#include "setupwindow.hxx"

#include <setup/agentdlg.hxx>
#include <setup/critical.hxx>
#include <setup/fileutil.hxx>
#include <setup/responsefile.hxx>
#include <setup/script.hxx>
#include <setup/sihelp.hxx>

#include <vos/mutex.hxx>

#include <unistd.h>

#include <filesystem>

namespace {

// Two spellings of one folder compare equal.
bool SameFolder(const std::string& a, const std::string& b) {
  auto normal = [](const std::string& path) {
    std::string text = std::filesystem::path(path).lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
  };
  return normal(a) == normal(b);
}

// "delme" is removed only from an absolute installation folder, never from wherever the
// program happens to run.
void DeleteDelme(const std::string& installPath) {
  if (installPath.empty() || installPath.front() != '/') return;
  ::unlink(setup::Join(installPath, "delme").c_str());
}

}  // namespace

void SetupApp::UserEvent(unsigned long event) {
  if (bApplicationEnding || bReadingScript) return;
  if (!bNoGUI && (!Application::IsInExecute() || Application::IsShutDown())) return;
  if (event != EVENT_FINISHRESPONSEWIZARD && pAgentDlg) {
    delete pAgentDlg;
    pAgentDlg = nullptr;
  }
  SiEnvironment& env = *pEnv;
  switch (event) {
    case EVENT_START:
      OnEventStart();
      break;
    case EVENT_END:
      if (pAgenda) {
        if (!bNoGUI && !setup::QueryAbort(pWindow)) break;
        pAgenda->SetAbort();
        break;
      }
      bApplicationEnding = true;
      OnEventEnd();
      break;
    case EVENT_ENDINSTALLATION:
      OnEventEndInstallation();
      break;
    case EVENT_UPDATEOLDVERSION:
      RunUpdateOldVersion();
      break;
    case EVENT_EXIT:
      ExitHdl(nullptr);
      break;
    case EVENT_FIRSTCANCELLED:
      // The cancelled installation's destination goes only when it is empty: whatever it
      // holds was there before, or belongs to the user.
      if (env.DeleteDestOnCancel && !env.DestPath.empty()) ::rmdir(env.DestPath.c_str());
      PostUserEvent(EVENT_END);
      break;
    case EVENT_CLOSEINSTALLATION:
      CloseInstallation(nullptr);
      break;
    case EVENT_NEXTWORKSTATION:
      if (!env.Workstations.empty()) {
        if (nWorkstationIndex == 0) nWorkstationCount = sal_uInt16(env.Workstations.size());
        ++nWorkstationIndex;
        std::unique_ptr<InitiateWorkstation> next = std::move(env.Workstations.front());
        env.Workstations.pop_front();
        InstallWorkstation(std::move(next));
      } else {
        PostUserEvent(EVENT_ENDINSTALLATION);
      }
      break;
    case EVENT_INSTALL:
    case EVENT_INSTALLAPPSERVER:
      ShowPane(PANE_INSTALL);
      RunInstallation(pScript.get(), env.InstallType == 4 ? IM_WORKSTATION : env.Local ? IM_LOCAL : IM_NETWORK,
                      SUBMODE_NONE, false, false);
      break;
    case EVENT_MODIFY:
      ShowPane(SUBMODE_CHANGE);
      RunInstallation(pScript.get(), IM_NONE, SUBMODE_CHANGE, false, false);
      break;
    case EVENT_UNINSTALL:
      DeleteDelme(env.InstallPath);
      ShowPane(SUBMODE_UNINSTALL);
      RunInstallation(pScript.get(), IM_NONE, SUBMODE_UNINSTALL, false, false);
      break;
    case EVENT_REPAIR:
      ShowPane(SUBMODE_RECOVER);
      RunInstallation(pScript.get(), IM_NONE, SUBMODE_RECOVER, false, false);
      break;
    case EVENT_FINISHRESPONSEWIZARD:
      if (pAgentDlg) pAgentDlg->Hide();
      FinishResponseFileWizard();
      if (pAgentDlg) pAgentDlg->Show();
      break;
    case EVENT_PATCH:
      ShowPane(SUBMODE_CHANGE);
      RunInstallation(pScript.get(), env.InstallMode, SUBMODE_NONE, false, false);
      break;
    case EVENT_ENDCANCELLED:
      PostUserEvent(EVENT_END);
      break;
    case EVENT_UNINSTALLQUIET:
      ShowPane(SUBMODE_UNINSTALL);
      RunInstallation(pScript.get(), IM_NONE, SUBMODE_UNINSTALL, false, false);
      break;
    default:
      break;
  }
}

void SetupApp::OnEventStart() {
  SiEnvironment& env = *pEnv;
  CheckForUpdate();
  SiHelp::InitMigration(pScript.get(), pEnv.get());
  env.InitRecycle();
  if (env.InstallMode == IM_PATCH) SiHelp::KillQuickStarter(pEnv.get(), pOldScript.get());
  pAgentDlg = new SetupAgentDialog(pWindow, pResMgr, this, bResponseWizard);
  pAgentDlg->SetScript(pScript.get());
  pAgentDlg->SetOldScript(pOldScript.get());
  pAgentDlg->SetPatchResMgr(pPatchResMgr);
  GetMainDialogModel();
  if (pAgentDlg) {
    pAgentDlg->StartAgentDlg();
    pAgentDlg->Show();
  }
}

bool SetupApp::TestInstalledElsewhere() {
  SiEnvironment& env = *pEnv;
  const SiProfileItem* item = pScript->GetInstallationInfo();
  std::string folder = item ? SiHelp::IsVersionAlreadyInstalled(*item) : std::string();
  if (folder.empty() || (!env.NewInstallation && SameFolder(folder, env.InstallPath))) return false;
  std::string installPath = env.InstallPath, destPath = env.DestPath;
  bool copyFound = env.InstalledCopyFound;
  env.InstallPath = env.DestPath = folder;
  env.InstalledCopyFound = true;
  std::unique_ptr<SiCompiledScript> medium = std::move(pScript);
  for (const char* sub : {"program", "", "adabas"}) {
    std::string database = setup::Join(setup::Join(folder, sub), "instdb.ins");
    std::string why;
    if (!setup::IsFile(database) || !setup::IsTrustedDatabase(database, &why) || !ReadScript(database)) continue;
    env.NewInstallation = false;
    const SiInstallation* record = pScript->GetInstallation();
    env.ScriptFlag = record && (record->Flags & SiInstallation::kScriptFlagBit) != 0;
    pAgentDlg->SetScript(pScript.get());
    return true;
  }
  // No database of the other copy reads: the run goes on as it was, on its own paths.
  pScript = std::move(medium);
  env.ModuleSets.clear();
  for (const auto& set : pScript->ModuleSets()) env.ModuleSets.push_back(set.get());
  env.InstallPath = installPath;
  env.DestPath = destPath;
  env.InstalledCopyFound = copyFound;
  env.InstalledCopy = false;
  return false;
}

void SetupApp::CallUiProcedure() {
  const SiInstallation* record = pScript->GetInstallation();
  std::string name = record ? record->UiProcedure : std::string();
  const SiProcedure* procedure = pScript->FindProcedureByName(name);
  bool built = false;
  if (procedure) {
    SiBasic basic(pScript.get(), pEnv.get());
    basic.SetAgentDlg(pAgentDlg);
    if (pEnv->UserInterface) {
      vos::LockGuard guard(Application::GetSolarMutex());
      built = basic.Call(*procedure);
    } else {
      built = basic.Call(*procedure);
    }
  }
  if (built) {
    pAgentDlg->SetFinishEvent(EVENT_INSTALL);
    pAgentDlg->SetCancelEvent(EVENT_END);
    return;
  }
  String text = String::CreateFromAscii("Error: UiProcedure not found\n\n");
  text += setup::ToUnicode(name);
  delete pAgentDlg;
  pAgentDlg = nullptr;
  if (IsResponseMode()) {
    Critical::GetStaticInstance()->Error(Critical::UIPROCEDURE, setup::FromUnicode(text));
    return;
  }
  setup::ErrorBox(nullptr, text);
  PostUserEvent(EVENT_END);
}

void SetupApp::GetMainDialogModel() {
  if (!pAgentDlg) return;
  CheckLanguage();
  SiEnvironment& env = *pEnv;
  SetupAgentDialog& dialog = *pAgentDlg;
  const SiInstallation* record = pScript ? pScript->GetInstallation() : nullptr;
  int32_t scriptMode = record ? record->Mode : IM_NONE;
  auto model = [&](void (SetupAgentDialog::*create)(), unsigned long finish, unsigned long cancel = EVENT_END) {
    (dialog.*create)();
    dialog.SetFinishEvent(finish);
    dialog.SetCancelEvent(cancel);
  };
  if (bResponseWizard) {
    model(&SetupAgentDialog::CreateModel_ResponseWizard, EVENT_END);
  } else if (bCrcCheck) {
    model(&SetupAgentDialog::CreateModel_CRCCheck, EVENT_END);
  } else if (bOfficeRepair) {
    model(&SetupAgentDialog::CreateModel_OfficeRepair, EVENT_REPAIR);
  } else if (env.InstallMode == IM_PATCH) {
    model(&SetupAgentDialog::CreateModel_PatchSetup, EVENT_PATCH);
  } else if (TestInstalledElsewhere()) {
    model(&SetupAgentDialog::CreateModel_WrongSetup, EVENT_REPAIR);
  } else if (env.UpdateFound || env.SecondUpdateFlag) {
    model(&SetupAgentDialog::CreateModel_UpdateOldVersion, env.ThirdUpdateFlag ? EVENT_END : EVENT_UPDATEOLDVERSION);
  } else if (!env.NewInstallation && scriptMode == IM_APPSERVER) {
    model(&SetupAgentDialog::CreateModel_AppServerReInstallation, 0);  // the page chooses the run
  } else if (!env.NewInstallation) {
    model(&SetupAgentDialog::CreateModel_ReInstallation, 0);
  } else if (record && !record->UiProcedure.empty()) {
    CallUiProcedure();
  } else if (scriptMode == IM_APPSERVER) {
    model(&SetupAgentDialog::CreateModel_AppServerInstallation, EVENT_INSTALLAPPSERVER, EVENT_FIRSTCANCELLED);
  } else {
    model(&SetupAgentDialog::CreateModel_FirstInstallation, EVENT_INSTALL, EVENT_FIRSTCANCELLED);
  }
}

void SetupApp::OnEventEnd() {
  if (bNoGUI) return;
  if (pWindow) pWindow->Hide();
  Application::Quit();
}

void SetupApp::OnEventEndInstallation() {
  SiEnvironment& env = *pEnv;
  bool endPage = env.EndNotice[0] || env.EndNotice[1];
  if (!env.FollowApps.empty() && ProcessFollowApps(true)) env.FollowAppsReady = true;
  if (IsResponseMode()) {
    if (pResponseFile) pResponseFile->ExecEndProcedure();
  } else {
    SetupAgentDialog dialog(pWindow, pResMgr, this, false);
    dialog.SetScript(pScript.get());
    dialog.SetPatchResMgr(pPatchResMgr);
    if (env.NewInstallation)
      dialog.CreateModel_EndFirstInstallation(endPage);
    else
      dialog.CreateModel_EndInstallation(endPage);
    if (pWindow) pWindow->Hide();
    dialog.StartAgentDlg();
    dialog.DoModal();
  }
  DeleteDelme(env.InstallPath);
  ProcessFollowApps(false);
  PostUserEvent(EVENT_END);
}

IMPL_LINK(SetupApp, ExitHdl, void*, accelerator) {
  // The accelerator switches the main window's full-screen mode; it never ends the run.
  if (accelerator) {
    if (pWindow) pWindow->ShowFullScreenMode(!pWindow->IsFullScreenMode());
    return 0;
  }
  if (bAgendaRunning) {
    bExitQuery = true;
    if (setup::QueryAbort(pWindow)) {
      bAgendaRunning = false;
      if (pAgenda) pAgenda->SetAbort();
    }
    bExitQuery = false;
  } else {
    PostUserEvent(EVENT_END);
  }
  return 0;
}

// The agenda hides the main window (non-null) and shows it again (null) around the programs
// it starts, from its own thread.
IMPL_LINK(SetupApp, WindowHideHdl, void*, hide) {
  if (!pWindow) return 0;
  vos::LockGuard guard(Application::GetSolarMutex());
  if (hide) {
    pWindow->Hide();
  } else {
    pWindow->Show();
    pWindow->GrabFocus();
  }
  return 0;
}

void SetupApp::ShowScriptNotFound() {
  pAgentDlg = new SetupAgentDialog(pWindow, pResMgr, this, false);
  pAgentDlg->CreateModel_ScriptNotFound();
  pAgentDlg->StartAgentDlg();
  pAgentDlg->DoModal();
  delete pAgentDlg;
  pAgentDlg = nullptr;
}
