// What the control sends the office as "slot:" commands, the page pictures for servers, the
// save by host and port, the read-only mode, the menu switches and the print flags.
#include <gtest/gtest.h>

#include <functional>

#include "document_fixture.h"

using com::Bstr;
using com::Variant;

namespace {

// The sample's pictures start with Print=true and its buttons without a Printable entry, so the
// print flag test can see each flag change. One picture and one button have a dot in their own
// name, which makes the split between kind and name matter.
const char kSample[] =
    "fakeoffice document\n"
    "text 正文\n"
    "graphic Picture1 Print=true\n"
    "graphic Seal.v2 Print=true\n"
    "button Submit\n"
    "button Send.Now\n";

class Commands : public DocumentTest {};

// One call on the control with its expected result and the exact dispatches it causes. The text in
// dispatched has no final line break, since the loop adds it; a row with two dispatches separates
// them with one.
struct SlotRow {
  const char* what;
  std::function<HRESULT(SOActiveX&)> call;
  HRESULT result;
  const wchar_t* dispatched;  // the office's dispatches, one a line
};

TEST_F(Commands, SlotTable) {
  Open(kSample);
  int red = 0;
  // Blue packs to 16711680, or 0xFF0000. Its low 16 bits are all zero, so the handMark row that
  // passes it expects tbLineColor to be 0.
  ASSERT_EQ(control->RGBColor(0, 0, 255, &red), S_OK);
  const Bstr author(L"张三"), url(L"http://oa.example/"), pages(L"c:/pages/p");
  // The expected text fixes each argument's name, type, value and place. Integers go out as 16-bit
  // values: 70000 - 65536 = 4464 for setRunFlag. VARIANT_TRUE is written as -1. handMark takes its
  // boolean first but sends it last. For a local target, outImage passes the path as given for
  // types 1 and 3 and as a file address for type 5.
  const SlotRow rows[] = {
      {"setAuthor", [&](SOActiveX& c) { return c.setAuthor(author.get()); }, S_OK,
       L"slot:20260 [AuthorName=VT_BSTR \"张三\"]"},
      {"setRunFlag keeps 16 bits", [](SOActiveX& c) { return c.setRunFlag(70000); }, S_OK,
       L"slot:6707 [tbRunFlag=VT_I2 4464]"},
      {"setOAMenu", [](SOActiveX& c) { return c.setOAMenu(2); }, S_OK, L"slot:20257 [tbSwStartMode=VT_I2 2]"},
      {"handMark: integers first", [](SOActiveX& c) { return c.handMark(VARIANT_TRUE, 2, 255); }, S_OK,
       L"slot:21867 [tbLineWidth=VT_I2 2; tbLineColor=VT_I2 255; tbHandMarkSwh=VT_BOOL -1]"},
      {"handMark: blue does not fit 16 bits", [&](SOActiveX& c) { return c.handMark(VARIANT_FALSE, 1, red); }, S_OK,
       L"slot:21867 [tbLineWidth=VT_I2 1; tbLineColor=VT_I2 0; tbHandMarkSwh=VT_BOOL 0]"},
      {"setSecurityLevel", [](SOActiveX& c) { return c.setSecurityLevel(3); }, S_OK,
       L"slot:21320 [tbSecurityLevel=VT_I2 3]"},
      {"setSecurityFilter", [&](SOActiveX& c) { return c.setSecurityFilter(url.get(), author.get()); }, S_OK,
       L"slot:21320 [tbSecurityUrl=VT_BSTR \"http://oa.example/\"; tbSecurityAuthor=VT_BSTR \"张三\"]"},
      {"menuContol", [](SOActiveX& c) { return c.menuContol(VARIANT_TRUE); }, S_OK,
       L"slot:6661 [MenuBarVisible=VT_BOOL -1]\nslot:5909 [ToolBarVisible=VT_BOOL -1]"},
      {"hideAllMenu", [](SOActiveX& c) { return c.hideAllMenu(); }, S_OK,
       L"slot:6661 [MenuBarVisible=VT_BOOL 0]\nslot:5909 [ToolBarVisible=VT_BOOL 0]"},
      {"showAllMenu", [](SOActiveX& c) { return c.showAllMenu(); }, S_OK,
       L"slot:6661 [MenuBarVisible=VT_BOOL -1]\nslot:5909 [ToolBarVisible=VT_BOOL -1]"},
      {"outImage type 1, locally", [&](SOActiveX& c) { return c.outImage(1, 1, 2, 100, pages.get()); }, S_OK,
       L"slot:6701 [tbOtImageValue1=VT_I2 1; tbOtImageValue2=VT_I2 1; tbOtImageValue3=VT_I2 2; "
       L"tbOtImageValue4=VT_I2 100; tbOtImageString=VT_BSTR \"c:/pages/p\"]"},
      {"outImage type 3, locally", [&](SOActiveX& c) { return c.outImage(3, 1, 1, 50, pages.get()); }, S_OK,
       L"slot:6701 [tbOtImageValue1=VT_I2 3; tbOtImageValue2=VT_I2 1; tbOtImageValue3=VT_I2 1; "
       L"tbOtImageValue4=VT_I2 50; tbOtImageString=VT_BSTR \"c:/pages/p\"]"},
      {"outImage type 5, locally: a file address", [&](SOActiveX& c) { return c.outImage(5, 2, 3, 100, pages.get()); },
       S_OK,
       L"slot:6701 [tbOtImageValue1=VT_I2 5; tbOtImageValue2=VT_I2 2; tbOtImageValue3=VT_I2 3; "
       L"tbOtImageValue4=VT_I2 100; tbOtImageString=VT_BSTR \"file:///c:/pages/p\"]"},
      {"setReadOnly", [](SOActiveX& c) { return c.setReadOnly(VARIANT_TRUE); }, S_OK,
       L"slot:6312 [Editable=VT_BOOL -1]"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // The rows share one open document, so the record of dispatches has to start afresh for each
    // of them.
    fixture::ResetOffice();
    EXPECT_EQ(row.call(*control), row.result);
    // The whole record is compared, so a surplus dispatch or a changed order fails a row just as a
    // missing one does.
    EXPECT_EQ(fixture::Lines(fixture::Dispatches()), std::wstring(row.dispatched) + L"\n");
    // Arguments belong to one command only. The list has to be empty after every row, and also
    // after the failed dispatch further down.
    EXPECT_TRUE(control->pendingArguments.empty());
  }
  // A first dispatch that fails: its failure, and the tool bars are left alone.
  fixture::ResetOffice();
  // From here the office refuses slot:6661, the first of the two commands that menuContol and
  // hideAllMenu send.
  fixture::Configure(L"noDispatch", L"slot:6661");
  EXPECT_EQ(control->menuContol(VARIANT_TRUE), E_FAIL);
  EXPECT_TRUE(fixture::Dispatches().empty());
  EXPECT_TRUE(control->pendingArguments.empty());
  // The log is searched as well as the dispatches: the second command must not even have been
  // tried once the first had failed.
  EXPECT_EQ(Log().find(L"slot:5909"), std::wstring::npos);
  EXPECT_EQ(control->hideAllMenu(), E_FAIL);
  // The same failure does not reach a caller that goes by name: Script gets S_OK where the direct
  // call returned E_FAIL.
  EXPECT_EQ(Script(L"hideAllMenu"), S_OK);
}

// For a server address the office writes the picture to a temporary folder and the control hands
// that file to an upload. The upload is recorded in control->transfers although the call itself
// answers E_NOTIMPL, so the test reads the record to see what would have been sent.
TEST_F(Commands, PagePicturesForAServer) {
  Open(kSample);
  // The browser's current folder holds a picture of the old shared name: nothing touches it.
  wintest::WriteFile(scratch.Make(L".bmp"), "the user's");
  wchar_t current[MAX_PATH] = L"";
  GetCurrentDirectoryW(MAX_PATH, current);
  // A relative file name now resolves into the scratch folder, where the user's .bmp lies, so a
  // picture written without a folder would land beside it or on it. The previous folder is put
  // back at the end.
  SetCurrentDirectoryW(scratch.path().c_str());
  const struct {
    int type;
    const wchar_t* target;
    const wchar_t* transferred;
    const wchar_t* form;  // how the office is told the base: "path", "file" or ""
  } rows[] = {
      {1, L"http://127.0.0.1:1/upload.jsp", L"http upload", L"path"},
      {5, L"http://127.0.0.1:1/upload.jsp", L"http upload", L"file"},
      {10, L"ftp://u:p@127.0.0.1/pages/p.bmp", L"ftp upload", L"file"},
      {3, L"http://127.0.0.1:1/upload.jsp", L"http upload", L""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.type);
    fixture::ResetOffice();
    // The transfers are kept by the control, not by the fake office, so they are cleared
    // separately. Without this the second row would find two entries.
    control->transfers.clear();
    EXPECT_EQ(control->outImage(row.type, 1, 1, 100, Bstr(row.target).get()), E_NOTIMPL)
        << "early-bound callers learn that the picture was not sent";
    ASSERT_EQ(control->transfers.size(), 1u);
    const auto& t = control->transfers[0];
    EXPECT_EQ(t.what, row.transferred);
    EXPECT_EQ(t.address, row.target);
    // The name shown is the same fixed one for each type, and it is not the path the file really
    // has.
    EXPECT_EQ(t.shownName, "c:\\temp.bmp");
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp);
    // GetTempPathW returns its path with a closing backslash, so the folder's prefix can follow
    // directly. These two checks assert rather than expect, because the base below is cut from a
    // path of this form.
    ASSERT_EQ(t.path.rfind(std::wstring(temp) + L"docembed-", 0), 0u) << t.path;
    ASSERT_EQ(t.path.substr(t.path.size() - 9), L"\\temp.bmp");
    // The office is told the path without its four-character extension and with forward slashes:
    // C:\Temp\docembed-1\temp.bmp becomes C:/Temp/docembed-1/temp.
    std::wstring base = t.path.substr(0, t.path.size() - 4);
    for (auto& c : base)
      if (c == L'\\') c = L'/';
    // Type 3 gets an empty string for a server target, whereas the local row in SlotTable gives it
    // the path.
    const std::wstring told = std::wstring(row.form) == L"path"   ? base
                              : std::wstring(row.form) == L"file" ? L"file:///" + base
                                                                  : std::wstring();
    // The closing quote and bracket are part of the search, so the string must match to its end
    // and be the last argument. An empty base has to appear as an empty string, not as an argument
    // left out.
    EXPECT_NE(fixture::Dispatches().at(0).find(L"tbOtImageString=VT_BSTR \"" + told + L"\"]"), std::wstring::npos)
        << fixture::Dispatches().at(0);
    // The upload is handed the plain path of the picture the office wrote; a type without a
    // base has none there.
    EXPECT_EQ(t.fileThere, !told.empty());
    // No transfer folder may remain after the call. That is why fileThere comes from the
    // transfer's record: by now the file can no longer be looked for.
    EXPECT_EQ(fixture::Lines(fixture::TransferFolders()), L"");
  }
  EXPECT_TRUE(wintest::Exists(scratch.path() + L"\\.bmp"));
  // By name the same upload answers S_OK, so only early-bound callers see E_NOTIMPL.
  EXPECT_EQ(Script(L"outImage", {Variant::i4(1), Variant::i4(1), Variant::i4(1), Variant::i4(100),
                                 Variant::string(L"http://127.0.0.1:1/upload.jsp")}),
            S_OK);
  SetCurrentDirectoryW(current);
}

TEST_F(Commands, PostSaveSavesToHostPortAndPath) {
  Open(kSample);
  EXPECT_EQ(control->PostSave(Bstr(L"oa.example").get(), 8080, Bstr(L"/save.asp").get(), Bstr(L"n").get(),
                              VARIANT_TRUE),
            E_NOTIMPL);
  ASSERT_EQ(control->transfers.size(), 1u);
  EXPECT_EQ(control->transfers[0].address, L"http://oa.example:8080/save.asp");
  EXPECT_EQ(control->transfers[0].what, L"http upload");
  EXPECT_TRUE(control->transfers[0].fileThere);
  EXPECT_TRUE(LogHas(L"PropertyValue(FilterName=VT_BSTR \"ZozuRedive XML (Writer)\")"));
  // Event 2 goes with the stored document, not with a finished upload: it is raised here although
  // the call answered E_NOTIMPL.
  EXPECT_EQ(NewEvents(), std::vector<DISPID>{2});
  EXPECT_EQ(Script(L"PostSave", {Variant::string(L"oa.example"), Variant::i4(8080), Variant::string(L"/save.asp"),
                                 Variant::string(L"n"), Variant::boolean(true)}),
            S_OK);
}

TEST_F(Commands, ReadOnlyKeepsACopyInTheOfficesTemporaryFolder) {
  // The office's Temp setting decides where the copy goes. The first part gives it a folder where
  // storing fails, the second the scratch folder, where it succeeds.
  Open(kSample);
  // Short folder names come back spelt out; a copy that cannot be stored stops nothing.
  fixture::Configure(L"Temp", L"file:///C:/DOCUME~1/ADMINI~1/LOCALS~1/Temp");
  EXPECT_EQ(control->setReadOnly(VARIANT_TRUE), S_OK);
  // DOCUME~1 and ADMINI~1 are spelt out, but LOCALS~1 stays short. The result 0x80020009 is
  // DISP_E_EXCEPTION, and setReadOnly still returns S_OK.
  EXPECT_TRUE(LogHas(L"model.storeAsURL(method; VT_BSTR \"file:///C:/Documents and Settings/Administrator/LOCALS~1/"
                     L"Temp/temp.sxw\", VT_ARRAY|VT_DISPATCH [PropertyValue(FilterName=VT_BSTR \"ZozuRedive XML "
                     L"(Writer)\")]) -> 0x80020009"))
      << Log();
  // Without a stored copy there is no event, yet the mode has changed. The successful store below
  // raises event 2.
  EXPECT_TRUE(NewEvents().empty());
  EXPECT_TRUE(control->readOnly);

  fixture::ResetOffice();
  const std::wstring copy = scratch.path() + L"\\temp.sxw";
  fixture::Configure(L"Temp", fixture::FileUrl(scratch.path()));
  // Leaving the read-only mode writes a copy too, not only entering it.
  EXPECT_EQ(control->setReadOnly(VARIANT_FALSE), S_OK);
  EXPECT_TRUE(wintest::Exists(copy)) << "the copy stays";
  EXPECT_EQ(NewEvents(), std::vector<DISPID>{2});
  EXPECT_FALSE(control->readOnly);
  EXPECT_EQ(fixture::Lines(fixture::Dispatches()), L"slot:6312 [Editable=VT_BOOL 0]\n");

  // A refused command leaves the mode as it was.
  fixture::Configure(L"noDispatch", L"slot:6312");
  EXPECT_EQ(control->setReadOnly(VARIANT_TRUE), E_FAIL);
  // The mode was already off, so this would catch a flag that is set before the dispatch has
  // succeeded.
  EXPECT_FALSE(control->readOnly);
}

TEST_F(Commands, MenusSwitchedOffThroughTheConfiguration) {
  Open(kSample);
  EXPECT_EQ(control->disableMenu(), S_OK);
  // The whole log is compared, which fixes the order: open the set for update, create an element,
  // fill it, insert it under its name, then commit.
  EXPECT_EQ(fixture::OfficeLog(),
            L"serviceManager.createInstance(method; VT_BSTR \"dez.ada.vivu.configuration.ConfigurationProvider\") -> "
            L"S_OK\n"
            L"serviceManager.Bridge_GetStruct(method; VT_BSTR \"dez.ada.vivu.beans.PropertyValue\") -> S_OK\n"
            L"PropertyValue.Name(put; VT_BSTR \"nodepath\") -> S_OK\n"
            L"PropertyValue.Value(put; VT_BSTR \"/org.zudidedire.Office.Commands/Execute/Disabled\") -> S_OK\n"
            L"configurationProvider.createInstanceWithArguments(method; VT_BSTR "
            L"\"dez.ada.vivu.configuration.ConfigurationUpdateAccess\", VT_ARRAY|VT_DISPATCH "
            L"[PropertyValue(nodepath=VT_BSTR \"/org.zudidedire.Office.Commands/Execute/Disabled\")]) -> S_OK\n"
            L"configurationSet.createInstance(method) -> S_OK\n"
            L"configurationElement.setPropertyValue(method; VT_BSTR \"Command\", VT_BSTR \"Save\") -> S_OK\n"
            L"configurationSet.insertByName(method; VT_BSTR \"Command-1\", VT_DISPATCH configurationElement) -> S_OK\n"
            L"configurationSet.commitChanges(method) -> S_OK\n");
  // The element's name is fixed: a second call finds it there.
  EXPECT_EQ(control->disableMenu(), DISP_E_EXCEPTION);
  // Returns the part of the log written after a mark, so lines from earlier calls cannot satisfy a
  // search or spoil one.
  auto since = [](size_t mark) { return Log().substr(mark); };
  size_t mark = Log().size();
  EXPECT_EQ(control->enableMenu(), S_OK);
  // The set is asked whether it holds anything before its names are read, and the removal is
  // followed by a commit.
  EXPECT_NE(since(mark).find(L"configurationSet.hasElements(method) -> S_OK\n"
                             L"configurationSet.getElementNames(method) -> S_OK\n"
                             L"configurationSet.removeByName(method; VT_BSTR \"Command-1\") -> S_OK\n"
                             L"configurationSet.commitChanges(method) -> S_OK\n"),
            std::wstring::npos)
      << since(mark);
  // Disabling works again only because the element is really gone. The pair also leaves the set
  // empty for the last check.
  EXPECT_EQ(control->disableMenu(), S_OK);
  EXPECT_EQ(control->enableMenu(), S_OK);
  // With nothing disabled there is nothing to remove.
  mark = Log().size();
  EXPECT_EQ(control->enableMenu(), S_OK);
  EXPECT_EQ(since(mark).find(L"removeByName"), std::wstring::npos);
}

TEST_F(Commands, PrintFlagsOfTheDocumentsControls) {
  Open(kSample);
  // The address is split at its first dot, so CACHET.Seal.v2 means the picture Seal.v2. Kinds are
  // case-sensitive, and an unknown kind or a null address succeeds without a change. BACKGRAPHIC
  // sets the page background whatever name follows. A known kind without a name, or with a name
  // the document lacks, fails.
  const struct {
    const wchar_t* address;
    VARIANT_BOOL flag;
    HRESULT result;
    const wchar_t* after;  // a line the stored document then holds; null: the document is unchanged
  } rows[] = {
      {L"CACHET.Picture1", VARIANT_FALSE, S_OK, L"graphic Picture1 Print=false"},
      {L"cachet.Seal.v2", VARIANT_FALSE, S_OK, nullptr},
      {L"CACHET.Seal.v2", VARIANT_FALSE, S_OK, L"graphic Seal.v2 Print=false"},
      {L"BUTTON.Submit", VARIANT_FALSE, S_OK, L"button Submit Printable=false"},
      {L"BUTTON.Send.Now", VARIANT_FALSE, S_OK, L"button Send.Now Printable=false"},
      {L"BACKGRAPHIC.anything", VARIANT_TRUE, S_OK, L"settings PrintPageBackground=true"},
      {L"NOTEFIELD.x", VARIANT_FALSE, S_OK, nullptr},
      {L"CACHET", VARIANT_FALSE, DISP_E_EXCEPTION, nullptr},
      {L"CACHET.Missing", VARIANT_FALSE, DISP_E_EXCEPTION, nullptr},
      {nullptr, VARIANT_FALSE, S_OK, nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.address ? row.address : L"(null)");
    // The document is not reloaded between rows, so earlier changes remain and each row is
    // compared with the state just before it.
    const std::wstring before = Document();
    EXPECT_EQ(control->printControl(Bstr(row.address).get(), row.flag), row.result);
    // The added line break ties the match to the end of the line, so nothing may follow the flag.
    if (row.after)
      EXPECT_NE(Document().find(std::wstring(row.after) + L"\n"), std::wstring::npos) << Document();
    else
      EXPECT_EQ(Document(), before);
  }
}

}  // namespace
