// The installer's application object: the whole state of one setup run. The program holds
// exactly one (aSetupApp in main.cxx); tests make their own, one at a time.
#pragma once

#include <setup/agenda.hxx>
#include <setup/environment.hxx>
#include <setup/eventtarget.hxx>

#include <dez/ada/vivu/lang/XMultiServiceFactory.hxx>

#include <tools/resmgr.hxx>
#include <tools/string.hxx>
#include <vcl/link.hxx>
#include <vcl/svapp.hxx>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

class Accelerator;
class Evil;
class ResponseFile;
class SetupAgentDialog;
class SetupInfoDialog;
class SetupWindow;
class SiCompiledScript;
class Window;
struct SiInstallation;
struct SiModule;
struct SiProfileItem;

// The usage request of the command line.
enum SetupParameter : int32_t {
  SETUPPARAM_NONE = 0,
  SETUPPARAM_SHORTUSAGE = 27,
  SETUPPARAM_HELP = 28,
};

// Option codes of GetParameter.
enum : int32_t {
  OPT_IGNORED = 0,
  OPT_CRC = 1, OPT_NET, OPT_VIRTUAL, OPT_VERBOSE, OPT_DEBUG, OPT_NOEXIT, OPT_RSPA, OPT_RSP1, OPT_RSP2,
  OPT_MSET, OPT_R, OPT_SDUMP, OPT_OFFICEMODE, OPT_REPAIR, OPT_REINSTALL, OPT_DEINSTALL, OPT_NOREG,
  OPT_AUSE, OPT_EVIL, OPT_UNOEVIL, OPT_D, OPT_F, OPT_DONTDELETETEMP, OPT_PATCH, OPT_UPDATE, OPT_NOGUI,
  OPT_SHORTUSAGE = 27, OPT_HELP = 28, OPT_LANGUAGE = 29, OPT_UNKNOWN = 30,
};

// The run modes of Main, in the order they are tested.
enum SetupRunMode {
  RUN_NONE, RUN_CRC, RUN_RESPONSEINI, RUN_SDUMP, RUN_RSPA, RUN_REPAIR, RUN_RESPONSE, RUN_INTERACTIVE,
};

// User events of the run.
enum : unsigned long {
  EVENT_START = 10,
  EVENT_END = 42,
  EVENT_ENDINSTALLATION = 43,
  EVENT_UPDATEOLDVERSION = 44,
  EVENT_EXIT = 45,
  EVENT_FIRSTCANCELLED = 46,
  EVENT_CLOSEINSTALLATION = 47,
  EVENT_NEXTWORKSTATION = 48,
  EVENT_INSTALL = 52,
  EVENT_MODIFY = 53,
  EVENT_UNINSTALL = 54,
  EVENT_REPAIR = 55,
  EVENT_INSTALLAPPSERVER = 56,
  EVENT_FINISHRESPONSEWIZARD = 57,
  EVENT_PATCH = 58,
  EVENT_ENDCANCELLED = 71,
  EVENT_UNINSTALLQUIET = 72,
};

// Install modes and sub-modes of the runs.
typedef int32_t SiInstallSubMode;
enum : SiInstallSubMode {
  SUBMODE_NONE = 0,
  SUBMODE_WORKSTATION = 1,
  SUBMODE_UNINSTALL = 2,
  SUBMODE_CHANGE = 3,
  SUBMODE_RECOVER = 4,
};
// The progress pane's sub-modes of an installation and of the per-user part of a network
// installation; for a removal, a change and a repair it takes the runs' own.
enum : SiInstallSubMode {
  PANE_INSTALL = 1,
  PANE_WORKSTATION = 5,
};

class SetupApp : public Application, public SiEventTarget {
 public:
  SetupApp();
  ~SetupApp() override;

  void Main() override;
  // The command line the run reads (the toolkit's own lacks one).
  // The arguments come from the process layer (the program's main hands them over); tests
  // stage a command line of their own here.
  void SetCommandLine(const std::vector<std::string>& args);
  sal_uInt16 GetCommandLineParamCount() const { return Application::GetCommandLineParamCount(); }
  ByteString GetCommandLineParam(sal_uInt16 index) const;

  bool IsResponseMode() const { return !pEnv->ResponsePath.empty(); }

  // Command line and setup.ini.
  void ReadParams(String& error, SetupParameter& parameter);
  int32_t GetParameter(const ByteString& argument) const;
  bool GetAdditionalParam(sal_uInt16& index, ByteString& value) const;
  void ShowUsage(SetupParameter parameter);
  String UsageText(SetupParameter parameter) const;

  // The application accelerator: no keys of its own; selecting it reaches ExitHdl, which
  // then only switches the main window's full-screen mode.
  void SetAccelerators();

  // The main window of a run with a user interface: access support first (false when it
  // failed and the user chose to quit), then the window, the user-interface font beside
  // the program and the window's panes.
  bool CreateMainWindow();
  // The main window in its normal mode, titled with the product and "Setup" (or the patch's
  // word for it).
  void InitMainWindowTitle();
  // The head strip's pictures (or the product's name) as the script names them.
  void SetHeadPictures();
  // The progress pane takes the sub-mode of the next run (nothing without a main window).
  void ShowPane(SiInstallSubMode subMode);
  // Called after each layout of the main window; there is nothing to add to it.
  void MainWindowResize() {}
  // The window comes up once (so that the display knows it) and goes again until a run
  // shows it.
  void ShowAndHideWindow();

  // Resources.
  bool LoadResources();
  String ResString(sal_uInt16 id) const;
  String PatchResString(sal_uInt16 id) const;

  // Script discovery.
  bool FindAndReadScript();
  // Compiles into pScript, with the please-wait box up meanwhile outside response mode.
  bool ReadScript(const std::string& file);
  bool ReadScript(const std::string& file, SiCompiledScript* script);
  void SimpleFindAndReadScript();
  static bool GetValue(const std::string& line, const char* key, std::string& value);
  std::string GetValue(const SiProfileItem* item, const std::string& fallback) const;
  void CheckForUpdate();
  void CheckLanguage();
  void PrepareLanguageContext();
  std::string GetUpdateDestURL() const;
  void ShowScriptNotFound();

  // Events.
  void PostUserEvent(unsigned long event) override;
  SiEnvironment* GetEnvironment() override { return pEnv.get(); }
  void HandleUserEvents();
  virtual void UserEvent(unsigned long event);
  void GetMainDialogModel();
  void OnEventStart();
  void OnEventEnd();
  void OnEventEndInstallation();
  DECL_LINK(ExitHdl, void*);
  DECL_LINK(WindowHideHdl, void*);
  DECL_LINK(EventHdl, void*);

  // Installation runs.
  void RunInstallation(SiCompiledScript* script, int32_t mode, SiInstallSubMode subMode, bool join, bool noEndEvent);
  void CloseInstallation(ExecuterData* data);
  void RunUpdateOldVersion();
  void InstallWorkstation(std::unique_ptr<InitiateWorkstation> workstation);
  void WriteWorkstationDB(ExecuterData* data);
  bool QueryKillEntireDir(const std::string& folder);
  void KillEntireDir(const std::string& folder);
  void KillEntireDir(const std::string& folder, bool deleteFiles);
  void KillSlideshowFiles(SiCompiledScript* script);
  bool ProcessFollowApps(bool checkOnly);
  static std::string SplitParameter(const std::string& entry, std::string& arguments);
  bool AreAllAppsClosed(Window*, sal_uInt16) { return true; }

  // Response-file modes.
  bool FinishResponseFileWizard();
  // Runs the response-file plug-ins of `module` and its sub-modules, each name once.
  bool CallResponsePlugins(SiModule* module, std::unordered_set<std::string>& doneList);

  SetupRunMode GetRunMode() const { return runMode_; }
  // The run mode the options and the files beside the program ask for, and its run.
  SetupRunMode ChooseRunMode();
  void RunMode(SetupRunMode mode);
  int ExitCode() const;

  // State, as the rest of the installer reaches it.
  std::unique_ptr<Evil> pEvilThreads[7];
  Accelerator* pAccel = nullptr;
  ResMgr* pResMgr = nullptr;
  ResMgr* pPatchResMgr = nullptr;
  SetupWindow* pWindow = nullptr;  // the main window; null without a user interface
  SetupAgentDialog* pAgentDlg = nullptr;
  std::atomic<bool> bReadingScript{false};
  // The please-wait box while a script is compiled outside response mode; else null.
  std::atomic<SetupInfoDialog*> pPleaseWait{nullptr};
  std::unique_ptr<SiEnvironment> pEnv;
  std::unique_ptr<SiCompiledScript> pScript;
  std::unique_ptr<SiCompiledScript> pOldScript;
  std::unique_ptr<SiAgenda> pAgenda;
  std::unique_ptr<ResponseFile> pResponseFile;
  std::unique_ptr<ThreadExecuter> pExecuter;
  // What a workstation run works on: the server's database and the workstation's
  // environment, gone when its run is closed.
  std::unique_ptr<SiCompiledScript> pWorkstationScript;
  std::unique_ptr<SiEnvironment> pWorkstationEnv;
  std::atomic<bool> bAgendaRunning{false};
  bool bExitQuery = false, bCrcCheck = false, bOfficeRepair = false;
  bool bAppServer = false, bResponseWizard = false, bNoGUI = false, bNoGUIRequested = false;
  bool bLanguageGiven = false;
  std::string aDestParam, aUpdatePath, aFollowProgram, aSourceParam;
  int32_t nLanguage = 0;
  sal_uInt16 nWorkstationCount = 0, nWorkstationIndex = 0;
  String aPatchName;
  // Set by the run that read "response.ini" and by a run that completed; only then may
  // the file go.
  std::string aResponseIniRead;
  bool bResponseRunDone = false;
  bool bUnoBootstrapFailed = false;
  std::string aUnoError;

 private:
  // The please-wait box of one compile.
  class PleaseWait {
   public:
    explicit PleaseWait(SetupApp& app);
    ~PleaseWait();

   private:
    SetupApp& app_;
    std::unique_ptr<SetupInfoDialog> box_;
  };

  bool FindDatabase(const std::string& startFolder, std::string* found) const;
  // The steps of FindAndReadScript.
  bool FindScriptFile(std::string* script);
  bool ScriptNotFound(const std::string& path);
  void TakeRecord(SiInstallation* record, bool* workstation);
  bool FindWorkstationDatabase(SiInstallation*& record, bool* workstation);
  bool FindPatchBase(const SiInstallation* record, SiCompiledScript** languageSource);
  void AddFollowProgram();
  void MakeLanguages(const SiCompiledScript* source);
  bool TestInstalledElsewhere();
  void CallUiProcedure();

  void RunResponseIni();
  void RunResponseWizard();
  void RunRepair();
  void RunResponse();
  void Loop();
  void StartAgenda(SiAgenda* agenda, const ExecuterData& data);

  std::recursive_mutex aEventMutex;
  std::vector<unsigned long> pendingEvents_;
  bool failed_ = false;  // the run ended on an error that raised no critical error
  SetupRunMode runMode_ = RUN_NONE;
};

extern SetupApp* pSetupApp;

// File-scope state of the run.
extern bool bResponseWizardPath, bEvil, bScriptDump, bRepair, bOfficeModeOption, bApplicationEnding;
extern std::string aModuleSetName;

// The callback the engine calls for a part of a big archive that is missing.
extern "C" const char* FindArch(ArchDirectory* archive, const char* missingFile);

namespace setup {

// The resource hook: fills the four product placeholders in one left-to-right pass, so a
// product name that holds a placeholder cannot make it loop.
void ResourceHook_Setup(String& text);
String FillPlaceholders(const String& text, const String& productName, const String& productVersion,
                        const String& patchName, const String& previousVersion);
// The language number of a resource file name (the two digits after "set645"); `fallback`
// when the name is too short for them or they are no digits.
int32_t LanguageFromResourceName(const std::string& fileName, int32_t fallback);
ResMgr* LoadResourcesByName(const char* name, LanguageType& language);

// Message boxes of the run, shown by the toolkit's front end.
void ErrorBox(Window* parent, const String& text, const String& title = String());
void InfoBox(Window* parent, const String& text);
// Yes and No, No preselected: true for Yes.
bool QueryBox(Window* parent, const String& text);
// The query box 1006 of "set": does the user really want to abort? QueryAbort is true for
// Yes; ConfirmAbort is false only for No, so that the disk dialogs' loops end when nobody
// can answer the box.
short AskAbort(Window* parent);
bool QueryAbort(Window* parent);
bool ConfirmAbort(Window* parent);

// The X server's font path: true when elements had to be dropped. Without a display it
// prints "cannot connect to X server" and ends the process with -1.
bool check_fontpath();

// Registers the first font file beside the program (`executableUrl`, a file URL) that
// serves: "soui.ttf", "dazazurez.ttf" or "vera.ttf", each under its family name, on
// `window`. Returns that family, or an empty text when none is there.
String RegisterUIFont(Window& window, const String& executableUrl);

void* InitTestToolLib();
void DeInitTestToolLib(void* handle);

// The component runtime's start; false, with the reason, when it fails. The service
// manager it makes is the process's service factory.
bool BootstrapUno(std::string* error);

// Sets the process's Java variables for the UNO bridge (nothing for a null folder, when the
// office's configuration names a Java library already, or without a Java runtime).
void prepareJava(const char* startFolder);

// Whether the installed database at `path` may steer a run: a regular file that others
// cannot write, in a folder others cannot write (for a link: the file it names, and both
// folders).
bool IsTrustedDatabase(const std::string& path, std::string* why);
// Creates a probe file in `folder` without following links and removes it again; false
// when the folder cannot be written (EACCES, EPERM, EROFS), with `definite` cleared when
// the answer is unknown for another reason.
bool ProbeWritable(const std::string& folder, bool* definite);
// Runs "dbversion" (found on PATH) and compares its output with `version`.
bool isDBVersionOlder(const std::string& version);

// A folder tree may be removed whole: an absolute path of at least two levels that is
// neither the root nor HOME.
bool MayKillEntireDir(const std::string& folder);

// `path` made absolute against the current folder, without "." and ".." or a trailing "/".
std::string AbsolutePath(const std::string& path);

// The current folder becomes the folder of `program`.
bool ChangeDirectory(const std::string& program);

String ToUnicode(const std::string& text);
std::string FromUnicode(const String& text);

}  // namespace setup

// The arguments of a follow-up program's argument text: separated by blanks outside single
// quotes; a quote toggles quoting and starts no argument.
sal_uInt16 _CountParams(const std::string& text);
std::string _GetParam(const std::string& text, sal_uInt16 index);
// Starts `program` (a system path) with the arguments of `arguments`; nothing waits for it.
void _StartApplication(const std::string& program, const std::string& arguments);
// Marks a module and all its sub-modules installed.
void _FlagAllAsInstalled(SiModule* module);
