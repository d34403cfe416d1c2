// The document methods: loading and saving, locally and through transfer folders, the flags,
// the document's objects and services, insertions, closing and printing.
#include <gtest/gtest.h>

#include <algorithm>

#include "document_fixture.h"

using com::Bstr;
using com::Variant;

namespace {

// Later tests rely on these values: the 3 pages come back as the renderer count, an inserted
// picture takes its position from the cursor's 1200 and 3400, and the cell B1 of Table1 is the one
// that gets split.
const char kSample[] =
    "fakeoffice document\n"
    "pages 3\n"
    "cursor 1200 3400\n"
    "text 申请人：{Content=\"Applicant__@*Start@\"}李四{Content=\"Applicant__@*End@\"}\n"
    "table Table1 A1=\"名称\" B1=\"数量\"\n";

// Differs from kSample in both its text and its one field, so a finished load shows in the
// document and in the control's field map.
const char kOther[] =
    "fakeoffice document\n"
    "text {Content=\"other\"}另一份\n";

// Gives the file's text decoded from UTF-8, or "<missing>" when it cannot be opened, which keeps a
// missing file apart from an empty one.
std::wstring Read(const std::wstring& path) {
  std::string bytes;
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return L"<missing>";
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(h, chunk, sizeof chunk, &got, nullptr) && got) bytes.append(chunk, got);
  CloseHandle(h);
  // One wide character per byte is always room enough, since UTF-8 never decodes to more UTF-16
  // units than it has bytes. The nine bytes of 另一份 become three characters, and the resize cuts
  // the rest.
  std::wstring text(bytes.size(), L'\0');
  text.resize(static_cast<size_t>(
      MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), static_cast<int>(text.size()))));
  return text;
}

std::vector<std::string> Keys(const SOActiveX& control) {
  std::vector<std::string> keys;
  for (auto& entry : control.fieldMap) keys.push_back(entry.first);
  return keys;
}

// Where a transfer file must lie: in a folder of the control's own in the temporary folder.
void ExpectPrivate(const std::wstring& path, const wchar_t* name) {
  wchar_t temp[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, temp);
  // GetTempPathW ends its path with a backslash, so the folder name can follow directly.
  const std::wstring folder = std::wstring(temp) + L"docembed-";
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(path.rfind(folder, 0), 0u) << path;
  EXPECT_EQ(path.substr(path.rfind(L'\\') + 1), name) << path;
}

class Documents : public DocumentTest {};

TEST_F(Documents, LoadEx) {
  Open(kSample);
  const std::wstring other = Fixture(L"other.fakedoc", kOther);
  // Nothing creates this file, so the address is well formed but leads nowhere.
  const std::wstring missing = fixture::FileUrl(scratch.path() + L"\\missing.fakedoc");
  // The user's own file of the old shared transfer name is none of the control's business.
  wintest::WriteFile(L"C:\\temp.sxw", "mine");
  struct Row {
    const char* what;
    std::wstring url;
    HRESULT transfer;  // what a transfer reports
    HRESULT result;
    const wchar_t* transferred;  // the transfer made, if any
    bool loads;
  } rows[] = {
      {"a local document", other, S_OK, S_OK, nullptr, true},
      {"capitals make no web address: the office gets it as it is", L"HTTP://127.0.0.1:1/a.sxw", S_OK, E_FAIL, nullptr,
       false},
      {"a document that is not there", missing, S_OK, E_FAIL, nullptr, false},
      {"a download that fails loads nothing", L"http://127.0.0.1:1/a.sxw", E_NOTIMPL, E_NOTIMPL, L"http download",
       false},
      {"nor over ftp", L"ftp://user:pw@127.0.0.1/dir/a.sxw", E_FAIL, E_FAIL, L"ftp download", false},
      {"a downloaded document", L"http://127.0.0.1:1/a.sxw", S_OK, S_OK, L"http download", true},
      {"over ftp", L"ftp://user:pw@127.0.0.1/dir/a.sxw", S_OK, S_OK, L"ftp download", true},
      {"an address the office would run", L"macro:///Standard.Module1.Main", S_OK, E_INVALIDARG, nullptr, false},
      {"a scheme nobody listed", L"vnd.ded.aved.tool:x", S_OK, E_INVALIDARG, nullptr, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    fixture::ResetOffice();
    // The rows share one running control, so records of the previous row are dropped before the
    // count of transfers is checked.
    control->transfers.clear();
    // Set for each row, but it matters only where `transferred` names a transfer; the other rows
    // must not reach it.
    control->result = row.transfer;
    control->downloaded = kOther;
    // Taken anew for each row because a load changes what the next row starts from. After the
    // first row the control holds kOther, and the failing rows that follow must leave exactly that
    // in place.
    const std::wstring urlBefore = control->documentUrl;
    const auto keysBefore = Keys(*control);
    const std::wstring documentBefore = Document();

    EXPECT_EQ(control->loadEx(Bstr(row.url).get(), Bstr(L"filter").get()), row.result);

    std::wstring loadedFrom = row.url;
    if (row.transferred) {
      ASSERT_EQ(control->transfers.size(), 1u);
      const auto& t = control->transfers[0];
      EXPECT_EQ(t.what, row.transferred);
      EXPECT_EQ(t.address, row.url);
      ExpectPrivate(t.path, L"temp.sxw");
      EXPECT_EQ(t.shownName, "c:\\temp.sxw") << "servers see the same name from every user";
      EXPECT_FALSE(t.fileThere) << "a fresh folder holds nothing from earlier calls";
      // The office is given the local copy, not the web address, so documentUrl is expected to
      // name the transfer file even though its folder is gone once loadEx returns.
      loadedFrom = fixture::FileUrl(t.path);
      if (row.loads)
        EXPECT_TRUE(LogHas(L"typeDetection.queryTypeByURL(method; VT_BSTR \"" + loadedFrom + L"\")"));
      else
        EXPECT_EQ(Log(), L"") << "what a failed transfer left is not shown to the office";
    } else {
      EXPECT_TRUE(control->transfers.empty());
    }
    if (row.result == E_INVALIDARG) EXPECT_EQ(Log(), L"") << "a refused address reaches nobody";
    if (row.loads) {
      // In these tests event 1 follows activation, 2 a save and 3 a load.
      EXPECT_EQ(NewEvents(), std::vector<DISPID>{3});
      EXPECT_EQ(std::wstring(control->documentUrl), loadedFrom);
      EXPECT_NE(Document().find(L"另一份"), std::wstring::npos) << Document();
      EXPECT_EQ(Keys(*control), std::vector<std::string>{"other"}) << "the map is rebuilt after a load";
    } else {
      EXPECT_TRUE(NewEvents().empty());
      EXPECT_EQ(std::wstring(control->documentUrl), urlBefore);
      EXPECT_EQ(Keys(*control), keysBefore);
      EXPECT_EQ(Document(), documentBefore);
    }
    // Checked for every row, so a failed transfer has to clear away its folder just as a loaded
    // document does.
    EXPECT_EQ(fixture::Lines(fixture::TransferFolders()), L"");
    EXPECT_EQ(Read(L"C:\\temp.sxw"), L"mine");
  }
  // The office address of the capitals row went out as the page wrote it.
  DeleteFileW(L"C:\\temp.sxw");
}

TEST_F(Documents, LoadArgumentsThenTheCommandsAroundPostLoad) {
  Open(kSample);
  const std::wstring other = Fixture(L"other.fakedoc", kOther);
  // The commands are copied inside the event handler, because the list read after loadEx returns
  // cannot show which of them came before the event.
  std::vector<std::wstring> atPostLoad;
  host->onEvent([&](DISPID id) {
    if (id == 3) atPostLoad = fixture::Dispatches();
  });
  const wchar_t kSettings[] = L"Software\\docembed";
  // The office's own macro settings decide, unless the machine's settings of the control ask
  // for every macro to run.
  const struct {
    // Only 4 is carried over to the load. The value 2 gives mode 3, the same as no value at all.
    DWORD setting;  // 0: none
    int mode;
  } rows[] = {{0, 3}, {4, 4}, {2, 3}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.setting);
    // Removing the key first keeps one row's value from reaching the next, and lets the row with 0
    // run with no setting.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kSettings);
    if (row.setting)
      ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, kSettings, L"MacroExecutionMode", REG_DWORD, &row.setting,
                                sizeof row.setting),
                ERROR_SUCCESS);
    fixture::ResetOffice();
    ASSERT_EQ(control->loadEx(Bstr(other).get(), Bstr(L"my filter").get()), S_OK);
    EXPECT_TRUE(LogHas(L"frameLoader.load(method; VT_ARRAY|VT_DISPATCH [PropertyValue(FileName=VT_BSTR \"" + other +
                       L"\"), PropertyValue(TypeName=VT_BSTR \"fake_document\"), PropertyValue(FilterName=VT_BSTR "
                       L"\"my filter\"), PropertyValue(MacroExecutionMode=VT_I2 " +
                       std::to_wstring(row.mode) +
                       L"), PropertyValue(AsTemplate=VT_BOOL -1)], VT_DISPATCH task) -> S_OK"))
        << Log();
    // One command is out when the event fires and two when loadEx returns, so slot 20261 has to
    // follow the event while slot 20907 comes before it.
    EXPECT_EQ(fixture::Lines(atPostLoad), L"slot:20907 []\n");
    EXPECT_EQ(fixture::Lines(fixture::Dispatches()), L"slot:20907 []\nslot:20261 [nOAFlag=VT_I2 1]\n");
  }
  // The setting is machine-wide and would otherwise change the macro mode of loads in later tests.
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, kSettings);

  // load is loadEx with the office's own filter.
  fixture::ResetOffice();
  EXPECT_EQ(control->load(Bstr(other).get()), S_OK);
  EXPECT_TRUE(LogHas(L"PropertyValue(FilterName=VT_BSTR \"ZozuRedive XML (Writer)\")")) << Log();
  // A loader that reports nothing loaded: no event, no commands.
  fixture::ResetOffice();
  // The loads above left their events unread. They are dropped here so that the check after the
  // damaged document sees only its own.
  NewEvents();
  // The brace is never closed, so the file exists and is found but its content cannot be loaded.
  const std::wstring damaged = Fixture(L"damaged.fakedoc", "fakeoffice document\ntext {unclosed\n");
  EXPECT_EQ(control->loadEx(Bstr(damaged).get(), nullptr), E_FAIL);
  EXPECT_TRUE(NewEvents().empty());
  EXPECT_TRUE(fixture::Dispatches().empty());
}

TEST_F(Documents, SaveLocally) {
  Open(kSample);
  const std::wstring path = scratch.path() + L"\\saved.fakedoc";
  EXPECT_EQ(control->saveEx(Bstr(fixture::FileUrl(path)).get(), Bstr(L"f").get()), S_OK);
  EXPECT_EQ(NewEvents(), std::vector<DISPID>{2});
  EXPECT_EQ(Read(path), Document()) << "the document as it is, in its file";
  // Stored, then loaded again: the same document.
  ASSERT_EQ(control->load(Bstr(fixture::FileUrl(path)).get()), S_OK);
  EXPECT_EQ(Read(path), Document());
  // Drops the event of the load just made; otherwise the check that the failed save fires nothing
  // would find it.
  NewEvents();

  // The folders in this path do not exist, so the store itself fails. The direct call returns that
  // failure, while the same call made as a script returns S_OK.
  const std::wstring nowhere = fixture::FileUrl(scratch.path() + L"\\no\\such\\folder\\x.fakedoc");
  EXPECT_EQ(control->saveEx(Bstr(nowhere).get(), Bstr(L"f").get()), DISP_E_EXCEPTION);
  EXPECT_TRUE(NewEvents().empty()) << "nothing stored, no PostSave";
  EXPECT_EQ(Script(L"saveEx", {Variant::string(nowhere.c_str()), Variant::string(L"f")}), S_OK);

  fixture::ResetOffice();
  EXPECT_EQ(control->save(Bstr(fixture::FileUrl(path)).get()), S_OK);
  EXPECT_TRUE(LogHas(L"PropertyValue(FilterName=VT_BSTR \"ZozuRedive XML (Writer)\")")) << Log();
}

TEST_F(Documents, SaveToAServer) {
  Open(kSample);
  // One row's temporary folder has a blank and Chinese in its name.
  const std::wstring unusual = scratch.Make(L"临时 文件\\x");
  // Cuts the last two characters, the backslash and the x, which leaves the folder with the
  // unusual name.
  const std::wstring unusualTemp = unusual.substr(0, unusual.size() - 2);
  wchar_t usualTemp[MAX_PATH + 1] = L"";
  // Remembers whether TMP had a value at all, because putting back an empty string is not the same
  // as removing the variable.
  const bool hadTmp = GetEnvironmentVariableW(L"TMP", usualTemp, MAX_PATH + 1) != 0;
  // No row makes 99 transfers, so finding 0 later proves both that the handler ran and that
  // nothing had been sent by then.
  size_t transfersAtPostSave = 99;
  host->onEvent([&](DISPID id) {
    if (id == 2) transfersAtPostSave = control->transfers.size();
  });
  const struct {
    const char* what;
    const wchar_t* url;
    HRESULT upload;
    const wchar_t* transferred;
    bool unusualTemp;
  } rows[] = {
      {"http, the transfer failing", L"http://127.0.0.1:1/save.jsp", E_NOTIMPL, L"http upload", false},
      {"ftp, the transfer failing", L"ftp://u:p@127.0.0.1/doc.sxw", E_NOTIMPL, L"ftp upload", false},
      {"http, sent", L"http://127.0.0.1:1/save.jsp", S_OK, L"http upload", false},
      {"a temporary folder with a blank and hanzi", L"http://127.0.0.1:1/save.jsp", S_OK, L"http upload", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // GetTempPathW looks at TMP first, so this moves the control's transfer folder. ExpectPrivate
    // and TransferFolders ask the same function and follow it, which is why TMP is put back only
    // after the row's last check.
    if (row.unusualTemp) SetEnvironmentVariableW(L"TMP", unusualTemp.c_str());
    fixture::ResetOffice();
    control->transfers.clear();
    control->result = row.upload;
    transfersAtPostSave = 99;

    EXPECT_EQ(control->saveEx(Bstr(row.url).get(), Bstr(L"f").get()), row.upload)
        << "early-bound callers get the transfer's outcome";
    ASSERT_EQ(control->transfers.size(), 1u);
    // Refers into the vector. The script call further down records a second transfer and may move
    // the elements, so `t` must not be used after it.
    const auto& t = control->transfers[0];
    EXPECT_EQ(t.what, row.transferred);
    EXPECT_EQ(t.address, row.url);
    ExpectPrivate(t.path, L"temp.sxw");
    EXPECT_EQ(t.shownName, "c:\\temp.sxw");
    // The file was read while the transfer was being recorded; by the time saveEx returns, its
    // folder has been removed.
    EXPECT_TRUE(t.fileThere) << "the upload gets the stored document";
    EXPECT_EQ(t.bytes.rfind("fakeoffice document\n", 0), 0u);
    EXPECT_TRUE(LogHas(L"model.storeToURL(method; VT_BSTR \"" + fixture::FileUrl(t.path) + L"\", "))
        << "the office is told \"file:///\" and the path with forward slashes";
    if (row.unusualTemp) EXPECT_EQ(t.path.rfind(unusualTemp, 0), 0u) << t.path;
    // The event reports that the office stored the document, so it is expected in the rows whose
    // upload fails as well.
    EXPECT_EQ(NewEvents(), std::vector<DISPID>{2});
    EXPECT_EQ(transfersAtPostSave, 0u) << "PostSave comes before the upload";
    EXPECT_EQ(fixture::Lines(fixture::TransferFolders()), L"");
    // A page's script never sees a failure.
    EXPECT_EQ(Script(L"saveEx", {Variant::string(row.url), Variant::string(L"f")}), S_OK);
    EXPECT_EQ(fixture::Lines(fixture::TransferFolders()), L"");
    // The script call saved once more and fired its own event, which must not count for the next
    // row.
    NewEvents();
    // A null value removes TMP again when there was none before.
    if (row.unusualTemp) SetEnvironmentVariableW(L"TMP", hadTmp ? usualTemp : nullptr);
  }

  // A store that fails: its failure, no PostSave, nothing sent.
  fixture::FailOnCall(L"model.storeToURL");
  control->transfers.clear();
  EXPECT_EQ(control->saveEx(Bstr(L"http://127.0.0.1:1/save.jsp").get(), nullptr), DISP_E_EXCEPTION);
  EXPECT_TRUE(control->transfers.empty());
  EXPECT_TRUE(NewEvents().empty());
}

TEST_F(Documents, FlagsTravelAs16Bits) {
  Open(kSample);
  EXPECT_EQ(control->put_modified(VARIANT_TRUE), S_OK);
  VARIANT_BOOL modified = 0;
  EXPECT_EQ(control->get_modified(&modified), S_OK);
  EXPECT_EQ(modified, VARIANT_TRUE);
  EXPECT_EQ(control->put_modified(VARIANT_FALSE), S_OK);
  EXPECT_EQ(control->get_modified(&modified), S_OK);
  EXPECT_EQ(modified, VARIANT_FALSE);
  EXPECT_EQ(control->put_recordChange(VARIANT_TRUE), S_OK);
  EXPECT_EQ(control->put_showChange(VARIANT_FALSE), S_OK);
  const auto log = fixture::OfficeLogLines();
  // Compares whole lines, so the value and the S_OK at the end must both match, not just a part of
  // the text.
  auto has = [&](const std::wstring& line) { return std::find(log.begin(), log.end(), line) != log.end(); };
  // VARIANT_TRUE is a 16-bit value with all bits set, so it shows as -1 in the log and not as 1.
  EXPECT_TRUE(has(L"model.setModified(method; VT_I2 -1) -> S_OK")) << Log();
  EXPECT_TRUE(has(L"model.setModified(method; VT_I2 0) -> S_OK"));
  EXPECT_TRUE(has(L"model.setPropertyValue(method; VT_BSTR \"RecordChanges\", VT_I2 -1) -> S_OK"));
  EXPECT_TRUE(has(L"model.setPropertyValue(method; VT_BSTR \"ShowChanges\", VT_I2 0) -> S_OK"));
  // A page reads the property as a flag.
  EXPECT_EQ(control->put_modified(VARIANT_TRUE), S_OK);
  Variant read;
  EXPECT_EQ(Script(L"modified", {}, &read), S_OK);
  // The office was handed a VT_I2, but the script side has to see a real boolean.
  EXPECT_EQ(read.vt, VT_BOOL);
  EXPECT_EQ(read.boolVal, VARIANT_TRUE);
}

TEST_F(Documents, DocumentAndViewObjects) {
  // No frame yet: the caller's values stay as they were.
  Variant out = Variant::i4(7);
  EXPECT_EQ(control->getDoc(&out), E_FAIL);
  EXPECT_EQ(control->getView(&out), E_FAIL);
  EXPECT_EQ(control->createUnoService(Bstr(L"dez.ada.vivu.text.GraphicObject").get(), VARIANT_FALSE, &out), E_FAIL);
  EXPECT_EQ(out.vt, VT_I4);
  EXPECT_EQ(out.lVal, 7);

  Open(kSample);
  // Now there is a frame, and the failure comes from the office instead; the caller's value must
  // survive that too.
  fixture::FailOnCall(L"controller.getModel");
  EXPECT_EQ(control->getDoc(&out), DISP_E_EXCEPTION);
  EXPECT_EQ(out.vt, VT_I4);
  fixture::ResetOffice();
  ASSERT_EQ(control->getDoc(&out), S_OK);
  ASSERT_EQ(out.vt, VT_DISPATCH);
  Variant pages;
  // Asking the returned object for its page count shows that it is the document: kSample says 3
  // pages.
  EXPECT_EQ(comhost::CallByName(out.pdispVal, L"getRendererCount",
                                {Variant::dispatch(out.pdispVal), SOActiveX::makeSequence({})}, &pages),
            S_OK)
      << "the page holds the document itself";
  EXPECT_EQ(pages.lVal, 3);
  ASSERT_EQ(control->getView(&out), S_OK);
  ASSERT_EQ(out.vt, VT_DISPATCH);
  EXPECT_EQ(comhost::CallByName(out.pdispVal, L"getViewCursor"), S_OK);
  out.clear();
  Variant late;
  EXPECT_EQ(Script(L"getDoc", {}, &late), S_OK);
  EXPECT_EQ(late.vt, VT_DISPATCH);
}

TEST_F(Documents, OfficeServices) {
  Open(kSample);
  // PathSettings is made only office-wide and GraphicObject is asked of the document. A name the
  // chosen factory does not know is no error: the call returns S_OK with a null object.
  const struct {
    const wchar_t* name;
    VARIANT_BOOL officeWide;
    bool made;
  } rows[] = {
      {L"dez.ada.vivu.util.PathSettings", VARIANT_TRUE, true},
      {L"dez.ada.vivu.NoSuchService", VARIANT_TRUE, false},
      {L"dez.ada.vivu.text.GraphicObject", VARIANT_FALSE, true},
      {L"dez.ada.vivu.util.PathSettings", VARIANT_FALSE, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.name << (row.officeWide ? " office-wide" : " the document's"));
    fixture::ResetOffice();
    // Starts as an integer, so a VT_DISPATCH afterwards must have been put there by the call, even
    // when the object is null.
    Variant out = Variant::i4(7);
    EXPECT_EQ(control->createUnoService(Bstr(row.name).get(), row.officeWide, &out), S_OK);
    EXPECT_EQ(out.vt, VT_DISPATCH) << "an object, or a null one";
    EXPECT_EQ(out.pdispVal != nullptr, row.made);
    // The flag chooses who is asked, and the log line names that object, so a service made by the
    // wrong one would be noticed.
    const std::wstring factory = row.officeWide ? L"serviceManager" : L"model";
    EXPECT_TRUE(LogHas(factory + L".createInstance(method; VT_BSTR \"" + row.name + L"\") -> S_OK")) << Log();
  }
}

TEST_F(Documents, SplitTableCell) {
  Open(kSample);
  // Splitting B1 with a count of 2 keeps B1 as it is and adds the empty cells B1.1 and B1.2. The
  // flag reaches the office as a 16-bit -1.
  EXPECT_EQ(control->splitTableCell(Bstr(L"Table1").get(), Bstr(L"B1").get(), 2, VARIANT_TRUE), S_OK);
  EXPECT_TRUE(LogHas(L"cellCursor.splitRange(method; VT_I4 2, VT_I2 -1) -> S_OK")) << Log();
  EXPECT_NE(Document().find(L"table Table1 A1=\"名称\" B1=\"数量\" B1.1=\"\" B1.2=\"\""), std::wstring::npos)
      << Document();
  // An unknown table and an unknown cell both come back as the office's exception, not as a silent
  // success.
  EXPECT_EQ(control->splitTableCell(Bstr(L"NoTable").get(), Bstr(L"B1").get(), 1, VARIANT_FALSE), DISP_E_EXCEPTION);
  EXPECT_EQ(control->splitTableCell(Bstr(L"Table1").get(), Bstr(L"Z9").get(), 1, VARIANT_FALSE), DISP_E_EXCEPTION);
}

TEST_F(Documents, Insertions) {
  // No document: nothing is made.
  EXPECT_EQ(control->insertImage(Bstr(L"file:///c:/seal.bmp").get()), E_FAIL);
  EXPECT_EQ(Log().find(L"createInstance"), std::wstring::npos) << Log();

  Open(kSample);
  EXPECT_EQ(control->insertImage(Bstr(L"file:///c:/seal.bmp").get()), S_OK);
  // The positions 1200 and 3400 are those of the cursor line in kSample.
  EXPECT_NE(Document().find(L"graphic image1 Width=1000 Height=1000 GraphicURL=\"file:///c:/seal.bmp\" AnchorType=2 "
                            L"TextWrap=1 HoriOrient=0 VertOrient=0 HoriOrientPosition=1200 VertOrientPosition=3400"),
            std::wstring::npos)
      << "the picture stands at the view cursor\n"
      << Document();
  EXPECT_TRUE(LogHas(L"text.insertTextContent(method; VT_DISPATCH viewCursor, VT_DISPATCH graphicObject, VT_I4 0)"));

  const std::wstring appendix = Fixture(L"appendix.txt", "附件一\n");
  EXPECT_EQ(control->insertDoc(Bstr(appendix).get()), S_OK);
  EXPECT_TRUE(LogHas(L"textCursor.insertDocumentFromURL(method; VT_BSTR \"" + appendix +
                     L"\", VT_ARRAY|VT_DISPATCH []) -> S_OK"));
  // The new text stands before the sample's own text, so the document goes in at the start and not
  // at the end.
  EXPECT_NE(Document().find(L"pages 3\ncursor 1200 3400\ntext 附件一\ntext 申请人"), std::wstring::npos) << Document();
  EXPECT_EQ(control->insertDoc(Bstr(fixture::FileUrl(scratch.path() + L"\\none.txt")).get()), DISP_E_EXCEPTION);

  EXPECT_EQ(control->insertPlugin(Bstr(L"http://host/plugin").get()), S_OK);
  // The list covers everything since Open, so this also shows that inserting the picture and the
  // document sent no command.
  EXPECT_EQ(fixture::Lines(fixture::Dispatches()), L"slot:21431 [PluginParamURL=VT_BSTR \"http://host/plugin\"]\n");

  // Addresses the office would run reach nobody.
  fixture::ResetOffice();
  EXPECT_EQ(control->insertImage(Bstr(L"javascript:alert(1)").get()), E_INVALIDARG);
  EXPECT_EQ(control->insertDoc(Bstr(L"slot:5000").get()), E_INVALIDARG);
  // A null address is refused in the same way as one with a forbidden scheme, before the office is
  // asked anything.
  EXPECT_EQ(control->insertDoc(nullptr), E_INVALIDARG);
  EXPECT_EQ(Log(), L"");
}

TEST_F(Documents, CloseThenNothingNeedingTheFrameWorks) {
  Open(kSample);
  EXPECT_EQ(fixture::DesktopFrames(), 1);
  EXPECT_EQ(control->printSwDoc(), S_OK);
  EXPECT_TRUE(LogHas(L"model.print(method; VT_ARRAY|VT_DISPATCH []) -> S_OK"));
  fixture::ResetOffice();
  // Fetched before the close, so that the very same window can be checked afterwards.
  HWND office = fixture::OfficeWindow();
  ASSERT_TRUE(IsWindow(office));

  EXPECT_EQ(control->closeDoc(), S_OK);
  // One copy of the log, so that the two positions compared below belong to the same text.
  const std::wstring log = Log();
  const auto model = log.find(L"model.dispose(method) -> S_OK"), frame = log.find(L"task.dispose(method) -> S_OK");
  ASSERT_NE(model, std::wstring::npos) << log;
  ASSERT_NE(frame, std::wstring::npos) << "the frame goes too\n" << log;
  EXPECT_LT(model, frame);
  EXPECT_EQ(fixture::DesktopFrames(), 0) << "nothing is left in the office's desktop";
  EXPECT_FALSE(IsWindow(office));
  EXPECT_EQ(control->documentUrl, nullptr);

  fixture::ResetOffice();
  // A file that exists and would load, so the E_FAIL of loadEx below comes from the missing frame
  // and not from the address.
  const std::wstring local = Fixture(L"other.fakedoc", kOther);
  int pages = 0;
  Variant out;
  EXPECT_EQ(control->getPage(&pages), E_FAIL);
  EXPECT_EQ(control->setAuthor(Bstr(L"a").get()), E_FAIL);
  EXPECT_EQ(control->loadEx(Bstr(local).get(), nullptr), E_FAIL);
  EXPECT_EQ(control->saveEx(Bstr(fixture::FileUrl(scratch.path() + L"\\x.fakedoc")).get(), nullptr), E_FAIL);
  EXPECT_EQ(control->insertImage(Bstr(L"file:///c:/seal.bmp").get()), E_FAIL);
  EXPECT_EQ(control->getDoc(&out), E_FAIL);
  EXPECT_EQ(control->printSwDoc(), E_FAIL);
  // Closing twice is reported to a direct caller, while a script gets S_OK for the same call.
  EXPECT_EQ(control->closeDoc(), E_FAIL);
  EXPECT_EQ(Script(L"closeDoc"), S_OK);

  // Activated again, the control builds no new frame and loads nothing.
  fixture::ResetOffice();
  // Even the event that follows a first activation must stay away, since no document is opened
  // this time.
  ASSERT_EQ(host->Deactivate(), S_OK);
  ASSERT_EQ(host->Activate(), S_OK);
  EXPECT_EQ(Log(), L"");
  EXPECT_TRUE(NewEvents().empty());
}

}  // namespace
