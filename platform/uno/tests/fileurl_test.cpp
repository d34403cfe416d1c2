// File URLs and system paths, and the folder operations on a scratch folder.
#include <gtest/gtest.h>

#include <algorithm>

#include "osl/file.h"
#include "osl/process.h"

using rtl::OUString;

// The way back must give the identical path, so the tables hold only spellings that survive both
// conversions. A backslash separates folders on Windows but is an ordinary character elsewhere,
// where it has to be escaped as %5C.
TEST(FileUrlTest, PathsAndUrlsRoundTrip) {
    struct Case {
        const char16_t* path;
        const char16_t* url;
    } cases[] = {
#if defined(_WIN32)
        {u"C:\\a b\\c.txt", u"file:///C:/a%20b/c.txt"},
        {u"C:\\", u"file:///C:/"},
        {u"\\\\host\\share\\x", u"file://host/share/x"},
        {u"D:\\中文\\100%#?.sxw", u"file:///D:/%E4%B8%AD%E6%96%87/100%25%23%3F.sxw"},
#else
        {u"/a b/c.txt", u"file:///a%20b/c.txt"},
        {u"/", u"file:///"},
        {u"/home/用户/100%#?.sxw", u"file:///home/%E7%94%A8%E6%88%B7/100%25%23%3F.sxw"},
        {u"/x/a\\b", u"file:///x/a%5Cb"},
#endif
    };
    for (auto& c : cases) {
        OUString url, back;
        // Stops at a failure, since the second conversion takes this URL as its input.
        ASSERT_EQ(osl_getFileURLFromSystemPath(OUString(c.path), &url), osl_File_E_None) << OUString(c.path);
        EXPECT_EQ(url, OUString(c.url));
        ASSERT_EQ(osl_getSystemPathFromFileURL(url, &back), osl_File_E_None) << url;
        EXPECT_EQ(back, OUString(c.path));
    }
}

TEST(FileUrlTest, UrlsThatNameNoLocalFileAreRefused) {
    // In turn: another scheme, no leading slash, an escaped slash that would pass for a separator,
    // an escaped NUL, bad hex digits, two escapes that are not valid UTF-8, and nothing at all. A
    // foreign host is refused only off Windows, where there are no \\host\share paths to map it
    // to.
    const char16_t* bad[] = {
        u"http://host/x", u"file:relative", u"file:///a%2Fb", u"file:///a%00b", u"file:///a%zz",
        u"file:///a%C3", u"file:///a%FF%FE", u"",
#if !defined(_WIN32)
        u"file://otherhost/x",
#endif
    };
    for (const char16_t* u : bad) {
        OUString path(u"untouched");
        EXPECT_EQ(osl_getSystemPathFromFileURL(OUString(u), &path), osl_File_E_INVAL) << OUString(u);
    }
    OUString url;
    // The explicit length keeps the NUL inside the path instead of ending it after "a".
    EXPECT_EQ(osl_getFileURLFromSystemPath(OUString(u"a\0b", 3), &url), osl_File_E_INVAL);
    OUString path;
#if defined(_WIN32)
    // The scheme is matched without regard to case, and localhost counts as no host.
    EXPECT_EQ(osl_getSystemPathFromFileURL(OUString(u"FILE://localhost/C:/x"), &path), osl_File_E_None);
    EXPECT_EQ(path, OUString(u"C:\\x"));
#else
    EXPECT_EQ(osl_getSystemPathFromFileURL(OUString(u"FILE://localhost/x"), &path), osl_File_E_None);
    EXPECT_EQ(path, OUString(u"/x"));
#endif
}

TEST(FileUrlTest, AbsoluteUrls) {
    struct Case {
        const char16_t* base;
        const char16_t* rel;
        const char16_t* abs;
    } cases[] = {
        {u"file:///work/dir", u"doc.sxw", u"file:///work/dir/doc.sxw"},
        {u"file:///work/dir/", u"../x/./y", u"file:///work/x/y"},
        {u"file:///work", u"../../../x", u"file:///x"},
        {u"file:///work", u"/etc/x", u"file:///etc/x"},
        {u"file:///work", u"file:///other/a/../b", u"file:///other/b"},
        {u"file:///work/a", u"..", u"file:///work/"},
        {u"file:///work/a", u"", u"file:///work/a"},
    };
    for (auto& c : cases) {
        OUString abs;
        ASSERT_EQ(osl_getAbsoluteFileURL(OUString(c.base), OUString(c.rel), &abs), osl_File_E_None);
        EXPECT_EQ(abs, OUString(c.abs)) << OUString(c.base) << " + " << OUString(c.rel);
    }
    OUString abs;
    EXPECT_EQ(osl_getAbsoluteFileURL(OUString(u"http://x/"), OUString(u"y"), &abs), osl_File_E_INVAL);
}

TEST(FileOpsTest, FoldersAreMadeListedAndRemoved) {
    OUString tmp;
    ASSERT_EQ(osl_getTempDirURL(&tmp), osl_File_E_None);
    EXPECT_FALSE(tmp.endsWithAsciiL("/", 1) && tmp.getLength() > 8);
    // The process id keeps test runs going on at the same time out of each other's folders.
    OUString base = tmp + OUString(u"/uno-fileops-") + OUString::number(sal_Int64(osl_getProcessIdentifier()));
    OUString deep = base + OUString(u"/一/two");
    // Makes the missing parents as well. A second call reports that the folder exists rather than
    // success, so callers must expect that code.
    ASSERT_EQ(osl_createDirectoryPath(deep), osl_File_E_None);
    EXPECT_EQ(osl_createDirectoryPath(deep), osl_File_E_EXIST);
    EXPECT_EQ(osl_createDirectory(deep), osl_File_E_EXIST);

    oslFileStatus st;
    ASSERT_EQ(osl_getFileStatus(base + OUString(u"/一"), &st, osl_FileStatus_Mask_All), osl_File_E_None);
    EXPECT_EQ(st.eType, osl_File_Type_Directory);
    // The name comes back as plain text, not percent-encoded.
    EXPECT_EQ(st.ustrFileName, OUString(u"一"));
    EXPECT_EQ(osl_getDirectoryItem(base + OUString(u"/missing")), osl_File_E_NOENT);

    std::vector<OUString> entries;
    ASSERT_EQ(osl_listDirectory(base + OUString(u"/一"), &entries), osl_File_E_None);
    ASSERT_EQ(entries.size(), 1u);
    // Listing yields full URLs in escaped form, so the expected text is the folder's URL with the
    // character written as its UTF-8 bytes E4 B8 80.
    EXPECT_EQ(entries[0], deep.replaceAll(OUString(u"一"), OUString(u"%E4%B8%80")));

    // Removal is not recursive, so the folders go from the innermost outwards.
    EXPECT_EQ(osl_removeDirectory(base + OUString(u"/一")), osl_File_E_NOTEMPTY);
    EXPECT_EQ(osl_removeDirectory(deep), osl_File_E_None);
    EXPECT_EQ(osl_removeDirectory(base + OUString(u"/一")), osl_File_E_None);
    EXPECT_EQ(osl_removeDirectory(base), osl_File_E_None);
    EXPECT_EQ(osl_getDirectoryItem(base), osl_File_E_NOENT);

    OUString exe;
    ASSERT_EQ(osl_getExecutableFile(&exe), osl_File_E_None);
    EXPECT_EQ(osl_getDirectoryItem(exe), osl_File_E_None);
    // From here on the set URL is reported as it stands, whether or not such a file exists.
    osl_setExecutableFileForTesting(OUString(u"file:///somewhere/prog"));
    ASSERT_EQ(osl_getExecutableFile(&exe), osl_File_E_None);
    EXPECT_EQ(exe, OUString(u"file:///somewhere/prog"));
    osl_setExecutableFileForTesting(OUString());
}
