// FTP transfers through the internet classes against a real FTP server (pyftpdlib) on port 21
// of a loopback address of its own. Where port 21 cannot be bound the cases say so and skip.
#include <gtest/gtest.h>

#include "document_fixture.h"  // windows.h first

#include <wininet.h>

#include "password_scramble.h"
#include "transfer_peers.h"

using com::Bstr;

namespace {

// Each char is widened by itself with no code page, which is right for ASCII only; the addresses
// built below keep to that.
std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

class FtpTransfers : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    // GTEST_SKIP returns from SetUp at once, so the lines below are not reached and the test body
    // does not run.
    if (!ftp().unavailable.empty()) GTEST_SKIP() << "no FTP server on port 21 here: " << ftp().unavailable;
    control->real = true;
    // The server is shared by the cases, and the checks for an empty command list count on this
    // call to start its record anew.
    ftp().peer.Script("");
  }
  static peers::Ftp& ftp() { return peers::FtpPeer(); }
  // "ftp://" user ":" the password scrambled "@" host path.
  static std::wstring Url(const std::string& path, const std::string& password = peers::kFtpPassword,
                          const std::string& host = ftp().address, const std::string& user = peers::kFtpUser) {
    // A wrong password is scrambled as properly as the right one, so a refused login is the
    // server's answer and not a failure to read the address. EXPECT rather than ASSERT, as ASSERT
    // cannot stand in a function that returns a value.
    std::string scrambled, error;
    EXPECT_TRUE(ScramblePassword(password, scrambled, error)) << error;
    return Wide("ftp://" + user + ":" + scrambled + "@" + host + path);
  }
  HRESULT Upload(const std::wstring& url, const std::wstring& path) {
    return control->ftpUpload(url, TransferFile{path, "c:\\temp.sxw"});
  }
  HRESULT Download(const std::wstring& url, const std::wstring& path) {
    return control->ftpDownload(url, TransferFile{path, "c:\\temp.sxw"});
  }
};

TEST_F(FtpTransfers, StoredAndFetchedByteForByte) {
  std::string bytes(300 * 1024, '\0');
  // The second term shifts each run of 256 bytes by one: bytes 10 and 266 are 70 and 71. With the
  // first term alone every run would be the same, and two that changed places would not show.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 256);
  // Lone and paired line ends are what a text-mode transfer would rewrite. The NUL inside is why
  // the length of 6 is given.
  bytes.replace(0, 6, "\r\n\n\r\0x", 6);
  const std::wstring local = scratch.Make(L"临时 文件\\doc.sxw");
  wintest::WriteFile(local, bytes);
  CreateDirectoryW((ftp().home + L"\\dir").c_str(), nullptr);

  ASSERT_EQ(Upload(Url("/dir/doc.sxw"), local), S_OK);
  // Compared inside EXPECT_TRUE so that a failure does not print 300 KB of binary.
  EXPECT_TRUE(wintest::ReadFile(ftp().home + L"\\dir\\doc.sxw") == bytes) << "stored as it was";
  const auto commands = ftp().Commands();
  auto sent = [&](const std::string& prefix) {
    for (const auto& c : commands)
      if (c.rfind(prefix, 0) == 0) return true;
    return false;
  };
  EXPECT_TRUE(sent("USER docs"));
  EXPECT_TRUE(sent("TYPE I")) << "binary";
  // Either command names a port of the client's for the server to connect back to; with PASV or
  // EPSV the client would open the data connection itself.
  EXPECT_TRUE(sent("PORT ") || sent("EPRT ")) << "active mode";
  EXPECT_FALSE(sent("PASV") || sent("EPSV"));
  EXPECT_TRUE(sent("STOR /dir/doc.sxw"));

  const std::wstring fetched = scratch.Make(L"fetched.sxw");
  // The target exists already, so the download has to replace it and not stop at it.
  wintest::WriteFile(fetched, "an older copy");
  ASSERT_EQ(Download(Url("/dir/doc.sxw"), fetched), S_OK);
  EXPECT_TRUE(wintest::ReadFile(fetched) == bytes) << "fetched as stored";
}

TEST_F(FtpTransfers, FailuresLeaveNoLocalFile) {
  CreateDirectoryW((ftp().home + L"\\dir").c_str(), nullptr);
  wintest::WriteFile(ftp().home + L"\\dir\\there.sxw", "on the server");
  const std::wstring local = scratch.Make(L"doc.sxw");
  // A result of S_FALSE stands for any failure code. Where connects is false the address has to be
  // refused before a single command goes out.
  const struct {
    const char* what;
    std::wstring url;
    HRESULT result;
    bool connects;
  } rows[] = {
      {"a refused login", Url("/dir/there.sxw", "wrong-password"), HRESULT_FROM_WIN32(ERROR_INTERNET_LOGIN_FAILURE),
       true},
      {"a port after the host is part of the server's name", Url("/dir/there.sxw", peers::kFtpPassword, ftp().address + ":21"),
       HRESULT_FROM_WIN32(ERROR_INTERNET_NAME_NOT_RESOLVED), false},
      {"a file the server lacks", Url("/dir/missing.sxw"), S_FALSE, true},
      {"a line break in the path would be a command of the page's", Url("/dir/there.sxw\r\nDELE /dir/there.sxw"),
       E_INVALIDARG, false},
      {"so would one in the user", Url("/dir/there.sxw", peers::kFtpPassword, ftp().address, "docs\r\nDELE x"),
       E_INVALIDARG, false},
      {"or a NUL", Url("/dir/there.sxw") + std::wstring(1, L'\0') + L"x", E_INVALIDARG, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ftp().peer.Script("");
    // Written anew for each row, as the row before has removed it; an address refused early must
    // clear the old copy away too.
    wintest::WriteFile(local, "an older copy");
    const HRESULT hr = Download(row.url, local);
    if (row.result == S_FALSE)
      EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
    else
      EXPECT_EQ(hr, row.result) << std::hex << hr;
    EXPECT_FALSE(wintest::Exists(local)) << "neither the old copy nor part of the new one";
    if (!row.connects) EXPECT_TRUE(ftp().Commands().empty()) << "nothing reached the server";
  }
  // The file that the rows with DELE name is still there, with its text.
  EXPECT_EQ(wintest::ReadFile(ftp().home + L"\\dir\\there.sxw"), "on the server");

  // Storing fails where the server cannot store, and says so.
  wintest::WriteFile(local, "a document");
  EXPECT_TRUE(FAILED(Upload(Url("/no/such/folder/doc.sxw"), local)));
  EXPECT_EQ(Upload(Url("/dir/x.sxw", "wrong-password"), local), HRESULT_FROM_WIN32(ERROR_INTERNET_LOGIN_FAILURE));
  // The two uploads above did reach the server, so the record is emptied before the check that
  // this one did not. A lone "\n" is refused as "\r\n" is.
  ftp().peer.Script("");
  EXPECT_EQ(Upload(Url("/dir/x.sxw\nRMD /dir"), local), E_INVALIDARG);
  EXPECT_TRUE(ftp().Commands().empty());
}

TEST_F(FtpTransfers, ADocumentLoadedAndSavedOverFtp) {
  wintest::WriteFile(ftp().home + L"\\doc.fakedoc", "fakeoffice document\ntext {Content=\"k\"}经由 FTP\n");
  OpenNew();
  // The load has to end in event 3, the text shown by the office, and the field "k" of the
  // document in the control's map.
  ASSERT_EQ(control->loadEx(Bstr(Url("/doc.fakedoc")).get(), nullptr), S_OK);
  EXPECT_EQ(NewEvents(), std::vector<DISPID>{3});
  EXPECT_NE(Document().find(L"经由 FTP"), std::wstring::npos) << Document();
  EXPECT_EQ(control->fieldMap.count("k"), 1u);
  ASSERT_EQ(control->saveEx(Bstr(Url("/saved.fakedoc")).get(), Bstr(L"f").get()), S_OK);
  // rfind with position 0 looks at the start alone, so this says that the stored file begins with
  // the document's first line.
  EXPECT_EQ(wintest::ReadFile(ftp().home + L"\\saved.fakedoc").rfind("fakeoffice document\n", 0), 0u);
  // A page's script learns nothing of a failure; the early-bound caller does.
  EXPECT_EQ(control->saveEx(Bstr(Url("/saved.fakedoc", "wrong")).get(), Bstr(L"f").get()),
            HRESULT_FROM_WIN32(ERROR_INTERNET_LOGIN_FAILURE));
  EXPECT_EQ(Script(L"saveEx", {com::Variant::string(Url("/x", "wrong").c_str()), com::Variant::string(L"f")}), S_OK);
}

}  // namespace
