// The application shell: start-up, the choice of the run mode, the event queue and boxes.
#include "setupapp.hxx"
#include "setupwindow.hxx"

#include <comphelper/processfactory.hxx>
#include <tools/urlobj.hxx>
#include <vcl/accel.hxx>
#include <vcl/help.hxx>
#include <vcl/msgbox.hxx>
#include <vcl/optionalcomponent.hxx>

#include <setup/agentdlg.hxx>
#include <setup/critical.hxx>
#include <setup/fileutil.hxx>
#include <setup/responsefile.hxx>
#include <setup/script.hxx>
#include <setup/sihelp.hxx>

#include <cppuhelper/bootstrap.hxx>
#include <osl/file.h>
#include <osl/thread.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

SetupApp* pSetupApp = nullptr;
bool bEvil = false, bScriptDump = false, bRepair = false, bOfficeModeOption = false, bApplicationEnding = false;
std::string aModuleSetName;

// Memory stress of -EVIL: endlessly fills and frees blocks of growing size.
class Evil {
 public:
  Evil() : thread_([this] { run(); }) { thread_.detach(); }

 private:
  void run() {
    std::vector<std::unique_ptr<unsigned char[]>> blocks;
    blocks.reserve(16);
    while (true) {
      size_t size = 1;
      while (blocks.size() <= 300) {
        auto block = std::make_unique<unsigned char[]>(size);
        std::fill_n(block.get(), size, 0x77);
        blocks.push_back(std::move(block));
        size += 10;
      }
      blocks.clear();
    }
  }
  std::thread thread_;
};

namespace setup {

void ErrorBox(Window* parent, const String& text, const String& title) {
  ErrorDialog box(parent, WB_OK | WB_DEF_OK, text);
  if (!title.IsEmpty()) box.SetText(title);
  box.Execute();
}

void InfoBox(Window* parent, const String& text) { InfoDialog(parent, text).Execute(); }

bool QueryBox(Window* parent, const String& text) {
  return QuestionDialog(parent, WB_YES_NO | WB_DEF_NO, text).Execute() == RET_YES;
}

bool QueryAbort(Window* parent) { return AskAbort(parent) == RET_YES; }

short AskAbort(Window* parent) {
  ResMgr* resources = pSetupApp ? pSetupApp->pResMgr : nullptr;
  return QuestionDialog(parent, ResourceId(1006, resources)).Execute();
}

bool ConfirmAbort(Window* parent) { return AskAbort(parent) != RET_NO; }

String RegisterUIFont(Window& window, const String& executableUrl) {
  static const struct {
    const char* file;
    const char* family;
  } kFonts[] = {{"soui.ttf", "Andale Sans UI"}, {"dazazurez.ttf", "ZerIdozo"}, {"vera.ttf", "Bitstream Vera Sans"}};
  for (const auto& font : kFonts) {
    INetURLObject url(executableUrl);
    if (!url.SetName(String::CreateFromAscii(font.file))) continue;
    const String family = String::CreateFromAscii(font.family);
    if (window.AddTempDevFont(url.GetMainURL(), family)) return family;
  }
  return String();
}

void* InitTestToolLib() {
  char exe[4096];
  ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return nullptr;
  std::string path(exe, size_t(n));
  path = path.substr(0, path.rfind('/') + 1) + "libsts645li.so";
  if (!setup::IsFile(path)) return nullptr;
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return nullptr;
  if (auto create = reinterpret_cast<void (*)()>(::dlsym(handle, "CreateRemoteControl"))) create();
  return handle;
}

void DeInitTestToolLib(void* handle) {
  if (!handle) return;
  if (auto destroy = reinterpret_cast<void (*)()>(::dlsym(handle, "DestroyRemoteControl"))) destroy();
  ::dlclose(handle);
}

// The component runtime's start. The type files that UNO_TYPES names (blank-separated paths
// or file URLs) must exist, as the runtime reads its types from them.
bool BootstrapUno(std::string* error) {
  namespace uno = dez::ada::vivu::uno;
  try {
    if (const char* types = std::getenv("UNO_TYPES")) {
      std::string list = types;
      size_t start = 0;
      while (start < list.size()) {
        size_t end = list.find(' ', start);
        std::string file = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? list.size() : end + 1;
        if (file.empty()) continue;
        std::string path = file.rfind("file://", 0) == 0 ? file.substr(7) : file;
        if (!setup::IsFile(path)) throw uno::Exception(rtl::OUString(ToUnicode("Cannot open the type file " + file)));
      }
    }
    uno::Reference<uno::XComponentContext> context = cppu::defaultBootstrap_InitialComponentContext();
    uno::Reference<dez::ada::vivu::lang::XMultiServiceFactory> factory(context->getServiceManager(), uno::UNO_QUERY_THROW);
    comphelper::setProcessServiceFactory(factory);
    return true;
  } catch (const uno::Exception& e) {
    *error = ByteString(String(e.Message), RTL_TEXTENCODING_ASCII_US).str();
    return false;
  }
}

}  // namespace setup

SetupApp::SetupApp() : pEnv(std::make_unique<SiEnvironment>()) {
  pSetupApp = this;
  Critical::AllocStaticInstance();
  Critical::GetStaticInstance()->SetFlag(Critical::NOGUI, false);
}

SetupApp::~SetupApp() {
  pExecuter.reset();
  pAgenda.reset();
  delete pWindow;
  if (pAgentDlg) {
    Application::SetDefDialogParent(nullptr);
    delete pAgentDlg;
  }
  if (pAccel) {
    Application::RemoveAccel(pAccel);
    delete pAccel;
  }
  if (ResMgr::GetDefault() == pResMgr) ResMgr::SetDefault(nullptr);
  if (ResMgr::GetStringHook() == &setup::ResourceHook_Setup) ResMgr::SetStringHook(nullptr);
  delete pResMgr;
  delete pPatchResMgr;
  if (pSetupApp == this) pSetupApp = nullptr;
  Critical::DeleteStaticInstance();
}

void SetupApp::SetAccelerators() {
  if (pAccel) return;
  pAccel = new Accelerator;
  pAccel->SetSelectHdl(LINK(this, SetupApp, ExitHdl));
  Application::InsertAccel(pAccel);
}

bool SetupApp::CreateMainWindow() {
  ToolkitSettings settings = Application::GetSettings();
  if (settings.IsOptionalComponentEnabled()) {
    bool userQuit = false;
    if (!InitOptionalComponent(true, userQuit) && userQuit) return false;
  }
  pWindow = new SetupWindow;
  pEnv->AccessibilityEnabled = settings.IsOptionalComponentEnabled();
  rtl::OUString executable;
  if (osl_getExecutableFile(&executable) == osl_File_E_None) {
    String family = setup::RegisterUIFont(*pWindow, String(executable));
    if (!family.IsEmpty()) {
      StyleSettings style = settings.GetStyleSettings();
      Font font = style.GetAppFont();
      font.SetName(family);
      style.SetAppFont(font);
      settings.SetStyleSettings(style);
    }
  }
  Application::SetSettings(settings);
  pWindow->InitChildren(pResMgr);
  return true;
}

void SetupApp::InitMainWindowTitle() {
  if (!pWindow) return;
  pWindow->ShowFullScreenMode(false);
  String title = pWindow->GetText();
  title += setup::ToUnicode(pEnv->DisplayName);
  title += sal_Unicode(' ');
  title += pEnv->InstallMode == IM_PATCH && pPatchResMgr ? pPatchResMgr->ReadString(2006) : ResString(2000);
  pWindow->SetText(title);
}

void SetupApp::SetHeadPictures() {
  if (!pWindow) return;
  HeadWin& head = *pWindow->GetHeadWin();
  const SiInstallation* record = pScript ? pScript->GetInstallation() : nullptr;
  head.SetVendorBMP(ByteString(record ? record->VendorBitmap.c_str() : ""));
  head.SetLogoBMP(ByteString(record ? record->LogoBitmap.c_str() : ""));
  if (record && !record->ProductBitmap.empty())
    head.SetProductBMP(ByteString(record->ProductBitmap.c_str()));
  else
    head.SetProductName(setup::ToUnicode(pEnv->DisplayName));
}

void SetupApp::ShowPane(SiInstallSubMode subMode) {
  if (pWindow) pWindow->GetLeftWin()->ShowInstInfo(true, subMode, nullptr, 0, 0);
}

void SetupApp::ShowAndHideWindow() {
  if (!pWindow) return;
  pWindow->Show();
  pWindow->Hide();
}

int SetupApp::ExitCode() const { return failed_ ? 1 : Critical::GetStaticInstance()->ExitCode(); }

void SetupApp::PostUserEvent(unsigned long event) {
  if (!bNoGUI) {
    Application::PostUserEvent(LINK(this, SetupApp, EventHdl), reinterpret_cast<void*>(event));
    return;
  }
  std::lock_guard<std::recursive_mutex> lock(aEventMutex);
  pendingEvents_.push_back(event);
}

void SetupApp::HandleUserEvents() {
  while (true) {
    // Held while the event runs: it may post more, which this loop then handles too.
    std::lock_guard<std::recursive_mutex> lock(aEventMutex);
    if (pendingEvents_.empty()) return;
    unsigned long event = pendingEvents_.front();
    pendingEvents_.erase(pendingEvents_.begin());
    UserEvent(event);
  }
}

IMPL_LINK(SetupApp, EventHdl, void*, data) {
  UserEvent(reinterpret_cast<unsigned long>(data));
  return 0;
}

void SetupApp::Loop() {
  if (bNoGUI)
    HandleUserEvents();
  else
    Application::Execute();
}

SetupRunMode SetupApp::ChooseRunMode() {
  if (bCrcCheck) return RUN_CRC;
  if (setup::IsFile(pEnv->StartPath + "response.ini") ||
      (!pEnv->SourcePath.empty() && setup::IsFile(setup::Join(pEnv->SourcePath, "response.ini"))))
    return RUN_RESPONSEINI;
  if (bScriptDump) return RUN_SDUMP;
  if (bResponseWizard) return RUN_RSPA;
  if (bRepair) return RUN_REPAIR;
  if (IsResponseMode()) return RUN_RESPONSE;
  return RUN_INTERACTIVE;
}

void SetupApp::RunMode(SetupRunMode mode) {
  SiEnvironment& env = *pEnv;
  switch (mode) {
    case RUN_CRC:
      PostUserEvent(EVENT_START);
      Loop();
      break;
    case RUN_RESPONSEINI:
      RunResponseIni();
      break;
    case RUN_SDUMP: {
      std::string folder = aDestParam.empty() ? env.SourcePath
                           : aDestParam.front() == '/' ? aDestParam
                                                       : setup::Join(env.SourcePath, aDestParam);
      std::error_code ec;
      std::filesystem::create_directories(folder, ec);
      std::string error;
      if (!SiHelp::ModuleDump(*pScript, setup::Join(folder, "script.htm"), &error))
        std::fprintf(stderr, "setup: %s\n", error.c_str());
      ExitHdl(nullptr);
      break;
    }
    case RUN_RSPA:
      RunResponseWizard();
      break;
    case RUN_REPAIR:
      RunRepair();
      break;
    case RUN_RESPONSE:
      RunResponse();
      break;
    case RUN_INTERACTIVE:
      if (bOfficeModeOption && env.InstallMode != IM_NETWORK) bOfficeRepair = true;
      if (!bNoGUI && !env.Local) {
        bool go = true;
        if (::getuid() != 0) {
          String text = ResString(1029);
          text.SearchAndReplace(String::CreateFromAscii("%1"), setup::ToUnicode(env.DisplayName));
          go = setup::QueryBox(pWindow, text);
        }
        if (go) {
          mode_t mask = ::umask(0);
          ::umask(mask);
          if (mask & ~mode_t(022)) {
            // The display name (with the version) takes the first placeholder, so the text
            // is read past the hook and filled in here.
            StringHook hook = ResMgr::GetStringHook();
            ResMgr::SetStringHook(nullptr);
            String text = ResString(1031);
            ResMgr::SetStringHook(hook);
            text.SearchAndReplace(String::CreateFromAscii("%PRODUCTNAME"), setup::ToUnicode(env.DisplayName));
            if (hook) hook(text);
            go = setup::QueryBox(pWindow, text);
          }
        }
        if (!go) {
          Application::Quit();
          break;
        }
      }
      SetHeadPictures();
      ShowAndHideWindow();
      PostUserEvent(EVENT_START);
      Loop();
      break;
    case RUN_NONE:
      break;
  }
}

void SetupApp::Main() {
  Critical* critical = Critical::GetStaticInstance();
  SiEnvironment& env = *pEnv;

  // 1. The component runtime.
  if (!setup::BootstrapUno(&aUnoError)) {
    critical->SetLogFileName("Setup_err.txt");
    critical->SetFlag(Critical::LOGFILE, true);
    critical->WriteLog(aUnoError);
    bUnoBootstrapFailed = true;
  }
  // 2.-4. Start folder and Java, command line, texts.
  env.InitStartPath();
  std::string startFolder = env.StartPath.size() > 1 && env.StartPath.back() == '/'
                                ? env.StartPath.substr(0, env.StartPath.size() - 1)
                                : env.StartPath;
  setup::prepareJava(startFolder.c_str());
  String error;
  SetupParameter parameter = SETUPPARAM_NONE;
  ReadParams(error, parameter);
  if (!LoadResources()) critical->Error(Critical::RESOURCES, "");

  // 5. With or without a user interface.
  if (!critical->GetFlag(Critical::DEBUG) && IsResponseMode() &&
      (env.ResponseKind == 1 || env.ResponseKind == 2 || bNoGUIRequested)) {
    bNoGUI = true;
    env.UserInterface = false;
  } else {
    if (setup::check_fontpath()) std::fprintf(stderr, "error in fontpath (salvaged)\n");
    // Without a display the toolkit could draw for, the windows stay in their buffers.
    Application::InitVCL();
  }
  void* testTool = setup::InitTestToolLib();
  if (!bNoGUI) {
    Help::EnableBalloonHelp();
    SetAccelerators();
    Application::EnableAutoHelpId();
  }
  env.SetUILanguage(uint16_t(nLanguage));
  // 9. The main window.
  if (!bNoGUI && !CreateMainWindow()) return;

  // 10. A bad command line or a request for help ends here.
  if (!error.IsEmpty()) {
    setup::ErrorBox(nullptr, error);
    failed_ = true;
    return;
  }
  if (parameter == SETUPPARAM_SHORTUSAGE || parameter == SETUPPARAM_HELP) {
    ShowUsage(parameter);
    return;
  }
  // 11. Memory stress.
  if (bEvil)
    for (auto& evil : pEvilThreads) evil = std::make_unique<Evil>();

  // 12. The script.
  if (!FindAndReadScript()) {
    ExitHdl(nullptr);
    failed_ = true;
    return;
  }
  if (bUnoBootstrapFailed) {
    String text;
    if (env.NewInstallation) {
      text = ResString(4045);
    } else {
      text = ResString(4046);
      text.SearchAndReplaceAll(String::CreateFromAscii("%1"), setup::ToUnicode(env.SourcePath));
    }
    if (!IsResponseMode()) {
      String title = Application::GetAppName();
      if (title.IsEmpty()) title = setup::ToUnicode(fs::path(setup::FromUnicode(Application::GetAppFileName())).filename().string());
      setup::ErrorBox(pWindow, text, title);
    }
    critical->Error(Critical::UNO, setup::FromUnicode(text));
  }
  if (!bNoGUI) Application::SetDefDialogParent(pWindow);
  if (!bNoGUI && env.InstallMode == IM_APPSERVER && !(bResponseWizard || env.ResponseKind != 0 || bCrcCheck)) {
    setup::ErrorBox(nullptr, ResString(4044));
    Application::Quit();
  }
  if (env.NewInstallation && !env.ServerSource) {
    env.InstallType = 1;
    if (SiModule* root = pScript->GetRootModule()) root->Select(6);
  }
  InitMainWindowTitle();

  // 13. Exactly one run mode.
  runMode_ = ChooseRunMode();
  RunMode(runMode_);
  if (runMode_ == RUN_CRC || runMode_ == RUN_SDUMP) {
    setup::DeInitTestToolLib(testTool);
    return;
  }
  // 14. The common end.
  if (!bNoGUI) Application::SetDefDialogParent(nullptr);
  setup::DeInitTestToolLib(testTool);
  if (pAccel) {
    Application::RemoveAccel(pAccel);
    delete pAccel;
    pAccel = nullptr;
  }
  if (!bNoGUI) {
    delete pWindow;
    pWindow = nullptr;
    Application::DeInitVCL();
  }
  comphelper::setProcessServiceFactory(nullptr);
}
