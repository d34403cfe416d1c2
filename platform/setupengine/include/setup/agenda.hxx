// The agenda: the list of actions a run carries out (make folders, copy files from the
// medium, unpack archives, register the installed version; or the reverse on removal),
// reported one by one to a callback, which also decides what happens after an error.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <string>
#include <vector>

class SiCompiledScript;
class SiEnvironment;
struct SiFile;

enum SiActionType {
  ACT_MAKEFOLDER,
  ACT_COPY,
  ACT_UNPACK,
  ACT_REGISTER,
  ACT_DELETE,
  ACT_REMOVEFOLDER,
  ACT_UNREGISTER,
};

struct SiAction {
  SiActionType type;
  std::string folder;  // absolute target folder
  std::string file;    // file name in it (empty for folder actions)
  SiFile* pFile = nullptr;
};

class SiAgendaCallback {
 public:
  virtual ~SiAgendaCallback() = default;
  virtual void Progress(int /*percent*/) {}
  virtual void ActionStarted(const SiAction&) {}
  // An action failed with critical code 17-20; true goes on with the next action.
  virtual bool ExecutionError(const SiAction&, int /*code*/, const std::string& /*why*/) { return false; }
  // A file of the medium is missing; true when it was supplied and the copy is retried.
  virtual bool ChangeDisk(const std::string& /*missing*/) { return false; }
};

class SiAgenda {
 public:
  static std::unique_ptr<SiAgenda> CreateForInstall(SiCompiledScript* script, SiEnvironment* env);
  static std::unique_ptr<SiAgenda> CreateForUninstall(SiCompiledScript* database, SiEnvironment* env);
  // Installs the selected modules that are not installed, removes the installed ones that
  // are no longer selected.
  static std::unique_ptr<SiAgenda> CreateForChange(SiCompiledScript* database, SiEnvironment* env);
  // Installs the installed modules again.
  static std::unique_ptr<SiAgenda> CreateForRecover(SiCompiledScript* database, SiEnvironment* env);

  ~SiAgenda();
  // The agenda owns the callback and deletes it.
  void SetCallback(SiAgendaCallback* callback);
  // Carries out the actions; true when every one of them succeeded (or the callback chose
  // to go on after an error) and the run was not aborted.
  bool Run();

  const std::vector<SiAction>& Actions() const { return actions_; }
  int GetState() const { return state_.load(); }  // 0 new, 1 running, 2 closing, 3 done
  void SetAbort() { abort_.store(true); }
  bool IsAborted() const { return abort_.load(); }
  // What was written: every file and folder, in order (a removal lists what it removed).
  const std::vector<std::string>& Done() const { return done_; }

 private:
  SiAgenda(SiCompiledScript* script, SiEnvironment* env) : script_(script), env_(env) {}
  void AddInstall(bool onlyNew, bool all);
  void AddRemove(bool onlyDeselected);
  bool Carry(SiAction& action);

  SiCompiledScript* script_;
  SiEnvironment* env_;
  std::unique_ptr<SiAgendaCallback> callback_;
  std::vector<SiAction> actions_;
  std::vector<std::string> done_;
  std::atomic<int> state_{0};
  std::atomic<bool> abort_{false};
};

// Runs an agenda on a thread of its own; when it is done, `finished` is called on that
// thread (the installer posts its close-installation event from there).
class ThreadExecuter {
 public:
  ThreadExecuter(SiAgenda* agenda, std::function<void(bool ok)> finished)
      : agenda_(agenda), finished_(std::move(finished)) {}
  ~ThreadExecuter() { join(); }
  void create() {
    thread_ = std::thread([this] {
      bool ok = agenda_->Run();
      result_.store(ok);
      if (finished_) finished_(ok);
    });
  }
  void join() {
    if (thread_.joinable()) thread_.join();
  }
  bool Result() const { return result_.load(); }

 private:
  SiAgenda* agenda_;
  std::function<void(bool)> finished_;
  std::thread thread_;
  std::atomic<bool> result_{false};
};
