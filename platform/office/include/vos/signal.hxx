// The process's signal handler chain.
//
// Each OSignalHandler object is a link of one chain, called newest first. Terminate signals
// (SIGTERM, SIGINT, SIGHUP; the console's close and break events on Windows) reach the chain
// on a thread of their own, never inside the asynchronous signal handler, so a handler may
// take locks and join threads. Crash signals (and structured exceptions on Windows) reach it
// at once, on the crashing thread and an alternate stack. User signals are raised by the
// program itself with raise().
#pragma once

namespace vos {

class OSignalHandler {
 public:
  enum TSignal {
    TSignal_System,     // a crash: access violation, bus error, illegal instruction, arithmetic
    TSignal_Terminate,  // a request to end the process
    TSignal_User,       // raised by the program itself
  };

  enum TSignalAction {
    TAction_CallNextHandler,   // pass it on; after the last handler the default happens
    TAction_Ignore,            // stop here; the process goes on
    TAction_AbortApplication,  // abort the process (SIGABRT)
    TAction_KillApplication,   // end the process at once
  };

  struct TSignalInfo {
    TSignal Signal;
    int SystemSignal;  // the platform's signal number or exception code; 0 for user signals
    unsigned int UserSignal;
    void* UserData;
  };

  OSignalHandler();
  OSignalHandler(const OSignalHandler&) = delete;
  OSignalHandler& operator=(const OSignalHandler&) = delete;
  // Leaves the chain; while another thread is still in this handler's signal(), waits for
  // that call to return (so signal() must not wait for the thread destroying the handler).
  virtual ~OSignalHandler();

  virtual TSignalAction signal(TSignalInfo* info) = 0;

  // Runs the chain for a user signal on the calling thread; returns the last verdict.
  static TSignalAction raise(unsigned int userSignal, void* userData = nullptr);
};

}  // namespace vos
