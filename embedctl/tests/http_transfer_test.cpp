// Uploads and downloads over HTTP against the raw-socket peer: the request as it goes out, its
// parts as a multipart parser sees them, what is refused before connecting, and how broken,
// refused and silent servers end a transfer. Last, a page's whole request from start to save.
#include <gtest/gtest.h>

#include <chrono>

#include "document_fixture.h"
#include "transfer_peers.h"

using com::Bstr;
using com::Variant;

namespace {

// 40 characters in all. In the body each delimiter line puts two more hyphens before it, and the
// closing one two after it as well.
const std::string kBoundary = std::string(27, '-') + "7d416485504e2";

// Replies with NULs, quotes and line ends go into the peer's script as hex, where raw they would
// break its quoted text.
std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  // Unsigned, since a negative char shifted right would index before the table. A carriage return,
  // 13, gives digits 0 and 13: "0d".
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Bytes that differ from place to place, so a piece lost or repeated shows.
std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  // A fixed start gives the same bytes on every run, so a size or hash that differs comes from the
  // transfer. The product wraps at 32 bits, as unsigned arithmetic may.
  std::uint32_t x = 12345;
  for (auto& b : bytes) {
    x = x * 1103515245u + 12345u;
    // The top byte is taken because the low bits of such a generator repeat after short cycles:
    // the lowest byte comes round every 256 steps, which would hide a lost block of that length.
    b = static_cast<char>(x >> 24);
  }
  return bytes;
}

class HttpTransfers : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so a peer that did not start is
    // reported once, here.
    ASSERT_TRUE(http().peer.running());
    control->real = true;
    // Short limits, so that the cases that run into them end soon.
    control->transferLimits = {1000, 1000, 1000};
  }
  static peers::Http& http() { return peers::HttpPeer(); }
  std::wstring File(const std::string& bytes, const wchar_t* name = L"upload.bin") {
    const std::wstring path = scratch.Make(name);
    wintest::WriteFile(path, bytes);
    return path;
  }
  HRESULT Upload(const std::wstring& url, const std::wstring& path) {
    // The second name is what the server is told as the part's filename; the real path in the
    // scratch folder stays out of the request.
    return control->httpUpload(url, TransferFile{path, "c:\\temp.sxw"});
  }
  HRESULT Download(const std::wstring& url, const std::wstring& path) {
    return control->httpDownload(url, TransferFile{path, "c:\\temp.sxw"});
  }
  void Field(const wchar_t* name, const wchar_t* value) {
    // ASSERT leaves this helper alone, not the test that called it. A null value is allowed and
    // gives a part with an empty body.
    ASSERT_EQ(control->appendFormData(Bstr(name).get(), Bstr(value).get(), Bstr(L"text").get()), S_OK);
  }
};

TEST_F(HttpTransfers, UploadRequestAsSent) {
  http().peer.Script("");
  Field(L"title", L"季度报告");
  Field(L"empty", nullptr);
  // Ten bytes with each kind of line end and a NUL; without the length the string would stop at
  // the NUL and miss the "e".
  const std::string file("a\r\nb\nc\rd\0e", 10);
  ASSERT_EQ(Upload(http().Url(L"/save.jsp?id=7"), File(file)), S_OK);
  const wintest::Json requests = http().Requests();
  ASSERT_EQ(requests.size(), 1u);

  // Spelled out here and not built with the control's own code, so that a change in part order,
  // quoting or line ends shows as a difference. Fields come first in the order they were added,
  // the file last.
  const std::string body = "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"title\"\r\n\r\n" +
                           wintest::ToAnsi(L"季度报告") + "\r\n" +                                          //
                           "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"empty\"\r\n\r\n\r\n" +  //
                           "--" + kBoundary +
                           "\r\nContent-Disposition: form-data; name=\"UploadDoc\"; filename=\"c:\\temp.sxw\"\r\n"
                           "Content-Type: application/x-zip-compressed\r\n\r\n" +
                           file + "\r\n--" + kBoundary + "--\r\n";
  // The port belongs to the host in both the Host and the Referer header.
  const std::string host = "127.0.0.1:" + std::to_string(http().port);
  const std::string head =
      "POST /save.jsp?id=7 HTTP/1.1\r\n"
      "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, */*\r\n"
      "Referer: http://" + host + "/save.jsp?id=7\r\n"
      "Accept-Language: zh-cn\r\n"
      "Content-Type: multipart/form-data; boundary=" + kBoundary + "\r\n"
      "Accept-Encoding: gzip, deflate\r\n"
      "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)\r\n"
      "Host: " + host + "\r\n"
      "Content-Length: " + std::to_string(body.size()) + "\r\n"
      "Connection: Keep-Alive\r\n"
      "Cache-Control: no-cache\r\n"
      "\r\n";
  EXPECT_EQ(requests[0]["hex"].bytes(), head + body) << "Content-Length counts every byte after the empty line";

  // Without a path the request line has two blanks, and the Referer ends at the port.
  http().peer.Script("");
  ASSERT_EQ(Upload(http().Url(L""), File(file)), S_OK);
  const std::string sent = http().Requests()[0]["hex"].bytes();
  EXPECT_EQ(sent.rfind("POST  HTTP/1.1\r\n", 0), 0u) << sent.substr(0, 40);
  EXPECT_NE(sent.find("\r\nReferer: http://" + host + "\r\n"), std::string::npos);
}

TEST_F(HttpTransfers, UploadParts) {
  struct Part {
    std::string name;
    bool isFile;
    std::string body;
  };
  const std::string longValue = wintest::ToAnsi(std::wstring(200, L'档'));  // 400 bytes
  // Under the usual boundary this value would end its own part after "x" and open a second one
  // named "admin" with the body "1". The control has to notice the boundary in the text and choose
  // another.
  const std::string forged = "x\r\n--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"admin\"\r\n\r\n1";
  // Each row gives the fields and the file to send, and the parts the peer's parser must find, in
  // order. The file part is expected last in every row, even when the file is empty.
  const struct {
    const char* what;
    std::vector<std::pair<std::wstring, std::wstring>> fields;
    std::string file;
    std::vector<Part> parts;
  } rows[] = {
      {"no fields: the file part alone", {}, "doc", {{"UploadDoc", true, "doc"}}},
      {"an empty file", {{L"a", L"1"}}, "", {{"a", false, "1"}, {"UploadDoc", true, ""}}},
      {"names and values in the ANSI code page, a value over 259 bytes whole",
       {{L"标题", L"季度报告"}, {L"long", std::wstring(200, L'档')}},
       "doc",
       {{wintest::ToAnsi(L"标题"), false, wintest::ToAnsi(L"季度报告")}, {"long", false, longValue}, {"UploadDoc", true, "doc"}}},
      {"the same name twice: both, in order",
       {{L"k", L"1"}, {L"k", L"2"}},
       "doc",
       {{"k", false, "1"}, {"k", false, "2"}, {"UploadDoc", true, "doc"}}},
      {"a value that holds the boundary forges no part",
       {{L"a", std::wstring(forged.begin(), forged.end())}},
       "doc",
       {{"a", false, forged}, {"UploadDoc", true, "doc"}}},
      {"nor does a file that holds it", {}, forged, {{"UploadDoc", true, forged}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // The same control serves all rows and keeps its fields from one upload to the next, so each
    // row starts by dropping those of the row before.
    control->clearFormData();
    for (const auto& f : row.fields) Field(f.first.c_str(), f.second.c_str());
    http().peer.Script("");
    ASSERT_EQ(Upload(http().Url(L"/save.jsp"), File(row.file)), S_OK);
    const wintest::Json request = http().Requests()[0];
    const wintest::Json parts = request["parts"];
    // Fatal, because the loop below indexes the parts by the expected count.
    ASSERT_EQ(parts.size(), row.parts.size()) << request["hex"].bytes();
    for (std::size_t i = 0; i < row.parts.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(parts[i]["name"].bytes(), row.parts[i].name);
      EXPECT_EQ(parts[i]["hex"].bytes(), row.parts[i].body);
      if (row.parts[i].isFile) {
        EXPECT_EQ(parts[i]["filename"].bytes(), "c:\\temp.sxw");
        EXPECT_EQ(parts[i]["type"].str(), "application/x-zip-compressed");
      } else {
        // Without a filename the server takes the part for a plain field.
        EXPECT_TRUE(parts[i]["filename"].isNull());
      }
    }
    const std::string sent = request["hex"].bytes();
    // 9 is the length of "boundary=". The first match is the one in the Content-Type header, as
    // the headers come before the body, and the value runs to the end of that line.
    const std::size_t at = sent.find("boundary=") + 9;
    const std::string boundary = sent.substr(at, sent.find("\r\n", at) - at);
    // True for the two rows with the forged text, in the file or in field "a". The field is wide
    // and the forged text narrow, so their lengths are compared; the other row with a field "a"
    // has the value "1" and does not match.
    const bool collides = row.file == forged || (!row.fields.empty() && row.fields[0].first == L"a" &&
                                                row.fields[0].second.size() == forged.size());
    if (collides) {
      // The usual 40 characters with 16 more after them, 56 in all. The old boundary inside a
      // value is then followed by a line end and not by those 16, so the parser reads past it.
      EXPECT_EQ(boundary.size(), kBoundary.size() + 16) << boundary;
      EXPECT_EQ(boundary.rfind(kBoundary, 0), 0u);
    } else {
      EXPECT_EQ(boundary, kBoundary) << "the usual boundary unless a text holds it";
    }
  }

  // The fields go with every upload until clearFormData.
  control->clearFormData();
  Field(L"kept", L"1");
  // Twice, as the first upload must not use the field up: both times the server gets "kept" and
  // the file.
  for (int upload = 0; upload < 2; ++upload) {
    http().peer.Script("");
    ASSERT_EQ(Upload(http().Url(L"/save.jsp"), File("doc")), S_OK);
    EXPECT_EQ(http().Requests()[0]["parts"].size(), 2u) << upload;
  }
  ASSERT_EQ(control->clearFormData(), S_OK);
  http().peer.Script("");
  ASSERT_EQ(Upload(http().Url(L"/save.jsp"), File("doc")), S_OK);
  // Only the file part is left.
  EXPECT_EQ(http().Requests()[0]["parts"].size(), 1u);
  // The form methods answer scripts as any other.
  EXPECT_EQ(Script(L"appendFormData", {Variant::string(L"s"), Variant::string(L"v"), Variant::string(L"")}), S_OK);
  EXPECT_EQ(control->formData.size(), 1u);
  EXPECT_EQ(Script(L"clearFormData"), S_OK);
  EXPECT_TRUE(control->formData.empty());
}

TEST_F(HttpTransfers, UploadsThatCannotGoOrBreak) {
  // 8 MiB, far more than a few bytes that the socket buffers could swallow whole. With a small
  // file the send would succeed even against a peer that reads nothing, and the broken servers
  // below would go unnoticed.
  const std::string big = Pattern(8 << 20);
  const std::wstring bigFile = File(big, L"big.bin"), smallFile = File("doc", L"small.bin");
  // Put together by hand and not written, so there is no such file.
  const std::wstring missing = scratch.path() + L"\\missing.bin";
  const std::wstring port = std::to_wstring(http().port);
  // Rows with 0 requests must fail before a connection reaches the peer. The row with -1 leaves
  // the count unchecked.
  const struct {
    const char* what;
    std::wstring url;
    std::wstring file;
    const char* members;  // the peer's case
    HRESULT result;       // S_FALSE: any failure
    int requests;         // connections the peer saw
  } rows[] = {
      {"no port: nothing connects", L"http://127.0.0.1/save.jsp", smallFile, "", E_INVALIDARG, 0},
      {"no port number there is", L"http://127.0.0.1:70000/save.jsp", smallFile, "", E_INVALIDARG, 0},
      {"no file: nothing connects", http().Url(L"/save.jsp"), missing, "", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), 0},
      {"a line break in the path would start a header of the page's",
       http().Url(L"/save.jsp HTTP/1.1\r\nX-Injected: 1"), smallFile, "", E_INVALIDARG, 0},
      {"so would a NUL", http().Url(std::wstring(L"/a\0b", 4)), smallFile, "", E_INVALIDARG, 0},
      {"nor in the host", L"http://127.0.0.1\n:" + port + L"/a", smallFile, "", E_INVALIDARG, 0},
      {"nobody listening", L"http://127.0.0.1:" + std::to_wstring(http().refusedPort) + L"/a", smallFile, "",
       HRESULT_FROM_WIN32(WSAECONNREFUSED), 0},
      {"a server that never accepts", L"http://127.0.0.1:" + std::to_wstring(http().stalledPort) + L"/a", smallFile, "",
       HRESULT_FROM_WIN32(WSAETIMEDOUT), 0},
      {"a server that reads nothing", http().Url(L"/a"), bigFile, "\"read\": \"none\"", HRESULT_FROM_WIN32(WSAETIMEDOUT),
       -1},
      {"a server that closes early", http().Url(L"/a"), bigFile, "\"read\": \"close\", \"after\": 65536", S_FALSE, 1},
      {"a server that resets", http().Url(L"/a"), bigFile, "\"read\": \"reset\", \"after\": 65536", S_FALSE, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    http().peer.Script(row.members);
    // A steady clock, so that a change of the system time during the run does not upset the
    // measure.
    const auto start = std::chrono::steady_clock::now();
    const HRESULT hr = Upload(row.url, row.file);
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (row.result == S_FALSE)
      EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
    else
      EXPECT_EQ(hr, row.result) << std::hex << hr;
    // The limits set in SetUp are 1000 ms each, so ten seconds leave ample room for a slow machine
    // while a wait without a limit would still fail.
    EXPECT_LT(seconds, 10.0) << "every wait has its limit";
    if (row.requests >= 0) EXPECT_EQ(http().Requests().size(), static_cast<std::size_t>(row.requests));
  }

  // A server that reads slowly gets every byte. The socket layer tells of room only once much
  // of its buffer is free, which at this pace takes longer than the short limit.
  control->transferLimits.idleMs = 10000;
  http().peer.Script("\"read\": \"slow\"");
  ASSERT_EQ(Upload(http().Url(L"/slow"), bigFile), S_OK);
  // No field was added in this test, so the file is the first part. Size and hash stand in for
  // comparing 8 MiB of text.
  const wintest::Json file = http().Requests()[0]["parts"][0];
  EXPECT_EQ(file["size"].integer(), static_cast<long long>(big.size()));
  EXPECT_EQ(file["sha256"].str(), peers::Sha256(big));
}

TEST_F(HttpTransfers, DownloadKeepsWhatTheServerSent) {
  const std::wstring path = scratch.path() + L"\\temp.sxw";
  const std::string reply = std::string("HTTP/1.1 200 OK\r\nX-Kept: as sent\r\n\r\nbody\0\r\n", 41);
  http().peer.Script("\"reply\": \"" + Hex(reply) + "\"");
  // This text has 42 bytes and the reply 41: a download that wrote over the old file without
  // cutting it would leave one byte at the end.
  wintest::WriteFile(path, "an older document, longer than the new one");
  ASSERT_EQ(Download(http().Url(L"/p"), path), S_OK);
  // The request line carries no HTTP version, and no headers or empty line follow it.
  EXPECT_EQ(http().Requests()[0]["hex"].bytes(), "GET /p\r\n") << "the request line and nothing else";
  EXPECT_EQ(wintest::ReadFile(path), reply) << "status line and headers too, byte for byte";

  const std::string big = Pattern(8 << 20);
  // A large reply arrives in many reads, and nothing in it tells its length: the close of the
  // connection is what ends it.
  http().peer.Script("\"reply\": \"" + Hex(big) + "\"");
  ASSERT_EQ(Download(http().Url(L""), path), S_OK);
  // With no path the blank after GET stays.
  EXPECT_EQ(http().Requests()[0]["hex"].bytes(), "GET \r\n");
  const std::string got = wintest::ReadFile(path);
  // The size is checked apart from the content, so that a short transfer says how much arrived
  // without printing 8 MiB.
  EXPECT_EQ(got.size(), big.size());
  EXPECT_TRUE(got == big) << "a close after the last byte keeps every byte";
}

TEST_F(HttpTransfers, BrokenDownloadsLeaveNoFile) {
  const std::wstring path = scratch.path() + L"\\temp.sxw";
  // Large enough that part of it can be on disk before the reset comes, which is the part that
  // must be removed again.
  const std::string reply = Pattern(1 << 20);
  // The code a reset ends in is left open with S_FALSE; the other rows name the exact result, as a
  // page's host would get it.
  const struct {
    const char* what;
    std::wstring url;
    std::string members;
    HRESULT result;  // S_FALSE: any failure
  } rows[] = {
      {"nobody listening", L"http://127.0.0.1:" + std::to_wstring(http().refusedPort) + L"/p", "",
       HRESULT_FROM_WIN32(WSAECONNREFUSED)},
      {"a server that never accepts", L"http://127.0.0.1:" + std::to_wstring(http().stalledPort) + L"/p", "",
       HRESULT_FROM_WIN32(WSAETIMEDOUT)},
      {"a reset half-way", http().Url(L"/p"), "\"reply\": \"" + Hex(reply) + "\", \"send\": \"reset\"", S_FALSE},
      {"a server that goes silent", http().Url(L"/p"), "\"send\": \"silent\"", HRESULT_FROM_WIN32(WSAETIMEDOUT)},
      {"a line break in the path", http().Url(L"/p\r\nHost: elsewhere"), "", E_INVALIDARG},
      {"no port", L"http://127.0.0.1/p", "", E_INVALIDARG},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    http().peer.Script(row.members);
    // An old file stands in the way in every row, also in those refused before connecting, where
    // the download would have had no reason yet to touch it.
    wintest::WriteFile(path, "an older document");
    const HRESULT hr = Download(row.url, path);
    if (row.result == S_FALSE)
      EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
    else
      EXPECT_EQ(hr, row.result) << std::hex << hr;
    EXPECT_FALSE(wintest::Exists(path)) << "neither the old file nor part of the new one";
    if (row.result == E_INVALIDARG) EXPECT_EQ(http().Requests().size(), 0u);
  }
}

// A page with the control on it, as a browser shows it: the start document from a web server,
// read-only; fields and cells filled, form fields added, the document saved back to the server.
TEST_F(HttpTransfers, APagesRequestFromStartToSave) {
  // The address has Chinese characters in it and must reach the office unchanged, as the dispatch
  // check below compares it whole.
  const std::wstring start = http().Url(L"/docs/申请.sxw");
  const std::wstring copy = Fixture(L"fetched.fakedoc",
                                    "fakeoffice document\n"
                                    "text 申请人：{Content=\"Applicant__@*Start@\"}李四{Content=\"Applicant__@*End@\"}\n"
                                    "table Table1 A1=\"名称\" B1=\"数量\"\n");
  http().peer.Script("");
  // Ties the address to a local copy for the fake office, which thus needs no web server. That is
  // why the peer can later be expected to have seen the POST and no GET.
  fixture::Configure(L"fetch", start + L" " + copy);
  ASSERT_EQ(host->Load({{L"DocUrl", start}, {L"readonly", L"true"}}), S_OK);
  ASSERT_EQ(host->Activate(), S_OK);
  EXPECT_EQ(NewEvents(), std::vector<DISPID>{1});
  EXPECT_EQ(fixture::Lines(fixture::Dispatches()), start + L" [ReadOnly=VT_BOOL -1]\n")
      << "the office fetches the start document itself";

  // Fields and table cells are set through the same method, told apart by the name's prefix. Both
  // are read back from the uploaded file at the end.
  EXPECT_EQ(Script(L"setNamingValue", {Variant::string(L"FIELDS[Applicant].Content"), Variant::string(L"王五")}), S_OK);
  EXPECT_EQ(Script(L"setNamingValue", {Variant::string(L"TABLES[Table1].B1"), Variant::string(L"3")}), S_OK);
  EXPECT_EQ(Script(L"appendFormData", {Variant::string(L"docid"), Variant::string(L"2024-17"), Variant::string(L"")}),
            S_OK);
  // A value the check cannot accept: if event 2 did not come at all, 99 would stay and the
  // comparison with 0 would fail.
  std::size_t requestsAtPostSave = 99;
  host->onEvent([&](DISPID id) {
    // The peer is asked from inside the event, while saveEx is still running, as its record
    // afterwards could not tell which came first.
    if (id == 2) requestsAtPostSave = http().Requests().size();
  });
  // From here on the office's log holds the calls of the save alone.
  fixture::ResetOffice();
  EXPECT_EQ(Script(L"saveEx", {Variant::string(http().Url(L"/save.jsp").c_str()), Variant::string(L"my filter")}), S_OK);
  EXPECT_EQ(NewEvents(), std::vector<DISPID>{2});
  EXPECT_EQ(requestsAtPostSave, 0u) << "PostSave comes first, then the POST";
  EXPECT_TRUE(LogHas(L"PropertyValue(FilterName=VT_BSTR \"my filter\")")) << Log();

  const wintest::Json requests = http().Requests();
  ASSERT_EQ(requests.size(), 1u) << "the server sees the POST and nothing else";
  const std::string sent = requests[0]["hex"].bytes();
  EXPECT_EQ(sent.rfind("POST /save.jsp HTTP/1.1\r\n", 0), 0u);
  const wintest::Json parts = requests[0]["parts"];
  // The form field added by the page, then the document.
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0]["name"].bytes(), "docid");
  EXPECT_EQ(parts[0]["hex"].bytes(), "2024-17");
  EXPECT_EQ(parts[1]["name"].bytes(), "UploadDoc");
  EXPECT_EQ(parts[1]["filename"].bytes(), "c:\\temp.sxw");
  const std::string stored = parts[1]["hex"].bytes();
  // The fake writes its documents in UTF-8: the six bytes are the two characters of the name set
  // above. They stand between the same start and end marks, where the old name stood before.
  EXPECT_NE(stored.find("{Content=\"Applicant__@*Start@\"}\xE7\x8E\x8B\xE4\xBA\x94{Content=\"Applicant__@*End@\"}"),
            std::string::npos)
      << stored;
  // The cell held "数量" in the start document.
  EXPECT_NE(stored.find("B1=\"3\""), std::string::npos) << stored;
  EXPECT_EQ(fixture::Lines(fixture::TransferFolders()), L"") << "no private folder is left";

  // A server nobody answers on: the early-bound caller learns of it, a page's script does not.
  const Bstr nowhere(L"http://127.0.0.1:" + std::to_wstring(http().refusedPort) + L"/save.jsp");
  EXPECT_EQ(control->saveEx(nowhere.get(), nullptr), HRESULT_FROM_WIN32(WSAECONNREFUSED));
  EXPECT_EQ(Script(L"saveEx", {Variant::string(nowhere.get()), Variant::string(L"")}), S_OK);
}

TEST_F(HttpTransfers, LoadingFromAServer) {
  OpenNew();
  // No status line or headers: the download keeps all that the server sends, so they would become
  // part of the document file.
  const std::string document = "fakeoffice document\ntext {Content=\"k\"}从服务器来\n";
  http().peer.Script("\"reply\": \"" + Hex(document) + "\"");
  ASSERT_EQ(control->loadEx(Bstr(http().Url(L"/doc.sxw")).get(), nullptr), S_OK);
  EXPECT_EQ(NewEvents(), std::vector<DISPID>{3});
  EXPECT_NE(Document().find(L"从服务器来"), std::wstring::npos) << Document();
  EXPECT_EQ(control->fieldMap.count("k"), 1u);

  // A download that broke is no document: the office is not asked to show it.
  const std::wstring before = Document();
  // The reply starts with a whole, readable document and breaks in what follows. Were the partial
  // file handed on, the office could well take it for good, so the failure has to come from the
  // transfer itself.
  http().peer.Script("\"reply\": \"" + Hex(document + Pattern(1 << 20)) + "\", \"send\": \"reset\"");
  fixture::ResetOffice();
  EXPECT_TRUE(FAILED(control->loadEx(Bstr(http().Url(L"/doc.sxw")).get(), nullptr)));
  EXPECT_TRUE(NewEvents().empty());
  // The office's type detection was not even asked about the file.
  EXPECT_EQ(Log().find(L"queryTypeByURL"), std::wstring::npos) << Log();
  EXPECT_EQ(Document(), before);
}

}  // namespace
