// URLs: file URLs both ways, decoding, and references made absolute.
#include <tools/urlobj.hxx>

#include <gtest/gtest.h>

namespace {

String U(const char* utf8) { return String(rtl::OUString::fromUtf8(utf8)); }

using Style = INetURLObject::FSysStyle;

}  // namespace

TEST(URLObject, ParsesSchemesAndKeepsTheTextEncoded) {
  struct Case {
    const char* text;
    INetProtocol protocol;
    const char* main;
  } cases[] = {
      {"private:factory/swriter", INET_PROT_PRIVATE, "private:factory/swriter"},
      {"FILE:///x", INET_PROT_FILE, "file:///x"},
      {"file:/x", INET_PROT_FILE, "file:///x"},
      {"file://localhost/x", INET_PROT_FILE, "file:///x"},
      {"file:x", INET_PROT_NOT_VALID, ""},
      {"http://h", INET_PROT_HTTP, "http://h/"},
      {"http:relative", INET_PROT_NOT_VALID, ""},
      {"slot:5500", INET_PROT_SLOT, "slot:5500"},
      {"vnd.ded.aved.help://swriter/start?Language=zh", INET_PROT_VND_HELP, "vnd.ded.aved.help://swriter/start?Language=zh"},
      {"C:/x", INET_PROT_NOT_VALID, ""},  // a drive, not a scheme
      {"doc.txt", INET_PROT_NOT_VALID, ""},
      {".uno:Open", INET_PROT_NOT_VALID, ""},
      {"file:///a b/中", INET_PROT_FILE, "file:///a%20b/%E4%B8%AD"},
      {"file:///a%41%zz%", INET_PROT_FILE, "file:///a%41%25zz%25"},
  };
  for (const Case& c : cases) {
    INetURLObject url(U(c.text));
    EXPECT_EQ(url.GetProtocol(), c.protocol) << c.text;
    EXPECT_EQ(url.GetMainURL(), U(c.main)) << c.text;
  }
}

TEST(URLObject, DecodesWhatFormsACharacterAndKeepsTheRest) {
  INetURLObject url(U("file:///a%20%E4%B8%AD/%E9x"));
  EXPECT_EQ(url.GetMainURL(INetURLObject::DECODE_WITH_CHARSET), U("file:///a 中/%E9x"));
  EXPECT_EQ(url.GetMainURL(INetURLObject::DECODE_TO_IURI), U("file:///a%20中/%E9x"));
  EXPECT_EQ(INetURLObject::decode(U("%41%2"), INetURLObject::DECODE_WITH_CHARSET), U("A%2"));
}

TEST(URLObject, SystemPathsBecomeFileUrls) {
  struct Case {
    Style style;
    const char* path;
    const char* url;  // empty: refused
  } cases[] = {
      {Style::FSYS_UNX, "/tmp/a b/中.txt", "file:///tmp/a%20b/%E4%B8%AD.txt"},
      {Style::FSYS_UNX, "/a%41#c?d;e", "file:///a%2541%23c%3Fd;e"},
      {Style::FSYS_UNX, "/x/../y", "file:///y"},
      {Style::FSYS_UNX, "/C:/../y", "file:///y"},
      {Style::FSYS_UNX, "/", "file:///"},
      {Style::FSYS_UNX, "relative/x", ""},
      {Style::FSYS_DOS, "C:\\Program Files\\x", "file:///C:/Program%20Files/x"},
      {Style::FSYS_DOS, "c:/a/../../b", "file:///c:/b"},
      {Style::FSYS_DOS, "\\\\srv\\share\\a b", "file://srv/share/a%20b"},
      {Style::FSYS_DOS, "a\\b", ""},
      {Style::FSYS_DETECT, "D:\\x", "file:///D:/x"},
      {Style::FSYS_DETECT, "/x", "file:///x"},
  };
  for (const Case& c : cases) {
    INetURLObject url;
    EXPECT_EQ(url.setFSysPath(U(c.path), c.style), *c.url != 0) << c.path;
    EXPECT_EQ(url.GetMainURL(), U(c.url)) << c.path;
  }
}

TEST(URLObject, FileUrlsBecomeSystemPathsUnlessEscapesWouldChangeThePath) {
  struct Case {
    Style style;
    const char* url;
    const char* path;  // empty: refused
  } cases[] = {
      {Style::FSYS_UNX, "file:///a%20b/c", "/a b/c"},
      {Style::FSYS_UNX, "file:///%E4%B8%AD", "/中"},
      {Style::FSYS_UNX, "file://localhost/x", "/x"},
      {Style::FSYS_UNX, "file:///", "/"},
      {Style::FSYS_UNX, "file://elsewhere/x", ""},
      {Style::FSYS_UNX, "file:///a%2Fb", ""},   // an escaped separator
      {Style::FSYS_UNX, "file:///a%00.txt", ""},  // NUL would cut the name short
      {Style::FSYS_UNX, "file:///%E9t%E9", ""},   // not UTF-8
      {Style::FSYS_UNX, "http://h/x", ""},
      {Style::FSYS_DOS, "file:///C:/a%20b", "C:\\a b"},
      {Style::FSYS_DOS, "file:///C:", "C:\\"},
      {Style::FSYS_DOS, "file:///C|/x", "C:\\x"},
      {Style::FSYS_DOS, "file://srv/share/x", "\\\\srv\\share\\x"},
      {Style::FSYS_DOS, "file:///a/b", ""},  // no drive
      {Style::FSYS_DOS, "file:///C:/a%5Cb", ""},
      {Style::FSYS_DOS, "file:///C:/a%3Astream", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(INetURLObject(U(c.url)).getFSysPath(c.style), U(c.path)) << c.url;
  }
  // A Unix folder may be called "C:" or "n|": no drive there.
  for (const char* path : {"/tmp/100% sure/#1 [a]?.txt", "/opt/中文 目录/x", "/C:", "/n|", "/C:/x"}) {
    INetURLObject url;
    ASSERT_TRUE(url.setFSysPath(U(path), Style::FSYS_UNX));
    EXPECT_EQ(url.getFSysPath(Style::FSYS_UNX), U(path));
  }
}

TEST(URLObject, ReferencesResolveAsRfc3986Says) {
  INetURLObject base(U("http://a/b/c/d;p?q"));
  struct Case {
    const char* reference;
    const char* absolute;
  } cases[] = {
      {"g", "http://a/b/c/g"},        {"./g", "http://a/b/c/g"},     {"g/", "http://a/b/c/g/"},
      {"/g", "http://a/g"},           {"?y", "http://a/b/c/d;p?y"},  {"g?y#s", "http://a/b/c/g?y#s"},
      {"#s", "http://a/b/c/d;p?q#s"}, {"", "http://a/b/c/d;p?q"},    {".", "http://a/b/c/"},
      {"..", "http://a/b/"},          {"../..", "http://a/"},        {"../../../g", "http://a/g"},
      {"g;x=1/../y", "http://a/b/c/y"}, {"ftp://o/p", "ftp://o/p"},
  };
  for (const Case& c : cases) {
    INetURLObject absolute;
    EXPECT_TRUE(base.GetNewAbsURL(U(c.reference), &absolute)) << c.reference;
    EXPECT_EQ(absolute.GetMainURL(), U(c.absolute)) << c.reference;
  }
  INetURLObject drive(U("file:///C:/a/b"));
  INetURLObject absolute;
  EXPECT_TRUE(drive.GetNewAbsURL(U("../../../x"), &absolute));
  EXPECT_EQ(absolute.GetMainURL(), U("file:///C:/x"));
  EXPECT_FALSE(INetURLObject(U("private:factory")).GetNewAbsURL(U("x"), &absolute));
}

TEST(URLObject, SmartResolutionTakesCommandLinePaths) {
  struct Case {
    const char* base;
    Style style;
    const char* reference;
    const char* absolute;
    bool wasAbsolute;
  } cases[] = {
      {"file:///home/u/", Style::FSYS_UNX, "doc.txt", "file:///home/u/doc.txt", false},
      {"file:///home/u/", Style::FSYS_UNX, "../x y.txt", "file:///home/x%20y.txt", false},
      {"file:///home/u/", Style::FSYS_UNX, "a%41.txt", "file:///home/u/a%2541.txt", false},
      {"file:///home/u/", Style::FSYS_UNX, "#1.txt", "file:///home/u/%231.txt", false},
      {"file:///home/u/", Style::FSYS_UNX, "ab:c.txt", "file:///home/u/ab:c.txt", false},
      {"file:///home/u/", Style::FSYS_UNX, "a\\b", "file:///home/u/a%5Cb", false},
      {"file:///home/u/", Style::FSYS_UNX, "/etc/p", "file:///etc/p", true},
      {"file:///home/u/", Style::FSYS_UNX, "http://h/x", "http://h/x", true},
      {"file:///home/u/", Style::FSYS_UNX, "private:factory/swriter", "private:factory/swriter", true},
      {"file:///C:/work/", Style::FSYS_DOS, "sub\\doc.txt", "file:///C:/work/sub/doc.txt", false},
      {"file:///C:/work/", Style::FSYS_DOS, "\\top.txt", "file:///C:/top.txt", false},
      {"file:///C:/work/", Style::FSYS_DOS, "..\\..\\..\\x", "file:///C:/x", false},
      {"file:///C:/work/", Style::FSYS_DOS, "D:\\x", "file:///D:/x", true},
      {"file:///C:/work/", Style::FSYS_DOS, "\\\\srv\\s\\x", "file://srv/s/x", true},
      {"file:///C:/work/", Style::FSYS_DETECT, "/x", "file:///x", true},  // any notation: Unix too
  };
  for (const Case& c : cases) {
    INetURLObject absolute;
    bool wasAbsolute = !c.wasAbsolute;
#ifdef _WIN32
    if (c.style == Style::FSYS_DETECT) continue;  // on Windows a lone "/x" is the drive's root
#endif
    EXPECT_TRUE(INetURLObject(U(c.base)).smartRel2Abs(U(c.reference), absolute, wasAbsolute, c.style)) << c.reference;
    EXPECT_EQ(absolute.GetMainURL(), U(c.absolute)) << c.reference;
    EXPECT_EQ(wasAbsolute, c.wasAbsolute) << c.reference;
  }
}

TEST(URLObject, NamesAreOneSegment) {
  INetURLObject url(U("file:///opt/prog/setup"));
  EXPECT_TRUE(url.SetName(U("soui.ttf")));
  EXPECT_EQ(url.GetMainURL(), U("file:///opt/prog/soui.ttf"));
  EXPECT_TRUE(url.SetName(U("a b/../c")));
  EXPECT_EQ(url.GetMainURL(), U("file:///opt/prog/a%20b%2F..%2Fc"));
  EXPECT_EQ(url.GetName(), U("a b/../c"));
  INetURLObject folder(U("file:///opt/prog"));
  EXPECT_TRUE(folder.setFinalSlash());
  EXPECT_TRUE(folder.Append(U("中")));
  EXPECT_EQ(folder.GetMainURL(), U("file:///opt/prog/%E4%B8%AD"));
  EXPECT_EQ(INetURLObject(U("ftp://user:pw@Host:21/x")).GetHost(), U("Host"));
}
