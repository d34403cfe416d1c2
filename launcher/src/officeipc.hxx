// The single-instance pipe: the first office for a user installation serves it, a later
// launcher hands its command line over and ends.
#pragma once

#include <cppuhelper/implbase.hxx>
#include <dez/ada/vivu/frame/XDesktop.hxx>
#include <vos/signal.hxx>

namespace desktop {

enum IPCStatus {
  IPC_STATUS_OK = 0,              // this is the first office
  IPC_STATUS_2ND_OFFICE = 1,      // another office took the command line
  IPC_STATUS_BOOTSTRAP_ERROR = 2  // the pipe could not be set up
};

IPCStatus startInstancePipe();
void stopInstancePipe();
// Lowers the count of document requests the pipe waits for.
void RequestsCompleted(int count);
// True while requests from other launchers are still being handled.
bool AreRequestsPending();

// Refuses to let the office end while requests of other launchers are pending.
class OfficeIPCThreadController : public cppu::WeakImplHelper1<dez::ada::vivu::frame::XTerminateListener> {
 public:
  void queryTermination(const dez::ada::vivu::lang::EventObject& event) override;
  void notifyTermination(const dez::ada::vivu::lang::EventObject& event) override;
  void disposing(const dez::ada::vivu::lang::EventObject& source) override;
};

// Stops the pipe when the process is asked to end.
class TerminateSignalHandler : public vos::SignalHandler {
 public:
  Action signal(SignalInfo* info) override;
};

}  // namespace desktop
