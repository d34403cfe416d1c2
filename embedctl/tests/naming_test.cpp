// The naming methods over documents of the fake office: what each address reaches, the calls
// each branch makes, their failures, and a region's marks with a property set over it.
#include <gtest/gtest.h>

#include "document_fixture.h"

using com::Bstr;
using com::Variant;

namespace {

// field1, field2: the region Applicant; field3: phone; field4: a[1]; field5-field7: a field
// and the region of the dotted name a.b.
const char kNaming[] =
    "fakeoffice document\n"
    "text 申请人：{Content=\"Applicant__@*Start@\"}李四{Content=\"Applicant__@*End@\"}。\n"
    "text 电话：{PlaceHolder=\"phone\" Hint=\"电话号码\"}\n"
    "text {Content=\"a[1]\" Hint=\"括号\"}{Content=\"a.b\"}{Content=\"a.b__@*Start@\"}旧{Content=\"a.b__@*End@\"}\n"
    "table Table1 A1=\"名称\" B1=\"数量\"\n";

// Tests call OpenNew() once and Fresh() before each case, because the cases edit the document and
// compare the office log from its start. A case that skips Fresh() would see the text and the
// calls of the one before it.
class Naming : public DocumentTest {
 protected:
  // A fresh copy of the document, its fields in the map; the office's log starts empty.
  void Fresh() { Load(kNaming); }

  // The office calls of the branch itself: the view refresh, the model's fetch and the plumbing
  // of dispatches are left out (fixture::Dispatches shows the refresh).
  static std::wstring Calls() {
    // Kept lines stay in log order and each gets a closing newline, so an expected string must end
    // in one too, and an empty result means that the branch itself asked nothing of the office.
    std::wstring out;
    for (const std::wstring& line : fixture::OfficeLogLines()) {
      bool plumbing = false;
      // rfind with position 0 matches a prefix only at the start of the line.
      // "field1.setPropertyValue(...)" therefore stays, although it contains "PropertyValue",
      // while a line that begins with that word is dropped.
      for (const wchar_t* prefix : {L"serviceManager.", L"URL", L"urlTransformer.", L"task.", L"controller.",
                                    L"dispatcher.", L"PropertyValue"})
        plumbing = plumbing || line.rfind(prefix, 0) == 0;
      if (!plumbing) out += line + L"\n";
    }
    return out;
  }

  // Null and empty strings must stay distinct, as an address the control does not know reads as
  // null: null gives "(null)", an empty BSTR gives "". SysStringLen takes the stored length, so a
  // NUL inside the text would not cut it short.
  static std::wstring Got(BSTR text) { return text ? std::wstring(text, SysStringLen(text)) : L"(null)"; }
};

TEST_F(Naming, AddressesReachWhatTheyName) {
  OpenNew();
  // Each row is read first and written afterwards on the same copy of the document. A null value
  // on Applicant empties the region but keeps both of its markers.
  const struct {
    const wchar_t* address;
    const wchar_t* value;
    const wchar_t* read;     // what getNamingValue gives before the write
    const wchar_t* written;  // a line of the stored document afterwards; nullptr: unchanged
  } rows[] = {
      {L"TABLES[Table1].B1", L"三", L"数量", L"table Table1 A1=\"名称\" B1=\"三\""},
      {L"FIELDS[Applicant].Content", L"王五",  L"李四",
       L"text 申请人：{Content=\"Applicant__@*Start@\"}王五{Content=\"Applicant__@*End@\"}。"},
      {L"FIELDS[a.b].Content", L"新", L"旧", L"{Content=\"a.b__@*Start@\"}新{Content=\"a.b__@*End@\"}"},
      {L"FIELDS[a[1]].Hint", L"甲", L"a[1]", L"text {Content=\"甲\" Hint=\"括号\"}"},
      {L"FIELDS[phone].PlaceHolder", L"010-1234", L"phone", L"text 电话：010-1234\n"},
      {L"FIELDS[Applicant].Content", nullptr, L"李四",
       L"{Content=\"Applicant__@*Start@\"}{Content=\"Applicant__@*End@\"}"},
      // Nothing the control knows: no effect, no office call, a null string read.
      {L"fields[Applicant].Content", L"x", nullptr, nullptr},
      {L"FIELDS[Applicant].content", L"x", nullptr, nullptr},
      {L"FIELDS[Applicant].Name", L"x", nullptr, nullptr},
      {L"FIELDSApplicant.Content", L"x", nullptr, nullptr},
      {L"FIELDS[Applicant]", L"x", nullptr, nullptr},
      {L"Table1.B1", L"x", nullptr, nullptr},
      {nullptr, L"x", nullptr, nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.address ? row.address : L"(null)");
    // Applicant is addressed by two rows that both expect to read 李四. Without a new copy the later
    // one would find 王五, left by the earlier write.
    Fresh();
    const std::wstring before = Document();
    // The non-null start value makes the null rows meaningful: they pass only if getNamingValue
    // itself stores null in the out parameter, not if it leaves the parameter alone.
    BSTR read = reinterpret_cast<BSTR>(1);
    // The read has to come before the write, which replaces the very text compared here.
    EXPECT_EQ(control->getNamingValue(Bstr(row.address).get(), &read), S_OK);
    EXPECT_EQ(Got(read), row.read ? row.read : L"(null)");
    SysFreeString(read);
    EXPECT_EQ(control->setNamingValue(Bstr(row.address).get(), Bstr(row.value).get()), S_OK);
    if (row.written) {
      // This is a substring search, so a row need give only the part that changes. The phone row
      // ends in a newline to show that 010-1234 took the place of the field and that nothing
      // follows it on the line.
      EXPECT_NE(Document().find(row.written), std::wstring::npos) << Document();
    } else {
      EXPECT_EQ(Document(), before);
      // The raw log is used here instead of Calls(), so even the dispatch plumbing that Calls()
      // filters out would fail the row. It covers both the read and the write since Fresh().
      EXPECT_EQ(fixture::OfficeLog(), L"") << "no effect, and nothing asked of the office";
    }
  }
}

// The first table pins the exact calls, and their order, for each kind of address. The second
// shows that the methods taking a plain name do the same work as their address forms, by comparing
// two runs instead of listing the calls again.
TEST_F(Naming, EachBranchCallByCall) {
  OpenNew();
  // A cursor over the region Applicant: set at its start marker, stretched to its end marker.
  const std::wstring kRegionCursor =
      L"model.getText(method) -> S_OK\n"
      L"text.createTextCursor(method) -> S_OK\n"
      L"field1.getAnchor(method) -> S_OK\n"
      L"field2.getAnchor(method) -> S_OK\n"
      L"textCursor.gotoRange(method; VT_DISPATCH anchor, VT_I4 0) -> S_OK\n"
      L"textCursor.gotoRange(method; VT_DISPATCH anchor, VT_I4 1) -> S_OK\n";
  using Method = HRESULT (*)(SOActiveX&, const wchar_t*);
  // The lambdas capture nothing, which lets them convert to the plain function pointer Method; the
  // address has to come in as an argument for that reason. Note how Hint differs by method:
  // setNamingValue writes the Content property, getNamingValue reads the anchor's text, and the
  // property methods use the property really called Hint.
  const struct {
    const char* what;
    Method call;
    const wchar_t* address;
    std::wstring calls;
    bool refreshed;
  } rows[] = {
      {"a cell written", [](SOActiveX& c, const wchar_t* a) { return c.setNamingValue(Bstr(a).get(), Bstr(L"三").get()); },
       L"TABLES[Table1].B1",
       L"model.getTextTables(method) -> S_OK\n"
       L"textTables.getByName(method; VT_BSTR \"Table1\") -> S_OK\n"
       L"Table1.getCellByName(method; VT_BSTR \"B1\") -> S_OK\n"
       L"cell.setString(method; VT_BSTR \"三\") -> S_OK\n",
       false},
      {"a cell read", [](SOActiveX& c, const wchar_t* a) { Bstr out; return c.getNamingValue(Bstr(a).get(), out.put()); },
       L"TABLES[Table1].B1",
       L"model.getTextTables(method) -> S_OK\n"
       L"textTables.getByName(method; VT_BSTR \"Table1\") -> S_OK\n"
       L"Table1.getCellByName(method; VT_BSTR \"B1\") -> S_OK\n"
       L"cell.getString(method) -> S_OK\n",
       false},
      {"a placeholder written into its anchor",
       [](SOActiveX& c, const wchar_t* a) { return c.setNamingValue(Bstr(a).get(), Bstr(L"1").get()); },
       L"FIELDS[phone].PlaceHolder",
       L"field3.getAnchor(method) -> S_OK\nanchor.setString(method; VT_BSTR \"1\") -> S_OK\n", false},
      {"Hint writes the field's Content, then the view is refreshed",
       [](SOActiveX& c, const wchar_t* a) { return c.setNamingValue(Bstr(a).get(), Bstr(L"1").get()); },
       L"FIELDS[a[1]].Hint", L"field4.setPropertyValue(method; VT_BSTR \"Content\", VT_BSTR \"1\") -> S_OK\n", true},
      {"Hint reads the anchor", [](SOActiveX& c, const wchar_t* a) { Bstr out; return c.getNamingValue(Bstr(a).get(), out.put()); },
       L"FIELDS[phone].Hint", L"field3.getAnchor(method) -> S_OK\nanchor.getString(method) -> S_OK\n", false},
      {"PlaceHolder reads alike",
       [](SOActiveX& c, const wchar_t* a) { Bstr out; return c.getNamingValue(Bstr(a).get(), out.put()); },
       L"FIELDS[phone].PlaceHolder", L"field3.getAnchor(method) -> S_OK\nanchor.getString(method) -> S_OK\n", false},
      {"a region written between its markers, no refresh",
       [](SOActiveX& c, const wchar_t* a) { return c.setNamingValue(Bstr(a).get(), Bstr(L"1").get()); },
       L"FIELDS[Applicant].Content", kRegionCursor + L"textCursor.setString(method; VT_BSTR \"1\") -> S_OK\n",
       false},
      {"a region read", [](SOActiveX& c, const wchar_t* a) { Bstr out; return c.getNamingValue(Bstr(a).get(), out.put()); },
       L"FIELDS[Applicant].Content", kRegionCursor + L"textCursor.getString(method) -> S_OK\n",
       false},
      {"any property written as given",
       [](SOActiveX& c, const wchar_t* a) { return c.setNamingProperty(Bstr(a).get(), Variant::i4(5)); },
       L"FIELDS[phone].Hint", L"field3.setPropertyValue(method; VT_BSTR \"Hint\", VT_I4 5) -> S_OK\n", true},
      {"any property read", [](SOActiveX& c, const wchar_t* a) { Variant out; return c.getNamingProperty(Bstr(a).get(), &out); },
       L"FIELDS[phone].PlaceHolder", L"field3.getPropertyValue(method; VT_BSTR \"PlaceHolder\") -> S_OK\n", false},
      {"properties of tables are none of these methods'",
       [](SOActiveX& c, const wchar_t* a) { return c.setNamingProperty(Bstr(a).get(), Variant::i4(5)); },
       L"TABLES[Table1].B1", L"", false},
      {"nor read", [](SOActiveX& c, const wchar_t* a) { Variant out; return c.getNamingProperty(Bstr(a).get(), &out); },
       L"TABLES[Table1].B1", L"", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Fresh();
    // The value read is dropped inside the lambda; these rows check only the result code and the
    // calls.
    EXPECT_EQ(row.call(*control, row.address), S_OK);
    EXPECT_EQ(Calls(), row.calls);
    // Calls() hides the dispatches, so the view refresh is checked separately. A row with
    // refreshed false must have dispatched nothing at all, not merely no refresh.
    EXPECT_EQ(fixture::Lines(fixture::Dispatches()), row.refreshed ? L"slot:20126 []\n" : L"");
  }

  // The methods by a region's or a field's name make the calls of their addresses.
  const struct {
    // The address argument is unused in this table and is passed as nullptr; each lambda carries
    // its own name or address.
    const char* what;
    Method byName;
    Method byAddress;
  } same[] = {
      {"insertStringInField is FIELDS[x].PlaceHolder",
       [](SOActiveX& c, const wchar_t*) { return c.insertStringInField(Bstr(L"phone").get(), Bstr(L"1").get()); },
       [](SOActiveX& c, const wchar_t*) { return c.setNamingValue(Bstr(L"FIELDS[phone].PlaceHolder").get(), Bstr(L"1").get()); }},
      {"setNoteFieldContent is FIELDS[x].Content",
       [](SOActiveX& c, const wchar_t*) { return c.setNoteFieldContent(Bstr(L"Applicant").get(), Bstr(L"1").get()); },
       [](SOActiveX& c, const wchar_t*) { return c.setNamingValue(Bstr(L"FIELDS[Applicant].Content").get(), Bstr(L"1").get()); }},
      {"getNoteFieldContent reads it",
       [](SOActiveX& c, const wchar_t*) { Bstr out; return c.getNoteFieldContent(Bstr(L"Applicant").get(), out.put()); },
       [](SOActiveX& c, const wchar_t*) { Bstr out; return c.getNamingValue(Bstr(L"FIELDS[Applicant].Content").get(), out.put()); }},
  };
  for (const auto& row : same) {
    SCOPED_TRACE(row.what);
    Fresh();
    // The address form runs first, and its log and document become the expectation for the method
    // by name.
    EXPECT_EQ(row.byAddress(*control, nullptr), S_OK);
    const std::wstring expected = fixture::OfficeLog(), document = Document();
    // Both runs must start from the same document and an empty log, or the comparison below would
    // include the first run's write and calls.
    Fresh();
    EXPECT_EQ(row.byName(*control, nullptr), S_OK);
    // The unfiltered log is compared, so the two forms must agree in their plumbing and refreshes
    // too.
    EXPECT_EQ(fixture::OfficeLog(), expected);
    EXPECT_EQ(Document(), document);
  }
  Fresh();
  Bstr text;
  // A plain name is given here, so its dot separates no member. The document has both a field and
  // a region called a.b; the text between the region's markers, 旧, is what comes back.
  EXPECT_EQ(control->getNoteFieldContent(Bstr(L"a.b").get(), text.put()), S_OK);
  EXPECT_EQ(text.str(), L"旧");
  Variant property;
  // The same address gives a different answer through getNamingValue, which reads the anchor's
  // text and not the Hint property.
  EXPECT_EQ(control->getNamingProperty(Bstr(L"FIELDS[phone].Hint").get(), &property), S_OK);
  // bstrVal is the valid member of the variant only when vt is VT_BSTR, so the type is checked
  // first.
  EXPECT_EQ(property.vt, VT_BSTR);
  EXPECT_EQ(std::wstring(property.bstrVal), L"电话号码");
}

// Two kinds of failure are told apart: DISP_E_EXCEPTION when a call made on an office object
// fails, E_FAIL when there is no cell, field or region to work on. insertBreak and setFieldProp
// treat an unknown region as nothing to do and return S_OK.
TEST_F(Naming, Failures) {
  OpenNew();
  using Method = HRESULT (*)(SOActiveX&);
  const struct {
    const char* what;
    Method call;
    HRESULT result;
  } rows[] = {
      {"a table the document lacks: getByName's failure",
       [](SOActiveX& c) { Bstr out; return c.getNamingValue(Bstr(L"TABLES[NoTable].A1").get(), out.put()); },
       DISP_E_EXCEPTION},
      {"a cell the table lacks: no cell to write",
       [](SOActiveX& c) { return c.setNamingValue(Bstr(L"TABLES[Table1].Z9").get(), Bstr(L"x").get()); }, E_FAIL},
      {"a field nobody carries",
       [](SOActiveX& c) { return c.setNamingValue(Bstr(L"FIELDS[nobody].PlaceHolder").get(), Bstr(L"x").get()); },
       E_FAIL},
      {"nor its Hint", [](SOActiveX& c) { return c.setNamingValue(Bstr(L"FIELDS[nobody].Hint").get(), Bstr(L"x").get()); },
       E_FAIL},
      {"a region nobody marks",
       [](SOActiveX& c) { Bstr out; return c.getNamingValue(Bstr(L"FIELDS[nobody].Content").get(), out.put()); }, E_FAIL},
      {"any property of nobody",
       [](SOActiveX& c) { return c.setNamingProperty(Bstr(L"FIELDS[nobody].Hint").get(), Variant::i4(1)); }, E_FAIL},
      {"a property the field lacks",
       [](SOActiveX& c) { Variant out; return c.getNamingProperty(Bstr(L"FIELDS[phone].Nothing").get(), &out); },
       DISP_E_EXCEPTION},
      {"by region name too", [](SOActiveX& c) { return c.setNoteFieldContent(Bstr(L"nobody").get(), Bstr(L"x").get()); },
       E_FAIL},
      {"a break after no region is none", [](SOActiveX& c) { return c.insertBreak(Bstr(L"nobody").get()); }, S_OK},
      {"nor after no name", [](SOActiveX& c) { return c.insertBreak(nullptr); }, S_OK},
      {"marks on no region set nothing",
       [](SOActiveX& c) { return c.setFieldProp(Bstr(L"nobody").get(), Bstr(L"CharHidden").get(), 1); }, S_OK},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Fresh();
    const std::wstring before = Document();
    EXPECT_EQ(row.call(*control), row.result);
    // None of the rows may leave a partial edit behind, including those that return S_OK.
    EXPECT_EQ(Document(), before);
    // For the setFieldProp row S_OK alone would not show that nothing was set; the empty list
    // does.
    EXPECT_TRUE(fixture::CharacterProperties().empty());
  }
  // A page's script sees none of it.
  Fresh();
  // Called directly, these two addresses give E_FAIL and DISP_E_EXCEPTION in the table above.
  // Called through Script, both come back as S_OK.
  EXPECT_EQ(Script(L"setNamingValue", {Variant::string(L"FIELDS[nobody].Hint"), Variant::string(L"x")}), S_OK);
  Variant read;
  EXPECT_EQ(Script(L"getNamingValue", {Variant::string(L"TABLES[NoTable].A1")}, &read), S_OK);

  // A step that fails later leaves what an earlier one replaced.
  Fresh();
  // slot:20126 is the view refresh, which follows the write of Content. With that dispatch refused
  // the method returns E_FAIL although the new text is already stored, so a failure code does not
  // mean an unchanged document.
  fixture::Configure(L"noDispatch", L"slot:20126");
  EXPECT_EQ(control->setNamingValue(Bstr(L"FIELDS[a[1]].Hint").get(), Bstr(L"新").get()), E_FAIL)
      << "the view cannot be refreshed";
  EXPECT_NE(Document().find(L"text {Content=\"新\" Hint=\"括号\"}"), std::wstring::npos) << Document();
  Fresh();
  // The start marker, field1, is written before the end marker, field2. Failing the second write
  // leaves the Hide mark on the start marker alone, and nothing takes it back.
  fixture::FailOnCall(L"field2.setPropertyValue");
  EXPECT_EQ(control->setRegionVisibility(L"Applicant", 1), DISP_E_EXCEPTION);
  EXPECT_NE(Document().find(L"{Content=\"Applicant__@*Start@\" Author=\"@*Hide@\"}李四{Content=\"Applicant__@*End@\"}"),
            std::wstring::npos)
      << Document();

  // Without a document every method fails at its first office call, a break included.
  Fresh();
  // ASSERT stops the test here, because the two checks below mean nothing while a document is
  // still open.
  ASSERT_EQ(control->closeDoc(), S_OK);
  // An unknown region gave S_OK in the table above; Applicant with the document closed gives
  // E_FAIL.
  EXPECT_EQ(control->insertBreak(Bstr(L"Applicant").get()), E_FAIL);
  EXPECT_EQ(control->setNamingValue(Bstr(L"TABLES[Table1].B1").get(), Bstr(L"x").get()), E_FAIL);
}

TEST_F(Naming, BreakAfterARegion) {
  OpenNew();
  Fresh();
  // Only the end marker's anchor is needed: the cursor moves there without selecting, and the
  // break goes in at the cursor. field1 therefore does not appear among the calls.
  EXPECT_EQ(control->insertBreak(Bstr(L"Applicant").get()), S_OK);
  EXPECT_EQ(Calls(),
            L"model.getText(method) -> S_OK\n"
            L"text.createTextCursor(method) -> S_OK\n"
            L"field2.getAnchor(method) -> S_OK\n"
            L"textCursor.gotoRange(method; VT_DISPATCH anchor, VT_I4 0) -> S_OK\n"
            L"text.insertControlCharacter(method; VT_DISPATCH textCursor, VT_I4 0, VT_I4 0) -> S_OK\n");
  // The paragraph splits right after the end marker, which leaves the full stop alone on a text
  // line of its own.
  EXPECT_NE(Document().find(L"{Content=\"Applicant__@*End@\"}\ntext 。\n"), std::wstring::npos) << Document();
}

TEST_F(Naming, RegionMarksAndACharacterPropertyOverIt) {
  OpenNew();
  // The value does two jobs in setFieldProp. It chooses the Author mark for the markers, and it is
  // also written unchanged as the character property: 2 clears Author with VT_EMPTY, yet
  // CharHidden still receives VT_I4 2.
  const struct {
    int value;
    const wchar_t* author;  // as the office is sent it
    const wchar_t* stored;  // as the markers hold it
  } rows[] = {
      {1, L"VT_BSTR \"@*Hide@\"", L"Author=\"@*Hide@\""},
      {0, L"VT_BSTR \"@*Show@\"", L"Author=\"@*Show@\""},
      {2, L"VT_EMPTY", L"Author=none"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    Fresh();
    EXPECT_EQ(control->setFieldProp(Bstr(L"Applicant").get(), Bstr(L"CharHidden").get(), row.value), S_OK);
    const std::wstring v = std::to_wstring(row.value);
    // Both markers are marked before the walk begins. The cursor then goes to the start anchor,
    // steps right once without selecting, stretches to the end anchor and steps left once with the
    // selection kept; the property is set on what is then selected.
    EXPECT_EQ(Calls(),
              L"field1.setPropertyValue(method; VT_BSTR \"Author\", " + std::wstring(row.author) + L") -> S_OK\n" +
                  L"field2.setPropertyValue(method; VT_BSTR \"Author\", " + row.author + L") -> S_OK\n" +
                  L"field1.getAnchor(method) -> S_OK\n"
                  L"field2.getAnchor(method) -> S_OK\n"
                  L"anchor.getText(method) -> S_OK\n"
                  L"text.createTextCursor(method) -> S_OK\n"
                  L"textCursor.gotoRange(method; VT_DISPATCH anchor, VT_I4 0) -> S_OK\n"
                  L"textCursor.goRight(method; VT_I4 1, VT_I4 0) -> S_OK\n"
                  L"textCursor.gotoRange(method; VT_DISPATCH anchor, VT_I4 1) -> S_OK\n"
                  L"textCursor.goLeft(method; VT_I4 1, VT_I4 1) -> S_OK\n"
                  L"textCursor.setPropertyValue(method; VT_BSTR \"CharHidden\", VT_I4 " + v + L") -> S_OK\n");
    // One refresh serves the whole call, although two markers and a character property were
    // written.
    EXPECT_EQ(fixture::Lines(fixture::Dispatches()), L"slot:20126 []\n");
    // The walk covers both markers and, as this office steps, the place after the end marker.
    EXPECT_EQ(fixture::Lines(fixture::CharacterProperties()),
              L"CharHidden=VT_I4 " + v + L" over \"Applicant__@*Start@李四Applicant__@*End@。\"\n");
    const std::wstring stored = row.stored;
    // Both markers must carry the same mark, with the region's text between them unchanged.
    EXPECT_NE(Document().find(L"{Content=\"Applicant__@*Start@\" " + stored + L"}李四{Content=\"Applicant__@*End@\" " +
                              stored + L"}"),
              std::wstring::npos)
        << Document();
  }
  // Marks that cannot be written do not stop the property.
  Fresh();
  // The failure is put on the first marker write. S_OK together with exactly one recorded
  // character property shows that the error was dropped and the walk still ran to its end.
  fixture::FailOnCall(L"field1.setPropertyValue");
  EXPECT_EQ(control->setFieldProp(Bstr(L"Applicant").get(), Bstr(L"CharHidden").get(), 1), S_OK);
  EXPECT_EQ(fixture::CharacterProperties().size(), 1u);
  // A step of the walk that fails ends it with its failure.
  Fresh();
  // goLeft is the last step before the property is set, so a failure here means that no character
  // property is recorded. Unlike a failed mark, this error reaches the caller.
  fixture::FailOnCall(L"textCursor.goLeft");
  EXPECT_EQ(control->setFieldProp(Bstr(L"Applicant").get(), Bstr(L"CharHidden").get(), 1), DISP_E_EXCEPTION);
  EXPECT_TRUE(fixture::CharacterProperties().empty());
}

}  // namespace
