// The desktop, its frames and the documents kept in them.
#include <algorithm>
#include <cstdio>

#include <osl/file.h>
#include <vcl/svapp.hxx>

#include "objects.hxx"

namespace nulloffice {

using uno::Any;
using uno::Reference;
using uno::Sequence;

namespace {

std::string Flags(sal_Int32 flags) { return std::to_string(flags); }

bool IsCommand(const OUString& url) {
  return url.startsWithAscii(".uno:") || url.startsWithAscii("slot:") || url.startsWithAscii("macro:");
}

// A live view of the desktop's frame list, not a snapshot. Each call asks the desktop again, so a
// count taken earlier may no longer fit when getByIndex is called. The counted reference keeps the
// desktop alive as long as the view is held.
class Frames : public cppu::WeakImplHelper<frame::XFrames> {
 public:
  explicit Frames(rtl::Reference<DesktopImpl> desktop) : desktop_(std::move(desktop)) {}
  sal_Int32 getCount() override { return sal_Int32(desktop_->frames().size()); }
  Any getByIndex(sal_Int32 index) override {
    rtl::Reference<Frame> frame = desktop_->frameAt(index);
    // frameAt answers a negative or too large index with an empty reference; the exception that
    // callers of the interface expect is made here.
    if (!frame.is()) throw lang::IndexOutOfBoundsException(OUString(u"no frame at that index"));
    return Any(Reference<frame::XFrame>(frame.get()));
  }
  uno::Type getElementType() override { return frame::XFrame::static_type(); }
  sal_Bool hasElements() override { return !desktop_->frames().empty(); }
  void append(const Reference<frame::XFrame>&) override {
    throw uno::RuntimeException(OUString(u"the desktop makes its frames itself"));
  }
  // An object that is not one of our own Frame objects is ignored. The frame leaves the list
  // through removeFrame and not through its dispose, so no "dispose" line appears in the log.
  void remove(const Reference<frame::XFrame>& f) override {
    if (auto* frame = dynamic_cast<Frame*>(f.get())) desktop_->removeFrame(frame);
  }

 private:
  rtl::Reference<DesktopImpl> desktop_;
};

// The command itself is not carried out: it is written to the log, and a listener, if given, is
// told that it succeeded.
class Dispatch : public cppu::WeakImplHelper<frame::XNotifyingDispatch>, public Traced {
 public:
  explicit Dispatch(std::shared_ptr<Office> office) : office_(std::move(office)) {}
  std::string traceName() const override { return "Dispatch"; }
  void dispatch(const util::URL& url, const Sequence<beans::PropertyValue>& arguments) override {
    office_->record("Dispatch dispatch " + U8(url.Complete) + " " + describe(arguments));
  }
  void dispatchWithNotification(const util::URL& url, const Sequence<beans::PropertyValue>& arguments,
                                const Reference<frame::XDispatchResultListener>& listener) override {
    office_->record("Dispatch dispatchWithNotification " + U8(url.Complete) + " " + describe(arguments));
    // Without a listener the call ends after the log line, even when results are to be held back.
    if (!listener.is()) return;
    Reference<uno::XInterface> self(static_cast<frame::XDispatch*>(this));
    if (office_->behaviour().holdDispatchResults) {
      // The office gets both the dispatch and the listener, because the result event needs the
      // dispatch as its source when it is sent later.
      office_->holdDispatchResult(self, listener);
      return;
    }
    // The listener is called before dispatchWithNotification returns, so a caller must be ready
    // for the result while still inside its own call.
    listener->dispatchFinished(frame::DispatchResultEvent(self, frame::DispatchResultState::SUCCESS, Any()));
  }

 private:
  std::shared_ptr<Office> office_;
};

// A dispatch that can only be told to run, without a result listener.
class PlainDispatch : public cppu::WeakImplHelper<frame::XDispatch>, public Traced {
 public:
  explicit PlainDispatch(std::shared_ptr<Office> office) : office_(std::move(office)) {}
  // Gives the same name as the notifying class, so the log reads alike whichever of the two
  // queryDispatch handed out.
  std::string traceName() const override { return "Dispatch"; }
  void dispatch(const util::URL& url, const Sequence<beans::PropertyValue>& arguments) override {
    office_->record("Dispatch dispatch " + U8(url.Complete) + " " + describe(arguments));
  }

 private:
  std::shared_ptr<Office> office_;
};

}  // namespace

// Window

void Window::setVisible(sal_Bool visible) {
  visible_ = visible;
  office_->record(name_ + " setVisible " + (visible ? "true" : "false"));
}

void Window::toFront() { office_->record(name_ + " toFront"); }

// Document

Document::Document(std::shared_ptr<Office> office, int number, const OUString& url,
                   const Sequence<beans::PropertyValue>& arguments)
    : office_(std::move(office)), number_(number), loadedFrom_(U8(url)), arguments_(arguments) {
  // A new document ("private:factory/...") has no location until it is stored, but a title.
  if (url.startsWithAscii("private:")) {
    bool titled = false;
    // A title given by the caller is kept. Otherwise one is made from the number: document 3
    // loaded from a "private:" URL gets Title "Untitled 3" added as its last argument, and getArgs
    // returns it like the others.
    for (const auto& a : arguments)
      if (a.Name.equalsAscii("Title")) titled = true;
    if (!titled) {
      arguments_.realloc(arguments_.getLength() + 1);
      arguments_[arguments_.getLength() - 1] =
          beans::PropertyValue(OUString(u"Title"), 0, Any(U16("Untitled " + std::to_string(number_))),
                               beans::PropertyState_DIRECT_VALUE);
    }
  } else {
    url_ = url;
  }
}

// Copies the state under the lock, so the result stays valid while the document changes. As mutex_
// is not recursive, nothing that already holds it may call this; WriteCopy does call it, which is
// why the store methods take the lock only after writing.
DocumentRecord Document::record() const {
  std::lock_guard<std::mutex> guard(mutex_);
  DocumentRecord r;
  r.number = number_;
  r.loadedFrom = loadedFrom_;
  r.url = U8(url_);
  r.arguments.assign(arguments_.begin(), arguments_.end());
  r.modified = modified_;
  return r;
}

// Changes only the remembered URL and arguments; no file is read, and loadedFrom_ keeps the URL
// the document was made with.
sal_Bool Document::attachResource(const OUString& url, const Sequence<beans::PropertyValue>& arguments) {
  office_->record(traceName() + " attachResource " + U8(url) + " " + describe(arguments));
  std::lock_guard<std::mutex> guard(mutex_);
  url_ = url;
  arguments_ = arguments;
  return true;
}

OUString Document::getURL() {
  std::lock_guard<std::mutex> guard(mutex_);
  return url_;
}

Sequence<beans::PropertyValue> Document::getArgs() {
  std::lock_guard<std::mutex> guard(mutex_);
  return arguments_;
}

// The document is its own controller, and getModel returns the same object again under its model
// interface. Going from model to controller and back therefore ends at the object it started from.
Reference<frame::XController> Document::getCurrentController() {
  return Reference<frame::XController>(static_cast<frame::XController*>(this));
}

// The frame holds a counted reference to the document, while frame_ is a plain pointer back. It
// has to be cleared before the frame goes away, which Frame::dispose and the desktop's
// removeFrame, terminate and shutDown do.
Reference<frame::XFrame> Document::getFrame() { return Reference<frame::XFrame>(frame_); }

Reference<frame::XModel> Document::getModel() { return Reference<frame::XModel>(static_cast<frame::XModel*>(this)); }

sal_Bool Document::isModified() {
  std::lock_guard<std::mutex> guard(mutex_);
  return modified_;
}

void Document::setModified(sal_Bool modified) {
  office_->record(traceName() + " setModified " + (modified ? "true" : "false"));
  std::lock_guard<std::mutex> guard(mutex_);
  modified_ = modified;
}

// Having a location means having a URL. A document made from a "private:" URL has none until
// storeAsURL or attachResource sets one.
sal_Bool Document::hasLocation() { return !getURL().isEmpty(); }
OUString Document::getLocation() { return getURL(); }

void Document::store() {
  OUString url = getURL();
  office_->record(traceName() + " store");
  // The call is already in the log when this is thrown, so a store without a location still shows
  // up there.
  if (url.isEmpty()) throw dez::ada::vivu::io::IOException(OUString(u"the document has no location yet"));
  WriteCopy(url, getArgs());
  std::lock_guard<std::mutex> guard(mutex_);
  // Reached only when WriteCopy did not throw: after a failed store the document still counts as
  // modified.
  modified_ = false;
}

// The document moves to the new URL, so a later store writes there. Its own arguments stay as they
// were; the ones passed here go into this copy only. If writing fails, neither the URL nor the
// modified flag changes.
void Document::storeAsURL(const OUString& url, const Sequence<beans::PropertyValue>& arguments) {
  office_->record(traceName() + " storeAsURL " + U8(url) + " " + describe(arguments));
  WriteCopy(url, arguments);
  std::lock_guard<std::mutex> guard(mutex_);
  url_ = url;
  modified_ = false;
}

// Writes a copy elsewhere and leaves the URL and the modified flag alone. Of the three ways to
// store, this is the one that failStore makes fail.
void Document::storeToURL(const OUString& url, const Sequence<beans::PropertyValue>& arguments) {
  office_->record(traceName() + " storeToURL " + U8(url) + " " + describe(arguments));
  WriteCopy(url, arguments, office_->behaviour().failStore);
}

// The copy is a small text file that says which document it is, so that a test can see
// what was saved where; the arguments go in too, the password among them.
void Document::WriteCopy(const OUString& url, const Sequence<beans::PropertyValue>& arguments, bool halfThenFail) {
  OUString path;
  // The target must be a file URL that can be turned into a system path. Anything else ends here,
  // before a file is created.
  if (osl_getSystemPathFromFileURL(url, &path) != osl_File_E_None)
    throw dez::ada::vivu::io::IOException(OUString(u"not a file URL: ") + url);
  std::FILE* f = std::fopen(U8(path).c_str(), "wb");
  if (!f) throw dez::ada::vivu::io::IOException(OUString(u"cannot write ") + url);
  DocumentRecord r = record();
  std::string text = "null office document " + std::to_string(r.number) + "\nloaded from " + r.loadedFrom +
                     "\nstored with " + describe(arguments) + "\n";
  // A store that fails half way (a full disk) leaves a partial copy behind.
  const size_t length = halfThenFail ? text.size() / 2 : text.size();
  bool ok = std::fwrite(text.data(), 1, length, f) == length;
  // fclose comes first in the chain so that the file is closed even after a short write, and so
  // that an error while flushing counts as a failed store. halfThenFail turns the result false
  // although the shortened write itself went well.
  ok = std::fclose(f) == 0 && ok && !halfThenFail;
  if (!ok) throw dez::ada::vivu::io::IOException(OUString(u"cannot write ") + url);
}

Sequence<beans::PropertyValue> Document::getPrinter() {
  std::lock_guard<std::mutex> guard(mutex_);
  return printer_;
}

void Document::setPrinter(const Sequence<beans::PropertyValue>& printer) {
  office_->record(traceName() + " setPrinter " + describe(printer));
  std::lock_guard<std::mutex> guard(mutex_);
  printer_ = printer;
}

void Document::print(const Sequence<beans::PropertyValue>& options) {
  office_->record(traceName() + " print " + describe(options));
}

// A veto is logged and thrown before anything is touched, so the document keeps its frame and can
// be closed again later. deliverOwnership goes into the log and has no other effect here.
void Document::close(sal_Bool deliverOwnership) {
  if (office_->behaviour().vetoClose) {
    office_->record(traceName() + " close " + (deliverOwnership ? "true" : "false") + " -> vetoed");
    throw util::CloseVetoException(OUString(u"the document refuses to close"));
  }
  office_->record(traceName() + " close " + (deliverOwnership ? "true" : "false"));
  if (Frame* f = frame_) {
    // Cleared before the frame is disposed, so a second close or a dispose finds no frame and does
    // not dispose it twice.
    frame_ = nullptr;
    // Disposing takes the frame out of the desktop's list, which may hold the last reference to
    // it. This one keeps the frame alive until its dispose has returned.
    rtl::Reference<Frame> keep(f);
    f->dispose();
  }
}

// Takes the frame down as close does, but asks for no veto.
void Document::dispose() {
  office_->record(traceName() + " dispose");
  if (Frame* f = frame_) {
    frame_ = nullptr;
    rtl::Reference<Frame> keep(f);
    f->dispose();
  }
}

// Frame

Frame::Frame(std::shared_ptr<Office> office, int number)
    : office_(std::move(office)), number_(number),
      container_(new Window(office_, "Window " + std::to_string(number))) {}

// Links both ways: the frame takes a counted reference and the document gets its pointer back. The
// document also becomes the frame's controller, until setComponent puts another in its place.
void Frame::setDocument(const rtl::Reference<Document>& document) {
  document_ = document;
  if (document.is()) {
    document->setFrame(this);
    controller_ = Reference<frame::XController>(static_cast<frame::XController*>(document.get()));
  }
}

Reference<awt::XWindow> Frame::getContainerWindow() { return Reference<awt::XWindow>(container_.get()); }
Reference<awt::XWindow> Frame::getComponentWindow() { return component_; }
Reference<frame::XController> Frame::getController() { return controller_; }

// Replaces the component window and the controller but not document_, so the desktop's
// getCurrentComponent goes on returning the document set by setDocument.
sal_Bool Frame::setComponent(const Reference<awt::XWindow>& componentWindow, const Reference<frame::XController>& controller) {
  office_->record(traceName() + " setComponent " + describeObject(Reference<uno::XInterface>(componentWindow.iface())) + " " +
                  describeObject(Reference<uno::XInterface>(controller.iface())));
  component_ = componentWindow;
  controller_ = controller;
  return true;
}

// The frame answers for "_self" and its own name without a log line. Other names go to the
// desktop, which logs the search; once the office has shut down there is no desktop and the result
// is empty.
Reference<frame::XFrame> Frame::findFrame(const OUString& targetName, sal_Int32 searchFlags) {
  if (targetName.equalsAscii("_self") || targetName == name_) return Reference<frame::XFrame>(this);
  if (auto* d = office_->desktopImpl()) return d->findFrame(targetName, searchFlags);
  return {};
}

void Frame::activate() {
  if (auto* d = office_->desktopImpl()) d->setActive(this);
}

void Frame::dispose() {
  office_->record(traceName() + " dispose");
  // removeFrame clears this pointer as well, but it is not reached when the desktop is already
  // gone, so it has to be done here first.
  if (document_.is()) document_->setFrame(nullptr);
  if (auto* d = office_->desktopImpl()) d->removeFrame(this);
}

// Desktop

std::vector<rtl::Reference<Frame>> DesktopImpl::frames() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return frames_;
}

rtl::Reference<Frame> DesktopImpl::frameAt(sal_Int32 index) const {
  std::lock_guard<std::mutex> guard(mutex_);
  return index >= 0 && index < sal_Int32(frames_.size()) ? frames_[size_t(index)] : rtl::Reference<Frame>();
}

// A new frame becomes the active one at once, even before it has a document. The list holds the
// owning reference; active_ is a plain pointer beside it.
rtl::Reference<Frame> DesktopImpl::makeFrame() {
  rtl::Reference<Frame> frame(new Frame(office_, office_->nextNumber("Frame")));
  std::lock_guard<std::mutex> guard(mutex_);
  frames_.push_back(frame);
  active_ = frame.get();
  return frame;
}

// Works for a frame that is no longer listed too: erasing then finds nothing. When the active
// frame goes, no other takes its place, and getCurrentFrame is empty until a frame is made or
// activated.
void DesktopImpl::removeFrame(Frame* frame) {
  rtl::Reference<Frame> keep(frame);  // released after the lock
  if (frame->document()) frame->document()->setFrame(nullptr);
  std::lock_guard<std::mutex> guard(mutex_);
  frames_.erase(std::remove_if(frames_.begin(), frames_.end(), [&](const auto& f) { return f.get() == frame; }),
                frames_.end());
  if (active_ == frame) active_ = nullptr;
}

void DesktopImpl::setActive(Frame* frame) {
  std::lock_guard<std::mutex> guard(mutex_);
  active_ = frame;
}

bool DesktopImpl::suspendQuickstartVeto() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return suspendQuickstartVeto_;
}

// Drops frames and listeners without asking or telling any listener, unlike terminate. Both lists
// are swapped into locals declared outside the locked block, so their references are released when
// the lock is free again.
void DesktopImpl::shutDown() {
  std::vector<rtl::Reference<Frame>> frames;
  std::vector<Reference<frame::XTerminateListener>> listeners;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    frames.swap(frames_);
    listeners.swap(listeners_);
    active_ = nullptr;
  }
  for (auto& f : frames)
    if (f->document()) f->document()->setFrame(nullptr);
}

sal_Bool DesktopImpl::terminate() {
  std::vector<Reference<frame::XTerminateListener>> listeners;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    // The listeners are called from a copy with the lock released. A listener may thus add or
    // remove itself during the call without blocking on mutex_ or upsetting the loop.
    listeners = listeners_;
  }
  lang::EventObject event(Reference<uno::XInterface>(static_cast<frame::XDesktop*>(this)));
  // Every listener is asked before anything closes; one veto keeps the office as it is.
  for (const auto& l : listeners) {
    try {
      l->queryTermination(event);
    } catch (const frame::TerminationVetoException&) {
      office_->record("Desktop terminate -> false (a listener vetoed)");
      return false;
    }
  }
  // Tested after the listeners, so they have all been asked even when a document is what stops the
  // termination.
  if (office_->behaviour().vetoTermination) {
    office_->record("Desktop terminate -> false (a document refused to close)");
    return false;
  }
  office_->record("Desktop terminate -> true");
  // Listeners are told while the frames are still listed; the list is emptied afterwards.
  for (const auto& l : listeners) l->notifyTermination(event);
  {
    // Declared before the guard and so destroyed after it: the frames are released once the lock
    // has been given back.
    std::vector<rtl::Reference<Frame>> frames;
    std::lock_guard<std::mutex> guard(mutex_);
    frames.swap(frames_);
    active_ = nullptr;
    for (auto& f : frames)
      if (f->document()) f->document()->setFrame(nullptr);
  }
  // The office ends with its desktop: the main loop, when one runs, stops.
  if (Application::IsInExecute()) Application::Quit();
  return true;
}

void DesktopImpl::addTerminateListener(const Reference<frame::XTerminateListener>& listener) {
  office_->record("Desktop addTerminateListener " + describeObject(Reference<uno::XInterface>(listener.iface())));
  std::lock_guard<std::mutex> guard(mutex_);
  // An empty reference is logged but not kept. A listener added twice is listed twice, and
  // terminate then calls it twice.
  if (listener.is()) listeners_.push_back(listener);
}

void DesktopImpl::removeTerminateListener(const Reference<frame::XTerminateListener>& listener) {
  office_->record("Desktop removeTerminateListener " + describeObject(Reference<uno::XInterface>(listener.iface())));
  std::lock_guard<std::mutex> guard(mutex_);
  // Compares interface pointers and stops at the first match, so a listener added twice needs two
  // removals. An unknown one changes nothing.
  auto it = std::find_if(listeners_.begin(), listeners_.end(), [&](const auto& l) { return l.iface() == listener.iface(); });
  if (it != listeners_.end()) listeners_.erase(it);
}

Reference<lang::XComponent> DesktopImpl::getCurrentComponent() {
  std::lock_guard<std::mutex> guard(mutex_);
  // An active frame without a document, such as one made by findFrame for "_blank", gives an empty
  // result.
  if (active_ && active_->document())
    return Reference<lang::XComponent>(static_cast<frame::XModel*>(active_->document()));
  return {};
}

Reference<frame::XFrame> DesktopImpl::getCurrentFrame() { return getActiveFrame(); }

// Three outcomes, tested in this order: an exception, an empty reference, or a new document in a
// new frame. Each is logged with the full call. The target and the flags are logged only; they do
// not choose the frame.
Reference<lang::XComponent> DesktopImpl::loadComponentFromURL(const OUString& url, const OUString& target, sal_Int32 flags,
                                                              const Sequence<beans::PropertyValue>& arguments) {
  std::string call = "Desktop loadComponentFromURL " + U8(url) + " " + U8(target) + " " + Flags(flags) + " " +
                     describe(arguments) + " -> ";
  Behaviour behaviour = office_->behaviour();
  const std::string& refuse = behaviour.refuseLoad;
  const std::string& fail = behaviour.throwLoad;
  if (!fail.empty() && (fail == "*" || U8(url).find(fail) != std::string::npos)) {
    office_->record(call + "throws IOException");
    throw dez::ada::vivu::io::IOException(OUString(u"cannot load ") + url);
  }
  if (url.isEmpty() || IsCommand(url) || (!refuse.empty() && (refuse == "*" || U8(url).find(refuse) != std::string::npos))) {
    office_->record(call + "nothing");
    return {};
  }
  // The number is taken after the checks above, so loads that fail or are refused use up no
  // document number.
  rtl::Reference<Document> document(new Document(office_, office_->nextNumber("Document"), url, arguments));
  if (behaviour.loadModified) document->loadedModified();
  rtl::Reference<Frame> frame = makeFrame();
  frame->setDocument(document);
  office_->record(call + "<" + document->traceName() + "> in <" + frame->traceName() + ">");
  return Reference<lang::XComponent>(static_cast<frame::XModel*>(document.get()));
}

Reference<frame::XFrames> DesktopImpl::getFrames() { return Reference<frame::XFrames>(new Frames(this)); }

Reference<frame::XFrame> DesktopImpl::getActiveFrame() {
  std::lock_guard<std::mutex> guard(mutex_);
  // The reference is made under the lock, so the frame is held before removeFrame can take it off
  // the list. With no active frame it is empty.
  return Reference<frame::XFrame>(active_);
}

// "_blank" and "_default" make a new frame as a side effect of the search, and "_self" and "_top"
// mean the desktop itself. Other names are compared with those of the listed frames; if several
// match, the last one wins. The flags are only logged.
Reference<frame::XFrame> DesktopImpl::findFrame(const OUString& targetName, sal_Int32 searchFlags) {
  Reference<frame::XFrame> found;
  if (targetName.equalsAscii("_blank") || targetName.equalsAscii("_default")) {
    found = Reference<frame::XFrame>(makeFrame().get());
  } else if (targetName.equalsAscii("_self") || targetName.equalsAscii("_top")) {
    found = Reference<frame::XFrame>(static_cast<frame::XFramesSupplier*>(this));
  } else {
    for (auto& f : frames())
      if (f->getName() == targetName) found = Reference<frame::XFrame>(f.get());
  }
  office_->record("Desktop findFrame " + U8(targetName) + " " + Flags(searchFlags) + " -> " +
                  describeObject(Reference<uno::XInterface>(found.iface())));
  return found;
}

// Command URLs alone get a dispatch, a new one for each query. notifyingDispatch decides whether
// it can report a result, which lets callers be tried with both kinds.
Reference<frame::XDispatch> DesktopImpl::queryDispatch(const util::URL& url, const OUString& target, sal_Int32 flags) {
  Reference<frame::XDispatch> dispatch;
  if (IsCommand(url.Complete)) {
    if (office_->behaviour().notifyingDispatch)
      dispatch = Reference<frame::XDispatch>(new Dispatch(office_));
    else
      dispatch = Reference<frame::XDispatch>(new PlainDispatch(office_));
  }
  office_->record("Desktop queryDispatch " + U8(url.Complete) + " " + U8(target) + " " + Flags(flags) + " -> " +
                  (dispatch.is() ? "<Dispatch>" : "nothing"));
  return dispatch;
}

void DesktopImpl::setPropertyValue(const OUString& name, const Any& value) {
  if (!name.equalsAscii("SuspendQuickstartVeto")) throw beans::UnknownPropertyException(name);
  bool on = false;
  // The type is checked before logging and storing, so a refused value leaves neither a log line
  // nor a change.
  if (!(value >>= on)) throw lang::IllegalArgumentException(OUString(u"SuspendQuickstartVeto takes a boolean"), {}, 1);
  office_->record("Desktop setPropertyValue SuspendQuickstartVeto " + describe(value));
  std::lock_guard<std::mutex> guard(mutex_);
  suspendQuickstartVeto_ = on;
}

Any DesktopImpl::getPropertyValue(const OUString& name) {
  if (!name.equalsAscii("SuspendQuickstartVeto")) throw beans::UnknownPropertyException(name);
  return Any(suspendQuickstartVeto());
}

// Office's desktop and documents

Reference<uno::XInterface> Office::desktop() {
  std::lock_guard<std::mutex> guard(mutex_);
  if (!desktop_.is()) {
    desktopImpl_ = new DesktopImpl(shared_from_this());
    desktop_ = Reference<uno::XInterface>(static_cast<frame::XDesktop*>(desktopImpl_));
  }
  return desktop_;
}

// Office and desktop hold each other, and emptying desktop_ breaks that circle. The local
// reference keeps the desktop alive until its own shutDown has run, which happens outside the
// office's lock.
void Office::shutDown() {
  Reference<uno::XInterface> desktop;
  DesktopImpl* impl;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    desktop.swap(desktop_);
    impl = desktopImpl_;
    desktopImpl_ = nullptr;
  }
  if (impl) impl->shutDown();
}

DesktopImpl* Office::desktopImpl() {
  std::lock_guard<std::mutex> guard(mutex_);
  return desktopImpl_;
}

// Lists the documents that sit in a frame, in the order of the frames. A closed document is no
// longer among them, and without a desktop the list is empty.
std::vector<DocumentRecord> Office::documents() const {
  DesktopImpl* d;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    d = desktopImpl_;
  }
  std::vector<DocumentRecord> out;
  if (!d) return out;
  for (auto& f : d->frames())
    if (f->document()) out.push_back(f->document()->record());
  return out;
}

}  // namespace nulloffice
