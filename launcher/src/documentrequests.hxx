// The documents of one command line, handed to the main thread as one request: at start-up
// the office's own, later those another launcher sent over the single-instance pipe. The
// request executor opens, views, presents, prints or dispatches each of them through the
// desktop, and ends the office when a batch leaves nothing open.
#pragma once

#include <memory>
#include <vector>

#include <cppuhelper/implbase.hxx>
#include <dez/ada/vivu/frame/XDispatch.hxx>
#include <osl/conditn.hxx>
#include <osl/mutex.hxx>
#include <rtl/ref.hxx>
#include <rtl/ustring.hxx>

namespace desktop {

// Each list holds one document per line (line feeds between them), as LaunchArguments keeps
// them.
struct DocumentListRequest {
  rtl::OUString openList;
  rtl::OUString viewList;       // read-only
  rtl::OUString startList;      // presentations to start
  rtl::OUString printList;      // on the default printer
  rtl::OUString forceOpenList;  // as documents even when they are templates
  rtl::OUString forceNewList;   // as templates: a new document from each
  rtl::OUString printerName;    // for the print-to list
  rtl::OUString printToList;
  // Set once the request has been handled; shared with the pipe thread that waits for it,
  // null for the request made at start-up.
  std::shared_ptr<osl::Condition> condition;
};

struct DocumentRequest {
  enum Kind { OPEN = 0, VIEW = 1, SHOW = 2, PRINT = 3, PRINT_TO = 4, FORCE_OPEN = 5, FORCE_NEW = 6 };
  Kind kind;
  rtl::OUString document;
  rtl::OUString printerName;  // empty but for PRINT_TO
};

// One record per non-empty line of `list`.
void splitDocumentList(const rtl::OUString& list, DocumentRequest::Kind kind, const rtl::OUString& printer,
                       std::vector<DocumentRequest>& records);

// On the main thread: executes the request's documents while the single-instance pipe runs
// (nothing without it), and sets the request's condition in every case.
void executeDocumentListRequest(DocumentListRequest& request);

// The dispatch for an office command (".uno:", "slot:", "macro:"), with the command parsed
// into `url`; empty when nobody carries it out.
dez::ada::vivu::uno::Reference<dez::ada::vivu::frame::XDispatch> queryCommandDispatch(
    const rtl::OUString& command, dez::ada::vivu::util::URL& url);

// Loads and prints the documents of a request, and listens to the commands it dispatches.
// One per process while referenced: the pipe thread keeps it.
class RequestExecutor : public cppu::WeakImplHelper<dez::ada::vivu::frame::XDispatchResultListener> {
 public:
  static rtl::Reference<RequestExecutor> GetInstance();
  static osl::Mutex& GetMutex();

  // Every record is tried, and each is counted as done, whatever the others do.
  void ExecuteRequests(const std::vector<DocumentRequest>& records);

  void dispatchFinished(const dez::ada::vivu::frame::DispatchResultEvent& result) override;
  void disposing(const dez::ada::vivu::lang::EventObject&) override {}

 private:
  RequestExecutor() = default;
  // 1 when made: the first batch that leaves nothing open and nothing dispatched ends the
  // office (one started only to print ends after printing); every later batch lowers it once
  // more, so later ones never end it this way. Dispatches awaiting their result raise it.
  sal_Int32 counter_ = 1;
};

}  // namespace desktop
