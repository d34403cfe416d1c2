// The services beside the desktop, and their factories.
#include <dez/ada/vivu/container/XEnumeration.hxx>
#include <dez/ada/vivu/lang/XSingleComponentFactory.hxx>
#include <dez/ada/vivu/task/XInteractionHandler.hxx>
#include <dez/ada/vivu/task/XStatusIndicator.hxx>

#include "objects.hxx"

namespace nulloffice {

using uno::Any;
using uno::Reference;
using uno::Sequence;

namespace {

// Keeps what follows the last dot: "dez.ada.vivu.office.Quickstart" gives "Quickstart". Without a
// dot, rfind gives npos, adding 1 wraps to 0, and the whole string is kept.
std::string ShortName(const std::string& service) { return service.substr(service.rfind('.') + 1); }

// What every service answers about itself.
template <class... Ifc>
class Service : public cppu::WeakImplHelper<Ifc..., lang::XServiceInfo>, public Traced {
 public:
  // name_ is built from the member service_, since the parameter has been moved from. This relies
  // on service_ being declared before name_, as members are initialised in the order of their
  // declaration.
  Service(std::shared_ptr<Office> office, std::string service)
      : office_(std::move(office)), service_(std::move(service)), name_(ShortName(service_)) {}
  std::string traceName() const override { return name_; }
  // Gives the same text as the implementation name in the service's row of serviceEntries(), as
  // long as that row ends in the short name too.
  OUString getImplementationName() override { return U16("dez.ada.vivu.comp.nulloffice." + name_); }
  sal_Bool supportsService(const OUString& name) override { return cppu::supportsService(this, name); }
  Sequence<OUString> getSupportedServiceNames() override { return {U16(service_)}; }

 protected:
  // Puts the short name first, as in "SplashScreen end". Crash points and trace searches match
  // from the start of a line, so changing this order changes what they find.
  void record(const std::string& call) { office_->record(name_ + " " + call); }
  std::shared_ptr<Office> office_;
  std::string service_;
  std::string name_;
};

// Turns each call into one trace line and keeps nothing between calls. Order and range are not
// checked: a setValue beyond the range given to start is written down like the others.
class SplashScreen : public Service<dez::ada::vivu::task::XStatusIndicator, lang::XInitialization> {
 public:
  explicit SplashScreen(std::shared_ptr<Office> office) : Service(std::move(office), "dez.ada.vivu.office.SplashScreen") {}
  void initialize(const Sequence<Any>& arguments) override { record("initialize " + describe(arguments)); }
  // A start with the text "Loading" and the range 100 gives "SplashScreen start Loading 100".
  void start(const OUString& text, sal_Int32 range) override { record("start " + U8(text) + " " + std::to_string(range)); }
  void end() override { record("end"); }
  void setText(const OUString& text) override { record("setText " + U8(text)); }
  void setValue(sal_Int32 value) override { record("setValue " + std::to_string(value)); }
  void reset() override { record("reset"); }
};

// The start page: a controller without a document, and the window it shows itself in.
class BackingComp : public Service<frame::XController, awt::XWindow, lang::XInitialization> {
 public:
  explicit BackingComp(std::shared_ptr<Office> office)
      : Service(std::move(office), "dez.ada.vivu.comp.sfx2.view.BackingComp") {}
  void initialize(const Sequence<Any>& arguments) override { record("initialize " + describe(arguments)); }
  void attachFrame(const Reference<frame::XFrame>& f) override {
    // describeObject takes an XInterface, so the frame pointer is wrapped as one. An empty
    // reference is recorded as "<null>" and does not fail.
    record("attachFrame " + describeObject(Reference<uno::XInterface>(f.iface())));
    // The counted reference keeps the frame alive until another attachFrame replaces it. Attaching
    // an empty reference lets go of it.
    frame_ = f;
  }
  Reference<frame::XFrame> getFrame() override { return frame_; }
  // Callers that go from a controller to its model get an empty reference here and have to check
  // for it.
  Reference<frame::XModel> getModel() override { return {}; }
  void setVisible(sal_Bool visible) override { record(std::string("setVisible ") + (visible ? "true" : "false")); }
  void setEnable(sal_Bool) override {}
  void setFocus() override {}

 private:
  Reference<frame::XFrame> frame_;
};

// A service whose whole job, seen from the launcher, is being created and told its arguments:
// the office wrapper, type detection, OLE registration, the embed server, acceptors.
class Recorder : public Service<lang::XInitialization, lang::XComponent> {
 public:
  // The service name passed in decides both the supported service and the name in the trace, so
  // two recorders for different services can be told apart by their lines.
  Recorder(std::shared_ptr<Office> office, std::string service) : Service(std::move(office), std::move(service)) {}
  void initialize(const Sequence<Any>& arguments) override { record("initialize " + describe(arguments)); }
  // Disposing changes no state: the object still answers, and further calls are still recorded.
  void dispose() override { record("dispose"); }
  void addEventListener(const Reference<lang::XEventListener>&) override {}
  void removeEventListener(const Reference<lang::XEventListener>&) override {}
};

// Keeps the office running while the quickstarter is on, unless the desktop was told to
// suspend that veto (which the launcher does when the user really wants to quit).
class QuickstartVeto : public cppu::WeakImplHelper<frame::XTerminateListener>, public Traced {
 public:
  // The veto shares ownership of the office, so the office cannot go away before the desktop's
  // listener list has released this object.
  explicit QuickstartVeto(std::shared_ptr<Office> office) : office_(std::move(office)) {}
  std::string traceName() const override { return "Quickstart"; }
  void queryTermination(const lang::EventObject&) override {
    DesktopImpl* desktop = office_->desktopImpl();
    // A suspended veto leaves no trace line, so the line below stands only for refusals. When
    // there is no desktop to ask, the veto applies.
    if (desktop && desktop->suspendQuickstartVeto()) return;
    // Recorded before the throw, since nothing after the throw would run. A crash point on this
    // line fires before the caller learns of the veto.
    office_->record("Quickstart queryTermination -> veto");
    throw frame::TerminationVetoException(OUString(u"the quickstarter keeps the office running"));
  }
  void notifyTermination(const lang::EventObject&) override {}
  void disposing(const lang::EventObject&) override {}

 private:
  std::shared_ptr<Office> office_;
};

// Puts a terminate listener on the desktop when it is initialised with true. The listener is an
// object of its own, so the veto goes on after this service has been released.
class Quickstart : public Service<lang::XInitialization> {
 public:
  explicit Quickstart(std::shared_ptr<Office> office) : Service(std::move(office), "dez.ada.vivu.office.Quickstart") {}
  void initialize(const Sequence<Any>& arguments) override {
    record("initialize " + describe(arguments));
    bool on = false;
    // Only the first argument counts, and it must hold a boolean. With no arguments, false or
    // another type, the extraction leaves the flag false and nothing is registered. A later false
    // does not take an earlier veto back.
    if (arguments.getLength() > 0 && (arguments[0] >>= on) && on) {
      Reference<frame::XDesktop> desktop(office_->desktop(), uno::UNO_QUERY);
      // The desktop is tested first because vetoing() uses up a number. In the other order, a
      // start without a desktop would spend the first number, and later starts would register no
      // veto.
      if (desktop.is() && !vetoing(office_)) desktop->addTerminateListener(new QuickstartVeto(office_));
    }
  }

 private:
  // One veto per office, however often the quickstarter is started.
  static bool vetoing(const std::shared_ptr<Office>& office) { return office->nextNumber("QuickstartVeto") > 1; }
};

// What the office asks when a load needs an answer; the null office never asks, so it only
// writes down what it would be asked.
class InteractionHandler : public Service<dez::ada::vivu::task::XInteractionHandler> {
 public:
  explicit InteractionHandler(std::shared_ptr<Office> office)
      : Service(std::move(office), "dez.ada.vivu.task.InteractionHandler") {}
  // No continuation is selected, so whoever raised the request finds it unanswered and has to go
  // on by its own default. An empty request is recorded as "<null>".
  void handle(const Reference<dez::ada::vivu::task::XInteractionRequest>& request) override {
    record("handle " + (request.is() ? describe(request->getRequest()) : std::string("<null>")));
  }
};

class JobExecutor : public Service<dez::ada::vivu::task::XJobExecutor> {
 public:
  explicit JobExecutor(std::shared_ptr<Office> office) : Service(std::move(office), "dez.ada.vivu.task.JobExecutor") {}
  // The event is written down and no job is run.
  void trigger(const OUString& event) override { record("trigger " + U8(event)); }
};

// Splits a URL into its fields and joins them again, without state between calls. Both parse
// methods share one routine and differ in whether a missing scheme may be filled in.
class URLTransformer : public Service<util::XURLTransformer> {
 public:
  explicit URLTransformer(std::shared_ptr<Office> office) : Service(std::move(office), "dez.ada.vivu.util.URLTransformer") {}
  sal_Bool parseStrict(util::URL& url) override {
    // The empty protocol turns off the filling in of a scheme, so text without one is refused
    // here.
    bool ok = parse(url, OUString());
    record("parseStrict " + U8(url.Complete) + " -> " + (ok ? "true" : "false"));
    return ok;
  }
  // The protocol is put directly in front of the text, so it has to bring its own colon: "file:"
  // with "a.odt" becomes "file:a.odt". It is ignored when the text already has a scheme.
  sal_Bool parseSmart(util::URL& url, const OUString& smartProtocol) override { return parse(url, smartProtocol); }
  sal_Bool assemble(util::URL& url) override {
    OUString main = url.Protocol + url.Path + url.Name;
    // With nothing to build from, the caller's URL is left as it was.
    if (main.isEmpty()) return false;
    url.Main = main;
    // The "?" and "#" are added here because parse stores both parts without them. Protocol
    // ".uno:", Path "Save" and Arguments "x=1" give Main ".uno:Save" and Complete ".uno:Save?x=1".
    url.Complete = main + (url.Arguments.isEmpty() ? OUString() : OUString(u"?") + url.Arguments) +
                   (url.Mark.isEmpty() ? OUString() : OUString(u"#") + url.Mark);
    return true;
  }

 private:
  // A scheme is letters, digits, "+", "-" and "." up to the first ":"; ".uno:" counts.
  static sal_Int32 SchemeEnd(const std::u16string_view& text) {
    // Returns the index of the colon, or -1 when there is no scheme: ".uno:Save" gives 4, "a/b:c"
    // stops at the slash, and ":x" fails because nothing stands before the colon.
    for (size_t i = 0; i < text.size(); ++i) {
      char16_t c = text[i];
      if (c == u':') return i > 0 ? sal_Int32(i) : -1;
      bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'+' ||
                c == u'-' || c == u'.';
      if (!ok) return -1;
    }
    return -1;
  }
  static bool parse(util::URL& url, const OUString& smartProtocol) {
    // The views below point into url.Complete and smartProtocol, so neither may change while they
    // are in use. That is why the result is collected in a separate object.
    std::u16string_view text = url.Complete.view();
    std::u16string_view scheme;
    std::u16string_view rest;
    sal_Int32 end = SchemeEnd(text);
    std::u16string_view smart = smartProtocol.view();
    if (end > 0) {
      // One more than the index, so the colon stays with the scheme and Protocol plus the rest
      // gives the text back.
      scheme = text.substr(0, size_t(end) + 1);
      rest = text.substr(size_t(end) + 1);
    } else if (!smart.empty() && !text.empty()) {
      scheme = smart;
      rest = text;
    } else {
      return false;
    }
    util::URL out;
    out.Complete = end > 0 ? url.Complete : OUString(scheme) + url.Complete;
    out.Protocol = OUString(scheme);
    std::u16string_view mainPart = rest;
    // The mark is cut off before the arguments are looked for, so a "?" behind the "#" belongs to
    // the mark: "a#b?c" gives Mark "b?c" and no Arguments.
    size_t mark = mainPart.find(u'#');
    if (mark != std::u16string_view::npos) {
      out.Mark = OUString(mainPart.substr(mark + 1));
      mainPart = mainPart.substr(0, mark);
    }
    size_t query = mainPart.find(u'?');
    if (query != std::u16string_view::npos) {
      out.Arguments = OUString(mainPart.substr(query + 1));
      mainPart = mainPart.substr(0, query);
    }
    // Taken after both cuts but before the server part is split, so Main still contains login,
    // server and port.
    out.Main = out.Protocol + OUString(mainPart);
    std::u16string_view path = mainPart;
    if (path.substr(0, 2) == u"//") {
      // The search starts at 2 to pass over the two leading slashes. For "//host/a/b.odt" the
      // authority is "host" and the path "/a/b.odt"; for "//host" the path is empty.
      size_t slash = path.find(u'/', 2);
      std::u16string_view authority = path.substr(2, slash == std::u16string_view::npos ? std::u16string_view::npos : slash - 2);
      path = slash == std::u16string_view::npos ? std::u16string_view() : path.substr(slash);
      // The last "@" divides login from server, so an "@" inside the login does not cut it short.
      size_t at = authority.rfind(u'@');
      if (at != std::u16string_view::npos) {
        std::u16string_view login = authority.substr(0, at);
        authority = authority.substr(at + 1);
        // The first colon ends the user name, so the password may contain colons: "a:b:c" gives
        // User "a" and Password "b:c". Without a colon, the whole login is the user.
        size_t colon = login.find(u':');
        out.User = OUString(login.substr(0, colon));
        if (colon != std::u16string_view::npos) out.Password = OUString(login.substr(colon + 1));
      }
      size_t colon = authority.rfind(u':');
      if (colon != std::u16string_view::npos) {
        int port = 0;
        // 65536 serves as a mark for a bad port and sticks once it is reached. "81" goes 0, 8, 81;
        // "8x1" goes 8, 65536, 65536 and is refused; "70000" passes the limit at its last digit.
        // No digits at all leave 0, which is accepted.
        for (char16_t c : authority.substr(colon + 1)) port = (c >= u'0' && c <= u'9' && port < 65536) ? port * 10 + (c - u'0') : 65536;
        if (port >= 65536) return false;
        out.Port = sal_Int16(port);
        authority = authority.substr(0, colon);
      }
      out.Server = OUString(authority);
    }
    // The last slash stays with the path: "/a/b.odt" gives Path "/a/" and Name "b.odt". Text
    // without a slash, such as the "Save" of ".uno:Save", goes into Path and leaves Name empty.
    size_t slash = path.rfind(u'/');
    if (slash == std::u16string_view::npos) {
      out.Path = OUString(path);
    } else {
      out.Path = OUString(path.substr(0, slash + 1));
      out.Name = OUString(path.substr(slash + 1));
    }
    // The only write to the caller's URL, so a failed parse leaves it unchanged.
    url = out;
    return true;
  }
};

// Makes the objects of one row of the service table and answers for that row's names towards the
// service manager.
class Factory : public cppu::WeakImplHelper<lang::XSingleComponentFactory, lang::XServiceInfo> {
 public:
  Factory(const ServiceEntry& entry, std::shared_ptr<Office> office) : entry_(entry), office_(std::move(office)) {}
  Reference<uno::XInterface> createInstanceWithContext(const Reference<uno::XComponentContext>&) override {
    // Recorded before the object is made, so a crash point on "create ..." fires while the object
    // does not exist yet.
    office_->record(std::string("create ") + entry_.serviceName);
    return entry_.create(office_);
  }
  Reference<uno::XInterface> createInstanceWithArgumentsAndContext(const Sequence<Any>& arguments,
                                                                   const Reference<uno::XComponentContext>& context) override {
    // Goes through the method above, so the "create" line comes before whatever the object records
    // in initialize.
    Reference<uno::XInterface> object = createInstanceWithContext(context);
    Reference<lang::XInitialization> init(object, uno::UNO_QUERY);
    if (!init.is()) {
      // An object that cannot be initialised is fine as long as there is nothing to tell it.
      // Otherwise the exception leaves, and the new object is released with its reference.
      if (!arguments.hasElements()) return object;
      throw lang::IllegalArgumentException(U16(std::string(entry_.serviceName) + " takes no arguments"), {}, 0);
    }
    // Called for an empty sequence too, which a recording service shows as "initialize []".
    // Creation without arguments does not initialise at all.
    init->initialize(arguments);
    return object;
  }
  OUString getImplementationName() override { return OUString::createFromAscii(entry_.implementationName); }
  sal_Bool supportsService(const OUString& name) override { return cppu::supportsService(this, name); }
  Sequence<OUString> getSupportedServiceNames() override { return {OUString::createFromAscii(entry_.serviceName)}; }

 private:
  // A reference and not a copy, so the entry must outlive the factory. The rows of
  // serviceEntries() do, as they sit in a static vector.
  const ServiceEntry& entry_;
  std::shared_ptr<Office> office_;
};

// Ends the office's desktop with the service manager it was registered in.
class ManagerEnd : public cppu::WeakImplHelper<lang::XEventListener> {
 public:
  explicit ManagerEnd(std::weak_ptr<Office> office) : office_(std::move(office)) {}
  void disposing(const lang::EventObject&) override {
    // Does nothing when the office has already gone.
    if (auto office = office_.lock()) office->shutDown();
  }

 private:
  // Weak, so that being registered as a listener does not keep the office alive.
  std::weak_ptr<Office> office_;
};

// The object's own identity, which is what a query for XInterface gives.
Reference<uno::XInterface> Make(lang::XServiceInfo* info) { return Reference<uno::XInterface>(info, uno::UNO_QUERY); }

}  // namespace

Reference<uno::XInterface> createSplashScreen(const std::shared_ptr<Office>& office) {
  auto* o = new SplashScreen(office);
  // Each class here has several interface bases with an XInterface of their own, which makes a
  // direct conversion ambiguous. Going by way of XServiceInfo, which they all share, names one
  // path, and the query then yields the identity.
  return Make(o);
}
Reference<uno::XInterface> createBackingComp(const std::shared_ptr<Office>& office) {
  auto* o = new BackingComp(office);
  return Make(o);
}
Reference<uno::XInterface> createRecorder(const std::shared_ptr<Office>& office, const char* service) {
  // The name becomes a std::string, so it must not be null.
  auto* o = new Recorder(office, service);
  return Make(o);
}
Reference<uno::XInterface> createQuickstart(const std::shared_ptr<Office>& office) {
  auto* o = new Quickstart(office);
  return Make(o);
}
Reference<uno::XInterface> createJobExecutor(const std::shared_ptr<Office>& office) {
  auto* o = new JobExecutor(office);
  return Make(o);
}
Reference<uno::XInterface> createURLTransformer(const std::shared_ptr<Office>& office) {
  auto* o = new URLTransformer(office);
  return Make(o);
}

// Built once, on the first call, and not changed afterwards, so references to its rows stay valid
// for the factories. A new service needs a row here, with the implementation name that the object
// itself reports. The desktop's row asks the office for its desktop instead of making an object.
const std::vector<ServiceEntry>& serviceEntries() {
  static const std::vector<ServiceEntry> entries = {
      {"dez.ada.vivu.frame.Desktop", "dez.ada.vivu.comp.nulloffice.Desktop",
       [](const std::shared_ptr<Office>& o) { return o->desktop(); }},
      {"dez.ada.vivu.office.SplashScreen", "dez.ada.vivu.comp.nulloffice.SplashScreen", createSplashScreen},
      {"dez.ada.vivu.comp.sfx2.view.BackingComp", "dez.ada.vivu.comp.nulloffice.BackingComp", createBackingComp},
      {"dez.ada.vivu.office.OfficeWrapper", "dez.ada.vivu.comp.nulloffice.OfficeWrapper",
       [](const std::shared_ptr<Office>& o) { return createRecorder(o, "dez.ada.vivu.office.OfficeWrapper"); }},
      {"dez.ada.vivu.office.Quickstart", "dez.ada.vivu.comp.nulloffice.Quickstart", createQuickstart},
      {"dez.ada.vivu.document.TypeDetection", "dez.ada.vivu.comp.nulloffice.TypeDetection",
       [](const std::shared_ptr<Office>& o) { return createRecorder(o, "dez.ada.vivu.document.TypeDetection"); }},
      {"dez.ada.vivu.configuration.ConfigurationProvider", "dez.ada.vivu.comp.nulloffice.ConfigurationProvider",
       createConfigurationProvider},
      {"dez.ada.vivu.task.JobExecutor", "dez.ada.vivu.comp.nulloffice.JobExecutor", createJobExecutor},
      {"dez.ada.vivu.bridge.OleApplicationRegistration", "dez.ada.vivu.comp.nulloffice.OleApplicationRegistration",
       [](const std::shared_ptr<Office>& o) { return createRecorder(o, "dez.ada.vivu.bridge.OleApplicationRegistration"); }},
      {"dez.ada.vivu.comp.ole.EmbedServer", "dez.ada.vivu.comp.nulloffice.EmbedServer",
       [](const std::shared_ptr<Office>& o) { return createRecorder(o, "dez.ada.vivu.comp.ole.EmbedServer"); }},
      {"dez.ada.vivu.util.URLTransformer", "dez.ada.vivu.comp.nulloffice.URLTransformer", createURLTransformer},
      {"dez.ada.vivu.office.Acceptor", "dez.ada.vivu.comp.nulloffice.Acceptor",
       [](const std::shared_ptr<Office>& o) { return createRecorder(o, "dez.ada.vivu.office.Acceptor"); }},
      {"dez.ada.vivu.ucb.ContentHub", "dez.ada.vivu.comp.nulloffice.ContentHub",
       [](const std::shared_ptr<Office>& o) { return createRecorder(o, "dez.ada.vivu.ucb.ContentHub"); }},
      {"dez.ada.vivu.task.InteractionHandler", "dez.ada.vivu.comp.nulloffice.InteractionHandler",
       [](const std::shared_ptr<Office>& o) { return Make(new InteractionHandler(o)); }},
  };
  return entries;
}

Reference<uno::XInterface> createFactory(const ServiceEntry& entry, const std::shared_ptr<Office>& office) {
  // Factory has two interface bases, so the cast chooses the one through which it becomes an
  // XInterface.
  return Reference<uno::XInterface>(static_cast<lang::XSingleComponentFactory*>(new Factory(entry, office)));
}

void endWith(const Reference<uno::XInterface>& serviceManager, const std::shared_ptr<Office>& office) {
  Reference<lang::XComponent> end(serviceManager, uno::UNO_QUERY);
  // A manager that is not a component has no end to listen for, so nothing is registered and the
  // office has to be shut down in another way.
  if (end.is()) end->addEventListener(new ManagerEnd(office));
}

void registerServices(const Reference<lang::XMultiServiceFactory>& serviceManager, const std::shared_ptr<Office>& office) {
  // Throws before anything is registered if the manager cannot take factories.
  Reference<container::XSet> set(serviceManager, uno::UNO_QUERY_THROW);
  // Each factory shares ownership of the office, so the manager keeps the office alive for as long
  // as it holds them.
  for (const ServiceEntry& entry : serviceEntries()) set->insert(Any(createFactory(entry, office)));
  endWith(Reference<uno::XInterface>(serviceManager.iface()), office);
  installHelp(office);
}

// Makes the office as well and returns it, so the caller can read its trace and change its
// behaviour later.
std::shared_ptr<Office> registerServices(const Reference<lang::XMultiServiceFactory>& serviceManager, Behaviour behaviour) {
  auto office = std::make_shared<Office>(std::move(behaviour));
  registerServices(serviceManager, office);
  return office;
}

}  // namespace nulloffice
