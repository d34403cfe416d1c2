// The help id map as the DLL reads it, and the page it then asks for.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "help_id_resolver.h"
#include "help_paths.h"
#include "map_bytes.h"

using namespace maptest;
namespace fs = std::filesystem;

namespace {

// A temporary help folder of its own for each test object, deleted with everything in it when the
// object goes. Tests put the map in with WriteMap, or leave it out to see what the code does
// without one.
class HelpFolder {
 public:
  HelpFolder() {
    // The serial number keeps names apart when two folders are made within the same clock tick.
    static std::atomic<int> serial{0};
    dir_ = fs::temp_directory_path() /
           ("chmtopic-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-" +
            std::to_string(serial++));
    fs::create_directories(dir_);
  }
  ~HelpFolder() {
    // The error_code overloads keep the destructor from throwing. Permissions are given back first
    // because a test may have made the map read-only; where no map exists, that call just fails
    // and is ignored.
    std::error_code ignored;
    fs::permissions(MapPath(), fs::perms::owner_all, ignored);
    fs::remove_all(dir_, ignored);
  }
  std::string Dir() const { return dir_.string(); }
  fs::path MapPath() const { return dir_ / "tbHelpId.map"; }
  // The stream is a temporary, so it is flushed and closed before the function returns and the
  // reader sees the whole file.
  void WriteMap(const std::string& bytes) const { std::ofstream(MapPath(), std::ios::binary) << bytes; }

 private:
  fs::path dir_;
};

// Records every message box instead of showing it.
class BoxRecorder {
 public:
  // The hook captures `this`, so it must not outlive the recorder; the destructor puts the
  // previous hook back. Nested recorders therefore have to end in reverse order of creation.
  BoxRecorder() {
    previous_ = AfxSetMessageBoxHook([this](const CString& text, UINT type) {
      texts.push_back(text.str());
      types.push_back(type);
      return IDOK;
    });
  }
  ~BoxRecorder() { AfxSetMessageBoxHook(previous_); }
  // `texts` and `types` grow together: the same index in both belongs to the same box.
  std::vector<std::string> texts;
  std::vector<UINT> types;

 private:
  AfxMessageBoxHook previous_;
};

// Joined with a backslash, unlike MapPath, because this is the form the message text and GetPath
// are compared with.
std::string MapPathText(const HelpFolder& folder) { return folder.Dir() + "\\tbHelpId.map"; }

// Loads `bytes` as a map file; on success `value` is what "7" maps to ("<none>" without one).
bool LoadBytes(const std::string& bytes, std::string* value, int* count = nullptr) {
  // Folder and table are new for each call, so a pair found later can only come from `bytes`.
  HelpFolder folder;
  folder.WriteMap(bytes);
  BoxRecorder boxes;
  CHelpIdTable table;
  // On this early exit `value` and `count` keep what the caller had in them.
  if (!table.CheckMapFile(MapPathText(folder).c_str())) return false;
  // The result is kept rather than returned at once: the lookup and count below also run after a
  // failed load, which lets callers check that a bad file left the table empty.
  const bool loaded = table.LoadMap();
  CString found;
  *value = table.Lookup("7", found) ? found.str() : "<none>";
  if (count) *count = table.GetCount();
  EXPECT_TRUE(boxes.texts.empty());
  return loaded;
}

struct MapCase {
  const char* name;
  std::string bytes;
  bool loads;
  std::string value;  // of key "7"
};

TEST(HelpIdMap, ReadsEachCountAndStringForm) {
  // The sizes are picked for the length forms: 300 does not fit the one-byte prefix, and 70000
  // does not fit 16 bits (at most 65535).
  const std::string big(300, 'p'), huge(70000, 'q');
  const std::vector<MapCase> cases = {
      {"one pair", Count(1) + Str("7") + Str("/a.htm"), true, "/a.htm"},
      {"empty map", Count(0), true, "<none>"},
      {"long count form", LongCount(1) + Str("7") + Str("/a.htm"), true, "/a.htm"},
      {"16-bit length", Count(1) + Str("7") + Length16(300) + big, true, big},
      {"16-bit form of a short length", Count(1) + Length16(1) + "7" + Str("/b.htm"), true, "/b.htm"},
      {"32-bit length", Count(1) + Str("7") + Length32(70000) + huge, true, huge},
      {"UTF-16 value becomes GBK", Count(1) + Str("7") + Utf16(u"/\u4E2D\u6587.htm"), true, "/\xD6\xD0\xCE\xC4.htm"},
      {"UTF-16 key", Count(1) + Utf16(u"7") + Str("/k.htm"), true, "/k.htm"},
      {"UTF-16 with 16-bit unit count", Count(1) + Str("7") + "\xFF" + Word(0xFFFE) + Length16(2) + Word('/') + Word('x'),
       true, "/x"},
      {"empty value", Count(1) + Str("7") + Str(""), true, ""},
      {"a key twice keeps the last", Count(2) + Str("7") + Str("/first") + Str("7") + Str("/last"), true, "/last"},
      {"bytes after the map are ignored", Count(1) + Str("7") + Str("/a.htm") + "junk", true, "/a.htm"},
      {"empty file", "", false, "<none>"},
      {"count larger than the pairs", Count(3) + Str("7") + Str("/a.htm"), false, "<none>"},
      {"huge long count", LongCount(0xFFFFFFFFu) + Str("7") + Str("/a.htm"), false, "<none>"},
      {"huge string length", Count(1) + Str("7") + Length32(0xFFFFFFFFu) + "/a", false, "<none>"},
      {"huge UTF-16 length", Count(1) + Str("7") + "\xFF" + Word(0xFFFE) + Length32(0x7FFFFFFFu) + "ab", false, "<none>"},
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string value;
    EXPECT_EQ(LoadBytes(c.bytes, &value), c.loads);
    EXPECT_EQ(value, c.value);
  }
}

TEST(HelpIdMap, EveryCutOfAValidFileFailsCleanly) {
  // Mixes one-byte, 16-bit and UTF-16 strings, so the cuts below fall inside the count, length
  // prefixes, UTF-16 markers and the text itself.
  const std::string whole = Count(3) + Str("1") + Str("/one.htm") + Utf16(u"7") + Length16(300) + std::string(300, 'x') +
                            Str("4294967295") + Utf16(u"/\u4E2D.htm");
  std::string value;
  int count = 0;
  // The uncut file has to load first; otherwise the failures below would say nothing about the
  // cutting.
  ASSERT_TRUE(LoadBytes(whole, &value, &count));
  EXPECT_EQ(count, 3);
  // Runs from 0 bytes, the empty file, to one byte short of the whole.
  for (size_t n = 0; n < whole.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(LoadBytes(whole.substr(0, n), &value, &count));
    EXPECT_EQ(count, 0);  // nothing of the cut file was taken over
  }
}

TEST(HelpIdMap, HugeCountsFailWithoutReadingOrAllocating) {
  const auto start = std::chrono::steady_clock::now();
  std::string value;
  // Each file claims 0xFFFFFFF0 pairs and a first string of 0xFFFFFF00 bytes but ends right there.
  // The time limit covers all 50 rounds, including making and deleting their folders.
  for (int i = 0; i < 50; ++i) {
    EXPECT_FALSE(LoadBytes(LongCount(0xFFFFFFF0u) + Length32(0xFFFFFF00u), &value));
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(HelpIdMap, MissingFileIsCreatedEmptyAndReported) {
  HelpFolder folder;
  const std::string path = MapPathText(folder);
  BoxRecorder boxes;
  CHelpIdTable table;
  EXPECT_FALSE(table.CheckMapFile(path.c_str()));
  // The path is remembered even though the check returned false.
  EXPECT_EQ(table.GetPath().str(), path);
  ASSERT_TRUE(fs::exists(folder.MapPath()));
  EXPECT_EQ(fs::file_size(folder.MapPath()), 0u);
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], "No such file [" + path + "]!\n System will create it!");
  EXPECT_EQ(boxes.types[0], static_cast<UINT>(MB_OK));

  // Now it exists: no second message, and an empty file is no map.
  CHelpIdTable again;
  // A second table shows that the outcome depends on the file on disk and not on anything the
  // first table remembers.
  EXPECT_TRUE(again.CheckMapFile(path.c_str()));
  EXPECT_FALSE(again.LoadMap());
  EXPECT_EQ(boxes.texts.size(), 1u);
}

TEST(HelpIdMap, ReadOnlyMapIsRead) {
  HelpFolder folder;
  folder.WriteMap(Count(1) + Str("7") + Str("/ro.htm"));
  // Without write permission, an open that asked for write access would be denied to an ordinary
  // user, so a successful load shows that reading is enough.
  fs::permissions(folder.MapPath(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  BoxRecorder boxes;
  CHelpIdTable table;
  EXPECT_TRUE(table.CheckMapFile(MapPathText(folder).c_str()));
  EXPECT_TRUE(table.LoadMap());
  CString page;
  EXPECT_TRUE(table.Lookup("7", page));
  EXPECT_EQ(page, "/ro.htm");
  EXPECT_TRUE(boxes.texts.empty());
}

TEST(HelpIdMap, NoPathNoMap) {
  CHelpIdTable table;
  // CheckMapFile was not called, so the remembered path is empty and LoadMap returns before
  // opening anything.
  EXPECT_FALSE(table.LoadMap());
}

// One id, the page stored for it and the page the viewer should get. An empty `page` means that no
// entry is written, not an entry with an empty value.
struct TopicCase {
  const char* name;
  DWORD id;
  std::string page;  // what the folder's map holds for the id ("" = no entry)
  std::string shown;
};

TEST(HelpIdResolver, ChoosesThePageOfTheId) {
  const std::vector<TopicCase> cases = {
      {"id 0", 0, "/zero.htm", "/zero.htm"},
      {"largest id", 4294967295u, "/max.htm", "/max.htm"},
      {"unknown id", 12, "", "/synopsis/1.htm"},
      {"page without its slash is passed on", 5, "topics/start.htm", "topics/start.htm"},
      {"anchor and GBK are kept", 6, "/\xD6\xD0\xCE\xC4.htm#part", "/\xD6\xD0\xCE\xC4.htm#part"},
      {"a second file is not a page", 7, "/a.htm::/b.htm", "/synopsis/1.htm"},
      {"a scheme is not a page", 8, "javascript:alert(1)", "/synopsis/1.htm"},
      {"a window name is not a page", 9, "/a.htm>main", "/synopsis/1.htm"},
      {"control characters are not a page", 10, "/a.htm\r\n", "/synopsis/1.htm"},
  };
  for (const TopicCase& c : cases) {
    SCOPED_TRACE(c.name);
    HelpFolder folder;
    CString key;
    // For id 4294967295 the key is "4294967295"; a signed format would give "-1" and land on the
    // decoy "/wrong.htm" below.
    key.Format("%lu", static_cast<unsigned long>(c.id));
    // Neighbouring keys make sure the id is formatted exactly (no sign, no leading zeros).
    std::string bytes = Count(c.page.empty() ? 2 : 3) + Str("-1") + Str("/wrong.htm") + Str("0" + key.str()) + Str("/wrong.htm");
    // The pair is added under the same condition that made the count 3 instead of 2. A count above
    // the pairs present would fail the load, and the start page would then appear for the wrong
    // reason.
    if (!c.page.empty()) bytes += Str(key.str()) + Str(c.page);
    folder.WriteMap(bytes);
    BoxRecorder boxes;
    std::vector<std::string> shown;
    CHelpIdResolver resolver([&](const CString& path) { shown.push_back(path.str()); });
    resolver.OpenHelpTopic(folder.Dir().c_str(), c.id);
    // Asserted rather than expected, since shown[0] is read next.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], folder.Dir() + "\\tollaby.chm::" + c.shown);
    EXPECT_TRUE(boxes.texts.empty());
  }
}

TEST(HelpIdResolver, MissingMapShowsTheStartPageAndTellsOnce) {
  HelpFolder folder;
  BoxRecorder boxes;
  std::vector<std::string> shown;
  // Each round has a new resolver, so only the file on disk carries over. The first round creates
  // it and shows the box; the second finds it, shows no box, cannot load an empty file and falls
  // back to the start page again.
  for (int call = 0; call < 2; ++call) {
    CHelpIdResolver resolver([&](const CString& path) { shown.push_back(path.str()); });
    resolver.OpenHelpTopic(folder.Dir().c_str(), 42);
  }
  EXPECT_EQ(boxes.texts.size(), 1u);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], folder.Dir() + "\\tollaby.chm::/synopsis/1.htm");
  EXPECT_EQ(shown[1], shown[0]);
}

TEST(HelpIdResolver, RefusedFolderShowsNothingAndTouchesNothing) {
  HelpFolder folder;
  BoxRecorder boxes;
  // Built on a folder that exists, so a map file created in it would be noticed by the emptiness
  // check at the end.
  const std::string hostile = folder.Dir() + "\\x.chm::/evil.htm>";
  // The cast gives the list a single element type; a bare nullptr beside the strings would keep it
  // from being deduced.
  for (const char* dir : {static_cast<const char*>(nullptr), "", hostile.c_str()}) {
    bool shown = false;
    CHelpIdResolver resolver([&](const CString&) { shown = true; });
    resolver.OpenHelpTopic(dir, 1);
    EXPECT_FALSE(shown);
  }
  EXPECT_TRUE(boxes.texts.empty());
  EXPECT_TRUE(fs::is_empty(folder.Dir()));
}

TEST(HelpPaths, FolderPaths) {
  struct Case {
    const char* folder;
    bool plain;
  };
  // Colons are tried at the drive position, after a digit and further along. "\\?\C:\help" already
  // fails at its '?', before the colon is reached.
  const Case cases[] = {
      {"C:\\Program Files\\Tollaby\\help", true},
      {"c:\\help\\", true},
      {"\\\\server\\share\\help", true},
      {"help", true},
      {"/opt/tollaby/help", true},
      {"C:\\\xD6\xD0\xCE\xC4 \xB0\xEF\xD6\xFA", true},  // GBK folder name with a space
      {"C:\\\x81\x7C\\\x81\x5C", true},                  // trail bytes "|" and "\" are no characters
      {"", false},
      {"C:\\help\\x.chm::/a.htm", false},
      {"help:", false},
      {"1:\\help", false},
      {"C:\\a>b", false},
      {"C:\\a<b", false},
      {"C:\\a|b", false},
      {"C:\\a\"b", false},
      {"C:\\a*", false},
      {"\\\\?\\C:\\help", false},
      {"C:\\help\n", false},
      {"C:\\help\t", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(IsPlainFolderPath(c.folder), c.plain);
  }
  EXPECT_FALSE(IsPlainFolderPath(nullptr));
}

}  // namespace
