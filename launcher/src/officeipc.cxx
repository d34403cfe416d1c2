// Until the pipe is built, every office is the first for its user installation: there is
// nothing to serve and nothing pending.
#include "officeipc.hxx"

#include <atomic>

namespace desktop {

namespace {
std::atomic<int> pendingRequests{0};
}

IPCStatus startInstancePipe() { return IPC_STATUS_OK; }

void stopInstancePipe() {}

void RequestsCompleted(int count) { pendingRequests -= count; }

bool AreRequestsPending() { return pendingRequests > 0; }

void OfficeIPCThreadController::queryTermination(const dez::ada::vivu::lang::EventObject&) {
  if (AreRequestsPending()) {
    throw dez::ada::vivu::frame::TerminationVetoException(rtl::OUString(u"requests of other launchers are pending"));
  }
}

void OfficeIPCThreadController::notifyTermination(const dez::ada::vivu::lang::EventObject&) {}

void OfficeIPCThreadController::disposing(const dez::ada::vivu::lang::EventObject&) {}

vos::SignalHandler::Action TerminateSignalHandler::signal(SignalInfo* info) {
  if (info->Signal == SIGNAL_TERMINATE) stopInstancePipe();
  return ACTION_CALL_NEXT;
}

}  // namespace desktop
