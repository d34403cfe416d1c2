#include <vos/signal.hxx>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <thread>
#include <cstdlib>
#include <mutex>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <thread>
#endif

namespace vos {
namespace {

// The chain, newest handler last.
std::recursive_mutex& ChainLock() {
  static std::recursive_mutex lock;
  return lock;
}
std::vector<SignalHandler*>& Chain() {
  static std::vector<SignalHandler*> chain;
  return chain;
}

// The handlers being called by CallChain, with the thread calling each: a handler destroyed
// on another thread meanwhile waits in its destructor until its call has returned.
std::vector<std::pair<SignalHandler*, std::thread::id>>& Running() {
  static std::vector<std::pair<SignalHandler*, std::thread::id>> running;
  return running;
}
std::condition_variable_any& RunningEnded() {
  static std::condition_variable_any ended;
  return ended;
}

bool InChain(SignalHandler* handler) {
  auto& chain = Chain();
  return std::find(chain.begin(), chain.end(), handler) != chain.end();
}

// Terminate and user signals: the handlers run on a copy of the chain, without the lock, so
// that they may take their time, wait for other threads or remove themselves.
SignalHandler::Action CallChain(SignalHandler::SignalInfo& info) {
  std::vector<SignalHandler*> handlers;
  {
    std::lock_guard<std::recursive_mutex> guard(ChainLock());
    handlers.assign(Chain().rbegin(), Chain().rend());
  }
  for (SignalHandler* handler : handlers) {
    {
      std::lock_guard<std::recursive_mutex> guard(ChainLock());
      if (!InChain(handler)) continue;  // left the chain since the copy was made
      Running().emplace_back(handler, std::this_thread::get_id());
    }
    SignalHandler::Action action = handler->signal(&info);
    {
      std::lock_guard<std::recursive_mutex> guard(ChainLock());
      auto& running = Running();
      running.erase(std::find(running.begin(), running.end(), std::make_pair(handler, std::this_thread::get_id())));
    }
    RunningEnded().notify_all();
    if (action != SignalHandler::ACTION_CALL_NEXT) return action;
  }
  return SignalHandler::ACTION_CALL_NEXT;
}

// Crashes: nothing is allocated (the crash may have come from inside the allocator), and
// the lock is only tried, since the crashing thread may be the one changing the chain.
SignalHandler::Action CallChainOnCrash(SignalHandler::SignalInfo& info) {
  std::unique_lock<std::recursive_mutex> guard(ChainLock(), std::try_to_lock);
  if (!guard.owns_lock()) return SignalHandler::ACTION_CALL_NEXT;
  auto& chain = Chain();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    SignalHandler::Action action = (*it)->signal(&info);
    if (action != SignalHandler::ACTION_CALL_NEXT) return action;
  }
  return SignalHandler::ACTION_CALL_NEXT;
}

void Carry(SignalHandler::Action action) {
  if (action == SignalHandler::ACTION_ABORT) std::abort();
  if (action == SignalHandler::ACTION_KILL) std::_Exit(255);
}

#ifndef _WIN32

constexpr int kTerminateSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
int wakeUp[2] = {-1, -1};

// The only work done inside the asynchronous handler: hand the number to the dispatcher.
void OnTerminateSignal(int number) {
  int saved = errno;
  unsigned char byte = static_cast<unsigned char>(number);
  [[maybe_unused]] ssize_t written = write(wakeUp[1], &byte, 1);
  errno = saved;
}

void DefaultAndRaise(int number) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(number, &action, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, number);
  pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
  ::raise(number);
}

void DispatchTerminateSignals() {
  for (;;) {
    unsigned char byte = 0;
    ssize_t got = read(wakeUp[0], &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got != 1) return;
    SignalHandler::SignalInfo info{SignalHandler::SIGNAL_TERMINATE, byte, 0, nullptr};
    SignalHandler::Action action = CallChain(info);
    if (action == SignalHandler::ACTION_CALL_NEXT) DefaultAndRaise(byte);
    Carry(action);
  }
}

void OnCrashSignal(int number, siginfo_t*, void*) {
  SignalHandler::SignalInfo info{SignalHandler::SIGNAL_SYSTEM, number, 0, nullptr};
  SignalHandler::Action action = CallChainOnCrash(info);
  Carry(action);
  // Nobody could handle it, or a handler chose to go on: a real fault would come straight
  // back, so the signal takes its default course.
  DefaultAndRaise(number);
}

void Install() {
  // A self-pipe rather than sigwait: threads started before us have the signals unblocked,
  // and any of them may be the one the signal is delivered to.
  if (pipe(wakeUp) != 0) return;
  fcntl(wakeUp[0], F_SETFD, FD_CLOEXEC);
  fcntl(wakeUp[1], F_SETFD, FD_CLOEXEC);
  fcntl(wakeUp[1], F_SETFL, O_NONBLOCK);
  std::thread(DispatchTerminateSignals).detach();

  struct sigaction terminate {};
  terminate.sa_handler = OnTerminateSignal;
  sigemptyset(&terminate.sa_mask);
  terminate.sa_flags = SA_RESTART;
  for (int number : kTerminateSignals) sigaction(number, &terminate, nullptr);

  // Crash handlers run on an alternate stack, so that a stack overflow can still be handled.
  // Left uninitialised, its pages cost nothing until a signal uses them.
  static const size_t size = std::max<size_t>(SIGSTKSZ, 64 * 1024);
  static char* alternate = new char[size];
  stack_t stack{};
  stack.ss_sp = alternate;
  stack.ss_size = size;
  sigaltstack(&stack, nullptr);
  struct sigaction crash {};
  crash.sa_sigaction = OnCrashSignal;
  sigemptyset(&crash.sa_mask);
  crash.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  for (int number : kCrashSignals) sigaction(number, &crash, nullptr);
}

#else

BOOL WINAPI OnConsoleEvent(DWORD event) {
  // The system calls this on a thread of its own: the chain may lock and wait here.
  SignalHandler::SignalInfo info{SignalHandler::SIGNAL_TERMINATE, static_cast<int>(event), 0, nullptr};
  SignalHandler::Action action = CallChain(info);
  Carry(action);
  return action == SignalHandler::ACTION_IGNORE ? TRUE : FALSE;
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* pointers) {
  SignalHandler::SignalInfo info{SignalHandler::SIGNAL_SYSTEM,
                                   static_cast<int>(pointers->ExceptionRecord->ExceptionCode), 0, nullptr};
  Carry(CallChainOnCrash(info));
  return EXCEPTION_CONTINUE_SEARCH;
}

void Install() {
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  SetUnhandledExceptionFilter(OnUnhandledException);
}

#endif

}  // namespace

SignalHandler::SignalHandler() {
  static std::once_flag installed;
  std::call_once(installed, Install);
  std::lock_guard<std::recursive_mutex> guard(ChainLock());
  Chain().push_back(this);
}

SignalHandler::~SignalHandler() {
  std::unique_lock<std::recursive_mutex> guard(ChainLock());
  auto& chain = Chain();
  chain.erase(std::remove(chain.begin(), chain.end(), this), chain.end());
  // A call on another thread still uses this object; one on this thread is the caller itself.
  RunningEnded().wait(guard, [this] {
    auto& running = Running();
    return std::none_of(running.begin(), running.end(), [this](const auto& call) {
      return call.first == this && call.second != std::this_thread::get_id();
    });
  });
}

SignalHandler::Action SignalHandler::raise(unsigned int userSignal, void* userData) {
  SignalInfo info{SIGNAL_USER, 0, userSignal, userData};
  Action action = CallChain(info);
  Carry(action);
  return action;
}

}  // namespace vos
