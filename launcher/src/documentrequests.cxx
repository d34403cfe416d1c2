#include "documentrequests.hxx"

#include <dez/ada/vivu/frame/XComponentLoader.hxx>
#include <dez/ada/vivu/frame/XDesktop.hxx>
#include <dez/ada/vivu/util/XModifiable.hxx>
#include <dez/ada/vivu/view/XPrintable.hxx>
#include <cppuhelper/weakref.hxx>
#include <osl/mutex.hxx>
#include <tools/urlobj.hxx>

#include "officeapp.hxx"
#include "officeipc.hxx"
#include "officeservices.hxx"
#include "startupdocuments.hxx"

namespace desktop {

namespace {

using namespace dez::ada::vivu;
using rtl::OUString;

bool IsPrintKind(DocumentRequest::Kind kind) { return kind == DocumentRequest::PRINT || kind == DocumentRequest::PRINT_TO; }

uno::Sequence<beans::PropertyValue> LoadArguments(DocumentRequest::Kind kind) {
  const uno::Any referer(OUString(u"private:OpenEvent"));
  if (IsPrintKind(kind)) {
    return {makeProperty(u"Referer", referer), makeProperty(u"ReadOnly", uno::Any(true)),
            makeProperty(u"OpenNewView", uno::Any(true)), makeProperty(u"Hidden", uno::Any(true)),
            makeProperty(u"Silent", uno::Any(true))};
  }
  // Macros as the office's own settings say (3), links updated as configured (2).
  return {makeProperty(u"Referer", referer),
          makeProperty(u"InteractionHandler", uno::Any(createOfficeService(u"dez.ada.vivu.task.InteractionHandler"))),
          makeProperty(u"MacroExecutionMode", uno::Any(sal_Int16(3))), makeProperty(u"UpdateDocMode", uno::Any(sal_Int16(2)))};
}

void Append(uno::Sequence<beans::PropertyValue>& arguments, const beans::PropertyValue& argument) {
  arguments.realloc(arguments.getLength() + 1);
  arguments[arguments.getLength() - 1] = argument;
}

// A document loaded only to be printed goes again; one that refuses to close stays open.
void CloseAfterPrinting(const uno::Reference<lang::XComponent>& document) {
  uno::Reference<util::XCloseable> closeable(document, uno::UNO_QUERY);
  if (closeable.is()) {
    try {
      closeable->close(true);
    } catch (const util::CloseVetoException&) {
    }
  } else {
    document->dispose();
  }
}

struct DispatchRecord {
  util::URL url;
  uno::Reference<frame::XDispatch> dispatch;
};

// Sets the condition however the request ends: the pipe thread waits for it.
struct ConditionSetter {
  std::shared_ptr<osl::Condition> condition;
  ~ConditionSetter() {
    if (condition) condition->set();
  }
};

}  // namespace

void splitDocumentList(const OUString& list, DocumentRequest::Kind kind, const OUString& printer,
                       std::vector<DocumentRequest>& records) {
  sal_Int32 index = 0;
  while (index >= 0 && !list.isEmpty()) {
    OUString line = list.getToken(0, u'\n', index);
    if (!line.isEmpty()) records.push_back({kind, line, kind == DocumentRequest::PRINT_TO ? printer : OUString()});
  }
}

uno::Reference<frame::XDispatch> queryCommandDispatch(const OUString& command, util::URL& url) {
  url = util::URL();
  url.Complete = command;
  uno::Reference<util::XURLTransformer> transformer(createOfficeService(u"dez.ada.vivu.util.URLTransformer"),
                                                    uno::UNO_QUERY);
  if (transformer.is()) transformer->parseStrict(url);
  uno::Reference<frame::XDispatchProvider> provider(officeDesktop(), uno::UNO_QUERY);
  return provider.is() ? provider->queryDispatch(url, OUString(), 0) : uno::Reference<frame::XDispatch>();
}

void executeDocumentListRequest(DocumentListRequest& request) {
  ConditionSetter done{request.condition};
  std::vector<DocumentRequest> records;
  splitDocumentList(request.openList, DocumentRequest::OPEN, OUString(), records);
  splitDocumentList(request.viewList, DocumentRequest::VIEW, OUString(), records);
  splitDocumentList(request.startList, DocumentRequest::SHOW, OUString(), records);
  splitDocumentList(request.printList, DocumentRequest::PRINT, OUString(), records);
  splitDocumentList(request.printToList, DocumentRequest::PRINT_TO, request.printerName, records);
  splitDocumentList(request.forceOpenList, DocumentRequest::FORCE_OPEN, OUString(), records);
  splitDocumentList(request.forceNewList, DocumentRequest::FORCE_NEW, OUString(), records);
  rtl::Reference<RequestExecutor> executor = OfficeIPCThread::RequestsAdded(sal_Int32(records.size()));
  if (executor.is()) executor->ExecuteRequests(records);
}

rtl::Reference<RequestExecutor> RequestExecutor::GetInstance() {
  static uno::WeakReference<frame::XDispatchResultListener> instance;
  osl::MutexGuard guard(GetMutex());
  uno::Reference<frame::XDispatchResultListener> alive = instance.get();
  if (alive.is()) return rtl::Reference<RequestExecutor>(static_cast<RequestExecutor*>(alive.get()));
  rtl::Reference<RequestExecutor> made(new RequestExecutor);
  instance = uno::Reference<frame::XDispatchResultListener>(made.get());
  return made;
}

osl::Mutex& RequestExecutor::GetMutex() {
  static osl::Mutex mutex;
  return mutex;
}

void RequestExecutor::ExecuteRequests(const std::vector<DocumentRequest>& records) {
  uno::Reference<frame::XComponentLoader> loader(officeDesktop(), uno::UNO_QUERY);
  std::vector<DispatchRecord> dispatches;
  for (const DocumentRequest& record : records) {
    // Each record counts as done once, whatever happens to it; a command whose dispatch
    // reports back is counted when it does.
    bool counted = false;
    try {
      OUString url = makeAbsoluteUrl(record.document);
      if (isCommandUrl(url)) {
        DispatchRecord command;
        command.dispatch = queryCommandDispatch(url, command.url);
        if (command.dispatch.is()) {
          osl::MutexGuard guard(GetMutex());
          ++counter_;
          dispatches.push_back(command);
          counted = true;
        }
      } else {
        OUString target(IsPrintKind(record.kind) ? u"_blank" : u"_default");
        if (INetURLObject(url).GetProtocol() == SCHEME_PRIVATE) target = OUString(u"_default");
        uno::Sequence<beans::PropertyValue> arguments = LoadArguments(record.kind);
        switch (record.kind) {
          case DocumentRequest::FORCE_OPEN: Append(arguments, makeProperty(u"AsTemplate", uno::Any(false))); break;
          case DocumentRequest::FORCE_NEW: Append(arguments, makeProperty(u"AsTemplate", uno::Any(true))); break;
          case DocumentRequest::VIEW: Append(arguments, makeProperty(u"ReadOnly", uno::Any(true))); break;
          case DocumentRequest::SHOW: Append(arguments, makeProperty(u"StartPresentation", uno::Any(true))); break;
          default: break;
        }
        uno::Reference<lang::XComponent> document =
            loader.is() ? loader->loadComponentFromURL(url, target, 0, arguments) : uno::Reference<lang::XComponent>();
        if (IsPrintKind(record.kind) && document.is()) {
          uno::Reference<view::XPrintable> printable(document, uno::UNO_QUERY);
          if (printable.is()) {
            if (record.kind == DocumentRequest::PRINT_TO) printable->setPrinter({makeProperty(u"Name", uno::Any(record.printerName))});
            printable->print({makeProperty(u"Wait", uno::Any(true))});
          }
          CloseAfterPrinting(document);
        }
      }
    } catch (const uno::Exception&) {
      // This document is lost; the others still get their turn.
    }
    if (!counted) OfficeIPCThread::RequestsCompleted(1);
  }

  const uno::Sequence<beans::PropertyValue> arguments{makeProperty(u"Referer", uno::Any(OUString(u"private:OpenEvent")))};
  for (DispatchRecord& command : dispatches) {
    uno::Reference<frame::XNotifyingDispatch> notifying(command.dispatch, uno::UNO_QUERY);
    try {
      if (notifying.is()) {
        notifying->dispatchWithNotification(command.url, arguments, this);
        continue;
      }
      {
        osl::MutexGuard guard(GetMutex());
        --counter_;
      }
      OfficeIPCThread::RequestsCompleted(1);
      command.dispatch->dispatch(command.url, arguments);
    } catch (const uno::Exception&) {
      if (notifying.is()) {
        // No result will come for it.
        {
          osl::MutexGuard guard(GetMutex());
          --counter_;
        }
        OfficeIPCThread::RequestsCompleted(1);
      }
    }
  }

  bool last;
  {
    osl::MutexGuard guard(GetMutex());
    last = --counter_ == 0;
  }
  if (last && !officeHasFrames()) terminateDesktop();
}

void RequestExecutor::dispatchFinished(const frame::DispatchResultEvent&) {
  bool last;
  {
    osl::MutexGuard guard(GetMutex());
    last = --counter_ == 0;
  }
  OfficeIPCThread::RequestsCompleted(1);
  if (last && !OfficeIPCThread::AreRequestsPending() && !officeHasFrames()) terminateDesktop();
}

}  // namespace desktop
