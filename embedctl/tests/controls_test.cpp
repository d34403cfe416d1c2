// Finding fields, tables and pictures by name; seals, removed markers and buttons, the page
// count and packed colours.
#include <gtest/gtest.h>

#include <cstring>

#include "document_fixture.h"

using com::Bstr;
using com::ComPtr;
using com::Variant;

namespace {

// Field 0 stands on the first line and fields 1 to 3 on the second. The keys k1 and k2 each occur
// in two fields to show which one wins. Hint=5 is a number and Author is not a key property, so
// neither may give an entry.
const char kFields[] =
    "fakeoffice document\n"
    "text {Content=\"k1\" PlaceHolder=\"k2\" Hint=\"k3\" Name=\"k4\"}\n"
    "text {PlaceHolder=\"k1\"}{Name=\"k2\" Hint=5}{Author=\"k9\"}\n";

// A region is a pair of fields whose Content is its name followed by the start or the end marker.
// The phone field has a Name but no Content, which sets it apart when all markers are removed.
const char kRegions[] =
    "fakeoffice document\n"
    "pages 4\n"
    "text 申请人：{Content=\"Applicant__@*Start@\"}李四{Content=\"Applicant__@*End@\"}\n"
    "text 电话：{Name=\"phone\"}{Content=\"Memo__@*Start@\"}备注{Content=\"Memo__@*End@\"}\n"
    "button Submit\n"
    "button Send.Now\n";

// Returns the trace file's text, with a marker for a file that cannot be opened, so that a missing
// file differs from an empty one. Bytes are widened one at a time, which is right for plain ASCII
// only.
std::wstring FileText() {
  std::string bytes;
  HANDLE h = CreateFileW(kFieldTrace, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return L"<missing>";
  char chunk[256];
  DWORD got = 0;
  while (ReadFile(h, chunk, sizeof chunk, &got, nullptr) && got) bytes.append(chunk, got);
  CloseHandle(h);
  return std::wstring(bytes.begin(), bytes.end());
}

size_t Count(const std::wstring& text, const std::wstring& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class Controls : public DocumentTest {
 protected:
  // The document's fields in the order of its enumeration, fetched as the control fetches them.
  std::vector<ComPtr<IDispatch>> Fields() {
    ComPtr<IDispatch> model, fields, enumeration;
    // This expects rather than asserts, because a fatal assertion returns without a value and so
    // cannot stand in a function that returns one.
    EXPECT_EQ(control->fetchModel(model), S_OK);
    control->callMethodForObject(model.get(), L"getTextFields", nullptr, 0, fields);
    control->callMethodForObject(fields.get(), L"createEnumeration", nullptr, 0, enumeration);
    std::vector<ComPtr<IDispatch>> out;
    for (;;) {
      Variant more;
      control->callMethodByName(enumeration.get(), L"hasMoreElements", nullptr, 0, &more);
      if (!IsTrue(more)) return out;
      ComPtr<IDispatch> field;
      control->callMethodForObject(enumeration.get(), L"nextElement", nullptr, 0, field);
      out.push_back(field);
    }
  }
};

TEST_F(Controls, FieldKeysInTheirOrderTheLastFieldWinning) {
  Open(kFields);
  const auto fields = Fields();
  ASSERT_EQ(fields.size(), 4u);
  // Fields() has just walked the document itself. The log is cleared so that only the queries of
  // rebuildFieldMap are counted.
  fixture::ResetOffice();
  control->rebuildFieldMap();
  // Every field is asked for its four key properties, in their order.
  const std::wstring asked = L"propertySetInfo.hasPropertybyName(method; VT_BSTR \"";
  const std::wstring log = Log();
  EXPECT_LT(log.find(asked + L"Content"), log.find(asked + L"PlaceHolder"));
  EXPECT_LT(log.find(asked + L"PlaceHolder"), log.find(asked + L"Hint"));
  EXPECT_LT(log.find(asked + L"Hint"), log.find(asked + L"Name"));
  // Four fields times four key properties makes 16 questions: a field is asked for all four,
  // including those it lacks.
  EXPECT_EQ(Count(log, asked), 16u) << log;

  // For k1, field 0 enters it by Content and field 1 replaces it by PlaceHolder, so 1 is expected.
  // For k2, field 0 enters it by PlaceHolder and field 2 replaces it by Name. The keys k3 and k4
  // occur only in field 0.
  const struct {
    const char* key;
    int field;  // -1: no field holds the key
  } rows[] = {{"k1", 1}, {"k2", 2}, {"k3", 0}, {"k4", 0}, {"5", -1}, {"k9", -1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.key);
    auto at = control->fieldMap.find(row.key);
    if (row.field < 0) {
      EXPECT_EQ(at, control->fieldMap.end()) << "numbers and other properties name nothing";
    } else {
      ASSERT_NE(at, control->fieldMap.end());
      // Pointers are compared, which works because the fake office hands out the same object for a
      // field on each walk.
      EXPECT_EQ(at->second.get(), fields[static_cast<size_t>(row.field)].get());
    }
  }
  EXPECT_EQ(control->fieldMap.size(), 4u);
}

TEST_F(Controls, FieldLookUps) {
  Open(kRegions);
  // The start document's load leaves the map empty: the first look-up rebuilds it, once.
  ComPtr<IDispatch> field;
  EXPECT_EQ(control->findTextField(L"phone", field), S_OK);
  EXPECT_TRUE(field);
  // Calls of getTextFields stand for walks through the document and are counted as such from here
  // on.
  EXPECT_EQ(Count(Log(), L"model.getTextFields("), 1u);
  fixture::ResetOffice();
  EXPECT_EQ(control->findTextField(L"Applicant__@*Start@", field), S_OK);
  EXPECT_TRUE(field);
  EXPECT_EQ(Count(Log(), L"model.getTextFields("), 0u) << "a hit costs no walk";
  // The first look-up missed in the empty map but was answered after the rebuild, so it left no
  // trace. Only a name still unknown after the rebuild is traced.
  EXPECT_EQ(FileText(), L"<missing>");

  // A stale entry: the marker is gone from the document, the map still gives it.
  ASSERT_EQ(control->removeControl(Bstr(L"NOTEFIELD.Applicant").get()), S_OK);
  fixture::ResetOffice();
  // A hit is returned without asking whether the field still exists, so callers can receive a
  // disposed field. The removal below meets one and fails.
  EXPECT_EQ(control->findTextField(L"Applicant__@*Start@", field), S_OK);
  ASSERT_TRUE(field);
  EXPECT_EQ(Count(Log(), L"model.getTextFields("), 0u);
  EXPECT_EQ(control->removeControl(Bstr(L"NOTEFIELD.Applicant").get()), DISP_E_EXCEPTION)
      << "the disposed marker answers no more";

  // Three misses: one walk each, and the trace file's one line grows by the same text.
  fixture::ResetOffice();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(control->findTextField(L"nobody", field), S_OK);
    EXPECT_FALSE(field);
  }
  // A miss is not remembered: asking for the same unknown name again costs another walk.
  EXPECT_EQ(Count(Log(), L"model.getTextFields("), 3u);
  EXPECT_EQ(FileText(), L"not Field is pisField" L"not Field is pisField" L"not Field is pisField");
  // The text has 21 characters, so three misses make 63 with no line break or other separator
  // between them.
  EXPECT_EQ(FileText().size(), 63u);

  // A trace file that cannot be opened: the look-up goes on, and nothing is written.
  DeleteFileW(kFieldTrace);
  // A folder under the file's name makes opening it fail. The file has to be deleted first, or the
  // folder could not be created.
  ASSERT_TRUE(CreateDirectoryW(kFieldTrace, nullptr));
  EXPECT_EQ(control->findTextField(L"nobody", field), S_OK);
  EXPECT_FALSE(field);
  RemoveDirectoryW(kFieldTrace);
  EXPECT_EQ(FileText(), L"<missing>");

  // Closing leaves the map as it is; without a document a miss finds nothing, and nothing fails.
  EXPECT_EQ(control->closeDoc(), S_OK);
  // The hit comes from the map kept after closing. The miss that follows rebuilds the map without
  // a document, which empties it, as the last check shows.
  EXPECT_EQ(control->findTextField(L"phone", field), S_OK);
  EXPECT_TRUE(field);
  EXPECT_EQ(control->findTextField(L"nobody", field), S_OK);
  EXPECT_FALSE(field);
  EXPECT_TRUE(control->fieldMap.empty());
}

TEST_F(Controls, TablesAndPicturesByName) {
  Open("fakeoffice document\ntable Table1 A1=\"x\"\ngraphic Picture1\n");
  ComPtr<IDispatch> found;
  EXPECT_EQ(control->findTextTable(L"Table1", found), S_OK);
  EXPECT_TRUE(found);
  EXPECT_EQ(control->findGraphicObject(L"Picture1", found), S_OK);
  EXPECT_TRUE(found);
  // Cleared so that the check after the two failed look-ups shows that neither of them set it.
  found.reset();
  EXPECT_EQ(control->findTextTable(L"Picture1", found), DISP_E_EXCEPTION);
  EXPECT_EQ(control->findGraphicObject(L"Table1", found), DISP_E_EXCEPTION);
  EXPECT_FALSE(found);
  // A failure while fetching the collection gives the same result as a name that is not in it.
  fixture::FailOnCall(L"model.getTextTables");
  EXPECT_EQ(control->findTextTable(L"Table1", found), DISP_E_EXCEPTION);
}

TEST_F(Controls, SealsOnPictures) {
  // The seal measures 1000 by 1000. Across: 1000 + (4000 - 1000) / 2 = 2500; down: 5000 + 2000 -
  // 1000 = 6000. In the second row the odd width gives (4001 - 1000) / 2 = 1500, rounded down,
  // hence 41500; both positions exceed 32767, the largest signed 16-bit value.
  const struct {
    const char* what;
    const char* anchor;  // the anchor picture's properties
    const wchar_t* seal;  // the seal's place in the stored document
  } rows[] = {
      {"centred across, lower edges together",
       "HoriOrientPosition=1000 VertOrientPosition=5000 Width=4000 Height=2000",
       L"HoriOrientPosition=2500 VertOrientPosition=6000\n"},
      {"past 327 mm nothing wraps", "HoriOrientPosition=40000 VertOrientPosition=50000 Width=4001 Height=2000",
       L"HoriOrientPosition=41500 VertOrientPosition=51000\n"},
  };
  OpenNew();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Load(std::string("fakeoffice document\ntext 正文\ngraphic Anchor1 ") + row.anchor + "\n");
    // With an anchor given, the last two arguments, 7 and 8, do not show in the seal's position.
    EXPECT_EQ(control->insertCachet(Bstr(L"file:///c:/seal.bmp").get(), Bstr(L"Anchor1").get(), VARIANT_FALSE, 7, 8),
              S_OK);
    EXPECT_NE(Document().find(L"graphic image1 Width=1000 Height=1000 GraphicURL=\"file:///c:/seal.bmp\" TextWrap=1 "
                              L"AnchorType=2 HoriOrient=0 VertOrient=0 Print=false " +
                              std::wstring(row.seal)),
              std::wstring::npos)
        << Document();
    EXPECT_TRUE(LogHas(L"text.insertTextContent(method; VT_DISPATCH anchor, VT_DISPATCH graphicObject, VT_I4 0)"));
    // The anchor picture keeps its place and size and only gains an AnchorType. Its narrow text is
    // widened character by character, which suits its ASCII content.
    EXPECT_NE(Document().find(L"graphic Anchor1 " + std::wstring(row.anchor, row.anchor + strlen(row.anchor)) +
                              L" AnchorType=2\n"),
              std::wstring::npos)
        << Document();
  }
}

TEST_F(Controls, SealWithoutAnchorIsAPicture) {
  Open("fakeoffice document\ncursor 10 20\ngraphic Anchor1\n");
  ASSERT_EQ(control->insertImage(Bstr(L"file:///c:/seal.bmp").get()), S_OK);
  // The log of a plain insertImage is the reference. The document is then loaded anew, so that the
  // seal starts from the same state.
  const std::wstring asImage = Log();
  Load("fakeoffice document\ncursor 10 20\ngraphic Anchor1\n");
  // Null and empty anchors have to act alike. The detached string belongs to the loop, which frees
  // it at the end of each round; SysFreeString accepts the null one.
  for (BSTR anchor : {static_cast<BSTR>(nullptr), Bstr(L"").detach()}) {
    fixture::ResetOffice();
    ASSERT_EQ(control->insertCachet(Bstr(L"file:///c:/seal.bmp").get(), anchor, VARIANT_TRUE, 0, 0), S_OK);
    EXPECT_EQ(Log(), asImage);
    SysFreeString(anchor);
  }
  EXPECT_EQ(control->insertCachet(Bstr(L"slot:1").get(), nullptr, VARIANT_TRUE, 0, 0), E_INVALIDARG)
      << "as refused as insertImage";

  // An anchor the document lacks: the look-up fails before anything is made.
  fixture::ResetOffice();
  EXPECT_EQ(control->insertCachet(Bstr(L"file:///c:/seal.bmp").get(), Bstr(L"Missing").get(), VARIANT_TRUE, 0, 0),
            DISP_E_EXCEPTION);
  EXPECT_EQ(Log().find(L"createInstance"), std::wstring::npos) << Log();
}

TEST_F(Controls, RemoveControl) {
  // Where text is null, a BUTTON row with S_OK expects that button to be gone, and any other row
  // expects an unchanged document. In the row with only an end marker the call fails and removes
  // nothing. Stored buttons carry Printable=true although the source does not write it.
  const struct {
    const char* what;
    const char* document;
    const wchar_t* address;
    HRESULT result;
    const wchar_t* text;  // the stored document's text lines and buttons afterwards
  } rows[] = {
      {"a region's markers go, its text stays", kRegions, L"NOTEFIELD.Applicant", S_OK,
       L"text 申请人：李四\n"
       L"text 电话：{Name=\"phone\"}{Content=\"Memo__@*Start@\"}备注{Content=\"Memo__@*End@\"}\n"
       L"button Submit Printable=true\nbutton Send.Now Printable=true\n"},
      {"every field with a text: one without stays", kRegions, L"NOTEFIELD.*", S_OK,
       L"text 申请人：李四\ntext 电话：{Name=\"phone\"}备注\n"
       L"button Submit Printable=true\nbutton Send.Now Printable=true\n"},
      {"\"*\" without fields", "fakeoffice document\ntext 无\n", L"NOTEFIELD.*", S_OK, L"text 无\n"},
      {"a region without its start: the end stays too", "fakeoffice document\ntext {Content=\"Half__@*End@\"}尾\n",
       L"NOTEFIELD.Half", E_FAIL, nullptr},
      {"a button", kRegions, L"BUTTON.Submit", S_OK, nullptr},
      {"a button with a dotted name", kRegions, L"BUTTON.Send.Now", S_OK, nullptr},
      {"a button the form lacks", kRegions, L"BUTTON.Missing", DISP_E_EXCEPTION, nullptr},
      {"kinds are compared as written", kRegions, L"button.Submit", S_OK, nullptr},
      {"an unknown kind", kRegions, L"PICTURE.x", S_OK, nullptr},
  };
  OpenNew();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Load(row.document);
    const std::wstring before = Document();
    EXPECT_EQ(control->removeControl(Bstr(row.address).get()), row.result);
    const std::wstring after = Document();
    if (row.text) {
      EXPECT_NE(after.find(row.text), std::wstring::npos) << after;
    } else if (std::wstring(row.address).rfind(L"BUTTON.", 0) == 0 && row.result == S_OK) {
      // The prefix "BUTTON." has 7 characters, and the rest is the name, dots included. The space
      // after the name in the searches below keeps a longer name from matching.
      const std::wstring name = std::wstring(row.address).substr(7);
      EXPECT_NE(before.find(L"button " + name + L" "), std::wstring::npos);
      EXPECT_EQ(after.find(L"button " + name + L" "), std::wstring::npos) << after;
    } else {
      EXPECT_EQ(after, before);
    }
  }
}

TEST_F(Controls, PageCount) {
  // No page count can be -7, so the value shows whether a failed call wrote to the output.
  int pages = -7;
  EXPECT_EQ(control->getPage(&pages), E_FAIL);
  EXPECT_EQ(pages, -7) << "left as it was";
  Open(kRegions);
  EXPECT_EQ(control->getPage(&pages), S_OK);
  EXPECT_EQ(pages, 4);
  EXPECT_TRUE(LogHas(L"model.getRendererCount(method; VT_DISPATCH model, VT_ARRAY|VT_DISPATCH []) -> S_OK"));
  Variant late;
  EXPECT_EQ(Script(L"getPage", {}, &late), S_OK);
  EXPECT_EQ(late.vt, VT_I4);
  EXPECT_EQ(late.lVal, 4);
  fixture::FailOnCall(L"model.getRendererCount");
  pages = -7;
  EXPECT_EQ(control->getPage(&pages), DISP_E_EXCEPTION);
  EXPECT_EQ(pages, -7);
}

TEST_F(Controls, RGBColor) {
  // Red takes the lowest byte, green the next and blue the third, and only the low 8 bits of each
  // count. For 256, 300 and -1 these are 0, 44 and 255: 44 * 256 + 255 * 65536 = 16722944.
  const struct {
    int r, g, b, rgb;
  } rows[] = {{255, 0, 0, 255}, {0, 0, 255, 16711680}, {256, 300, -1, 16722944}, {1, 2, 3, 0x030201}};
  for (const auto& row : rows) {
    int rgb = 0;
    EXPECT_EQ(control->RGBColor(row.r, row.g, row.b, &rgb), S_OK);
    EXPECT_EQ(rgb, row.rgb) << row.r << " " << row.g << " " << row.b;
  }
  Variant late;
  EXPECT_EQ(Script(L"RGBColor", {Variant::i4(0), Variant::i4(0), Variant::i4(255)}, &late), S_OK);
  EXPECT_EQ(late.lVal, 16711680);
  EXPECT_EQ(Log(), L"") << "no office involved";
}

}  // namespace
