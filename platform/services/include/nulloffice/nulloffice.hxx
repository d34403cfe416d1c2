// The null office: the office core's services that the launcher reaches by name, with no
// documents behind them but records. It opens nothing on screen; it keeps every document it
// is asked to load as a record (URL, arguments, modified flag), and it writes down every call
// it is asked to do as one trace line, so that a test or a demo can read what happened.
//
// Two forms share these classes: the component library nulloffice.uno, which suitehost loads
// through UNO_COMPONENTS, and the static library suite_services_fakes, whose
// registerServices puts them into a test's own service manager.
//
// Trace lines: words separated by single spaces, the object first, then the call, then its
// arguments; values are written as by nulloffice::describe ("true", "15", text as it is,
// "[a, b]" for sequences, "Name=value" for property values, "<Frame 1>" for objects).
//   create <service name>                          a service was created by name
//   <Object> initialize [<arguments>]              arguments given at creation (or later)
//   Desktop terminate -> true | false (<why>)       why: "a listener vetoed", "a document refused to close"
//   Desktop loadComponentFromURL <url> <target> <flags> [<arguments>] -> <Document n> | nothing
//   SplashScreen start <text> <range> / setValue <n> / setText <text> / end / reset
// The catalogue in the README lists them all.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <dez/ada/vivu/beans/PropertyValue.hxx>
#include <dez/ada/vivu/frame/XDispatch.hxx>
#include <dez/ada/vivu/lang/XMultiServiceFactory.hxx>

namespace nulloffice {

// What the office does beyond keeping records; for tests of the launcher's error paths.
struct Behaviour {
  // A document refuses to close: Desktop::terminate answers false after asking its listeners.
  bool vetoTermination = false;
  // Loads whose URL contains this text give nothing; "*" refuses every load.
  std::string refuseLoad;
  // Crash as the office writes a trace line that starts with this text, after writing it.
  std::string crashAt;
  // The crash's major type: 0x0100 a real access violation, others through the toolkit.
  unsigned short crashType = 0x0100;
  // How many matching lines crash; 2 makes the crash handler's own calls crash again.
  int crashTimes = 1;
  // Commands are dispatched with a result listener when true, plainly when false.
  bool notifyingDispatch = true;
  // Documents refuse close() with a CloseVetoException (dispose still works).
  bool vetoClose = false;
  // Loads whose URL contains this text throw an IOException; "*" makes every load throw.
  std::string throwLoad;
  // A notifying dispatch keeps its result until Office::releaseDispatchResults.
  bool holdDispatchResults = false;
  // Every document loads with unsaved changes.
  bool loadModified = false;
  // storeToURL writes half of the copy, then throws an IOException.
  bool failStore = false;
};

// The bootstrap variables (or environment variables) the component reads its Behaviour and
// its log file from.
inline constexpr const char* kLogVariable = "NULLOFFICE_LOG";
inline constexpr const char* kVetoTerminationVariable = "NULLOFFICE_VETO_TERMINATION";
inline constexpr const char* kRefuseLoadVariable = "NULLOFFICE_REFUSE_LOAD";
inline constexpr const char* kCrashAtVariable = "NULLOFFICE_CRASH_AT";
inline constexpr const char* kCrashTypeVariable = "NULLOFFICE_CRASH_TYPE";
inline constexpr const char* kCrashTimesVariable = "NULLOFFICE_CRASH_TIMES";
inline constexpr const char* kPlainDispatchVariable = "NULLOFFICE_PLAIN_DISPATCH";
inline constexpr const char* kVetoCloseVariable = "NULLOFFICE_VETO_CLOSE";
inline constexpr const char* kThrowLoadVariable = "NULLOFFICE_THROW_LOAD";
inline constexpr const char* kModifiedVariable = "NULLOFFICE_MODIFIED";
inline constexpr const char* kFailStoreVariable = "NULLOFFICE_FAIL_STORE";

// One document the desktop holds.
struct DocumentRecord {
  int number = 0;              // as in "<Document 1>", counted from 1 per office
  std::string loadedFrom;      // the URL it was loaded from
  std::string url;             // its location now; empty for a new document
  std::vector<dez::ada::vivu::beans::PropertyValue> arguments;
  bool modified = false;
};

class DesktopImpl;

// The state one office shares among its services: the trace, the behaviour, the desktop.
class Office : public std::enable_shared_from_this<Office> {
 public:
  explicit Office(Behaviour behaviour = {}, std::string logFile = {});
  ~Office();
  Office(const Office&) = delete;
  Office& operator=(const Office&) = delete;

  // The Behaviour and log file named by the bootstrap variables above.
  static std::shared_ptr<Office> fromBootstrap();

  // Adds a line to the trace and the log file, then crashes when the behaviour says so.
  void record(const std::string& line);
  std::vector<std::string> trace() const;
  void clearTrace();
  // The lines from the trace that start with `prefix`.
  std::vector<std::string> traceStartingWith(const std::string& prefix) const;

  Behaviour behaviour() const;
  void setBehaviour(const Behaviour& behaviour);

  // The documents the desktop holds, in the order of its frames.
  std::vector<DocumentRecord> documents() const;

  // Held dispatch results (Behaviour::holdDispatchResults): a listener to tell later.
  void holdDispatchResult(const dez::ada::vivu::uno::Reference<dez::ada::vivu::uno::XInterface>& dispatch,
                          const dez::ada::vivu::uno::Reference<dez::ada::vivu::frame::XDispatchResultListener>& listener);
  // Tells every held listener, on the calling thread, that its dispatch succeeded; returns
  // how many there were.
  int releaseDispatchResults();

  // The single desktop of this office, made on first use.
  dez::ada::vivu::uno::Reference<dez::ada::vivu::uno::XInterface> desktop();
  DesktopImpl* desktopImpl();
  // Lets go of the desktop and its documents, as the office does when its service manager ends.
  void shutDown();
  int nextNumber(const std::string& kind);

 private:
  mutable std::mutex mutex_;
  Behaviour behaviour_;
  std::string logFile_;
  std::vector<std::string> trace_;
  int crashesLeft_;
  std::vector<std::pair<std::string, int>> counters_;
  dez::ada::vivu::uno::Reference<dez::ada::vivu::uno::XInterface> desktop_;
  DesktopImpl* desktopImpl_ = nullptr;
  std::vector<std::pair<dez::ada::vivu::uno::Reference<dez::ada::vivu::uno::XInterface>,
                        dez::ada::vivu::uno::Reference<dez::ada::vivu::frame::XDispatchResultListener>>>
      heldResults_;
};

// Makes the toolkit's help show pages by writing "Help start <url>" to the trace of
// `office`: the office's help viewer, without a window. registerServices and the component
// library install it.
void installHelp(const std::shared_ptr<Office>& office);

// A value as the trace writes it.
std::string describe(const dez::ada::vivu::uno::Any& value);
std::string describe(const dez::ada::vivu::uno::Sequence<dez::ada::vivu::uno::Any>& values);
std::string describe(const dez::ada::vivu::uno::Sequence<dez::ada::vivu::beans::PropertyValue>& values);

// One service of the null office.
struct ServiceEntry {
  const char* serviceName;
  const char* implementationName;
  std::function<dez::ada::vivu::uno::Reference<dez::ada::vivu::uno::XInterface>(const std::shared_ptr<Office>&)> create;
};
const std::vector<ServiceEntry>& serviceEntries();

// The factory of one service for `office`: creating through it writes "create <service>".
dez::ada::vivu::uno::Reference<dez::ada::vivu::uno::XInterface> createFactory(const ServiceEntry& entry,
                                                                             const std::shared_ptr<Office>& office);

// Puts a factory for every service into `serviceManager` (through its XSet) and returns the
// office they share. What the manager throws (a second registration) passes to the caller.
std::shared_ptr<Office> registerServices(
    const dez::ada::vivu::uno::Reference<dez::ada::vivu::lang::XMultiServiceFactory>& serviceManager,
    Behaviour behaviour = {});
void registerServices(const dez::ada::vivu::uno::Reference<dez::ada::vivu::lang::XMultiServiceFactory>& serviceManager,
                      const std::shared_ptr<Office>& office);

}  // namespace nulloffice
