// What the office opens once start-up is over, the recovery of an emergency save over real
// backup files, the application events, and command-line paths made URLs.
#include "officefixture.hxx"

#include <gmock/gmock.h>

#include <dez/ada/vivu/util/XModifiable.hxx>
#include <svtools/recoverylist.hxx>
#include <vcl/help.hxx>

#include "acceptors.hxx"
#include "emergencysave.hxx"
#include "launcharguments.hxx"
#include "officeapp.hxx"
#include "startupdocuments.hxx"

namespace desktop::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The caller owns the returned object. Each test here puts it straight into a unique_ptr, so an
// early return from a failed ASSERT still frees it.
LaunchArguments* Arguments(const std::vector<std::string>& args) {
  std::vector<OUString> list;
  for (const std::string& a : args) list.push_back(U(a));
  return new LaunchArguments(list);
}

// Fills in just the event's name and its data and leaves the two leading fields empty, as the
// handler is expected to choose its action by the name alone. Events such as "HELP" or
// "SaveDocuments" leave the data out and get an empty string.
ApplicationEvent Event(const char* name, const std::string& data = std::string()) {
  return ApplicationEvent(String(), ByteString(), ByteString(name), String(U(data)));
}

// One row of the start-up rules: what the office is given, then what it must do. The first group
// of fields sets the scene, and help, asked and loads are the expected outcome.
struct StartCase {
  const char* name;
  std::vector<std::string> args;
  std::string modules;    // the installed modules
  bool recoveryEntry;     // the last emergency save left one document
  bool startPage;         // the start page was shown instead of a document
  const char* help;       // the help page started, or nullptr
  bool asked;             // the recovery question came
  // The entry "$backup" stands for the URL of the saved copy. That URL depends on root_, which is
  // known only once the test runs, so the test replaces it there.
  std::vector<std::string> loads;  // the URLs loaded, in order
};

// Runs once for each StartCase, with a fixture built for that row, so one row's recovery entry and
// trace are not seen through another row's fixture object.
class StartupDecisionTest : public OfficeFixture, public ::testing::WithParamInterface<StartCase> {
 protected:
  // GetParam() is already usable in the constructor, so the row's installed modules reach the base
  // fixture before its SetUp runs.
  StartupDecisionTest() : OfficeFixture(GetParam().modules) {}
};

// Sets up the row, calls openStartupDocuments once and compares three results: the help pages
// started, the number of recovery questions and the URLs loaded. The file and the recovery entry
// are separate: the backup file is written for every row, and a row without an entry must neither
// ask about it nor load it.
TEST_P(StartupDecisionTest, OpensWhatTheRulesSay) {
  const StartCase& c = GetParam();
  fs::create_directories(root_ / "user" / "user" / "backup");
  std::string backup = FileUrl(root_ / "user" / "user" / "backup" / "1.tmp");
  std::ofstream(root_ / "user" / "user" / "backup" / "1.tmp") << "saved";
  // The fields are the document's own URL, its filter and the URL of the saved copy. The entry
  // goes into storage that separate RecoveryList objects share, so the code under test finds it
  // through an object of its own.
  if (c.recoveryEntry) RecoveryList().Add({U("file:///docs/saved.sxw"), U("writer8"), U(backup)});
  std::unique_ptr<LaunchArguments> arguments(Arguments(c.args));
  // This is a global, so it is set back to false below. Left at true, it would keep later tests in
  // the same process from opening a default document.
  startPageShown = c.startPage;
  // Pushed for every row, even those that expect no question. An unexpected question then gets an
  // answer and shows up in the count below.
  answers_.Push(RET_YES);
  openStartupDocuments(*arguments);
  // Runs what the call has posted, so that delayed actions are in the trace before it is read.
  Pump();
  startPageShown = false;

  auto help = Trace("Help start");
  if (c.help) {
    EXPECT_THAT(help, ElementsAre(std::string("Help start ") + c.help)) << c.name;
  } else {
    EXPECT_THAT(help, IsEmpty()) << c.name;
  }
  // Counts the questions shown, not the answers left over: a row that is not asked still has its
  // RET_YES waiting.
  EXPECT_EQ(answers_.Shown().size(), c.asked ? 1u : 0u) << c.name;
  // An entry nobody asked about stays for the next start.
  if (c.recoveryEntry) EXPECT_EQ(RecoveryList().IsEmpty(), c.asked) << c.name;
  std::vector<std::string> loads, expected;
  for (const std::string& line : Trace("Desktop loadComponentFromURL")) {
    // Takes the URL out of a trace line: the prefix is cut off and the rest kept up to the first
    // space. "Desktop loadComponentFromURL private:factory/sdraw _default 0 []" gives
    // "private:factory/sdraw". A URL with an unescaped space would be cut short.
    std::string rest = line.substr(std::string("Desktop loadComponentFromURL ").size());
    loads.push_back(rest.substr(0, rest.find(' ')));
  }
  for (const std::string& url : c.loads) expected.push_back(url == "$backup" ? backup : url);
  // Compares the whole list, so an additional load, a missing one or a wrong order fails, and a
  // row with empty loads proves that nothing was opened.
  EXPECT_EQ(loads, expected) << c.name << "\n" << Dump();
}

const std::string kAll = "Writer=true\nCalc=true\nDraw=true\nImpress=true\nMath=true\n";

// Several rows hold a condition that would act if the rule under test did not win. The server row
// has both a recovery entry and a document, yet expects no question and no load. With "-writer"
// and just Calc installed, the default becomes private:factory/scalc; with Draw and Impress it is
// simpress. The restored row expects "$backup" alone, since a restored document replaces the
// default.
INSTANTIATE_TEST_SUITE_P(
    Rules, StartupDecisionTest,
    ::testing::Values(
        StartCase{"a help option wins over everything", {"-helpcalc", "file:///docs/a.sxw"}, kAll, true, false,
                  "vnd.ded.aved.help://scalc/start?Language=zh-CN&System=WIN", false, {}},
        StartCase{"quickstart ignores help options and opens no default", {"-quickstart", "-helpcalc"}, kAll, false, false,
                  nullptr, false, {}},
        StartCase{"no recovery without an entry", {}, kAll, false, false, nullptr, false, {"private:factory/swriter"}},
        StartCase{"no recovery with -norestore", {"-norestore"}, kAll, true, false, nullptr, false, {"private:factory/swriter"}},
        StartCase{"no recovery, documents or default as a server", {"-server", "file:///docs/a.sxw"}, kAll, true, false,
                  nullptr, false, {}},
        StartCase{"a printer without documents is no request", {"-pt", "Hall"}, kAll, false, false, nullptr, false,
                  {"private:factory/swriter"}},
        StartCase{"a restored document is enough", {}, kAll, true, false, nullptr, true, {"$backup"}},
        StartCase{"command-line documents and no default", {"file:///docs/a.sxw"}, kAll, false, false, nullptr, false,
                  {"file:///docs/a.sxw"}},
        StartCase{"a module that is not installed falls back", {"-writer"}, "Calc=true\n", false, false, nullptr, false,
                  {"private:factory/scalc"}},
        StartCase{"the module given", {"-draw"}, kAll, false, false, nullptr, false, {"private:factory/sdraw"}},
        StartCase{"fallback order: presentation before drawing", {}, "Draw=true\nImpress=true\n", false, false, nullptr, false,
                  {"private:factory/simpress"}},
        StartCase{"formulas are no default", {}, "Math=true\n", false, false, nullptr, false, {}},
        StartCase{"nothing installed opens nothing", {}, "", false, false, nullptr, false, {}},
        StartCase{"invisible", {"-invisible"}, kAll, false, false, nullptr, false, {}},
        StartCase{"bean", {"-bean"}, kAll, false, false, nullptr, false, {}},
        StartCase{"no default asked for", {"-nodefault"}, kAll, false, false, nullptr, false, {}},
        StartCase{"the start page instead", {}, kAll, false, true, nullptr, false, {}}),
    [](const ::testing::TestParamInfo<StartCase>& info) {
      // GoogleTest accepts only letters, digits and underscores here, so "no recovery with
      // -norestore" becomes "no_recovery_with__norestore".
      std::string name;
      // The cast matters because isalnum is undefined for negative values, which a plain char may
      // hold for bytes above 127.
      for (char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

using StartupDocumentsTest = OfficeFixture;

// The office ends by way of a posted event and not inside openDefaultDocument. The trace is
// therefore checked twice, before and after Pump, and the caller can rely on the desktop still
// being there when the call returns.
TEST_F(StartupDocumentsTest, ADefaultDocumentThatCannotOpenEndsTheOffice) {
  nulloffice::Behaviour refuse;
  refuse.refuseLoad = "*";
  office_->setBehaviour(refuse);
  std::unique_ptr<LaunchArguments> none(Arguments({"-nologo"}));
  openDefaultDocument(*none);
  EXPECT_THAT(Trace("Desktop terminate"), IsEmpty());  // posted, not run yet
  Pump();
  EXPECT_THAT(Trace("Desktop terminate"), ElementsAre("Desktop terminate -> true"));
}

// Three saved documents, each answered in turn, over real files in the backup folder.
class RecoveryTest : public OfficeFixture {
 protected:
  // The base SetUp must come first, as the paths below are built on root_. The entries then cover
  // three kinds: a saved copy of a document with a location, a saved copy of a new document, and a
  // document that is its own backup.
  void SetUp() override {
    OfficeFixture::SetUp();
    backupFolder_ = root_ / "user" / "user" / "backup";
    fs::create_directories(backupFolder_);
    fs::create_directories(root_ / "docs");
    for (const char* name : {"1.tmp", "exc2.sav"}) std::ofstream(backupFolder_ / name) << "saved";
    std::ofstream(root_ / "docs" / "three.sxw") << "the user's own";
    // The order counts, because the pushed answers are matched to the questions in this order. The
    // second entry has a title where the others have a URL, and no filter.
    entries_ = {
        {U(FileUrl(root_ / "docs" / "one.sxw")), U("writer8"), U(FileUrl(backupFolder_ / "1.tmp"))},
        {U("Untitled 2"), U(""), U(FileUrl(backupFolder_ / "exc2.sav"))},
        // Kept as it was: its backup is the document itself.
        {U(FileUrl(root_ / "docs" / "three.sxw")), U("calc8"), U(FileUrl(root_ / "docs" / "three.sxw"))},
    };
    // A local object is enough to store the entries: they outlive it, and the RecoveryList()
    // temporaries in the tests read the same list.
    RecoveryList list;
    for (const RecoveryEntry& e : entries_) list.Add(e);
  }
  bool Kept(const fs::path& file) { return fs::exists(file); }
  // Keeps everything between the call's name and " -> ", which comes before the result: URL,
  // target frame, flags and load arguments. A line without " -> " is kept to its end, since find
  // then returns npos and substr takes the rest.
  std::vector<std::string> LoadArguments() {
    std::vector<std::string> out;
    for (const std::string& line : Trace("Desktop loadComponentFromURL")) {
      std::string rest = line.substr(std::string("Desktop loadComponentFromURL ").size());
      out.push_back(rest.substr(0, rest.find(" -> ")));
    }
    return out;
  }
  fs::path backupFolder_;
  std::vector<RecoveryEntry> entries_;
};

// Two answers serve three entries. The third is opened without a question because its source and
// backup URL are the same, so the count of questions must stay at 2.
TEST_F(RecoveryTest, YesOpensNoDeletesAndTheKeptDocumentIsNeverAsked) {
  answers_.Push(RET_YES);
  answers_.Push(RET_NO);
  std::unique_ptr<LaunchArguments> none(Arguments({"-nologo"}));
  openStartupDocuments(*none);
  EXPECT_EQ(answers_.Shown().size(), 2u);
  std::string one = Utf8(entries_[0].sourceUrl);
  std::string three = Utf8(entries_[2].backupUrl);
  // A salvaged copy is loaded from the backup folder and told its real location in SalvagedFile.
  // The kept document is loaded from its own place and needs no more than the referer.
  EXPECT_THAT(LoadArguments(),
              ElementsAre(Utf8(entries_[0].backupUrl) + " _default 0 [Referer=private:user, AsTemplate=false, SalvagedFile=" + one + "]",
                          three + " _default 0 [Referer=private:user]"))
      << Dump();
  // The copy carries its source and filter again.
  EXPECT_TRUE(Traced("Document 1 attachResource " + one + " [Referer=private:user, AsTemplate=false, SalvagedFile=" + one +
                     ", FilterName=writer8]"))
      << Dump();
  EXPECT_TRUE(Kept(backupFolder_ / "1.tmp"));  // a loaded copy stays
  // Declining a copy deletes it. The user's own file, checked next, must survive although it is
  // recorded as a backup too.
  EXPECT_FALSE(Kept(backupFolder_ / "exc2.sav"));
  EXPECT_TRUE(Kept(root_ / "docs" / "three.sxw"));
  EXPECT_TRUE(RecoveryList().IsEmpty());
  EXPECT_THAT(Trace("Desktop loadComponentFromURL private:factory"), IsEmpty());  // restored: no default
  // The question names the document.
  EXPECT_NE(Utf8(answers_.Shown()[0].message).find(one), std::string::npos);
}

// The second entry's source is "Untitled 2", which is no URL. Its copy is therefore loaded with
// AsTemplate=true and an empty SalvagedFile, and no location is attached to it afterwards. The
// first entry is declined, so this copy becomes Document 1 and the kept document is the second
// load.
TEST_F(RecoveryTest, ASavedNewDocumentComesBackAsANewOne) {
  answers_.Push(RET_NO);
  answers_.Push(RET_YES);
  std::unique_ptr<LaunchArguments> none(Arguments({"-nologo"}));
  openStartupDocuments(*none);
  auto loads = LoadArguments();
  ASSERT_EQ(loads.size(), 2u) << Dump();
  EXPECT_EQ(loads[0], Utf8(entries_[1].backupUrl) + " _default 0 [Referer=private:user, AsTemplate=true, SalvagedFile=]");
  EXPECT_THAT(Trace("Document 1 attachResource"), IsEmpty());  // a title is no location
  EXPECT_FALSE(Kept(backupFolder_ / "1.tmp"));
}

// One RET_CANCEL settles all the entries: no further question comes, both copies are deleted and
// the list is emptied. Not even the kept document is opened, so the default document appears as in
// a start without recovery.
TEST_F(RecoveryTest, CancelDeletesEveryCopyButTheUsersOwnDocument) {
  answers_.Push(RET_CANCEL);
  std::unique_ptr<LaunchArguments> none(Arguments({"-nologo"}));
  openStartupDocuments(*none);
  EXPECT_EQ(answers_.Shown().size(), 1u);
  EXPECT_FALSE(Kept(backupFolder_ / "1.tmp"));
  EXPECT_FALSE(Kept(backupFolder_ / "exc2.sav"));
  EXPECT_TRUE(Kept(root_ / "docs" / "three.sxw"));
  EXPECT_TRUE(RecoveryList().IsEmpty());
  EXPECT_THAT(LoadArguments(), ElementsAre("private:factory/swriter _default 0 []"));  // nothing restored
}

// A recorded backup URL is not enough to have something deleted; it must lie inside the backup
// folder. The entries are still used up, with one question each.
TEST_F(RecoveryTest, DeclinedEntriesDeleteNothingOutsideTheBackupFolder) {
  // Empties the list that SetUp filled. entries_[0] merely receives each entry taken, so its
  // contents mean nothing in the rest of this test.
  while (RecoveryList().TakeNext(entries_[0])) {
  }
  fs::create_directories(root_ / "elsewhere");
  std::ofstream(root_ / "elsewhere" / "x.tmp") << "not a backup";
  RecoveryList list;
  list.Add({U("file:///docs/a.sxw"), U(""), U(FileUrl(root_ / "elsewhere" / "x.tmp"))});
  list.Add({U("file:///docs/b.sxw"), U(""), U(FileUrl(backupFolder_) + "/../elsewhere/x.tmp")});
  // The backup folder itself is recorded as a backup. It is not inside itself, so it has to stay.
  list.Add({U("file:///docs/c.sxw"), U(""), U(FileUrl(backupFolder_))});
  answers_.Push(RET_NO);
  answers_.Push(RET_NO);
  // The last answer is RET_CANCEL so that the deletion after a cancel meets the same limit as the
  // one after a no.
  answers_.Push(RET_CANCEL);
  std::unique_ptr<LaunchArguments> none(Arguments({"-nologo"}));
  openStartupDocuments(*none);
  EXPECT_EQ(answers_.Shown().size(), 3u);
  EXPECT_TRUE(Kept(root_ / "elsewhere" / "x.tmp"));
  EXPECT_TRUE(Kept(backupFolder_));
}

// The document already has FilterName=old among its arguments. The recorded filter must take its
// place, leaving one FilterName with the value writer8, not a second one beside the old.
TEST_F(RecoveryTest, AnExistingFilterIsReplaced) {
  rtl::Reference<BareDesktop> desktop(new BareDesktop);
  desktop->documentArguments = {vivu::beans::PropertyValue(U("FilterName"), 0, vivu::uno::Any(U("old")),
                                                           vivu::beans::PropertyState_DIRECT_VALUE)};
  UseDesktop(desktop);
  answers_.Push(RET_YES);
  answers_.Push(RET_NO);
  std::unique_ptr<LaunchArguments> none(Arguments({"-nologo"}));
  openStartupDocuments(*none);
  ASSERT_GE(desktop->log.size(), 2u);
  EXPECT_EQ(desktop->log[1], "attachResource " + Utf8(entries_[0].sourceUrl) + " [FilterName=writer8]");
}

// The first entry's load throws. The question for the second still comes and the third is still
// opened, so the exception ends neither the loop nor the start.
TEST_F(RecoveryTest, ALoadThatThrowsGoesOnWithTheNext) {
  nulloffice::Behaviour throwing;
  throwing.throwLoad = "1.tmp";
  office_->setBehaviour(throwing);
  answers_.Push(RET_YES);
  answers_.Push(RET_NO);
  std::unique_ptr<LaunchArguments> none(Arguments({"-nologo"}));
  openStartupDocuments(*none);
  EXPECT_EQ(answers_.Shown().size(), 2u);
  EXPECT_EQ(office_->documents().size(), 1u);  // the kept one
}

// One event and the trace it must leave. lines may have other trace lines between them, while each
// text in forbidden is a prefix that no trace line may begin with.
struct EventCase {
  const char* name;
  const char* event;
  std::string data;
  bool invisible;
  bool withFrame;                     // a document is open before
  std::vector<std::string> lines;     // these trace lines, in order
  std::vector<std::string> forbidden;  // and no line beginning so
};

class EventTest : public OfficeFixture, public ::testing::WithParamInterface<EventCase> {};

// Handles one event with or without an open document, then checks the trace for the expected lines
// in order and for the absence of the forbidden ones.
TEST_P(EventTest, DoesWhatItsNameSays) {
  const EventCase& c = GetParam();
  // Loaded before the trace is cleared, so this load is not in the trace but its number is used
  // up. The next document in such a row is Document 2 in Frame 2.
  if (c.withFrame) {
    vivu::uno::Reference<vivu::frame::XComponentLoader> loader(office_->desktop(), vivu::uno::UNO_QUERY);
    loader->loadComponentFromURL(U("file:///docs/open.sxw"), U("_default"), 0, {});
  }
  nulloffice::Behaviour behaviour;
  behaviour.refuseLoad = "missing";
  office_->setBehaviour(behaviour);
  office_->clearTrace();
  // The command-line arguments are shared by the whole process, so the flag is set for this one
  // call and cleared right after it.
  commandLineArguments().SetBoolParam(LaunchArguments::FLAG_INVISIBLE, c.invisible);
  handleApplicationEvent(ApplicationEvent(String(), ByteString(), ByteString(c.event), String(U(c.data))));
  commandLineArguments().SetBoolParam(LaunchArguments::FLAG_INVISIBLE, false);
  Pump();
  auto trace = office_->trace();
  // The position never moves back, so the lines must appear in the given order with gaps allowed.
  // If one is missing, the search runs to the end and the lines after it fail as well; the first
  // failure is the one to look at.
  size_t at = 0;
  for (const std::string& line : c.lines) {
    while (at < trace.size() && trace[at] != line) ++at;
    EXPECT_LT(at, trace.size()) << line << "\n" << Dump();
  }
  for (const std::string& prefix : c.forbidden) EXPECT_THAT(Trace(prefix), IsEmpty()) << prefix << "\n" << Dump();
}

// The load arguments of a document opened just for printing: it stays hidden, silent and
// read-only.
const std::string kPrintEvent = "[Referer=private:OpenEvent, ReadOnly=true, OpenNewView=true, Hidden=true, Silent=true]";

// In the print row the first data line, "@Hall Printer", names the printer and each further line
// is a document. Each one is loaded, given the printer, printed with Wait=true and closed before
// the next is loaded. In the open rows the same failing URL has two outcomes: with no window the
// office terminates and drops next.sxw, while beside an open window next.sxw is still loaded.
INSTANTIATE_TEST_SUITE_P(
    Events, EventTest,
    ::testing::Values(
        EventCase{"print on a printer named first", "Print", "@Hall Printer\nfile:///docs/a.sxw\nfile:///docs/b.sxw", false,
                  false,
                  {"Desktop loadComponentFromURL file:///docs/a.sxw _blank 0 " + kPrintEvent + " -> <Document 1> in <Frame 1>",
                   "Document 1 setPrinter [Name=Hall Printer]", "Document 1 print [Silent=true, Wait=true]",
                   "Document 1 close true",
                   "Desktop loadComponentFromURL file:///docs/b.sxw _blank 0 " + kPrintEvent + " -> <Document 2> in <Frame 2>",
                   "Document 2 setPrinter [Name=Hall Printer]", "Document 2 print [Silent=true, Wait=true]",
                   "Document 2 close true"},
                  {"Document 1 dispose"}},
        EventCase{"open: a failure without any window ends the office and drops the rest", "Open",
                  "file:///docs/missing.sxw\nfile:///docs/next.sxw", false, false,
                  {"Desktop terminate -> true"}, {"Desktop loadComponentFromURL file:///docs/next.sxw"}},
        EventCase{"open: a failure beside a window is skipped", "Open", "file:///docs/missing.sxw\nfile:///docs/next.sxw",
                  false, true, {"Desktop loadComponentFromURL file:///docs/next.sxw _default 0 [Referer=private:OpenEvent] -> <Document 2> in <Frame 2>"},
                  {"Desktop terminate"}},
        EventCase{"open: an office document in a new frame", "Open", "private:factory/swriter", false, false,
                  {"Desktop loadComponentFromURL private:factory/swriter _blank 0 [Referer=private:OpenEvent] -> <Document 1> in <Frame 1>"},
                  {}},
        EventCase{"open: commands are dispatched, not loaded", "Open", "slot:5500\n.uno:About", false, true,
                  {"Dispatch dispatchWithNotification slot:5500 [Referer=private:OpenEvent]",
                   "Dispatch dispatchWithNotification .uno:About [Referer=private:OpenEvent]"},
                  {"Desktop loadComponentFromURL"}},
        EventCase{"appear without a window opens the default document", "APPEAR", "", false, false,
                  {"Desktop loadComponentFromURL private:factory/swriter _default 0 [] -> <Document 1> in <Frame 1>"}, {}},
        EventCase{"appear with a window brings it to the front", "APPEAR", "", false, true, {"Window 1 toFront"},
                  {"Desktop loadComponentFromURL"}},
        EventCase{"appear while invisible", "APPEAR", "", true, false, {}, {"Desktop", "Window"}},
        EventCase{"quickstart", "QUICKSTART", "", false, false, {"Quickstart initialize [true]"}, {}},
        EventCase{"quickstart while invisible", "QUICKSTART", "", true, false, {}, {"create dez.ada.vivu.office.Quickstart"}},
        EventCase{"help page", "OPENHELPURL", "vnd.ded.aved.help://swriter/start?Language=zh-CN&System=WIN", false, false,
                  {"Help start vnd.ded.aved.help://swriter/start?Language=zh-CN&System=WIN"}, {}},
        EventCase{"names are exact", "open", "file:///docs/a.sxw", false, false, {}, {"Desktop"}},
        EventCase{"unknown names do nothing", "Unknown", "file:///docs/a.sxw", false, false, {}, {"Desktop"}}),
    [](const ::testing::TestParamInfo<EventCase>& info) {
      // Names must also stay unique after this replacement: two rows that differ just in
      // punctuation would end up with the same test name.
      std::string name;
      for (char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// Every entry point has to return quietly when the service manager cannot supply a desktop. The
// recovery list must not be used up on the way, or the saved documents would be lost to the next
// start.
TEST_F(StartupDocumentsTest, WithoutADesktopNothingIsOpened) {
  RecoveryList().Add({U("file:///docs/saved.sxw"), U(""), U("file:///docs/saved.sxw")});
  // A service manager without the office's services stands in for the usual one. manager_ has to
  // be put back below, since the factory belongs to the whole process and outlives this test.
  comphelper::setProcessServiceFactory(
      vivu::uno::Reference<vivu::lang::XMultiServiceFactory>(cppu::createServiceManager(), vivu::uno::UNO_QUERY));
  std::unique_ptr<LaunchArguments> arguments(Arguments({"file:///docs/a.sxw"}));
  openStartupDocuments(*arguments);
  openDefaultDocument(*arguments);
  for (const char* event : {"Open", "Print", "APPEAR"}) handleApplicationEvent(Event(event, "file:///docs/a.sxw"));
  Pump();
  comphelper::setProcessServiceFactory(manager_);
  EXPECT_THAT(office_->trace(), IsEmpty());
  EXPECT_FALSE(RecoveryList().IsEmpty());  // offered again once there is an office to open it
}

// Starts from an empty list because acceptors belong to the process. Adding a and b and removing a
// leaves b; the unknown string changes nothing, and "ALL" is taken as one more unknown string, so
// b remains until "all".
TEST_F(StartupDocumentsTest, AcceptAndUnaccept) {
  clearAcceptors();
  handleApplicationEvent(Event("ACCEPT", "pipe,name=a"));
  handleApplicationEvent(Event("ACCEPT", "pipe,name=b"));
  handleApplicationEvent(Event("UNACCEPT", "pipe,name=a"));
  handleApplicationEvent(Event("UNACCEPT", "never started"));
  EXPECT_THAT(acceptorStrings(), ElementsAre(U("pipe,name=b")));
  handleApplicationEvent(Event("UNACCEPT", "ALL"));  // only "all" means all
  EXPECT_EQ(acceptorStrings().size(), 1u);
  handleApplicationEvent(Event("UNACCEPT", "all"));
  EXPECT_THAT(acceptorStrings(), IsEmpty());
}

// The event stores the document once and marks the emergency save as done. The later emergencySave
// then returns true without storing again, so the count of storeToURL lines stays at 1.
TEST_F(StartupDocumentsTest, ACrashAfterSavingOnRequestSavesNothingMore) {
  vivu::uno::Reference<vivu::frame::XComponentLoader> loader(office_->desktop(), vivu::uno::UNO_QUERY);
  vivu::uno::Reference<vivu::util::XModifiable> document(
      loader->loadComponentFromURL(U(FileUrl(root_ / "a.sxw")), U("_default"), 0, {}), vivu::uno::UNO_QUERY);
  document->setModified(true);
  InToolkitMain([&] {
    handleApplicationEvent(Event("SaveDocuments"));
    EXPECT_EQ(Trace("Document 1 storeToURL").size(), 1u);
    EXPECT_TRUE(isEmergencySaveDone());
    EXPECT_TRUE(emergencySave(1));  // as the crash handler calls it
    EXPECT_EQ(Trace("Document 1 storeToURL").size(), 1u);
  });
  // The mark is global. Without this reset, an emergency save in a later test of the same process
  // would count as already done.
  setEmergencySaveDone(false);
}

// Requests are counted where the pipe hands them in, not in the handler. An event passed straight
// to handleApplicationEvent therefore leaves the count at 1, and the closing RequestsCompleted(1)
// evens out the RequestsAdded(1).
TEST_F(StartupDocumentsTest, ToolkitEventsAreNoPipeRequests) {
  // A pipe request in progress: an "Open" event of the toolkit must not count it done.
  OfficeIPCThread::RequestsAdded(1);
  handleApplicationEvent(Event("Open", "file:///docs/a.sxw"));
  EXPECT_TRUE(OfficeIPCThread::AreRequestsPending());
  OfficeIPCThread::RequestsCompleted(1);
}

// The usage text goes to a dialog of its own and not through the message boxes that answers_
// records. The size is asserted first because dialogs_[0] is read next.
TEST_F(StartupDocumentsTest, UsageOnRequest) {
  handleApplicationEvent(Event("HELP"));
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_NE(dialogs_[0].find("Usage: suitehost"), std::string::npos) << dialogs_[0];
  EXPECT_THAT(answers_.Shown(), IsEmpty());
}

#ifndef _WIN32
// Relative paths are resolved against the current folder, which the test moves to a scratch
// folder. A file need not exist to get a URL.
TEST_F(StartupDocumentsTest, PathsBecomeUrls) {
  fs::path folder = root_ / "work";
  fs::create_directories(folder / "sub");
  std::ofstream(folder / "there.sxw") << "x";
  fs::path previous = fs::current_path();
  fs::current_path(folder);
  std::string base = FileUrl(folder);
  // In "a b#1.sxw" the space becomes %20 and the # becomes %23, as a bare # would begin a
  // fragment. Other characters are escaped by their UTF-8 bytes, three for each of the two in the
  // Chinese name. What is already a URL passes unchanged, so its %20 does not turn into %2520.
  struct Case {
    std::string path, url;
  } cases[] = {
      {"missing.sxw", base + "/missing.sxw"},
      {"there.sxw", base + "/there.sxw"},
      {"sub/../there.sxw", base + "/there.sxw"},
      {"a b#1.sxw", base + "/a%20b%231.sxw"},
      {"文档.sxw", base + "/%E6%96%87%E6%A1%A3.sxw"},
      {(folder / "sub" / "x.sxw").string(), base + "/sub/x.sxw"},
      {"file:///docs/a%20b.sxw", "file:///docs/a%20b.sxw"},
      {"http://example.com/a.sxw", "http://example.com/a.sxw"},
      {"private:factory/swriter", "private:factory/swriter"},
      // Commands are never files.
      {".uno:Open", ".uno:Open"},
      {"slot:5500", "slot:5500"},
      {"macro:///Standard.Module1.Main", "macro:///Standard.Module1.Main"},
  };
  // EXPECT and not ASSERT: a failing row must not leave the test before the current folder, which
  // the whole process shares, is restored.
  for (const Case& c : cases) EXPECT_EQ(Utf8(makeAbsoluteUrl(U(c.path))), c.url) << c.path;
  fs::current_path(previous);
}
#endif

}  // namespace
}  // namespace desktop::testing
