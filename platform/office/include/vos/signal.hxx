// The process's signal handler chain.
//
// Each SignalHandler object is a link of one chain, called newest first. Terminate signals
// (SIGTERM, SIGINT, SIGHUP; the console's close and break events on Windows) reach the chain
// on a thread of their own, never inside the asynchronous signal handler, so a handler may
// take locks and join threads. Crash signals (and structured exceptions on Windows) reach it
// at once, on the crashing thread and an alternate stack. User signals are raised by the
// program itself with raise().
#pragma once

namespace vos {

class SignalHandler {
 public:
  enum SignalKind {
    SIGNAL_SYSTEM,     // a crash: access violation, bus error, illegal instruction, arithmetic
    SIGNAL_TERMINATE,  // a request to end the process
    SIGNAL_USER,       // raised by the program itself
  };

  enum Action {
    ACTION_CALL_NEXT,   // pass it on; after the last handler the default happens
    ACTION_IGNORE,            // stop here; the process goes on
    ACTION_ABORT,  // abort the process (SIGABRT)
    ACTION_KILL,   // end the process at once
  };

  struct SignalInfo {
    SignalKind Signal;
    int SystemSignal;  // the platform's signal number or exception code; 0 for user signals
    unsigned int UserSignal;
    void* UserData;
  };

  SignalHandler();
  SignalHandler(const SignalHandler&) = delete;
  SignalHandler& operator=(const SignalHandler&) = delete;
  // Leaves the chain; while another thread is still in this handler's signal(), waits for
  // that call to return (so signal() must not wait for the thread destroying the handler).
  virtual ~SignalHandler();

  virtual Action signal(SignalInfo* info) = 0;

  // Runs the chain for a user signal on the calling thread; returns the last verdict.
  static Action raise(unsigned int userSignal, void* userData = nullptr);
};

}  // namespace vos
