// The desktop: terminating with and without a veto, documents kept as records, frames.
#include <dez/ada/vivu/beans/XPropertySet.hxx>
#include <dez/ada/vivu/frame/XComponentLoader.hxx>
#include <dez/ada/vivu/frame/XDesktop.hxx>
#include <dez/ada/vivu/frame/XDispatch.hxx>
#include <dez/ada/vivu/frame/XStorable.hxx>
#include <dez/ada/vivu/lang/XInitialization.hxx>
#include <dez/ada/vivu/util/XModifiable.hxx>
#include <cppuhelper/implbase.hxx>
#include <osl/file.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "fixture.hxx"

namespace nulloffice::testing {
namespace {

namespace frame = vivu::frame;
using ::testing::ElementsAre;

// The tests drive the desktop through its public interfaces and set a Behaviour on the shared
// office_ to make it refuse, throw or hold back. They check the result in three places: what the
// call returned, the document records of office_, and the trace lines it wrote. Behaviour is set
// before the call it should affect, and the trace is cleared where setup would add lines of its
// own. Small listener classes note what the desktop calls, in memory that belongs to the test.
class Listener : public cppu::WeakImplHelper<frame::XTerminateListener> {
 public:
  Listener(std::string name, bool veto, std::vector<std::string>* calls) : name_(std::move(name)), veto_(veto), calls_(calls) {}
  void queryTermination(const vivu::lang::EventObject&) override {
    // Noted before the throw, so a listener that vetoes still shows up as asked.
    calls_->push_back(name_ + " asked");
    if (veto_) throw frame::TerminationVetoException(U("not now"));
  }
  void notifyTermination(const vivu::lang::EventObject&) override { calls_->push_back(name_ + " told"); }
  void disposing(const vivu::lang::EventObject&) override {}

 private:
  std::string name_;
  bool veto_;
  // Not owned. Several listeners share one vector, which gives the order of calls across them, and
  // it must outlive any call to them.
  std::vector<std::string>* calls_;
};

// Builds the argument list in the order given, which the trace repeats: Referer and then Hidden
// come out as [Referer=..., Hidden=true]. An empty list gives an empty sequence.
Sequence<vivu::beans::PropertyValue> Args(std::initializer_list<std::pair<const char*, Any>> values) {
  Sequence<vivu::beans::PropertyValue> out(sal_Int32(values.size()));
  sal_Int32 i = 0;
  for (const auto& [name, value] : values)
    out[i++] = vivu::beans::PropertyValue(U(name), 0, value, vivu::beans::PropertyState_DIRECT_VALUE);
  return out;
}

using DesktopTest = OfficeTest;

// Comparing two UNO references compares object identity, so this holds only if both calls reached
// the same object.
TEST_F(DesktopTest, OneDesktopPerOffice) {
  auto a = Create<frame::XDesktop>("dez.ada.vivu.frame.Desktop");
  auto b = Create<frame::XDesktop>("dez.ada.vivu.frame.Desktop");
  ASSERT_TRUE(a.is());
  EXPECT_TRUE(a == b);
}

// One row of the termination table: who refuses, then the expected result, trace line and listener
// calls. The name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores.
struct TerminateCase {
  const char* name;
  bool firstVetoes;
  bool documentRefuses;
  bool quickstart;
  bool suspendQuickstartVeto;
  bool expected;
  const char* line;
  std::vector<std::string> calls;
};

// Each row runs as a test of its own with a new service manager, so listeners and documents do not
// carry over from one row to the next.
class TerminateTest : public OfficeTest, public ::testing::WithParamInterface<TerminateCase> {};

TEST_P(TerminateTest, AsksEveryListenerBeforeAnythingCloses) {
  const TerminateCase& c = GetParam();
  Behaviour b;
  b.vetoTermination = c.documentRefuses;
  office_->setBehaviour(b);
  auto desktop = Create<frame::XDesktop>("dez.ada.vivu.frame.Desktop");
  auto loader = Create<frame::XComponentLoader>("dez.ada.vivu.frame.Desktop");
  // One open document is enough to tell the outcomes apart at the end: it is still recorded after
  // a refusal and gone after an agreed termination.
  loader->loadComponentFromURL(U("private:factory/swriter"), U("_default"), 0, {});
  // Must come before the two listeners below. The quickstarter is then asked first, and its veto
  // leaves the calls empty.
  if (c.quickstart) Create<vivu::lang::XInitialization>("dez.ada.vivu.office.Quickstart", {Any(true)});
  std::vector<std::string> calls;
  desktop->addTerminateListener(new Listener("first", c.firstVetoes, &calls));
  desktop->addTerminateListener(new Listener("second", false, &calls));
  // Set in every row, to false as well, so the result does not lean on the property's default.
  Reference<vivu::beans::XPropertySet>(desktop, vivu::uno::UNO_QUERY)
      ->setPropertyValue(U("SuspendQuickstartVeto"), Any(c.suspendQuickstartVeto));
  office_->clearTrace();

  EXPECT_EQ(bool(desktop->terminate()), c.expected);
  // Shows how far the termination got. In listener_veto the first listener throws, so the second
  // is not asked; in document_refuses both are asked but neither is told, since the refusal comes
  // between the two rounds.
  EXPECT_EQ(calls, c.calls);
  EXPECT_THAT(office_->traceStartingWith("Desktop terminate"), ElementsAre(c.line));
  // A refused termination leaves the documents open; a done one closes them.
  EXPECT_EQ(office_->documents().size(), c.expected ? 0u : 1u);
}

// The rows stop at successive stages: a veto from the quickstarter, from the first listener, from
// the document, or none at all. Only the agreed rows hold "told" entries, and these follow after
// all the "asked" ones.
INSTANTIATE_TEST_SUITE_P(
    Cases, TerminateTest,
    ::testing::Values(
        TerminateCase{"agreed", false, false, false, false, true, "Desktop terminate -> true",
                      {"first asked", "second asked", "first told", "second told"}},
        TerminateCase{"listener_veto", true, false, false, false, false, "Desktop terminate -> false (a listener vetoed)",
                      {"first asked"}},
        TerminateCase{"document_refuses", false, true, false, false, false,
                      "Desktop terminate -> false (a document refused to close)", {"first asked", "second asked"}},
        // The quickstarter's listener came first; it keeps the office unless told to stand aside.
        TerminateCase{"quickstart_veto", false, false, true, false, false, "Desktop terminate -> false (a listener vetoed)", {}},
        TerminateCase{"quickstart_suspended", false, false, true, true, true, "Desktop terminate -> true",
                      {"first asked", "second asked", "first told", "second told"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Three separate service instances are made, yet the whole trace may hold one registration: the
// second start must not add another, nor may the instance started with false.
TEST_F(DesktopTest, QuickstartStartedTwiceVetoesOnce) {
  Create<vivu::lang::XInitialization>("dez.ada.vivu.office.Quickstart", {Any(true)});
  Create<vivu::lang::XInitialization>("dez.ada.vivu.office.Quickstart", {Any(true)});
  Create<vivu::lang::XInitialization>("dez.ada.vivu.office.Quickstart", {Any(false)});
  EXPECT_EQ(office_->traceStartingWith("Desktop addTerminateListener").size(), 1u);
}

TEST_F(DesktopTest, KeepsEachDocumentAsARecord) {
  auto loader = Create<frame::XComponentLoader>("dez.ada.vivu.frame.Desktop");
  // The "%20" must survive: the record and the trace both show the URL as it was passed in, not
  // decoded.
  auto doc = loader->loadComponentFromURL(U("file:///tmp/a%20b.sxw"), U("_blank"), 0,
                                          Args({{"Referer", Any(U("private:OpenEvent"))}, {"Hidden", Any(true)}}));
  auto fresh = loader->loadComponentFromURL(U("private:factory/scalc"), U("_default"), 0, {});
  ASSERT_TRUE(doc.is());
  ASSERT_TRUE(fresh.is());
  // Only the second document is changed, and before the records are fetched, so the two flags
  // below also show that the state is kept for each document separately.
  Reference<vivu::util::XModifiable>(fresh, vivu::uno::UNO_QUERY)->setModified(true);

  auto docs = office_->documents();
  ASSERT_EQ(docs.size(), 2u);
  EXPECT_EQ(docs[0].url, "file:///tmp/a%20b.sxw");
  EXPECT_EQ(docs[0].arguments.size(), 2u);
  EXPECT_FALSE(docs[0].modified);
  // A new document has no location, only a title, and that is what an emergency save names it by.
  EXPECT_EQ(docs[1].url, "");
  EXPECT_EQ(docs[1].loadedFrom, "private:factory/scalc");
  EXPECT_TRUE(docs[1].modified);
  // The load passed no arguments, so this single entry was added by the office itself.
  ASSERT_EQ(docs[1].arguments.size(), 1u);
  EXPECT_EQ(docs[1].arguments[0].Name, U("Title"));
  EXPECT_EQ(office_->traceStartingWith("Desktop loadComponentFromURL")[0],
            "Desktop loadComponentFromURL file:///tmp/a%20b.sxw _blank 0 [Referer=private:OpenEvent, Hidden=true] -> "
            "<Document 1> in <Frame 1>");
}

TEST_F(DesktopTest, RefusedLoadsGiveNothingAndMakeNoFrame) {
  Behaviour b;
  // The text is looked for within the URL, so broken.sxw is refused and fine.sxw is not. The later
  // "*" refuses every load.
  b.refuseLoad = "broken";
  office_->setBehaviour(b);
  auto loader = Create<frame::XComponentLoader>("dez.ada.vivu.frame.Desktop");
  EXPECT_FALSE(loader->loadComponentFromURL(U("file:///tmp/broken.sxw"), U("_default"), 0, {}).is());
  // Refused although it does not contain "broken": a command URL is not a document.
  EXPECT_FALSE(loader->loadComponentFromURL(U(".uno:Open"), U("_default"), 0, {}).is());
  EXPECT_TRUE(loader->loadComponentFromURL(U("file:///tmp/fine.sxw"), U("_default"), 0, {}).is());
  b.refuseLoad = "*";
  office_->setBehaviour(b);
  EXPECT_FALSE(loader->loadComponentFromURL(U("file:///tmp/fine.sxw"), U("_default"), 0, {}).is());
  EXPECT_EQ(office_->documents().size(), 1u);
  EXPECT_EQ(office_->traceStartingWith("Desktop loadComponentFromURL")[0],
            "Desktop loadComponentFromURL file:///tmp/broken.sxw _default 0 [] -> nothing");

  // Starts again from the defaults, so that the "*" refusal is gone and the load gets as far as
  // throwing.
  b = {};
  b.throwLoad = "bad";
  office_->setBehaviour(b);
  // Unlike a refusal, which returns an empty reference, this failure reaches the caller as an
  // exception. The trace still gets its line, and no record is added.
  EXPECT_THROW(loader->loadComponentFromURL(U("file:///tmp/bad.sxw"), U("_default"), 0, {}), vivu::io::IOException);
  EXPECT_EQ(office_->traceStartingWith("Desktop loadComponentFromURL").back(),
            "Desktop loadComponentFromURL file:///tmp/bad.sxw _default 0 [] -> throws IOException");
  EXPECT_EQ(office_->documents().size(), 1u);
}

// What the emergency save walks: frames by index, their controllers and models.
TEST_F(DesktopTest, DocumentsAreReachedThroughTheFramesAndStoreRealCopies) {
  auto loader = Create<frame::XComponentLoader>("dez.ada.vivu.frame.Desktop");
  loader->loadComponentFromURL(U("file:///tmp/a.sxw"), U("_default"), 0,
                               Args({{"FilterName", Any(U("writer8"))}, {"Password", Any(U("s3cret"))}}));
  auto supplier = Create<frame::XFramesSupplier>("dez.ada.vivu.frame.Desktop");
  // The frame container is kept for the whole test and is asked again after the dispose below,
  // which shows that it is a live view and not a copy.
  Reference<vivu::container::XIndexAccess> frames(supplier->getFrames(), vivu::uno::UNO_QUERY);
  ASSERT_EQ(frames->getCount(), 1);
  // With one frame the only valid index is 0, so 1 is the first one out of range.
  EXPECT_THROW(frames->getByIndex(1), vivu::lang::IndexOutOfBoundsException);
  Reference<frame::XFrame> f(frames->getByIndex(0), vivu::uno::UNO_QUERY);
  ASSERT_TRUE(f.is());
  Reference<frame::XModel> model = f->getController()->getModel();
  ASSERT_TRUE(model.is());
  EXPECT_EQ(model->getURL(), U("file:///tmp/a.sxw"));

  auto dir = std::filesystem::temp_directory_path() / ("nulloffice-" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(dir);
  OUString url;
  osl_getFileURLFromSystemPath(OUString::fromUtf8((dir / "backup.tmp").string()), &url);
  Reference<frame::XStorable> storable(model, vivu::uno::UNO_QUERY);
  // The arguments of the store call end up in the written text, which lets the test check that the
  // password was handed through to the copy.
  storable->storeToURL(url, Args({{"Password", Any(U("s3cret"))}}));
  std::string text;
  {
    // The inner block closes the stream before the directory is removed, since Windows does not
    // delete a file that is still open.
    std::ifstream in(dir / "backup.tmp");
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  EXPECT_NE(text.find("loaded from file:///tmp/a.sxw"), std::string::npos);
  EXPECT_NE(text.find("Password=s3cret"), std::string::npos);
  // Only a location that can be written to will do; this URL names no file, and the failure comes
  // as an IOException.
  EXPECT_THROW(storable->storeToURL(U("private:nowhere"), {}), vivu::io::IOException);
  std::filesystem::remove_all(dir);

  // Disposing the document closes its frame.
  model->dispose();
  EXPECT_FALSE(frames->hasElements());
  // The closed frame was the only one, so no other can take over as the active frame.
  EXPECT_FALSE(supplier->getActiveFrame().is());
}

TEST_F(DesktopTest, VetoedCloseKeepsTheDocumentAndDisposeStillEndsIt) {
  Behaviour b;
  b.vetoClose = true;
  office_->setBehaviour(b);
  auto loader = Create<frame::XComponentLoader>("dez.ada.vivu.frame.Desktop");
  auto doc = loader->loadComponentFromURL(U("file:///tmp/a.sxw"), U("_blank"), 0, {});
  Reference<vivu::util::XCloseable> closeable(doc, vivu::uno::UNO_QUERY);
  ASSERT_TRUE(closeable.is());
  // The veto is an exception, and the document must still be recorded after it.
  EXPECT_THROW(closeable->close(true), vivu::util::CloseVetoException);
  EXPECT_EQ(office_->documents().size(), 1u);
  // Dispose is not a request: the same veto setting does not hold it back, and the record goes
  // away. The trace shows both attempts in order.
  doc->dispose();
  EXPECT_TRUE(office_->documents().empty());
  EXPECT_THAT(office_->traceStartingWith("Document 1"), ElementsAre("Document 1 close true -> vetoed", "Document 1 dispose"));
}

TEST_F(DesktopTest, StartPageFrame) {
  auto desktop = Create<frame::XFrame>("dez.ada.vivu.frame.Desktop");
  Reference<frame::XFrame> f = desktop->findFrame(U("_blank"), 0);
  ASSERT_TRUE(f.is());
  EXPECT_FALSE(desktop->findFrame(U("_blank"), 0) == f);  // each "_blank" is a new frame
  // The start page takes the frame's container window as its argument, so the frame has to be
  // found first.
  auto backing = Create<frame::XController>("dez.ada.vivu.comp.sfx2.view.BackingComp", {Any(f->getContainerWindow())});
  ASSERT_TRUE(backing.is());
  // One object serves as both window and controller, which is why the trace names <BackingComp>
  // twice in the setComponent line.
  Reference<vivu::awt::XWindow> window(backing, vivu::uno::UNO_QUERY);
  ASSERT_TRUE(window.is());
  EXPECT_FALSE(backing->getModel().is());  // the start page has no document
  // Drops the lines of the creation above, because the check below compares the entire trace and
  // not just lines with a certain start.
  office_->clearTrace();
  // The three steps follow the order of the expected trace: the component goes into the frame, the
  // controller learns of its frame, and then the window is shown.
  EXPECT_TRUE(f->setComponent(window, backing));
  backing->attachFrame(f);
  f->getContainerWindow()->setVisible(true);
  EXPECT_THAT(office_->trace(), ElementsAre("Frame 1 setComponent <BackingComp> <BackingComp>",
                                            "BackingComp attachFrame <Frame 1>", "Window 1 setVisible true"));
  EXPECT_TRUE(office_->documents().empty());
}

// Reports its own destruction through the flag, which must outlive the object. The flag turns true
// only when the last reference is released, so it shows that nothing holds on to the listener any
// more.
class Tracked : public cppu::WeakImplHelper<frame::XTerminateListener> {
 public:
  explicit Tracked(bool* gone) : gone_(gone) {}
  ~Tracked() override { *gone_ = true; }
  void queryTermination(const vivu::lang::EventObject&) override {}
  void notifyTermination(const vivu::lang::EventObject&) override {}
  void disposing(const vivu::lang::EventObject&) override {}

 private:
  bool* gone_;
};

// The launcher's terminate listeners are its own objects: they must be let go of while the
// program still runs, when the service manager ends, not at the program's exit.
TEST_F(DesktopTest, EndOfTheServiceManagerEndsTheDesktop) {
  bool gone = false;
  // The test keeps no reference to the listener, so from here on it lives only through the
  // desktop's hold on it.
  Create<frame::XDesktop>("dez.ada.vivu.frame.Desktop")->addTerminateListener(new Tracked(&gone));
  Create<frame::XComponentLoader>("dez.ada.vivu.frame.Desktop")->loadComponentFromURL(U("private:factory/swriter"), U("_default"), 0, {});
  // Rules out that the listener was let go of too early, which would make the check after the
  // dispose pass for the wrong reason.
  EXPECT_FALSE(gone);
  Reference<vivu::lang::XComponent>(manager_, vivu::uno::UNO_QUERY_THROW)->dispose();
  EXPECT_TRUE(gone);
  EXPECT_TRUE(office_->documents().empty());
}

// Collects the state of each result, so a test can count the notifications as well as read them.
class ResultListener : public cppu::WeakImplHelper<frame::XDispatchResultListener> {
 public:
  void dispatchFinished(const frame::DispatchResultEvent& e) override { states.push_back(e.State); }
  void disposing(const vivu::lang::EventObject&) override {}
  std::vector<sal_Int16> states;
};

TEST_F(DesktopTest, CommandsAreDispatchedNotifyingOrPlain) {
  auto provider = Create<frame::XDispatchProvider>("dez.ada.vivu.frame.Desktop");
  vivu::util::URL url;
  url.Complete = U("slot:5500");
  // A file URL is a document and not a command, so no dispatch is offered for it.
  EXPECT_FALSE(provider->queryDispatch([] { vivu::util::URL u; u.Complete = U("file:///a"); return u; }(), U(""), 0).is());
  Reference<frame::XNotifyingDispatch> notifying(provider->queryDispatch(url, U(""), 0), vivu::uno::UNO_QUERY);
  ASSERT_TRUE(notifying.is());
  // Held by rtl::Reference so that the object stays alive through the calls and its states can
  // still be read as a plain member.
  rtl::Reference<ResultListener> listener(new ResultListener);
  notifying->dispatchWithNotification(url, {}, listener.get());
  EXPECT_THAT(listener->states, ElementsAre(frame::DispatchResultState::SUCCESS));

  Behaviour b;
  b.notifyingDispatch = false;
  office_->setBehaviour(b);
  // The dispatch is queried again after the setting changed. The new object still dispatches but
  // lacks the notifying interface, so a caller has to query for that and cope with an empty
  // reference.
  Reference<frame::XDispatch> plain = provider->queryDispatch(url, U(""), 0);
  ASSERT_TRUE(plain.is());
  EXPECT_FALSE(Reference<frame::XNotifyingDispatch>(plain, vivu::uno::UNO_QUERY).is());
  plain->dispatch(url, {});
  EXPECT_EQ(office_->traceStartingWith("Dispatch").back(), "Dispatch dispatch slot:5500 []");
}

TEST_F(DesktopTest, HeldDispatchResultsReachTheListenerOnTheReleasingThread) {
  Behaviour b;
  b.holdDispatchResults = true;
  office_->setBehaviour(b);
  auto provider = Create<frame::XDispatchProvider>("dez.ada.vivu.frame.Desktop");
  vivu::util::URL url;
  url.Complete = U(".uno:Open");
  Reference<frame::XNotifyingDispatch> notifying(provider->queryDispatch(url, U(""), 0), vivu::uno::UNO_QUERY);
  ASSERT_TRUE(notifying.is());
  rtl::Reference<ResultListener> listener(new ResultListener);
  notifying->dispatchWithNotification(url, {}, listener.get());
  notifying->dispatchWithNotification(url, {}, listener.get());
  // Both dispatches have returned by now, yet nothing was delivered: the results wait in the
  // office.
  EXPECT_TRUE(listener->states.empty());
  int released = 0;
  // The results are delivered during this call, on the new thread. Joining at once makes it
  // correct to read released and the listener's states afterwards without a lock.
  std::thread([&] { released = office_->releaseDispatchResults(); }).join();
  EXPECT_EQ(released, 2);
  EXPECT_THAT(listener->states, ElementsAre(frame::DispatchResultState::SUCCESS, frame::DispatchResultState::SUCCESS));
  // The first release emptied the queue, so a second one finds nothing and no result is delivered
  // twice.
  EXPECT_EQ(office_->releaseDispatchResults(), 0);
}

TEST_F(DesktopTest, DocumentsThatLoadChangedAndStoresThatFailHalfWay) {
  Behaviour b;
  b.loadModified = true;
  b.failStore = true;
  office_->setBehaviour(b);
  auto loader = Create<frame::XComponentLoader>("dez.ada.vivu.frame.Desktop");
  Reference<frame::XStorable> storable(loader->loadComponentFromURL(U("file:///tmp/b.sxw"), U("_default"), 0, {}),
                                       vivu::uno::UNO_QUERY);
  ASSERT_TRUE(storable.is());
  // Nothing has touched the document since the load, so the flag can only come from loadModified.
  EXPECT_TRUE(Reference<vivu::util::XModifiable>(storable, vivu::uno::UNO_QUERY)->isModified());
  auto dir = std::filesystem::temp_directory_path() / ("nulloffice-" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(dir);
  OUString url;
  osl_getFileURLFromSystemPath(OUString::fromUtf8((dir / "copy.tmp").string()), &url);
  EXPECT_THROW(storable->storeToURL(url, {}), vivu::io::IOException);
  // What a full disk leaves: part of the copy.
  EXPECT_GT(std::filesystem::file_size(dir / "copy.tmp"), 0u);
  // Together with the lower bound this places the failure in the middle of writing, neither before
  // the first byte nor after a long text.
  EXPECT_LT(std::filesystem::file_size(dir / "copy.tmp"), 40u);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace nulloffice::testing
