#include <vos/thread.hxx>

#include <chrono>

namespace vos {

OThread::~OThread() {
  terminate();
  join();
}

bool OThread::create() {
  if (running_) return false;
  if (thread_.joinable()) thread_.join();
  terminate_ = false;
  running_ = true;
  try {
    thread_ = std::thread([this] {
      identifier_ = getCurrentIdentifier();
      run();
      onTerminated();
      running_ = false;
    });
  } catch (const std::system_error&) {
    running_ = false;
    return false;
  }
  return true;
}

void OThread::join() {
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool OThread::schedule() {
  std::this_thread::yield();
  return !terminate_;
}

OThread::TThreadIdentifier OThread::getCurrentIdentifier() {
  static std::atomic<TThreadIdentifier> next{1};
  thread_local TThreadIdentifier mine = next++;
  return mine;
}

void OThread::wait(sal_uInt32 milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

}  // namespace vos
