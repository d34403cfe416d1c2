// The component as a Windows DLL, "xmlexchange.uno.dll", loaded by name beside the program:
// the three encodings written to a Chinese path give the same bytes as on Linux.
#include <windows.h>

#include <cstdio>

#include "osl/file.h"
#include "service_fixture.hxx"
#include "wintest.h"

namespace {

// Binary mode keeps the C runtime from translating line ends. A file that can't be opened reads as
// "missing", which then appears in the failed comparison.
std::string readAll(const std::wstring& path) {
    FILE* f = _wfopen(path.c_str(), L"rb");
    if (!f) return "missing";
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    fclose(f);
    return out;
}

// Low byte first, on whatever host: U+901A becomes 1A 90.
std::string utf16le(const std::u16string& s) {
    std::string out;
    for (char16_t u : s) {
        out += char(u & 0xFF);
        out += char(u >> 8);
    }
    return out;
}

TEST(WindowsComponent, LoadsByNameAndWritesTheSameBytes) {
    using namespace fixture;
    // Builds its own context and registers the DLL by URL, without going through the fixture's
    // Runtime.
    Reference<XComponentContext> context = cppu::defaultBootstrap_InitialComponentContext();
    Reference<lang::XMultiServiceFactory> msf(context->getServiceManager(), UNO_QUERY_THROW);
    OUString exe;
    ASSERT_EQ(osl_getExecutableFile(&exe), osl_File_E_None);
    Sequence<OUString> impls =
        cppu::registerSharedLibraryComponent(msf, exe.copy(0, exe.lastIndexOf(u'/') + 1) + OUString(u"xmlexchange.uno.dll"));
    ASSERT_EQ(impls.getLength(), 1);

    auto doc = std::make_shared<textmodel::TextDocument>();
    doc->description = u"<a>!Table(t1)(1,1)</a>";
    // The literal is split before "A" because a hex escape takes in each hex digit that follows,
    // and A is one.
    doc->table(u"T", {{u"A1", u"通知★：€\U0001F600\xD800" u"A"}});
    Reference<lang::XMultiComponentFactory> mcf(msf, UNO_QUERY_THROW);
    // The frame goes in as a creation argument and no initialize call follows; the exported cell
    // text shows that the template was read all the same.
    Reference<Tollaby::Text::XExport> out(
        mcf->createInstanceWithArgumentsAndContext(OUString(u"Tollaby.XML.GB6Helper"), {Any(textmodel::createFrame(doc))}, context),
        UNO_QUERY_THROW);

    wintest::ScratchFolder dir;
    const std::string decl = "<?xml version=\"1.0\" encoding=\"";
    struct Row { sal_Int32 type; std::string bytes; };
    const Row rows[] = {
        {1, decl + "UTF-8\" ?><a> \xE9\x80\x9A\xE7\x9F\xA5\xE2\x98\x85\xEF\xBC\x9A\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBD" "A</a>"},
        {2, decl + "GBK\" ?><a> \xCD\xA8\xD6\xAA\xA1\xEF\xA3\xBA\x80??A</a>"},
        {3, utf16le(u"<?xml version=\"1.0\" encoding=\"GB13000\" ?><a> 通知★：€\U0001F600\xD800" u"A</a>")},
    };
    for (const auto& r : rows) {
        std::wstring path = dir.Make(L"公文目录\\导出" + std::to_wstring(r.type) + L".xml");
        // The cast relies on wchar_t being a 16-bit UTF-16 unit on Windows.
        OUString upath(reinterpret_cast<const sal_Unicode*>(path.c_str()), sal_Int32(path.size()));
        ASSERT_TRUE(out->exportToFile(upath, r.type)) << r.type;
        EXPECT_EQ(readAll(path), r.bytes) << r.type;
    }

    // A file of the user's beside the target is no scratch space of ours, and nothing of
    // ours is left beside it.
    std::wstring target = dir.Make(L"保留\\out.xml"), neighbour = target + L".tmp~";
    // The neighbour is "out.xml.tmp~", a likely name for a temporary file; the export must leave
    // its content alone.
    wintest::WriteFile(neighbour, "the user's");
    ASSERT_TRUE(out->exportToFile(OUString(reinterpret_cast<const sal_Unicode*>(target.c_str()), sal_Int32(target.size())), 1));
    EXPECT_EQ(readAll(neighbour), "the user's");
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((dir.path() + L"\\保留\\*").c_str(), &found);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    int files = 0;
    do {
        // Directories are skipped because the listing includes "." and "..".
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
    } while (FindNextFileW(h, &found));
    FindClose(h);
    // The two are out.xml and the user's neighbour; a third would be something the export left
    // behind.
    EXPECT_EQ(files, 2);
}

}  // namespace
