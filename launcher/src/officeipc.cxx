/*
 * Lets one office serve each user installation through a named pipe whose name is derived from the
 * installation's URL. A start either creates the pipe and runs a thread on it, or sends its
 * arguments to the office that has it and waits for the reply. The thread turns each message into
 * a plan, posts the plan's events and document request to the main loop, and replies once the
 * request is done. The IPC mutex guards the current thread object, its flags and its request
 * count; it is never held while the thread waits for a client or a request.
 */
#include "officeipc.hxx"

#include <chrono>
#include <cstring>
#include <string>

#include <rtl/digest.h>
#include <rtl/ustrbuf.hxx>
#include <svtools/moduleoptions.hxx>
#include <unotools/bootstrap.hxx>
#include <vos/security.hxx>

#include "launcharguments.hxx"
#include "startupdocuments.hxx"

namespace desktop {

namespace {

using namespace dez::ada::vivu;
using rtl::OUString;

const char kReply[] = "InternalIPC::ProcessingDone";       // 27 bytes, sent without its NUL
const char kTerminate[] = "InternalIPC::TerminateThread";  // 28 characters, sent with a NUL
constexpr sal_uInt32 kReplyLength = sizeof kReply - 1;
constexpr sal_uInt32 kTerminateLength = sizeof kTerminate - 1;

// A message longer than this is dropped: a whole command line of a few thousand documents
// fits well within it.
constexpr size_t kMessageLimit = 1 << 20;
// A client has this long for its whole message and for taking the reply, so that a stalled
// one keeps nobody else waiting for long.
constexpr sal_Int32 kClientTimeLimitMs = 2000;
// How long a start keeps trying when the pipe can neither be made nor opened (another start
// is about to serve it, or one is just going away): 200 tries, 10 ms apart.
constexpr int kPipeAttempts = 200;

OfficeIPCThread* currentThread = nullptr;  // guarded by the IPC mutex

// Both ends of the pipe convert with the same encoding.
rtl_TextEncoding PipeEncoding() {
#ifdef _WIN32
  return rtl_getSystemTextEncoding();
#else
  return RTL_TEXTENCODING_UTF8;
#endif
}

// The text before the first NUL, read with the client's time limit; false for a failed,
// stalled, unterminated or overlong message.
bool ReceiveMessage(vos::PipeConnection& connection, std::string& message) {
  message.clear();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kClientTimeLimitMs);
  char buffer[65536];
  for (;;) {
    // Recomputed for each read, so the limit covers the whole message: after 1500 ms of slow
    // pieces, the next read gets at most 500 ms.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    sal_Int32 got = connection.read(buffer, sizeof buffer, sal_Int32(left));
    if (got <= 0) return false;
    const char* end = static_cast<const char*>(std::memchr(buffer, '\0', size_t(got)));
    // Bytes after the NUL are dropped; without a NUL the whole piece is text and reading goes on.
    message.append(buffer, end ? size_t(end - buffer) : size_t(got));
    if (message.size() > kMessageLimit) return false;
    if (end) return true;
  }
}

ApplicationEvent Event(const char* name, const OUString& data = OUString()) {
  return ApplicationEvent(String(), ByteString(), ByteString(name), String(data));
}

void AppendLine(OUString& list, const OUString& line) {
  list = list.isEmpty() ? line : list + OUString(u"\n") + line;
}

// The empty document of the first module option given.
OUString ModuleDocument(const LaunchArguments& arguments) {
  struct Module {
    bool (LaunchArguments::*given)() const;
    ModuleOptions::Factory factory;
  };
  static const Module modules[] = {
      {&LaunchArguments::IsWriter, ModuleOptions::Factory::Writer},
      {&LaunchArguments::IsCalc, ModuleOptions::Factory::Calc},
      {&LaunchArguments::IsDraw, ModuleOptions::Factory::Draw},
      {&LaunchArguments::IsImpress, ModuleOptions::Factory::Impress},
      {&LaunchArguments::IsMath, ModuleOptions::Factory::Math},
      {&LaunchArguments::IsGlobal, ModuleOptions::Factory::WriterGlobal},
      {&LaunchArguments::IsWeb, ModuleOptions::Factory::WriterWeb},
  };
  // The table's order decides between several options: with both Writer and Calc given, the result
  // is a Writer document.
  for (const Module& m : modules) {
    if ((arguments.*m.given)()) return ModuleOptions().GetFactoryEmptyDocumentURL(m.factory);
  }
  return OUString();
}

}  // namespace

OUString pipeNameSuffix(const OUString& url) {
  std::string bytes;
  // Each UTF-16 unit is split low byte first by arithmetic, so the digest does not depend on the
  // machine's byte order: "A" gives 41 00 in hex.
  for (sal_Int32 i = 0; i < url.getLength(); ++i) {
    bytes += char(url[i] & 0xFF);
    bytes += char(url[i] >> 8);
  }
  sal_uInt8 digest[RTL_DIGEST_LENGTH_MD5];
  if (rtl_digest_MD5(bytes.data(), sal_uInt32(bytes.size()), digest, sizeof digest) != rtl_Digest_E_None) return OUString();
  rtl::OUStringBuffer suffix;
  // No leading zeros are written: a byte of 10 adds "a", not "0a". Every process has to build the
  // suffix the same way, or two starts for one installation would miss each other's pipe.
  for (sal_uInt8 byte : digest) suffix.append(OUString::number(sal_Int64(byte), 16));
  return suffix.makeStringAndClear();
}

// Has no side effects outside the plan: it posts nothing and touches no thread state, so the
// caller decides what to do with the result.
PipeMessagePlan interpretPipeMessage(const OUString& message, bool officeInvisible) {
  PipeMessagePlan plan;
  LaunchArguments arguments(message);
  OUString value;
  bool connectionEvent = false;
  if (arguments.IsQuickstart()) plan.events.push_back(Event("QUICKSTART"));
  if (arguments.GetAcceptString(value)) {
    plan.events.push_back(Event("ACCEPT", value));
    connectionEvent = true;
  }
  if (arguments.GetUnAcceptString(value)) {
    plan.events.push_back(Event("UNACCEPT", value));
    connectionEvent = true;
  }
  if (arguments.IsHelp()) plan.events.push_back(Event("HELP"));

  auto request = std::make_unique<DocumentListRequest>();
  bool filled = arguments.GetPrintList(request->printList);
  bool printerGiven = arguments.GetPrinterName(request->printerName);
  // A print-to list makes a request only together with a printer name.
  if (arguments.GetPrintToList(request->printToList) && printerGiven) filled = true;
  if (!officeInvisible) {
    // The |= operator calls each getter whatever came before; a short-circuiting || would leave
    // the later lists uncopied after the first hit.
    filled |= arguments.GetOpenList(request->openList);
    filled |= arguments.GetViewList(request->viewList);
    filled |= arguments.GetStartList(request->startList);
    filled |= arguments.GetForceOpenList(request->forceOpenList);
    filled |= arguments.GetForceNewList(request->forceNewList);
    if (arguments.IsModuleOptionSet()) {
      AppendLine(request->openList, ModuleDocument(arguments));
      filled = true;
    }
  }

  if (!arguments.IsQuickstart()) {
    OUString help = helpStartPageUrl(arguments);
    if (!help.isEmpty()) plan.events.push_back(Event("OPENHELPURL", help));
  }
  if (filled) plan.request = std::move(request);
  // A message with documents does not call the office forward unless it starts with "-tofr". One
  // that brings an accept or unaccept string never does, since it concerns connections and not the
  // user.
  plan.appear = (message.matchAsciiL("-tofr", 5) || !plan.request) && !connectionEvent;
  return plan;
}

rtl::OString pipeRequestBytes(const std::vector<OUString>& arguments) {
  // An empty message would be dropped by the pipe thread without a reply, and this start would
  // then count as failed.
  if (arguments.empty()) return rtl::OString("-tofront");
  rtl::OUStringBuffer text;
  bool keepNext = false;
  for (const OUString& argument : arguments) {
    // Options go as they are, and so does the printer after "-pt"; documents become URLs,
    // since the office that opens them has a working folder of its own.
    bool option = argument.startsWithAscii("-");
    // For "-pt", "Laser", "a.odt" the text is "-pt|Laser|", then the absolute URL of a.odt and a
    // final "|". The flag covers a single argument, so the document after the printer is converted
    // again.
    text.append(option || keepNext ? argument : makeAbsoluteUrl(argument));
    text.append(sal_Unicode('|'));
    keepNext = argument.equalsIgnoreAsciiCaseAscii("-pt");
  }
  OUString joined = text.makeStringAndClear();
  return rtl::OString(joined.getStr(), joined.getLength(), PipeEncoding());
}

OfficeIPCThread::~OfficeIPCThread() {
  // Callers may hold this mutex already, as startInstancePipe and stopInstancePipe do; that works
  // because osl::Mutex is recursive.
  osl::MutexGuard guard(GetMutex());
  executor_.clear();
  pipe_.close();
  if (currentThread == this) currentThread = nullptr;
}

osl::Mutex& OfficeIPCThread::GetMutex() {
  static osl::Mutex mutex;
  return mutex;
}

OfficeIPCThread* OfficeIPCThread::GetCurrent() {
  osl::MutexGuard guard(GetMutex());
  return currentThread;
}

void OfficeIPCThread::MarkShuttingDown() {
  osl::MutexGuard guard(GetMutex());
  if (currentThread) currentThread->shuttingDown_ = true;
}

bool OfficeIPCThread::AreRequestsPending() {
  osl::MutexGuard guard(GetMutex());
  return currentThread && currentThread->pendingRequests_ > 0;
}

void OfficeIPCThread::RequestsCompleted(sal_Int32 count) {
  osl::MutexGuard guard(GetMutex());
  if (currentThread && currentThread->pendingRequests_ > 0) currentThread->pendingRequests_ -= count;
}

rtl::Reference<RequestExecutor> OfficeIPCThread::RequestsAdded(sal_Int32 count) {
  osl::MutexGuard guard(GetMutex());
  if (!currentThread) return rtl::Reference<RequestExecutor>();
  // Counted before the work begins, so that the desktop cannot end in between; RequestsCompleted
  // takes the same number off again. Without a pipe thread nothing is counted and the caller gets
  // an empty reference.
  currentThread->pendingRequests_ += count;
  if (!currentThread->executor_.is()) currentThread->executor_ = RequestExecutor::GetInstance();
  return currentThread->executor_;
}

// Takes over the event: the handler, called from the main loop, deletes it. The pipe thread itself
// never runs an event or opens a document.
void OfficeIPCThread::postApplicationEvent(ApplicationEvent* event) {
  Application::PostUserEvent(STATIC_LINK(nullptr, OfficeIPCThread, handlePostedAppEvent), event);
}

void OfficeIPCThread::postDocumentRequest(DocumentListRequest* request) {
  Application::PostUserEvent(STATIC_LINK(nullptr, OfficeIPCThread, handlePostedDocumentRequest), request);
}

IMPL_STATIC_LINK(OfficeIPCThread, handlePostedAppEvent, void*, data) {
  std::unique_ptr<ApplicationEvent> event(static_cast<ApplicationEvent*>(data));
  handleApplicationEvent(*event);
  return 0;
}

IMPL_STATIC_LINK(OfficeIPCThread, handlePostedDocumentRequest, void*, data) {
  std::unique_ptr<DocumentListRequest> request(static_cast<DocumentListRequest*>(data));
  executeDocumentListRequest(*request);
  return 0;
}

void OfficeIPCThread::run() {
  for (;;) {
    vos::PipeConnection connection;
    if (pipe_.accept(connection) != vos::NamedPipe::E_None) {
      {
        osl::MutexGuard guard(GetMutex());
        // stopInstancePipe sets this flag before it interrupts the pipe, so an accept that was
        // broken off finds it set. Other failures are retried after a second, which keeps a
        // lasting one from spinning.
        if (terminated_) return;
      }
      wait(1000);
      continue;
    }
    // Read without the IPC mutex and within the client's time limit: a client that stalls
    // holds up neither the main thread nor the office's end.
    std::string bytes;
    if (!ReceiveMessage(connection, bytes) || bytes.empty()) continue;

    // Shared by this thread, requestDone_ and the request, so a request that finishes after the
    // thread has gone still sets a living condition.
    std::shared_ptr<osl::Condition> done;
    {
      // Testing the flags and publishing requestDone_ under one lock leaves stopInstancePipe no
      // gap: either this thread sees terminated_, or the stopping thread finds the condition and
      // sets it.
      osl::MutexGuard guard(GetMutex());
      if (terminated_ || shuttingDown_ || bytes.compare(0, kTerminateLength, kTerminate) == 0) return;
      OUString message(bytes.data(), sal_Int32(bytes.size()), PipeEncoding());
      PipeMessagePlan plan = interpretPipeMessage(message, commandLineArguments().IsInvisible());
      for (ApplicationEvent& event : plan.events) postApplicationEvent(new ApplicationEvent(event));
      done = std::make_shared<osl::Condition>();
      requestDone_ = done;
      if (plan.request) {
        plan.request->condition = done;
        postDocumentRequest(plan.request.release());
      } else {
        // Nothing to wait for: the reply goes out even if the posted events have not run yet.
        done->set();
      }
      if (plan.appear) postApplicationEvent(new ApplicationEvent(Event("APPEAR")));
    }
    // Waits without the mutex, which the main thread needs to count requests and to stop the pipe.
    done->wait();
    {
      osl::MutexGuard guard(GetMutex());
      requestDone_.reset();
      // Released because the office stops: the request may never have run, so no reply.
      if (terminated_) return;
    }
    connection.write(kReply, kReplyLength, kClientTimeLimitMs);
  }
}

InstancePipeStatus startInstancePipe() {
  osl::MutexGuard guard(OfficeIPCThread::GetMutex());
  if (currentThread) return PIPE_SERVING;

  OUString user;
  utl::Bootstrap::PathState located = utl::Bootstrap::locateUserInstallation(user);
  // An absent user installation will do, because only its URL is needed for the pipe's name. Any
  // other state ends here.
  if (located != utl::Bootstrap::PATH_FOUND && located != utl::Bootstrap::PATH_ABSENT) return PIPE_FAILED;
  OUString suffix = pipeNameSuffix(user);
  if (suffix.isEmpty()) return PIPE_FAILED;
  OUString name = OUString(u"SingleOfficeIPC_") + suffix;

  std::unique_ptr<OfficeIPCThread> thread(new OfficeIPCThread);
  thread->name_ = name;
  vos::Security security;
  vos::PipeConnection connection;
  bool connected = false;
  for (int attempt = 0; attempt < kPipeAttempts && !connected; ++attempt) {
    if (attempt > 0) vos::OThread::wait(10);
    vos::NamedPipe::Result created = thread->pipe_.create(name, security);
    if (created == vos::NamedPipe::E_None) {
      // From here on the global pointer owns the object, and stopInstancePipe deletes it. If the
      // thread cannot be started, the destructor also sets the pointer back to null.
      currentThread = thread.release();
      if (!currentThread->create()) {
        delete currentThread;
        return PIPE_FAILED;
      }
      return PIPE_SERVING;
    }
    // Only a name in use suggests another office. If its pipe then turns out to be missing or
    // busy, the loop tries again from the creation, so this start can still become the server.
    if (created != vos::NamedPipe::E_InUse) return PIPE_FAILED;
    vos::NamedPipe::Result opened = vos::NamedPipe::open(name, security, connection);
    if (opened == vos::NamedPipe::E_None) {
      connected = true;
    } else if (opened != vos::NamedPipe::E_NotFound && opened != vos::NamedPipe::E_InUse) {
      return PIPE_FAILED;
    }
  }
  if (!connected) return PIPE_FAILED;

  // Another office serves this user installation: it gets our command line.
  rtl::OString request = pipeRequestBytes(processArguments());
  const char nul = '\0';
  // The terminating NUL goes separately, since the request's length does not count it. The
  // receiver reads on until it arrives.
  if (connection.write(request.getStr(), sal_uInt32(request.getLength())) != request.getLength() ||
      connection.write(&nul, 1) != 1) {
    return PIPE_FAILED;
  }
  char reply[kReplyLength];
  sal_uInt32 got = 0;
  // The reply may come in pieces and is sent only after the other office has finished the document
  // request. A connection closed early leaves it short, which counts as a failure.
  while (got < kReplyLength) {
    sal_Int32 n = connection.read(reply + got, kReplyLength - got);
    if (n <= 0) break;
    got += sal_uInt32(n);
  }
  return got == kReplyLength && std::memcmp(reply, kReply, kReplyLength) == 0 ? PIPE_HANDED_OVER
                                                                                : PIPE_FAILED;
}

void stopInstancePipe() {
  OfficeIPCThread* thread;
  OUString name;
  {
    osl::MutexGuard guard(OfficeIPCThread::GetMutex());
    thread = currentThread;
    // A second call returns at once, whether the first is still waiting for the thread or has
    // already deleted it.
    if (!thread || thread->terminated_) return;
    thread->terminated_ = true;
    if (thread->requestDone_) thread->requestDone_->set();
    name = thread->name_;
  }
  // The thread gives up whatever it waits for: the next connection, a stalled client's
  // message, the reply's write. The stop message is the pipe's own word for the same.
  thread->pipe_.interrupt();
  {
    vos::PipeConnection connection;
    if (vos::NamedPipe::open(name, vos::Security(), connection) == vos::NamedPipe::E_None) {
      connection.write(kTerminate, kTerminateLength + 1, kClientTimeLimitMs);
    }
  }
  // Joined without the mutex, because the thread takes it on its way out and would otherwise never
  // end. It is taken again only for the deletion.
  thread->join();
  osl::MutexGuard guard(OfficeIPCThread::GetMutex());
  delete thread;
}

void OfficeIPCThreadController::queryTermination(const lang::EventObject&) {
  // The exception is the veto: the desktop stays while requests counted by RequestsAdded are
  // unfinished.
  if (OfficeIPCThread::AreRequestsPending()) throw frame::TerminationVetoException(OUString());
}

// From now on the thread ends at the next message instead of queueing documents for an office that
// is closing.
void OfficeIPCThreadController::notifyTermination(const lang::EventObject&) { OfficeIPCThread::MarkShuttingDown(); }

OUString OfficeIPCThreadController::getImplementationName() {
  return OUString(u"dez.ada.vivu.comp.OfficeIPCThreadController");
}

vos::SignalHandler::Action TerminateSignalHandler::signal(SignalInfo* info) {
  // The pipe is stopped here because a terminated process may not reach DeInit; the next handler
  // still gets the signal.
  if (info->Signal == SIGNAL_TERMINATE) stopInstancePipe();
  return ACTION_CALL_NEXT;
}

}  // namespace desktop
