// Path names and the file system entries they name.
#include <tools/direntry.hxx>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

String U(const char* utf8) { return String(rtl::OUString::fromUtf8(utf8)); }

// A fresh folder under the temporary folder, removed at the end.
class TempFolder {
 public:
  // The random number keeps folders of runs that share one temporary folder apart.
  TempFolder() {
    std::random_device random;
    path_ = fs::temp_directory_path() / ("direntry-" + std::to_string(random()));
    fs::create_directories(path_);
  }
  // The overload with an error code reports a failed removal instead of throwing, since an
  // exception leaving a destructor would end the test program.
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // The cast to char8_t makes std::filesystem read the bytes as UTF-8 on every platform; from
  // plain char, Windows would decode them in its own narrow encoding and spoil a name such as "中".
  String Name(const char* relative = "") const {
    std::u16string text = (path_ / fs::path(std::u8string(reinterpret_cast<const char8_t*>(relative)))).u16string();
    return String(rtl::OUString(text.data(), sal_Int32(text.size())));
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// One input and what each accessor returns for it. The level counts the root as a step of its own,
// so "/a/b/c.txt" has level 4 and "a/b/c" level 3.
struct PathCase {
  const char* input;
  const char* full;
  const char* name;
  const char* base;
  const char* extension;
  const char* parent;
  sal_uInt16 level;
  bool absolute;
};

void CheckPaths(PathStyle style, std::initializer_list<PathCase> cases) {
  for (const PathCase& c : cases) {
    DirEntry entry(U(c.input), style);
    EXPECT_EQ(entry.GetFull(), U(c.full)) << c.input;
    EXPECT_EQ(entry.GetName(), U(c.name)) << c.input;
    EXPECT_EQ(entry.GetBase(), U(c.base)) << c.input;
    EXPECT_EQ(entry.GetExtension(), U(c.extension)) << c.input;
    EXPECT_EQ(entry.GetPath().GetFull(), U(c.parent)) << c.input;
    EXPECT_EQ(entry.Level(), c.level) << c.input;
    EXPECT_EQ(entry.IsAbs(), c.absolute) << c.input;
  }
}

}  // namespace

// A ".." cancels the name before it: in "a/../../b" the first takes away "a", the second has
// nothing left to cancel and stays, giving "../b". Above the root it is dropped, so "/../x" is
// "/x". Only the last dot starts an extension, and a leading one does not: ".profile" has none.
TEST(DirEntry, UnixPathsAreNormalisedAsTheyAreMade) {
  CheckPaths(PATH_STYLE_UNIX, {
      {"/a/b/c.txt", "/a/b/c.txt", "c.txt", "c", "txt", "/a/b", 4, true},
      {"a//b/./c/", "a/b/c", "c", "c", "", "a/b", 3, false},
      {"/../x", "/x", "x", "x", "", "/", 2, true},
      {"a/../../b", "../b", "b", "b", "", "..", 2, false},
      {"/", "/", "/", "/", "", "/", 1, true},
      {"", ".", "", "", "", ".", 0, false},
      {"single", "single", "single", "single", "", ".", 1, false},
      {"/h/.profile", "/h/.profile", ".profile", ".profile", "", "/h", 3, true},
      {"x/archive.tar.gz", "x/archive.tar.gz", "archive.tar.gz", "archive.tar", "gz", "x", 2, false},
  });
}

// Both slashes are read and backslashes come out, while the drive letter keeps its case. A ".."
// cannot climb above a drive root or a share. "\x" has a root but no drive and "C:x" a drive but
// no root, so neither is absolute, yet both have level 2.
TEST(DirEntry, WindowsPathsKeepTheirDriveOrShareAsRoot) {
  CheckPaths(PATH_STYLE_DOS, {
      {"C:\\a\\b.txt", "C:\\a\\b.txt", "b.txt", "b", "txt", "C:\\a", 3, true},
      {"c:/a/../..\\b", "c:\\b", "b", "b", "", "c:\\", 2, true},
      {"\\\\srv\\share\\x\\y", "\\\\srv\\share\\x\\y", "y", "y", "", "\\\\srv\\share\\x", 3, true},
      {"//srv/share/..", "\\\\srv\\share\\", "\\\\srv\\share\\", "\\\\srv\\share\\", "", "\\\\srv\\share\\", 1, true},
      {"\\x", "\\x", "x", "x", "", "\\", 2, false},
      {"C:x", "C:x", "x", "x", "", "C:", 2, false},
  });
}

// The joined path is normalised as a whole, so ".." on the right takes names from the left: "/a/b"
// with "../../../c" ends at "/c". In DOS style "\b" replaces the path but keeps the drive of the
// left side.
TEST(DirEntry, JoiningAnAbsolutePathReplacesAndARelativeOneAppends) {
  struct Case {
    PathStyle style;
    const char* left;
    const char* right;
    const char* joined;
  } cases[] = {
      {PATH_STYLE_UNIX, "/a", "b", "/a/b"},
      {PATH_STYLE_UNIX, "/a", "/b", "/b"},
      {PATH_STYLE_UNIX, "/a/b", "../../../c", "/c"},
      {PATH_STYLE_UNIX, "rel", "../x", "x"},
      {PATH_STYLE_DOS, "C:\\a", "b\\c", "C:\\a\\b\\c"},
      {PATH_STYLE_DOS, "C:\\a", "\\b", "C:\\b"},
      {PATH_STYLE_DOS, "C:\\a", "D:\\b", "D:\\b"},
      {PATH_STYLE_DOS, "\\\\srv\\share\\a", "..\\..\\b", "\\\\srv\\share\\b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ((DirEntry(U(c.left), c.style) + DirEntry(U(c.right), c.style)).GetFull(), U(c.joined))
        << c.left << " + " << c.right;
  }
}

TEST(DirEntry, ToAbsTakesTheCurrentFolder) {
  TempFolder folder;
  // The current folder belongs to the whole process, so it is put back before the TempFolder is
  // destroyed; Windows refuses to remove a folder that is current.
  fs::path before = fs::current_path();
  ASSERT_TRUE(DirEntry(folder.Name("中")).MakeDir());
  ASSERT_TRUE(DirEntry(folder.Name("中")).SetCWD());
  DirEntry entry(U("x/../y"));
  EXPECT_TRUE(entry.ToAbs());
  EXPECT_FALSE(DirEntry(folder.Name("none")).SetCWD());
  fs::current_path(before);
  // Holds after the current folder is restored because ToAbs has already fixed the entry to the
  // folder of that moment, with "x/.." cancelled.
  EXPECT_EQ(entry, DirEntry(folder.Name("中/y")));
}

TEST(DirEntry, MakeDirExistsAndKillOnTheFileSystem) {
  TempFolder folder;
  DirEntry nested(folder.Name("one/二/three"));
  EXPECT_FALSE(nested.Exists());
  // Neither "one" nor "二" exists yet, so MakeDir has to make the parents as well.
  EXPECT_TRUE(nested.MakeDir());
  EXPECT_TRUE(nested.Exists());
  // The name reaches the file system as the other layers (std::filesystem, Config) spell it.
  EXPECT_TRUE(fs::is_directory(folder.path() / fs::path(u8"one/二/three")));

  DirEntry file = nested + DirEntry(U("f.txt"));
  // The stream is a temporary, closed at the end of this statement, so its five bytes are in the
  // file before FileStat looks.
  std::ofstream(fs::path(file.GetFull().str())) << "12345";
  FileStat stat(file);
  EXPECT_EQ(stat.GetError(), FILEERR_OK);
  EXPECT_TRUE(stat.IsKind(FILEKIND_FILE));
  EXPECT_EQ(stat.GetSize(), 5u);
  EXPECT_EQ(stat.DateModified(), Date());
  EXPECT_TRUE(FileStat(nested).IsKind(FILEKIND_FOLDER));
  EXPECT_EQ(FileStat(nested + DirEntry(U("none"))).GetError(), FILEERR_NOT_FOUND);

  // Kill refuses a folder with something in it and leaves the contents, so the file has to go
  // first. Its second Kill reports a missing entry rather than success.
  EXPECT_EQ(nested.Kill(), FILEERR_NOT_EMPTY);
  EXPECT_TRUE(file.Exists());
  EXPECT_EQ(file.Kill(), FILEERR_OK);
  EXPECT_EQ(file.Kill(), FILEERR_NOT_FOUND);
  EXPECT_EQ(nested.Kill(), FILEERR_OK);
  EXPECT_FALSE(nested.Exists());
  EXPECT_TRUE(nested.GetPath().Exists());
}

#ifndef _WIN32
TEST(DirEntry, KillRemovesALinkAndNotWhatItNames) {
  TempFolder folder;
  fs::create_directories(folder.path() / "target");
  std::ofstream(folder.path() / "target" / "keep") << "x";
  fs::create_directory_symlink(folder.path() / "target", folder.path() / "link");
  EXPECT_EQ(DirEntry(folder.Name("link")).Kill(), FILEERR_OK);
  // symlink_status looks at the link itself; a plain exists would follow it to the target.
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder.path() / "link")));
  EXPECT_TRUE(fs::exists(folder.path() / "target" / "keep"));
}
#endif
