// The single-instance pipe: one office process serves one user installation. The first
// launcher serves the pipe "SingleOfficeIPC_" + a digest of the user installation's URL from
// a thread of its own; a later launcher for the same installation sends its command line
// over it, waits for the reply and ends.
//
// Bytes on the pipe: the request is every argument followed by "|" ("-tofront" for none),
// then one NUL; the reply is the 27 bytes "InternalIPC::ProcessingDone". An office stops its
// own thread with "InternalIPC::TerminateThread" and a NUL. Text is UTF-8 on Linux and in the
// ANSI code page on Windows, on both ends.
#pragma once

#include <memory>
#include <vector>

#include <cppuhelper/implbase.hxx>
#include <dez/ada/vivu/frame/XDesktop.hxx>
#include <dez/ada/vivu/lang/XServiceInfo.hxx>
#include <osl/conditn.hxx>
#include <osl/mutex.hxx>
#include <rtl/ref.hxx>
#include <vcl/link.hxx>
#include <vcl/svapp.hxx>
#include <vos/pipe.hxx>
#include <vos/signal.hxx>
#include <vos/thread.hxx>

#include "documentrequests.hxx"

namespace desktop {

enum InstancePipeStatus {
  PIPE_SERVING = 0,      // this process serves the pipe
  PIPE_HANDED_OVER = 1,  // another office took the command line
  PIPE_FAILED = 2        // no pipe: no user installation, or neither serving nor handing over worked
};

InstancePipeStatus startInstancePipe();
// Stops the serving thread: a request it waits for is given up, its client gets no reply.
void stopInstancePipe();

// The MD5 digest of the URL's UTF-16 code units (low byte first), each byte in lower-case
// hexadecimal without a leading zero: 16 to 32 characters; empty when there is no digest.
rtl::OUString pipeNameSuffix(const rtl::OUString& url);

// What one message of another launcher asks of this office: the application events to post
// first, in this order, then the document request (when it names any document), then
// "APPEAR" when `appear` is set.
struct PipeMessagePlan {
  std::vector<ApplicationEvent> events;
  std::unique_ptr<DocumentListRequest> request;
  bool appear = false;
};
// `officeInvisible`: this office runs with "-invisible" and opens no documents for others.
PipeMessagePlan interpretPipeMessage(const rtl::OUString& message, bool officeInvisible);

// The bytes a launcher with these arguments sends: document paths made absolute URLs
// against the working folder, "-tofront" for no arguments, no terminating NUL.
rtl::OString pipeRequestBytes(const std::vector<rtl::OUString>& arguments);

class OfficeIPCThread : public vos::OThread {
 public:
  ~OfficeIPCThread() override;

  static osl::Mutex& GetMutex();
  // The serving thread, null when none runs.
  static OfficeIPCThread* GetCurrent();
  // The office is ending: the next message ends the thread, unanswered.
  static void MarkShuttingDown();
  static bool AreRequestsPending();
  static void RequestsCompleted(sal_Int32 count);
  // Counts `count` document requests in; returns the executor for them, null (and counts
  // nothing) when no thread serves.
  static rtl::Reference<RequestExecutor> RequestsAdded(sal_Int32 count);

  // For the pipe thread: post to the main thread, which owns and deletes what it receives.
  static void postApplicationEvent(ApplicationEvent* event);
  static void postDocumentRequest(DocumentListRequest* request);

 protected:
  void run() override;

 private:
  friend InstancePipeStatus startInstancePipe();
  friend void stopInstancePipe();
  OfficeIPCThread() = default;

  DECL_STATIC_LINK(OfficeIPCThread, handlePostedAppEvent, void*);
  DECL_STATIC_LINK(OfficeIPCThread, handlePostedDocumentRequest, void*);

  vos::NamedPipe pipe_;
  rtl::OUString name_;
  bool shuttingDown_ = false;
  sal_Int32 pendingRequests_ = 0;
  rtl::Reference<RequestExecutor> executor_;
  bool terminated_ = false;
  // The request the thread waits for now; stopping sets it.
  std::shared_ptr<osl::Condition> requestDone_;
};

// A terminate listener of the desktop: no termination while requests of other launchers
// are pending, and no new hand-over once the termination is decided (notified): until then
// another listener may still veto, and the office that runs on keeps serving the pipe.
class OfficeIPCThreadController
    : public cppu::WeakImplHelper<dez::ada::vivu::frame::XTerminateListener, dez::ada::vivu::lang::XServiceInfo> {
 public:
  void queryTermination(const dez::ada::vivu::lang::EventObject& event) override;
  void notifyTermination(const dez::ada::vivu::lang::EventObject& event) override;
  void disposing(const dez::ada::vivu::lang::EventObject&) override {}
  rtl::OUString getImplementationName() override;
  sal_Bool supportsService(const rtl::OUString&) override { return false; }
  dez::ada::vivu::uno::Sequence<rtl::OUString> getSupportedServiceNames() override { return {}; }
};

// Stops the pipe when the process is told to end; the signal goes on to the next handler.
class TerminateSignalHandler : public vos::SignalHandler {
 public:
  Action signal(SignalInfo* info) override;
};

}  // namespace desktop
