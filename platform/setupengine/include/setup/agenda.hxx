// The agenda: the list of actions a run carries out (make folders, copy files from the
// medium, unpack archives, build help indexes, run custom actions, register the installed
// version and the components; or the reverse on removal), reported one by one to a
// callback, which also answers the questions and decides what happens after an error.
#pragma once

#include <setup/eventtarget.hxx>

#include <tools/string.hxx>
#include <vcl/link.hxx>
#include <vos/thread.hxx>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SiCompiledScript;
class SiEnvironment;
struct SiCustomActionDecl;
struct SiFile;
struct SiHelpIndex;
struct SiModule;
struct SiUnoComponent;

enum SiActionType : int {
  ACT_NONE = 0,
  ACT_MAKEFOLDER = 1,
  ACT_COPY = 2,
  ACT_UNPACK = 3,
  ACT_WRITECONFIG = 4,  // the installed version's key in the version registry
  ACT_BUILDHELP = 5,
  ACT_DELETE = 6,
  ACT_REMOVEFOLDER = 7,
  ACT_UNREGISTER = 8,  // the version key removed again
  ACT_CALLPROCEDURE = 9,
  ACT_CUSTOM = 10,
  ACT_REGISTERUNO = 11,
  ACT_REGISTERCONFIG = 12,
};

struct SiAction {
  SiActionType Type = ACT_NONE;
  std::string DirName;   // the folder below the destination it works in ("" is the destination)
  std::string FileName;  // the file it copies, unpacks, deletes or registers
  SiFile* pFile = nullptr;
  const SiCustomActionDecl* pCustom = nullptr;
  const SiHelpIndex* pHelp = nullptr;
  const SiUnoComponent* pComponent = nullptr;
  std::string Error;  // why it failed, once it did
};

// What the agenda asks and tells while it runs. The defaults are the answers of a run
// that nobody watches: go on, ignore, overwrite.
class SiAgendaCallback {
 public:
  virtual ~SiAgendaCallback() = default;
  // A file of the medium is missing: 0 go on with the (possibly new) source folder, 1 abort, 2 skip it.
  virtual int ChangeDisk(const ByteString& /*file*/, int /*disk*/, const ByteString& /*label*/) { return 2; }
  // 0 ignore, 1 abort, 2 retry.
  virtual int ErrorRegisterUnoComponent(const ByteString& /*component*/) { return 0; }
  virtual int ExecutionError(SiAction* /*action*/) { return 0; }
  // The medium's big archive is missing: true once it was found again.
  virtual bool RequestBigFile(const ByteString& /*label*/) { return false; }
  // A file to copy exists already at `path`: true to replace it.
  virtual bool OverwriteFile(const ByteString& /*path*/, const SiFile* /*file*/) { return true; }
  virtual void StartCompileHelp() {}
  virtual void EndCompileHelp() {}
  virtual void StartRegister() {}
  virtual void EndRegister() {}
  virtual void StartRegisterUNO() {}
  virtual void EndRegisterUNO() {}
  virtual void ProgressTransfer(unsigned short /*percent*/) {}
  // Each action as it starts; the item names what it works on (empty for a further step
  // of the same action).
  virtual void ProgressAction(SiActionType /*type*/, unsigned short percent, const ByteString& /*item*/) {
    ProgressTransfer(percent);
  }
  virtual ByteString GetAdminPassword() { return ByteString(); }
};

class SiAgenda {
 public:
  enum State { STATE_NEW = 0, STATE_RUNNING = 1, STATE_CLOSING = 2, STATE_DONE = 3 };

  // The agenda owns the callback. The hide handler is called with a non-null argument to
  // hide the installer's window while a custom action runs, and with null to show it again.
  SiAgenda(SiAgendaCallback* callback, const Link& hideHdl, uint16_t language, SiEnvironment* env);
  ~SiAgenda();
  SiAgenda(const SiAgenda&) = delete;
  SiAgenda& operator=(const SiAgenda&) = delete;

  void SetCallback(SiAgendaCallback* callback);
  SiAgendaCallback* GetCallback() const { return callback_.get(); }
  void SetHideHdl(const Link& hideHdl) { hideHdl_ = hideHdl; }
  void SetLanguage(uint16_t language) { language_ = language; }
  uint16_t GetLanguage() const { return language_; }
  SiEnvironment* GetEnvironment() const { return env_; }

  // Each fills the agenda for one kind of run. Install copies the chosen modules (for a
  // workstation of a network installation only the files marked for workstations, from the
  // server installation); uninstall removes the installed ones; change removes the
  // installed ones that are no longer chosen and installs the chosen ones that are not
  // installed; recover installs the installed ones again.
  void CreateForInstall(SiCompiledScript* script, int32_t mode, bool networkRecord);
  void CreateForUninstall(SiCompiledScript* script, int32_t subMode);
  void CreateForChange(SiCompiledScript* script, int32_t subMode);
  void CreateForRecover(SiCompiledScript* script);

  // Carries out the actions; true when every one succeeded or was ignored and the run was
  // not aborted. While it closes (state 2) it syncs the destination to disk and records
  // what is installed in the script's modules; an abort asked for then is ignored.
  bool Run(SiCompiledScript* script, int32_t subMode);

  const std::vector<SiAction>& Actions() const { return actions_; }
  int GetState() const { return state_.load(); }
  void SetAbort();
  bool IsAborted() const { return abort_.load(); }

 private:
  enum Kind { KIND_NONE, KIND_INSTALL, KIND_UNINSTALL, KIND_CHANGE, KIND_RECOVER };
  void AddInstall(bool (*wanted)(const SiModule&));
  void AddRemove(bool (*wanted)(const SiModule&), bool whole);
  void AddRegistrations(bool (*installedAfter)(const SiModule&));
  bool Carry(SiAction& action);
  bool CarryCopy(SiAction& action);
  bool CarryUnpack(SiAction& action);
  bool CarryHelp(SiAction& action);
  bool CarryCustom(SiAction& action);
  bool CarryRegisterUno(SiAction& action);
  // The source file of a copy, open, asking for the medium while it is missing; -1 to skip.
  int OpenSource(SiAction& action, bool* aborted, uint64_t* size, unsigned* mode);
  void Report(SiActionType type, const std::string& item);
  void Close();

  SiCompiledScript* script_ = nullptr;
  SiEnvironment* env_;
  std::unique_ptr<SiAgendaCallback> callback_;
  Link hideHdl_;
  uint16_t language_;
  Kind kind_ = KIND_NONE;
  bool workstation_ = false;
  std::vector<SiAction> actions_;
  size_t current_ = 0;
  std::atomic<int> state_{STATE_NEW};
  std::atomic<bool> abort_{false};
};

// What one run hands its worker: the script, the source, the mode and sub-mode, and flags.
struct ExecuterData {
  static constexpr uint8_t kWorkstationRun = 0x01, kJoinRun = 0x02, kNoEndEvent = 0x04;
  SiCompiledScript* pScript = nullptr;
  std::string SourcePath;
  int32_t Mode = 0;
  int32_t SubMode = 0;
  uint8_t Flags = 0;
};

// Runs an agenda on a thread of its own. When the agenda is done, the thread posts the
// close-installation event to the application; it never takes the solar mutex for that.
class ThreadExecuter : public vos::OThread {
 public:
  static constexpr unsigned long kEventCloseInstallation = 47;

  ThreadExecuter(SiAgenda* agenda, SiEventTarget* application) : agenda_(agenda), application_(application) {}
  ~ThreadExecuter() override { join(); }
  ExecuterData& GetData() { return data_; }
  bool Result() const { return result_.load(); }

 protected:
  void run() override;

 private:
  SiAgenda* agenda_;
  SiEventTarget* application_;
  ExecuterData data_;
  std::atomic<bool> result_{false};
};
