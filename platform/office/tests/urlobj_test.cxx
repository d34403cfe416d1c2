// URLs: file URLs both ways, decoding, and references made absolute.
#include <tools/urlobj.hxx>

#include <gtest/gtest.h>

namespace {

// Runs tables of URLs, system paths and references through INetURLObject and compares the encoded
// URL or the path that comes out. A refused input shows as an empty result, so the tables use an
// empty string for it. Literals are UTF-8 and are converted by the helper here, which lets
// expected values hold characters such as 中. Path tests name the notation, so Unix and Windows
// rules are both checked whatever the system.
String U(const char* utf8) { return String(rtl::OUString::fromUtf8(utf8)); }

using Style = INetURLObject::PathNotation;

}  // namespace

TEST(URLObject, ParsesSchemesAndKeepsTheTextEncoded) {
  // Parsing brings file URLs to one form: scheme in lower case, no localhost, three slashes. Valid
  // escapes such as %41 stay as written, while a percent sign that starts none becomes %25, so
  // "a%41%zz%" gives "a%41%25zz%25".
  struct Case {
    const char* text;
    UrlScheme protocol;
    const char* main;
  } cases[] = {
      {"private:factory/swriter", SCHEME_PRIVATE, "private:factory/swriter"},
      {"FILE:///x", SCHEME_FILE, "file:///x"},
      {"file:/x", SCHEME_FILE, "file:///x"},
      {"file://localhost/x", SCHEME_FILE, "file:///x"},
      {"file:x", SCHEME_INVALID, ""},
      {"http://h", SCHEME_HTTP, "http://h/"},
      {"http:relative", SCHEME_INVALID, ""},
      {"slot:5500", SCHEME_SLOT, "slot:5500"},
      {"vnd.ded.aved.help://swriter/start?Language=zh", SCHEME_HELP, "vnd.ded.aved.help://swriter/start?Language=zh"},
      {"C:/x", SCHEME_INVALID, ""},  // a drive, not a scheme
      {"doc.txt", SCHEME_INVALID, ""},
      {".uno:Open", SCHEME_INVALID, ""},
      {"file:///a b/中", SCHEME_FILE, "file:///a%20b/%E4%B8%AD"},
      {"file:///a%41%zz%", SCHEME_FILE, "file:///a%41%25zz%25"},
  };
  for (const Case& c : cases) {
    INetURLObject url(U(c.text));
    EXPECT_EQ(url.GetProtocol(), c.protocol) << c.text;
    EXPECT_EQ(url.GetMainURL(), U(c.main)) << c.text;
  }
}

TEST(URLObject, DecodesWhatFormsACharacterAndKeepsTheRest) {
  INetURLObject url(U("file:///a%20%E4%B8%AD/%E9x"));
  // %E4%B8%AD is the complete UTF-8 form of 中 and is decoded; %E9 starts a sequence that "x" does
  // not continue, so it keeps its escape.
  EXPECT_EQ(url.GetMainURL(INetURLObject::DECODE_ALL), U("file:///a 中/%E9x"));
  EXPECT_EQ(url.GetMainURL(INetURLObject::DECODE_PRINTABLE), U("file:///a%20中/%E9x"));
  EXPECT_EQ(INetURLObject::decode(U("%41%2"), INetURLObject::DECODE_ALL), U("A%2"));
}

TEST(URLObject, SystemPathsBecomeFileUrls) {
  // A system path is plain text, so its percent sign is escaped too: "/a%41" becomes "/a%2541".
  // Dot segments are resolved, in Windows notation not above the drive, while in Unix notation
  // "/C:" is an ordinary folder that ".." removes.
  struct Case {
    Style style;
    const char* path;
    const char* url;  // empty: refused
  } cases[] = {
      {Style::NOTATION_UNIX, "/tmp/a b/中.txt", "file:///tmp/a%20b/%E4%B8%AD.txt"},
      {Style::NOTATION_UNIX, "/a%41#c?d;e", "file:///a%2541%23c%3Fd;e"},
      {Style::NOTATION_UNIX, "/x/../y", "file:///y"},
      {Style::NOTATION_UNIX, "/C:/../y", "file:///y"},
      {Style::NOTATION_UNIX, "/", "file:///"},
      {Style::NOTATION_UNIX, "relative/x", ""},
      {Style::NOTATION_WINDOWS, "C:\\Program Files\\x", "file:///C:/Program%20Files/x"},
      {Style::NOTATION_WINDOWS, "c:/a/../../b", "file:///c:/b"},
      {Style::NOTATION_WINDOWS, "\\\\srv\\share\\a b", "file://srv/share/a%20b"},
      {Style::NOTATION_WINDOWS, "a\\b", ""},
      {Style::NOTATION_ANY, "D:\\x", "file:///D:/x"},
      {Style::NOTATION_ANY, "/x", "file:///x"},
  };
  for (const Case& c : cases) {
    INetURLObject url;
    EXPECT_EQ(url.setFSysPath(U(c.path), c.style), *c.url != 0) << c.path;
    // A refused path must leave the object without a URL, which the empty expected text checks.
    EXPECT_EQ(url.GetMainURL(), U(c.url)) << c.path;
  }
}

TEST(URLObject, FileUrlsBecomeSystemPathsUnlessEscapesWouldChangeThePath) {
  // Decoding %2F in Unix notation, or %5C and %3A in Windows notation, would put a separator or
  // colon into a name and so point to a different file; such URLs give an empty path. A host other
  // than localhost becomes a share in Windows notation but has no Unix path.
  struct Case {
    Style style;
    const char* url;
    const char* path;  // empty: refused
  } cases[] = {
      {Style::NOTATION_UNIX, "file:///a%20b/c", "/a b/c"},
      {Style::NOTATION_UNIX, "file:///%E4%B8%AD", "/中"},
      {Style::NOTATION_UNIX, "file://localhost/x", "/x"},
      {Style::NOTATION_UNIX, "file:///", "/"},
      {Style::NOTATION_UNIX, "file://elsewhere/x", ""},
      {Style::NOTATION_UNIX, "file:///a%2Fb", ""},   // an escaped separator
      {Style::NOTATION_UNIX, "file:///a%00.txt", ""},  // NUL would cut the name short
      {Style::NOTATION_UNIX, "file:///%E9t%E9", ""},   // not UTF-8
      {Style::NOTATION_UNIX, "http://h/x", ""},
      {Style::NOTATION_WINDOWS, "file:///C:/a%20b", "C:\\a b"},
      {Style::NOTATION_WINDOWS, "file:///C:", "C:\\"},
      {Style::NOTATION_WINDOWS, "file:///C|/x", "C:\\x"},
      {Style::NOTATION_WINDOWS, "file://srv/share/x", "\\\\srv\\share\\x"},
      {Style::NOTATION_WINDOWS, "file:///a/b", ""},  // no drive
      {Style::NOTATION_WINDOWS, "file:///C:/a%5Cb", ""},
      {Style::NOTATION_WINDOWS, "file:///C:/a%3Astream", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(INetURLObject(U(c.url)).getFSysPath(c.style), U(c.path)) << c.url;
  }
  // A Unix folder may be called "C:" or "n|": no drive there.
  for (const char* path : {"/tmp/100% sure/#1 [a]?.txt", "/opt/中文 目录/x", "/C:", "/n|", "/C:/x"}) {
    INetURLObject url;
    ASSERT_TRUE(url.setFSysPath(U(path), Style::NOTATION_UNIX));
    // The percent, number and question signs come back only if they were escaped on the way in.
    EXPECT_EQ(url.getFSysPath(Style::NOTATION_UNIX), U(path));
  }
}

TEST(URLObject, ReferencesResolveAsRfc3986Says) {
  // Relative references start from "/b/c/", the base path without its last segment. Surplus ".."
  // stop at the root, so "../../../g" gives "/g"; an empty reference or a lone fragment keeps the
  // base's query.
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
  // The drive acts as the root: three steps up from "C:/a/" end at "C:/".
  EXPECT_TRUE(drive.GetNewAbsURL(U("../../../x"), &absolute));
  EXPECT_EQ(absolute.GetMainURL(), U("file:///C:/x"));
  // This base has no path of slash-separated segments, so a relative reference is refused.
  EXPECT_FALSE(INetURLObject(U("private:factory")).GetNewAbsURL(U("x"), &absolute));
}

TEST(URLObject, SmartResolutionTakesCommandLinePaths) {
  // Relative text is taken as a file name and not as URL syntax, so "#1.txt" and "a%41.txt" get
  // their signs escaped. The flag tells whether the reference stood on its own; "\top.txt" takes
  // its drive from the base and counts as not absolute.
  struct Case {
    const char* base;
    Style style;
    const char* reference;
    const char* absolute;
    bool wasAbsolute;
  } cases[] = {
      {"file:///home/u/", Style::NOTATION_UNIX, "doc.txt", "file:///home/u/doc.txt", false},
      {"file:///home/u/", Style::NOTATION_UNIX, "../x y.txt", "file:///home/x%20y.txt", false},
      {"file:///home/u/", Style::NOTATION_UNIX, "a%41.txt", "file:///home/u/a%2541.txt", false},
      {"file:///home/u/", Style::NOTATION_UNIX, "#1.txt", "file:///home/u/%231.txt", false},
      {"file:///home/u/", Style::NOTATION_UNIX, "ab:c.txt", "file:///home/u/ab:c.txt", false},
      {"file:///home/u/", Style::NOTATION_UNIX, "a\\b", "file:///home/u/a%5Cb", false},
      {"file:///home/u/", Style::NOTATION_UNIX, "/etc/p", "file:///etc/p", true},
      {"file:///home/u/", Style::NOTATION_UNIX, "http://h/x", "http://h/x", true},
      {"file:///home/u/", Style::NOTATION_UNIX, "private:factory/swriter", "private:factory/swriter", true},
      {"file:///C:/work/", Style::NOTATION_WINDOWS, "sub\\doc.txt", "file:///C:/work/sub/doc.txt", false},
      {"file:///C:/work/", Style::NOTATION_WINDOWS, "\\top.txt", "file:///C:/top.txt", false},
      {"file:///C:/work/", Style::NOTATION_WINDOWS, "..\\..\\..\\x", "file:///C:/x", false},
      {"file:///C:/work/", Style::NOTATION_WINDOWS, "D:\\x", "file:///D:/x", true},
      {"file:///C:/work/", Style::NOTATION_WINDOWS, "\\\\srv\\s\\x", "file://srv/s/x", true},
      {"file:///C:/work/", Style::NOTATION_ANY, "/x", "file:///x", true},  // any notation: Unix too
  };
  for (const Case& c : cases) {
    INetURLObject absolute;
    // Starts as the opposite of the expected value, so a call that leaves the flag untouched fails
    // the test.
    bool wasAbsolute = !c.wasAbsolute;
#ifdef _WIN32
    if (c.style == Style::NOTATION_ANY) continue;  // on Windows a lone "/x" is the drive's root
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
  // Slashes inside the name are escaped as %2F, so ".." stays part of a single segment and does
  // not climb out of the folder; GetName decodes them again.
  EXPECT_EQ(url.GetMainURL(), U("file:///opt/prog/a%20b%2F..%2Fc"));
  EXPECT_EQ(url.GetName(), U("a b/../c"));
  INetURLObject folder(U("file:///opt/prog"));
  EXPECT_TRUE(folder.setFinalSlash());
  // The new segment follows the final slash and leaves "prog" in place, where SetName above
  // replaced "setup".
  EXPECT_TRUE(folder.Append(U("中")));
  EXPECT_EQ(folder.GetMainURL(), U("file:///opt/prog/%E4%B8%AD"));
  // The host comes without user, password or port, and its capital letter is kept.
  EXPECT_EQ(INetURLObject(U("ftp://user:pw@Host:21/x")).GetHost(), U("Host"));
}
