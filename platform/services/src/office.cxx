/*
 * Records what the null office was asked to do and acts out the failures set in its Behaviour. The
 * Behaviour comes from bootstrap variables or from the caller, and record() compares each new
 * trace line with it to decide whether to crash. The trace, the counters, the held dispatch
 * results and the Behaviour share one mutex, which is released before control passes to a crash or
 * a listener. The describe functions turn UNO values into the text of trace lines, and the help
 * viewer reports through the same record().
 */
#include <nulloffice/nulloffice.hxx>

#include <cstdio>
#include <cstdlib>

#include <osl/file.h>
#include <rtl/bootstrap.hxx>
#include <vcl/exceptiontypes.hxx>
#include <vcl/help.hxx>

#include "objects.hxx"

using namespace dez::ada::vivu;
using dez::ada::vivu::uno::Any;
using dez::ada::vivu::uno::Reference;
using dez::ada::vivu::uno::Sequence;
using rtl::OUString;

namespace nulloffice {

namespace {

// The pointer itself is volatile, so the compiler has to read it at run time. Otherwise it could
// see the null and drop or replace the write in Crash.
int* volatile nowhere = nullptr;

void Crash(unsigned short type) {
  if (type == EXC_SYSTEM) {
    *nowhere = 1;  // a real access violation, which the toolkit's signal handler reports
    return;
  }
  vcl::test::TriggerException(type);
}

// An unset variable and one set to nothing both give an empty string, so callers treat the two
// alike.
std::string BootstrapValue(const char* name) {
  OUString value;
  if (!rtl::Bootstrap::get(OUString::createFromAscii(name), value)) return {};
  return value.toUtf8();
}

// Matches whole strings and exact case: "yes" counts, while "True", "YES" and "on" do not.
bool IsTrue(const std::string& text) { return text == "1" || text == "true" || text == "TRUE" || text == "yes"; }

}  // namespace

// The crash count is read from the member behaviour_, because the parameter has already been moved
// from at that point.
Office::Office(Behaviour behaviour, std::string logFile)
    : behaviour_(std::move(behaviour)), logFile_(std::move(logFile)), crashesLeft_(behaviour_.crashTimes) {}

Office::~Office() = default;

std::shared_ptr<Office> Office::fromBootstrap() {
  Behaviour b;
  b.vetoTermination = IsTrue(BootstrapValue(kVetoTerminationVariable));
  b.refuseLoad = BootstrapValue(kRefuseLoadVariable);
  b.crashAt = BootstrapValue(kCrashAtVariable);
  std::string type = BootstrapValue(kCrashTypeVariable);
  // Base 0 accepts decimal, hexadecimal and octal text: "16" and "0x10" both give 16, and "010"
  // gives 8. With no text, the default in Behaviour stays.
  if (!type.empty()) b.crashType = static_cast<unsigned short>(std::strtoul(type.c_str(), nullptr, 0));
  std::string times = BootstrapValue(kCrashTimesVariable);
  // Text that is not a number gives 0, and with 0 crashes left record() does not crash at all.
  if (!times.empty()) b.crashTimes = std::atoi(times.c_str());
  // The variable asks for the plain kind, so the sense is turned round: unset means that
  // dispatches notify.
  b.notifyingDispatch = !IsTrue(BootstrapValue(kPlainDispatchVariable));
  b.vetoClose = IsTrue(BootstrapValue(kVetoCloseVariable));
  b.throwLoad = BootstrapValue(kThrowLoadVariable);
  b.loadModified = IsTrue(BootstrapValue(kModifiedVariable));
  b.failStore = IsTrue(BootstrapValue(kFailStoreVariable));
  std::string log = BootstrapValue(kLogVariable);
  // fopen needs a system path, so a file URL is converted. If the conversion fails, the text is
  // used as it was given.
  if (log.rfind("file:", 0) == 0) {
    OUString path;
    if (osl_getSystemPathFromFileURL(OUString::fromUtf8(log), &path) == osl_File_E_None) log = path.toUtf8();
  }
  return std::make_shared<Office>(b, log);
}

// Stores the line first and looks for a crash point afterwards, so the line that sets off the
// crash is itself in the trace. The match is by prefix: a crashAt of "Frame 1" also fits a line
// that starts with "Frame 10". With a crashTimes of 1, the first match crashes and later ones
// pass.
void Office::record(const std::string& line) {
  bool crash = false;
  unsigned short type = 0;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    trace_.push_back(line);
    if (!logFile_.empty()) {
      // Opened for each line, so that what came before a crash is on disk.
      if (std::FILE* f = std::fopen(logFile_.c_str(), "ab")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
      }
    }
    if (!behaviour_.crashAt.empty() && crashesLeft_ > 0 && line.rfind(behaviour_.crashAt, 0) == 0) {
      --crashesLeft_;
      crash = true;
      type = behaviour_.crashType;
    }
  }
  // Without the lock: the crash handler calls back into the office.
  if (crash) Crash(type);
}

std::vector<std::string> Office::trace() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return trace_;
}

void Office::clearTrace() {
  std::lock_guard<std::mutex> guard(mutex_);
  trace_.clear();
}

std::vector<std::string> Office::traceStartingWith(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& line : trace())
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

Behaviour Office::behaviour() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return behaviour_;
}

// Also refills the crash count, so a crash point that was used up can fire again. The trace and
// the counters are left alone.
void Office::setBehaviour(const Behaviour& behaviour) {
  std::lock_guard<std::mutex> guard(mutex_);
  behaviour_ = behaviour;
  crashesLeft_ = behaviour.crashTimes;
}

// Each kind counts by itself from 1, so the first "Frame" and the first "Document" both get 1 and
// the next "Frame" gets 2.
int Office::nextNumber(const std::string& kind) {
  std::lock_guard<std::mutex> guard(mutex_);
  for (auto& c : counters_)
    if (c.first == kind) return ++c.second;
  counters_.emplace_back(kind, 1);
  return 1;
}

// The listener is called without a null check when results are released, so it must be set.
void Office::holdDispatchResult(const Reference<uno::XInterface>& dispatch,
                                const Reference<frame::XDispatchResultListener>& listener) {
  std::lock_guard<std::mutex> guard(mutex_);
  heldResults_.emplace_back(dispatch, listener);
}

int Office::releaseDispatchResults() {
  decltype(heldResults_) held;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    // Taking the whole list under the lock lets a listener hold a new result while it is being
    // notified. Such a result waits for the next release and is not in the returned count.
    held.swap(heldResults_);
  }
  for (auto& [dispatch, listener] : held) {
    record("Dispatch result released");
    listener->dispatchFinished(frame::DispatchResultEvent(dispatch, frame::DispatchResultState::SUCCESS, Any()));
  }
  return int(held.size());
}

namespace {

// The office's help viewer: it shows nothing, it writes down what it was asked to show.
class OfficeHelp : public Help {
 public:
  bool Start(const String& url, const ::Window*) override {
    std::shared_ptr<Office> office;
    {
      // The lock covers only the look at office_. The shared pointer then keeps the office alive
      // while the line is recorded.
      std::lock_guard<std::mutex> guard(mutex_);
      office = office_.lock();
    }
    if (!office) return false;
    office->record("Help start " + OUString(url).toUtf8());
    return true;
  }
  void setOffice(const std::shared_ptr<Office>& office) {
    std::lock_guard<std::mutex> guard(mutex_);
    office_ = office;
  }

 private:
  std::mutex mutex_;
  // Weak, because the viewer is a static object and must not keep an office alive until the
  // program ends.
  std::weak_ptr<Office> office_;
};

}  // namespace

// There is one viewer per process, and being static it outlives the pointer's handover to
// Help::Set. A later call redirects help to the newer office.
void installHelp(const std::shared_ptr<Office>& office) {
  static OfficeHelp help;
  help.setOffice(office);
  Help::Set(&help);
}

std::string describe(const Any& value) {
  switch (value.getValueTypeClass()) {
    case uno::TypeClass_VOID:
      return "void";
    case uno::TypeClass_BOOLEAN:
      return value.get<bool>() ? "true" : "false";
    case uno::TypeClass_STRING:
      return value.get<OUString>().toUtf8();
    case uno::TypeClass_INTERFACE: {
      Reference<uno::XInterface> x;
      value >>= x;
      return describeObject(x);
    }
    default:
      break;
  }
  sal_Int64 number = 0;
  // Extraction to 64 bits also takes the smaller integer types, so they need no cases of their
  // own. A double does not fit and ends up as its type name.
  if (value >>= number) return std::to_string(number);
  beans::PropertyValue property;
  // Recurses into the value: a property Hidden holding true becomes "Hidden=true", and nested
  // sequences get brackets of their own.
  if (value >>= property) return property.Name.toUtf8() + "=" + describe(property.Value);
  beans::NamedValue named;
  if (value >>= named) return named.Name.toUtf8() + "=" + describe(named.Value);
  Sequence<Any> anys;
  if (value >>= anys) return describe(anys);
  Sequence<OUString> strings;
  if (value >>= strings) {
    std::string out = "[";
    for (sal_Int32 i = 0; i < strings.getLength(); ++i) out += (i ? ", " : "") + strings[i].toUtf8();
    return out + "]";
  }
  Sequence<beans::PropertyValue> properties;
  if (value >>= properties) return describe(properties);
  return "<" + value.getValueTypeName().toUtf8() + ">";
}

std::string describe(const Sequence<Any>& values) {
  std::string out = "[";
  for (sal_Int32 i = 0; i < values.getLength(); ++i) out += (i ? ", " : "") + describe(values[i]);
  return out + "]";
}

std::string describe(const Sequence<beans::PropertyValue>& values) {
  std::string out = "[";
  for (sal_Int32 i = 0; i < values.getLength(); ++i)
    out += (i ? ", " : "") + values[i].Name.toUtf8() + "=" + describe(values[i].Value);
  return out + "]";
}

std::string describeObject(const Reference<uno::XInterface>& object) {
  if (!object.is()) return "<null>";
  // A cast across the object, from its interface base to its Traced base. It fails for objects of
  // other classes, which therefore stay nameless.
  if (auto* named = dynamic_cast<Traced*>(object.get())) return "<" + named->traceName() + ">";
  return "<object>";
}

}  // namespace nulloffice
