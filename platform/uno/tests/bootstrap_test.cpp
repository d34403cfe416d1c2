// Bootstrap variables and macro expansion over ini files in a scratch folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "osl/file.h"
#include "osl/process.h"
#include "rtl/bootstrap.hxx"

using rtl::OUString;

namespace {

// A failed ASSERT here returns from this helper only, and the calling test runs on. The binary
// mode keeps "\r\n" and "\n" in the file just as the caller gave them.
void writeFile(const OUString& url, const std::string& bytes) {
    OUString path;
    ASSERT_EQ(osl_getSystemPathFromFileURL(url, &path), osl_File_E_None);
#if defined(_WIN32)
    // The scratch path holds Chinese characters, so Windows needs the wide call; the narrow one
    // would read the name in the process's code page.
    FILE* f = _wfopen(reinterpret_cast<const wchar_t*>(path.getStr()), L"wb");
#else
    FILE* f = std::fopen(path.toUtf8().c_str(), "wb");
#endif
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Rebuilds the same small tree of ini files before each test and points the executable's name into
// it, so $SYSBINDIR and $ORIGIN lead to the scratch folder and not to the real test program.
struct BootstrapFixture : ::testing::Test {
    OUString dir;
    void SetUp() override {
        OUString tmp;
        ASSERT_EQ(osl_getTempDirURL(&tmp), osl_File_E_None);
        // The process id keeps test runs going on at the same time apart, and the Chinese folder
        // name takes each look-up through a path outside ASCII.
        dir = tmp + OUString(u"/uno-bootstrap-") + OUString::number(sal_Int64(osl_getProcessIdentifier())) + OUString(u"/程序");
        osl_createDirectoryPath(dir + OUString(u"/user/config"));
        osl_createDirectoryPath(dir + OUString(u"/share/config"));
        // The office's layout in small: a bootstrap file that names the user installation,
        // and Java settings in the user's and the shared configuration.
        writeFile(dir + OUString(u"/bootstraprc"),
                  "[Bootstrap]\r\nBaseInstallation=$ORIGIN\r\nUserInstallation=$ORIGIN/user\r\n");
        // Only the shared configuration gets a javarc. The tests rely on the user's one being
        // absent to see a macro over a missing file become empty.
        writeFile(dir + OUString(u"/share/config/javarc"), "[Java]\nJavaLibPath=/shared/jre\n");
        // Gathers the awkward cases in one file: a byte order mark before the first section, a
        // value built from another (B), one that names itself (Self), two that name each other
        // (PingA, PingB), and a key under a second section (Late).
        writeFile(dir + OUString(u"/main.ini"),
                  "\xEF\xBB\xBF[Bootstrap]\n"
                  "; a comment\n"
                  "A = 1\n"
                  "B=${A}2\n"
                  "Self=x$Self\n"
                  "PingA=$PingB\nPingB=$PingA\n"
                  "Chinese=中文\n"
                  "[Other]\n"
                  "Late=in other section\n");
        // No file of this name is written; its folder is what counts, as $SYSBINDIR is expected to
        // equal dir.
        osl_setExecutableFileForTesting(dir + OUString(u"/suitehost"));
    }
    // The executable's name is held outside the fixture and would otherwise reach the next test.
    void TearDown() override { osl_setExecutableFileForTesting(OUString()); }
    OUString expand(const char16_t* text) {
        rtl::Bootstrap b(dir + OUString(u"/main.ini"));
        OUString s(text);
        b.expandMacrosFrom(s);
        return s;
    }
};

}  // namespace

TEST_F(BootstrapFixture, ValuesFromTheHandlesFile) {
    rtl::Bootstrap b(dir + OUString(u"/main.ini"));
    OUString v;
    EXPECT_TRUE(b.getFrom(OUString(u"A"), v));
    EXPECT_EQ(v, OUString(u"1"));
    EXPECT_TRUE(b.getFrom(OUString(u"B"), v));
    EXPECT_EQ(v, OUString(u"12")) << "values are expanded";
    EXPECT_TRUE(b.getFrom(OUString(u"Chinese"), v));
    EXPECT_EQ(v, OUString(u"中文"));
    // Late stands under [Other]: a look-up that names no section finds keys in later sections too.
    EXPECT_TRUE(b.getFrom(OUString(u"Late"), v));
    // The marker shows that a failed look-up leaves the caller's string untouched.
    v = OUString(u"keep");
    EXPECT_FALSE(b.getFrom(OUString(u"Missing"), v));
    EXPECT_EQ(v, OUString(u"keep"));
    b.getFrom(OUString(u"Missing"), v, OUString(u"default"));
    EXPECT_EQ(v, OUString(u"default"));

    // A missing file still gives a handle, and its name: a caller may mean to create it.
    rtl::Bootstrap none(dir + OUString(u"/user/config/sso.ini"));
    ASSERT_NE(none.getHandle(), nullptr);
    // A key of main.ini that no test sets for the whole process.
    EXPECT_FALSE(none.getFrom(OUString(u"Chinese"), v)) << "never the program's own file instead";
    OUString name;
    none.getIniName(name);
    EXPECT_EQ(name, dir + OUString(u"/user/config/sso.ini"));
    // A location that is not a file URL gives no handle, unlike a file URL whose file is missing.
    EXPECT_EQ(rtl_bootstrap_args_open(OUString(u"http://host/x.ini")), nullptr);
}

TEST_F(BootstrapFixture, MacroExpansion) {
    OUString base = dir;
    // Covers $name, ${name}, ${file:key} and ${file:section:key}. Inner macros are expanded first:
    // the BaseInstallation macro gives dir, which makes the outer one read dir/share/config/javarc
    // and yield /shared/jre. A key asked for under the wrong section gives nothing, even though
    // the file has it under another.
    struct Case {
        const char16_t* text;
        OUString expanded;
    } cases[] = {
        {u"$A/${B}", OUString(u"1/12")},
        {u"$SYSBINDIR/configmgr.ini", base + OUString(u"/configmgr.ini")},
        {u"${$SYSBINDIR/bootstraprc:UserInstallation}", base + OUString(u"/user")},
        {u"${$SYSBINDIR/bootstraprc:Bootstrap:BaseInstallation}", base},
        {u"${${$SYSBINDIR/bootstraprc:BaseInstallation}/share/config/javarc:Java:JavaLibPath}", OUString(u"/shared/jre")},
        {u"${${$SYSBINDIR/bootstraprc:UserInstallation}/user/config/javarc:Java:JavaLibPath}", OUString()},
        {u"${$SYSBINDIR/bootstraprc:Java:UserInstallation}", OUString()},
        {u"\\$A \\\\ $", OUString(u"$A \\ $")},
        {u"$Unknown|${Unknown}|", OUString(u"||")},
        {u"${A", OUString(u"${A")},
        {u"$Self", OUString(u"x")},
        {u"[$PingA]", OUString(u"[]")},
    };
    // In the plain text cases a backslash shields the next character, a lone '$' stays, and an
    // unclosed "${A" is left as written. Names that are unknown or already being expanded become
    // empty, so $Self, whose value is x$Self, ends as "x" and the PingA cycle as "[]".
    for (auto& c : cases) EXPECT_EQ(expand(c.text), c.expanded) << OUString(c.text);

    OUString fileUrlMacro = OUString(u"${") + base + OUString(u"/share/config/javarc:Java:JavaLibPath}");
    rtl::Bootstrap::expandMacros(fileUrlMacro);
    EXPECT_EQ(fileUrlMacro, OUString(u"/shared/jre")) << "a file URL with its own colon";

    // Defaults are expanded as values are: a caller tries a chain of macros as defaults.
    rtl::Bootstrap b(dir + OUString(u"/main.ini"));
    OUString v;
    EXPECT_FALSE(b.getFrom(OUString(u"JavaLibPath"), v));
    // The default is itself a nested macro: BaseInstallation leads to the shared javarc. The next
    // call goes through UserInstallation, where there is no javarc, and so ends empty.
    b.getFrom(OUString(u"JavaLibPath"), v,
              OUString(u"${${$SYSBINDIR/bootstraprc:BaseInstallation}/share/config/javarc:Java:JavaLibPath}"));
    EXPECT_EQ(v, OUString(u"/shared/jre"));
    b.getFrom(OUString(u"JavaLibPath"), v, OUString(u"${${$SYSBINDIR/bootstraprc:UserInstallation}/user/config/javarc:Java:JavaLibPath}"));
    EXPECT_EQ(v, OUString()) << "a user installation without javarc";
}

TEST_F(BootstrapFixture, SetValuesWinAndReachEveryLookUp) {
    // The static get has no handle of its own, so the process-wide file name is pointed at
    // main.ini for this test.
    rtl_bootstrap_setIniFileName(dir + OUString(u"/main.ini"));
    OUString v;
    EXPECT_TRUE(rtl::Bootstrap::get(OUString(u"A"), v));
    EXPECT_EQ(v, OUString(u"1"));
    rtl::Bootstrap::set(OUString(u"A"), OUString(u"set"));
    EXPECT_TRUE(rtl::Bootstrap::get(OUString(u"A"), v));
    EXPECT_EQ(v, OUString(u"set"));
    // B is ${A}2 in the file; the set A replaces the file's 1 while B is expanded, which gives
    // "set2" and not "12".
    EXPECT_EQ(expand(u"$B"), OUString(u"set2"));
    rtl::Bootstrap::set(OUString(u"SYSBINDIR"), OUString(u"file:///elsewhere"));
    EXPECT_EQ(expand(u"$SYSBINDIR"), OUString(u"file:///elsewhere"));
    // Set values last for the whole process. SYSBINDIR and A are therefore set back to what the
    // other tests expect from the tree and main.ini.
    rtl::Bootstrap::set(OUString(u"SYSBINDIR"), dir);
    rtl::Bootstrap::set(OUString(u"A"), OUString(u"1"));
    rtl_bootstrap_setIniFileName(OUString());
}

TEST_F(BootstrapFixture, ValuesThatMultiplyEndPromptly) {
    // Each value names the next one twice: expanded naively, 2^40 look-ups.
    std::string ini;
    for (int i = 0; i < 40; ++i) ini += "E" + std::to_string(i) + "=$E" + std::to_string(i + 1) + "$E" + std::to_string(i + 1) + "\n";
    ini += "E40=z\n";
    writeFile(dir + OUString(u"/many.ini"), ini);
    rtl::Bootstrap b(dir + OUString(u"/many.ini"));
    OUString v;
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(b.getFrom(OUString(u"E0"), v));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // E38 is $E39$E39 and E39 is $E40$E40, so four z come out. E0 in full would be 2^40 of them,
    // which is why only its return value and the time are checked.
    EXPECT_TRUE(b.getFrom(OUString(u"E38"), v));
    EXPECT_EQ(v, OUString(u"zzzz")) << "a short chain is expanded in full";

    // A short value that names a long one a few thousand times.
    std::string refs;
    // In full this would be 4000 * 200000 = 800 million characters; the result must stay below 4
    // << 20, about 4.2 million.
    for (int i = 0; i < 4000; ++i) refs += "$Long";
    writeFile(dir + OUString(u"/wide.ini"), "Wide=" + refs + "\nLong=" + std::string(200000, 'x') + "\nShort=$Long\n");
    rtl::Bootstrap wide(dir + OUString(u"/wide.ini"));
    start = std::chrono::steady_clock::now();
    EXPECT_TRUE(wide.getFrom(OUString(u"Wide"), v));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_LT(v.getLength(), 4 << 20);
    // The limit must not cut a single long value: Short names Long once and has to give its 200000
    // characters whole.
    EXPECT_TRUE(wide.getFrom(OUString(u"Short"), v));
    EXPECT_EQ(v.getLength(), 200000) << "one long value is expanded in full";
}

#if !defined(_WIN32)
TEST_F(BootstrapFixture, LinkedFilesCountAndDevicesDoNot) {
    OUString linkPath, targetPath;
    osl_getSystemPathFromFileURL(dir + OUString(u"/linked.ini"), &linkPath);
    osl_getSystemPathFromFileURL(dir + OUString(u"/main.ini"), &targetPath);
    // symlink fails when the name exists, so a link left by an earlier run is removed first.
    unlink(linkPath.toUtf8().c_str());
    ASSERT_EQ(symlink(targetPath.toUtf8().c_str(), linkPath.toUtf8().c_str()), 0);
    rtl::Bootstrap linked(dir + OUString(u"/linked.ini"));
    OUString v;
    EXPECT_TRUE(linked.getFrom(OUString(u"Chinese"), v));
    // A device that never ends reads as no file at all, at once.
    OUString endless(u"[${file:///dev/zero:Zero}]");
    rtl_bootstrap_expandMacros(&endless);
    EXPECT_EQ(endless, OUString(u"[]"));
    // Nor does a file that claims no size and then streams without end.
    OUString streaming(u"[${file:///proc/self/pagemap:Zero}]");
    auto start = std::chrono::steady_clock::now();
    rtl_bootstrap_expandMacros(&streaming);
    EXPECT_EQ(streaming, OUString(u"[]"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    unlink(linkPath.toUtf8().c_str());
}
#endif
