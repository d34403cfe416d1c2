// The request executor over the null office: what each kind of document is loaded with and
// where, printing, commands, and when a batch ends the office.
#include "officefixture.hxx"

#include <gmock/gmock.h>

#include "documentrequests.hxx"

namespace desktop::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The arguments shared by all kinds of opening; each kind adds at most one after them. Traces are
// compared as text, so the order counts too.
const std::string kOpen =
    "Referer=private:OpenEvent, InteractionHandler=<InteractionHandler>, MacroExecutionMode=3, UpdateDocMode=2";
// Printing has a list of its own and does not extend the one above: only the Referer is common to
// both, and no interaction handler is passed.
const std::string kPrint = "Referer=private:OpenEvent, ReadOnly=true, OpenNewView=true, Hidden=true, Silent=true";

struct KindCase {
  const char* name;
  // A pointer to a member, so that one test body can fill whichever list of the request a case is
  // about.
  OUString DocumentListRequest::*list;
  std::string document;
  std::vector<std::string> lines;  // the whole trace from the load on
};

class ExecutorKindTest : public OfficeFixture, public ::testing::WithParamInterface<KindCase> {};

// The printer name is set for every kind, but only the print-to case expects a setPrinter line,
// which shows that the other lists ignore it. The traces are compared whole, so an extra step,
// such as ending the office after a document was merely opened, fails as well.
TEST_P(ExecutorKindTest, LoadsWithTheArgumentsAndTargetOfItsKind) {
  const KindCase& c = GetParam();
  DocumentListRequest request;
  request.*c.list = U(c.document);
  request.printerName = U("Hall Printer");
  office_->clearTrace();
  executeDocumentListRequest(request);
  std::vector<std::string> trace;
  for (const std::string& line : office_->trace()) {
    // The services the executor makes on its way are not what is tested here.
    if (line.rfind("create ", 0) != 0) trace.push_back(line);
  }
  EXPECT_EQ(trace, c.lines) << Dump();
  // The request has to be counted as done by the time the call returns, whatever its kind.
  EXPECT_FALSE(OfficeIPCThread::AreRequestsPending());
}

const std::string kLoaded = " -> <Document 1> in <Frame 1>";

// Documents to open go to _default and stay, so nothing follows the load. Documents to print go to
// _blank, are printed with Wait=true and only then closed; with the last frame gone the office is
// asked to terminate.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ExecutorKindTest,
    ::testing::Values(
        KindCase{"open", &DocumentListRequest::openList, "file:///docs/a.sxw",
                 {"Desktop loadComponentFromURL file:///docs/a.sxw _default 0 [" + kOpen + "]" + kLoaded}},
        KindCase{"view", &DocumentListRequest::viewList, "file:///docs/a.sxw",
                 {"Desktop loadComponentFromURL file:///docs/a.sxw _default 0 [" + kOpen + ", ReadOnly=true]" + kLoaded}},
        KindCase{"show", &DocumentListRequest::startList, "file:///docs/talk.sxw",
                 {"Desktop loadComponentFromURL file:///docs/talk.sxw _default 0 [" + kOpen + ", StartPresentation=true]" +
                  kLoaded}},
        KindCase{"force open", &DocumentListRequest::forceOpenList, "file:///docs/form.sxw",
                 {"Desktop loadComponentFromURL file:///docs/form.sxw _default 0 [" + kOpen + ", AsTemplate=false]" + kLoaded}},
        KindCase{"force new", &DocumentListRequest::forceNewList, "file:///docs/form.sxw",
                 {"Desktop loadComponentFromURL file:///docs/form.sxw _default 0 [" + kOpen + ", AsTemplate=true]" + kLoaded}},
        KindCase{"print", &DocumentListRequest::printList, "file:///docs/a.sxw",
                 {"Desktop loadComponentFromURL file:///docs/a.sxw _blank 0 [" + kPrint + "]" + kLoaded,
                  "Document 1 print [Wait=true]", "Document 1 close true", "Frame 1 dispose", "Desktop terminate -> true"}},
        KindCase{"print to a printer: set first", &DocumentListRequest::printToList, "file:///docs/a.sxw",
                 {"Desktop loadComponentFromURL file:///docs/a.sxw _blank 0 [" + kPrint + "]" + kLoaded,
                  "Document 1 setPrinter [Name=Hall Printer]", "Document 1 print [Wait=true]", "Document 1 close true",
                  "Frame 1 dispose", "Desktop terminate -> true"}},
        // The office's own documents open where it opens them, printed or not.
        KindCase{"private, printed", &DocumentListRequest::printList, "private:factory/swriter",
                 {"Desktop loadComponentFromURL private:factory/swriter _default 0 [" + kPrint + "]" + kLoaded,
                  "Document 1 print [Wait=true]", "Document 1 close true", "Frame 1 dispose", "Desktop terminate -> true"}}),
    [](const ::testing::TestParamInfo<KindCase>& info) {
      std::string name;
      // Test names may hold only letters, digits and underscores, so "print to a printer: set
      // first" becomes "print_to_a_printer__set_first". Names must still differ after this. The
      // cast is needed because isalnum is undefined for negative char values.
      for (char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

using ExecutorTest = OfficeFixture;

TEST_F(ExecutorTest, RelativeDocumentsAreTakenFromTheWorkingFolder) {
  DocumentListRequest request;
  request.openList = U("rel/a.sxw");
  executeDocumentListRequest(request);
  OUString working;
  osl_getProcessWorkingDir(&working);
  auto loads = Trace("Desktop loadComponentFromURL");
  ASSERT_EQ(loads.size(), 1u);
  // A comparison with the start of the line only. Ending it with the target makes sure that
  // nothing follows the file name in the URL.
  EXPECT_EQ(loads[0].rfind("Desktop loadComponentFromURL " + Utf8(working) + "/rel/a.sxw _default", 0), 0u) << loads[0];
}

// Runs once with a dispatch that can notify and once with a plain one: the notifying call is used
// where it is offered.
TEST_F(ExecutorTest, CommandsAreDispatchedAfterTheDocuments) {
  struct Case {
    bool notifying;
    const char* dispatched;
  } cases[] = {{true, "Dispatch dispatchWithNotification"}, {false, "Dispatch dispatch"}};
  for (const Case& c : cases) {
    nulloffice::Behaviour behaviour;
    behaviour.notifyingDispatch = c.notifying;
    office_->setBehaviour(behaviour);
    office_->clearTrace();
    DocumentListRequest request;
    // The document stands between two commands, yet its load is expected first; the commands keep
    // their own order after it.
    request.openList = U(".uno:Open\nfile:///docs/a.sxw\nslot:5500");
    executeDocumentListRequest(request);
    std::vector<std::string> relevant;
    for (const std::string& line : office_->trace()) {
      if (line.rfind("Dispatch", 0) == 0 || line.rfind("Desktop loadComponentFromURL", 0) == 0)
        relevant.push_back(line.substr(0, line.find(" [")));
    }
    EXPECT_THAT(relevant, ElementsAre("Desktop loadComponentFromURL file:///docs/a.sxw _default 0",
                                      std::string(c.dispatched) + " .uno:Open", std::string(c.dispatched) + " slot:5500"))
        << Dump();
    // The arguments were cut off for the comparison above, so the full line is checked here.
    EXPECT_NE(Dump().find(std::string(c.dispatched) + " .uno:Open [Referer=private:OpenEvent]"), std::string::npos);
    EXPECT_FALSE(OfficeIPCThread::AreRequestsPending());
  }
}

// A veto is respected: the document is not disposed by force, and since its window remains, the
// batch does not end the office.
TEST_F(ExecutorTest, APrintedDocumentThatRefusesToCloseStaysOpen) {
  nulloffice::Behaviour veto;
  veto.vetoClose = true;
  office_->setBehaviour(veto);
  DocumentListRequest request;
  request.printList = U("file:///docs/a.sxw");
  executeDocumentListRequest(request);
  EXPECT_TRUE(Traced("Document 1 close true -> vetoed")) << Dump();
  EXPECT_EQ(office_->documents().size(), 1u);
  EXPECT_THAT(Trace("Desktop terminate"), IsEmpty());  // a window is left
}

// This desktop keeps its own log, and the whole of it is compared: the document is disposed where
// others are closed, and only after the waiting print has returned.
TEST_F(ExecutorTest, ADocumentThatCannotCloseIsDisposed) {
  rtl::Reference<BareDesktop> desktop(new BareDesktop);
  UseDesktop(desktop);
  DocumentListRequest request;
  request.printToList = U("file:///docs/a.sxw");
  request.printerName = U("P");
  executeDocumentListRequest(request);
  EXPECT_THAT(desktop->log, ElementsAre("load file:///docs/a.sxw _blank [" + kPrint + "]", "setPrinter [Name=P]",
                                        "print [Wait=true]", "dispose"));
}

TEST_F(ExecutorTest, OnlyTheFirstBatchThatLeavesNothingOpenEndsTheOffice) {
  DocumentListRequest print;
  print.printList = U("file:///docs/a.sxw\nfile:///docs/b.sxw");
  executeDocumentListRequest(print);
  EXPECT_EQ(Trace("Document 1 print").size(), 1u);
  EXPECT_EQ(Trace("Document 2 print").size(), 1u);
  EXPECT_THAT(Trace("Desktop terminate"), ElementsAre("Desktop terminate -> true"));
  executeDocumentListRequest(print);
  // Two documents a batch, so the second batch makes numbers 3 and 4. Seeing 4 printed proves that
  // this batch did run and only the termination was left out.
  EXPECT_EQ(Trace("Document 4 print").size(), 1u);
  EXPECT_EQ(Trace("Desktop terminate").size(), 1u);  // a later batch does not
}

TEST_F(ExecutorTest, ManyLaterBatchesStillNeverEndTheOffice) {
  // More batches than a 16-bit count holds: it must not come round to the first batch's end.
  DocumentListRequest nothing;
  // The first empty batch already ends the office. A 16-bit count would be 1 after it, 0 after
  // batch 65536 and 1 again after batch 65537, so this many are needed to show a second
  // termination.
  for (int i = 0; i < 65537; ++i) executeDocumentListRequest(nothing);
  EXPECT_EQ(Trace("Desktop terminate").size(), 1u);
}

// A dispatched command counts as pending until its result arrives, not just until the call
// returns. The office is therefore ended from the release of the held result, after
// executeDocumentListRequest has long come back.
TEST_F(ExecutorTest, ACommandStillAtWorkDelaysTheEnd) {
  nulloffice::Behaviour held;
  held.holdDispatchResults = true;
  office_->setBehaviour(held);
  DocumentListRequest request;
  request.openList = U(".uno:Open");
  executeDocumentListRequest(request);
  EXPECT_THAT(Trace("Desktop terminate"), IsEmpty());
  EXPECT_TRUE(OfficeIPCThread::AreRequestsPending());
  EXPECT_EQ(office_->releaseDispatchResults(), 1);
  EXPECT_THAT(Trace("Desktop terminate"), ElementsAre("Desktop terminate -> true"));
  EXPECT_FALSE(OfficeIPCThread::AreRequestsPending());
}

TEST_F(ExecutorTest, ADocumentThatThrowsSparesTheNextAndIsCountedDone) {
  nulloffice::Behaviour throwing;
  // Both bad.sxw and bad2.sxw are made to fail, one in each list, so a failure is tried before
  // another document and at the end of the batch.
  throwing.throwLoad = "bad";
  office_->setBehaviour(throwing);
  DocumentListRequest request;
  request.openList = U("file:///docs/bad.sxw\nfile:///docs/good.sxw");
  request.printList = U("file:///docs/bad2.sxw");
  request.condition = std::make_shared<osl::Condition>();
  executeDocumentListRequest(request);
  EXPECT_EQ(office_->documents().size(), 1u);
  EXPECT_EQ(office_->documents()[0].loadedFrom, "file:///docs/good.sxw");
  EXPECT_FALSE(OfficeIPCThread::AreRequestsPending());
  // The condition is set in spite of the failures; otherwise whoever waits for the request would
  // hang.
  EXPECT_TRUE(request.condition->check());
}

// Empty lines at the start, in the middle and at the end are all skipped, so seven lines' worth of
// breaks leave two records.
TEST_F(ExecutorTest, EmptyLinesMakeNoRecord) {
  std::vector<DocumentRequest> records;
  splitDocumentList(U("\n\nfile:///a.sxw\n\n\nfile:///b.sxw\n"), DocumentRequest::PRINT_TO, U("P"), records);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(Utf8(records[1].document), "file:///b.sxw");
  EXPECT_EQ(Utf8(records[1].printerName), "P");
  records.clear();
  splitDocumentList(U("file:///a.sxw"), DocumentRequest::OPEN, U("P"), records);
  // A printer name is passed here too but dropped, as the record is not of the PRINT_TO kind.
  EXPECT_EQ(Utf8(records[0].printerName), "");
}

// The request is dropped, not kept for later, and its condition is still set, so that a waiting
// caller is released.
TEST_F(ExecutorTest, WithoutAPipeThreadNothingIsExecuted) {
  stopInstancePipe();
  DocumentListRequest request;
  request.openList = U("file:///docs/a.sxw");
  request.condition = std::make_shared<osl::Condition>();
  executeDocumentListRequest(request);
  EXPECT_THAT(Trace("Desktop loadComponentFromURL"), IsEmpty());
  EXPECT_TRUE(request.condition->check());
}

}  // namespace
}  // namespace desktop::testing
