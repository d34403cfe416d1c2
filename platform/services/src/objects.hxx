// The null office's objects, shared by its source files.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <cppuhelper/implbase.hxx>
#include <cppuhelper/supportsservice.hxx>
#include <dez/ada/vivu/awt/XWindow.hxx>
#include <dez/ada/vivu/beans/XPropertySet.hxx>
#include <dez/ada/vivu/frame/XComponentLoader.hxx>
#include <dez/ada/vivu/frame/XDesktop.hxx>
#include <dez/ada/vivu/frame/XDispatch.hxx>
#include <dez/ada/vivu/frame/XStorable.hxx>
#include <dez/ada/vivu/lang/XInitialization.hxx>
#include <dez/ada/vivu/lang/XServiceInfo.hxx>
#include <dez/ada/vivu/util/XModifiable.hxx>
#include <dez/ada/vivu/view/XPrintable.hxx>
#include <nulloffice/nulloffice.hxx>
#include <rtl/ref.hxx>

namespace nulloffice {

namespace uno = dez::ada::vivu::uno;
namespace lang = dez::ada::vivu::lang;
namespace frame = dez::ada::vivu::frame;
namespace awt = dez::ada::vivu::awt;
namespace beans = dez::ada::vivu::beans;
namespace util = dez::ada::vivu::util;
namespace view = dez::ada::vivu::view;
namespace container = dez::ada::vivu::container;
using rtl::OUString;

// Objects that have a name in the trace ("Frame 1", "SplashScreen").
class Traced {
 public:
  virtual ~Traced() = default;
  // describeObject puts this text between angle brackets, so a frame whose traceName is "Frame 1"
  // shows up in a trace line as "<Frame 1>". Text that matches on trace lines depends on it
  // staying stable.
  virtual std::string traceName() const = 0;
};

// Works for an object behind whatever interface it is passed as, since the name is looked up at
// run time and not from the static type.
std::string describeObject(const uno::Reference<uno::XInterface>& object);

// Trace lines and Behaviour texts are std::string in UTF-8, while the UNO interfaces take UTF-16
// OUString. This pair converts at that border.
inline std::string U8(const OUString& s) { return s.toUtf8(); }
inline OUString U16(const std::string& s) { return OUString::fromUtf8(s); }

// Implements the plain window and the top window in one object and keeps no state but the visible
// flag. Enabling, focusing and sending to the back are accepted and leave no line in the trace.
class Window : public cppu::WeakImplHelper<awt::XWindow, awt::XTopWindow>, public Traced {
 public:
  Window(std::shared_ptr<Office> office, std::string name) : office_(std::move(office)), name_(std::move(name)) {}
  std::string traceName() const override { return name_; }
  void setVisible(sal_Bool visible) override;
  void setEnable(sal_Bool) override {}
  void setFocus() override {}
  void toFront() override;
  void toBack() override {}
  bool visible() const { return visible_; }

 private:
  // A counted hold: as long as a caller keeps a reference to this window, the office stays alive
  // too. Document, Frame and DesktopImpl hold the office the same way.
  std::shared_ptr<Office> office_;
  std::string name_;
  bool visible_ = false;
};

// Declared ahead because Document stores a Frame pointer while Frame in turn needs the complete
// Document type.
class Frame;

// A document as a record: where it came from, its arguments and its modified flag.
class Document : public cppu::WeakImplHelper<frame::XModel, util::XModifiable, frame::XStorable, view::XPrintable,
                                             util::XCloseable, frame::XController>,
                 public Traced {
 public:
  Document(std::shared_ptr<Office> office, int number, const OUString& url,
           const uno::Sequence<beans::PropertyValue>& arguments);
  std::string traceName() const override { return "Document " + std::to_string(number_); }
  DocumentRecord record() const;
  // Stores a borrowed pointer and takes no reference. Whoever sets it has to clear or replace it
  // before the frame goes away.
  void setFrame(Frame* frame) { frame_ = frame; }
  // Arrives with unsaved changes (Behaviour::loadModified).
  void loadedModified() {
    // std::mutex is not recursive, so this must not be called by code that already holds the
    // document's mutex.
    std::lock_guard<std::mutex> guard(mutex_);
    modified_ = true;
  }

  // XModel (the document is its own controller: one view per document)
  sal_Bool attachResource(const OUString& url, const uno::Sequence<beans::PropertyValue>& arguments) override;
  OUString getURL() override;
  uno::Sequence<beans::PropertyValue> getArgs() override;
  uno::Reference<frame::XController> getCurrentController() override;
  void dispose() override;
  // Listeners are not kept, so one that is added here gets no disposing call from this document.
  // Removing one is therefore also a no-op.
  void addEventListener(const uno::Reference<lang::XEventListener>&) override {}
  void removeEventListener(const uno::Reference<lang::XEventListener>&) override {}
  // XController
  void attachFrame(const uno::Reference<frame::XFrame>&) override {}
  uno::Reference<frame::XFrame> getFrame() override;
  uno::Reference<frame::XModel> getModel() override;
  // XModifiable
  sal_Bool isModified() override;
  void setModified(sal_Bool modified) override;
  // XStorable
  sal_Bool hasLocation() override;
  OUString getLocation() override;
  // The answer does not depend on the load arguments: a document opened with a read-only argument
  // still reports that it can be written.
  sal_Bool isReadonly() override { return false; }
  void store() override;
  void storeAsURL(const OUString& url, const uno::Sequence<beans::PropertyValue>& arguments) override;
  void storeToURL(const OUString& url, const uno::Sequence<beans::PropertyValue>& arguments) override;
  // XPrintable
  uno::Sequence<beans::PropertyValue> getPrinter() override;
  void setPrinter(const uno::Sequence<beans::PropertyValue>& printer) override;
  void print(const uno::Sequence<beans::PropertyValue>& options) override;
  // XCloseable
  void close(sal_Bool deliverOwnership) override;

 private:
  void WriteCopy(const OUString& url, const uno::Sequence<beans::PropertyValue>& arguments, bool halfThenFail = false);

  std::shared_ptr<Office> office_;
  int number_;
  // Mutable so that const methods such as record() can lock it.
  mutable std::mutex mutex_;
  std::string loadedFrom_;
  OUString url_;
  uno::Sequence<beans::PropertyValue> arguments_;
  uno::Sequence<beans::PropertyValue> printer_;
  bool modified_ = false;
  // Not counted, because the frame already holds the document through its own document_ reference.
  // A counted pointer back would close a cycle in which neither object could reach a count of
  // zero.
  Frame* frame_ = nullptr;
};

// Ties a numbered frame to its container window, to the component shown in it and to the document
// loaded in it. The counted references here are what keep a loaded document alive when no client
// holds it.
class Frame : public cppu::WeakImplHelper<frame::XFrame>, public Traced {
 public:
  Frame(std::shared_ptr<Office> office, int number);
  std::string traceName() const override { return "Frame " + std::to_string(number_); }
  // The pointer is borrowed and is null while the frame has no document. A caller that needs the
  // document beyond the next setDocument or dispose should put it in an rtl::Reference of its own.
  Document* document() const { return document_.get(); }
  void setDocument(const rtl::Reference<Document>& document);

  uno::Reference<awt::XWindow> getContainerWindow() override;
  uno::Reference<awt::XWindow> getComponentWindow() override;
  uno::Reference<frame::XController> getController() override;
  sal_Bool setComponent(const uno::Reference<awt::XWindow>& componentWindow,
                        const uno::Reference<frame::XController>& controller) override;
  OUString getName() override { return name_; }
  void setName(const OUString& name) override { name_ = name; }
  uno::Reference<frame::XFrame> findFrame(const OUString& targetName, sal_Int32 searchFlags) override;
  void activate() override;
  void dispose() override;
  // Nothing is stored, so closing or disposing the frame is not announced to listeners added here.
  void addEventListener(const uno::Reference<lang::XEventListener>&) override {}
  void removeEventListener(const uno::Reference<lang::XEventListener>&) override {}

 private:
  std::shared_ptr<Office> office_;
  int number_;
  OUString name_;
  rtl::Reference<Window> container_;
  // Kept as interfaces and not as Window and Document, so that something other than a document can
  // fill the frame, such as the start page, which is controller and window in one object.
  uno::Reference<awt::XWindow> component_;
  uno::Reference<frame::XController> controller_;
  rtl::Reference<Document> document_;
};

// Plays the parts of desktop, loader, root frame, dispatch provider and property set in one
// object. It holds the frames by counted reference and the frames hold their documents, so
// emptying frames_ releases every document that nobody else refers to.
class DesktopImpl : public cppu::WeakImplHelper<frame::XDesktop, frame::XComponentLoader, frame::XFramesSupplier,
                                                frame::XDispatchProvider, beans::XPropertySet, lang::XServiceInfo>,
                    public Traced {
 public:
  explicit DesktopImpl(std::shared_ptr<Office> office) : office_(std::move(office)) {}
  std::string traceName() const override { return "Desktop"; }

  // Returns a copy, so a caller can walk the result while frames are added or removed. The
  // references in the copy keep each frame alive during the walk.
  std::vector<rtl::Reference<Frame>> frames() const;
  // Empty for an index outside the frames.
  rtl::Reference<Frame> frameAt(sal_Int32 index) const;
  rtl::Reference<Frame> makeFrame();
  void removeFrame(Frame* frame);
  void setActive(Frame* frame);
  // QuickstartVeto asks this each time termination is queried, so a change of the property takes
  // effect at the next attempt to quit.
  bool suspendQuickstartVeto() const;
  // Drops every frame and listener; the office ends.
  void shutDown();

  // XDesktop
  sal_Bool terminate() override;
  // A listener objects to the end of the office by throwing TerminationVetoException from
  // queryTermination, as QuickstartVeto does. Returning normally means consent.
  void addTerminateListener(const uno::Reference<frame::XTerminateListener>& listener) override;
  void removeTerminateListener(const uno::Reference<frame::XTerminateListener>& listener) override;
  uno::Reference<lang::XComponent> getCurrentComponent() override;
  uno::Reference<frame::XFrame> getCurrentFrame() override;
  // XComponentLoader
  uno::Reference<lang::XComponent> loadComponentFromURL(const OUString& url, const OUString& target, sal_Int32 flags,
                                                        const uno::Sequence<beans::PropertyValue>& arguments) override;
  // XFramesSupplier and the XFrame it comes with: the desktop is the root frame, without windows.
  uno::Reference<frame::XFrames> getFrames() override;
  uno::Reference<frame::XFrame> getActiveFrame() override;
  uno::Reference<awt::XWindow> getContainerWindow() override { return {}; }
  uno::Reference<awt::XWindow> getComponentWindow() override { return {}; }
  uno::Reference<frame::XController> getController() override { return {}; }
  // The root frame takes no component, and false tells the caller so. Components belong in the
  // frames that the desktop holds.
  sal_Bool setComponent(const uno::Reference<awt::XWindow>&, const uno::Reference<frame::XController>&) override {
    return false;
  }
  OUString getName() override { return OUString(u"Desktop"); }
  // The name is fixed, so a new one is dropped and getName still answers "Desktop" afterwards.
  void setName(const OUString&) override {}
  uno::Reference<frame::XFrame> findFrame(const OUString& targetName, sal_Int32 searchFlags) override;
  void activate() override {}
  // Disposing the desktop through its component interface affects the whole office and not just
  // this object.
  void dispose() override { shutDown(); }
  void addEventListener(const uno::Reference<lang::XEventListener>&) override {}
  void removeEventListener(const uno::Reference<lang::XEventListener>&) override {}
  // XDispatchProvider
  uno::Reference<frame::XDispatch> queryDispatch(const util::URL& url, const OUString& target, sal_Int32 flags) override;
  // XPropertySet: "SuspendQuickstartVeto"
  void setPropertyValue(const OUString& name, const uno::Any& value) override;
  uno::Any getPropertyValue(const OUString& name) override;
  // XServiceInfo
  OUString getImplementationName() override { return OUString(u"dez.ada.vivu.comp.nulloffice.Desktop"); }
  // The helper searches getSupportedServiceNames(), so a service name is added in that one place
  // and both answers stay in step.
  sal_Bool supportsService(const OUString& name) override { return cppu::supportsService(this, name); }
  uno::Sequence<OUString> getSupportedServiceNames() override { return {OUString(u"dez.ada.vivu.frame.Desktop")}; }

 private:
  std::shared_ptr<Office> office_;
  // Mutable because the const getters frames(), frameAt() and suspendQuickstartVeto() read state
  // that other calls change.
  mutable std::mutex mutex_;
  std::vector<rtl::Reference<Frame>> frames_;
  std::vector<uno::Reference<frame::XTerminateListener>> listeners_;
  // Borrowed and not counted, so it is only good while the frame is in frames_. Code that drops a
  // frame from the list has to reset this pointer if it names the same frame.
  Frame* active_ = nullptr;
  // False at the start, which lets the quickstarter block termination. While it is true,
  // QuickstartVeto returns without throwing.
  bool suspendQuickstartVeto_ = false;
};

// Shuts the office down when the service manager is disposed, so that the desktop lets go of
// the documents and terminate listeners before the program's own objects are gone.
void endWith(const uno::Reference<uno::XInterface>& serviceManager, const std::shared_ptr<Office>& office);

// The services other than the desktop, created fresh each time.
uno::Reference<uno::XInterface> createSplashScreen(const std::shared_ptr<Office>& office);
uno::Reference<uno::XInterface> createBackingComp(const std::shared_ptr<Office>& office);
// Takes a service name on top of the office because one class stands behind several services. The
// other functions here have just the office as parameter and can go straight into the service
// table, while this one needs a lambda there to supply the name.
uno::Reference<uno::XInterface> createRecorder(const std::shared_ptr<Office>& office, const char* service);
uno::Reference<uno::XInterface> createQuickstart(const std::shared_ptr<Office>& office);
uno::Reference<uno::XInterface> createJobExecutor(const std::shared_ptr<Office>& office);
uno::Reference<uno::XInterface> createURLTransformer(const std::shared_ptr<Office>& office);
uno::Reference<uno::XInterface> createConfigurationProvider(const std::shared_ptr<Office>& office);

}  // namespace nulloffice
