// The resource manager against files compiled from tests/fixtures/tst.src by the build.
#include <tools/resmgr.hxx>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

String U(const char* utf8) { return String(ByteString(utf8), RTL_TEXTENCODING_UTF8); }

// The folder is found from the program's own path, not the current folder, so the tests can be
// started from anywhere.
fs::path BuiltResources() {
#ifdef _WIN32
  wchar_t buffer[1024];
  DWORD length = GetModuleFileNameW(nullptr, buffer, 1024);
  return fs::path(std::wstring(buffer, length)).parent_path() / "resource";
#else
  return fs::read_symlink("/proc/self/exe").parent_path() / "resource";
#endif
}

// Search folders holding chosen copies of the compiled files.
class ResourceFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("resmgr-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A later run can come to the same name, so leftovers of a run that broke off are removed
    // first.
    fs::remove_all(root_);
  }
  void TearDown() override {
    // Search path and hook are static and would otherwise reach into the next test. The hook is a
    // plain function pointer, and nullptr takes it out.
    ResMgr::SetSearchPath(String());
    ResMgr::SetStringHook(nullptr);
    fs::remove_all(root_);
  }
  // copy_file throws if the target exists, so within one test a folder name may receive each file
  // only once.
  fs::path Folder(const char* name, std::initializer_list<const char*> files) {
    fs::path folder = root_ / name;
    fs::create_directories(folder);
    for (const char* file : files) fs::copy_file(BuiltResources() / file, folder / file);
    return folder;
  }
  // Folders are joined with ";" and tried in the order given. The separator goes only between
  // entries, so an empty list gives an empty path.
  void Search(std::initializer_list<fs::path> folders) {
    String path;
    for (const fs::path& folder : folders) {
      if (!path.IsEmpty()) path += sal_Unicode(';');
      path += String(folder.u16string().c_str());
    }
    ResMgr::SetSearchPath(path);
  }
  fs::path root_;
};

TEST_F(ResourceFolders, ReadsTextsBoxesAndDialogsOfEachLanguage) {
  std::unique_ptr<ResMgr> english(ResMgr::CreateResMgr("tst645", LANGUAGE_ENGLISH_US));
  // The name in capitals must lead to the same set of files as the lower-case one above.
  std::unique_ptr<ResMgr> chinese(ResMgr::CreateResMgr("TST645", LANGUAGE_CHINESE_SIMPLIFIED));
  ASSERT_TRUE(english && chinese);
  EXPECT_EQ(english->ReadString(1), U("Hello"));
  EXPECT_EQ(chinese->ReadString(1), U("你好"));
  // A text written only in English serves every language.
  EXPECT_EQ(chinese->ReadString(2), U("Only English, product %PRODUCTNAME"));
  EXPECT_EQ(english->ReadString(3), U("Two\nlines\tand a \\ backslash"));
  // ReadString gives an empty text for a missing id, so only HasString can tell a missing text
  // from an empty one.
  EXPECT_FALSE(english->HasString(4));
  EXPECT_TRUE(english->ReadString(4).IsEmpty());

  auto box = chinese->GetBox(10);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->kind, ByteString("query"));
  EXPECT_EQ(box->buttons, ByteString("yesno"));
  EXPECT_EQ(box->defaultButton, ByteString("yes"));
  EXPECT_EQ(box->message, U("保存文档吗？"));

  auto dialog = chinese->GetDialog(1000);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->width, 200);
  EXPECT_EQ(dialog->title, U("登录"));
  // This must be an ASSERT, since the lines below index the controls and would read past the end
  // of a shorter list.
  ASSERT_EQ(dialog->controls.size(), 3u);
  EXPECT_EQ(dialog->controls[0].id, 1013);
  EXPECT_TRUE(dialog->controls[0].text.IsEmpty());
  EXPECT_EQ(dialog->controls[1].type, ByteString("okbutton"));
  EXPECT_EQ(dialog->controls[1].text, U("确定"));
  // 1000 is the dialog just read. Boxes and dialogs are looked up by kind as well as id, so the
  // number finds no box.
  EXPECT_FALSE(chinese->GetBox(1000));
}

// The hook changes the text in place; a text without the placeholder stays as it is.
void ReplaceProduct(String& text) {
  text.SearchAndReplaceAll(String::CreateFromAscii("%PRODUCTNAME"), U("办公套件"));
}

TEST_F(ResourceFolders, ReadHookSeesStringsBoxesAndDialogs) {
  std::unique_ptr<ResMgr> chinese(ResMgr::CreateResMgr("tst645", LANGUAGE_CHINESE_SIMPLIFIED));
  ASSERT_TRUE(chinese);
  // The hook is set after the file was loaded and must still take effect, so replacement happens
  // when a text is read and not while the file is parsed.
  ResMgr::SetStringHook(ReplaceProduct);
  // A ResourceId made without a manager reads from this default. The default doesn't own the
  // manager, which chinese deletes below.
  ResMgr::SetDefault(chinese.get());
  EXPECT_EQ(ResourceId(2).toString(), U("Only English, product 办公套件"));
  EXPECT_EQ(chinese->GetBox(10)->title, U("办公套件 提问"));
  chinese.reset();
  EXPECT_EQ(ResMgr::GetDefault(), nullptr);  // a deleted default never dangles
  EXPECT_TRUE(ResourceId(2).toString().IsEmpty());
}

TEST_F(ResourceFolders, SearchFallsBackAndReportsTheLanguageFound) {
#ifndef _WIN32
  // Not Chinese, so that a Chinese file can only be reached by the last step, "any".
  setenv("LC_ALL", "en_US.UTF-8", 1);
#endif
  const LanguageType system = GetSystemUILanguage();
  // The search tries the language asked for, then the system's, then English, then whatever file
  // there is. German, for example, has no file here, so with both files present the system's
  // language is found; with only the Chinese file, a request for English ends at the last step.
  struct Case {
    const char* name;
    std::initializer_list<const char*> files;
    LanguageType asked, found;
  } cases[] = {
      {"asked", {"tst64501.res", "tst64586.res"}, LANGUAGE_ENGLISH_US, LANGUAGE_ENGLISH_US},
      {"system", {"tst64501.res", "tst64586.res"}, 0x0407 /* German */, system},
      {"english", {"tst64501.res"}, LANGUAGE_CHINESE_SIMPLIFIED, LANGUAGE_ENGLISH_US},
      {"any", {"tst64586.res"}, LANGUAGE_ENGLISH_US, LANGUAGE_CHINESE_SIMPLIFIED},
      {"unknown", {"tst64501.res", "tst64586.res"}, LANGUAGE_UNKNOWN, system},
  };
  for (const Case& c : cases) {
    Search({Folder(c.name, c.files)});
    // The search writes the language it found back into its argument, so it gets a copy and the
    // table keeps what was asked.
    LanguageType language = c.asked;
    std::unique_ptr<ResMgr> manager(ResMgr::SearchCreateResMgr("tst645", language));
    ASSERT_TRUE(manager) << c.name;
    EXPECT_EQ(language, c.found) << c.name;
    EXPECT_EQ(manager->GetLanguage(), c.found) << c.name;
  }
  Search({Folder("none", {})});
  LanguageType language = LANGUAGE_ENGLISH_US;
  EXPECT_EQ(ResMgr::SearchCreateResMgr("tst645", language), nullptr);
  // A search that finds nothing must leave the caller's language as it was.
  EXPECT_EQ(language, LANGUAGE_ENGLISH_US);
  EXPECT_EQ(ResMgr::CreateResMgr("tst645", LANGUAGE_UNKNOWN), nullptr);
}

TEST_F(ResourceFolders, BrokenFileIsPassedOverForTheNextFolder) {
  fs::path broken = Folder("broken", {});
  // The first line is a valid header and the error comes only in the second, where "x" is no
  // number. The file is thus opened and recognised before it is rejected, and the search must
  // still go on to the next folder.
  std::ofstream(broken / "tst64501.res") << "suite-resources 1\nstring x\n";
  fs::path good = Folder("good", {"tst64501.res"});
  Search({broken, good});
  std::unique_ptr<ResMgr> manager(ResMgr::CreateResMgr("tst645", LANGUAGE_ENGLISH_US));
  ASSERT_TRUE(manager);
  EXPECT_EQ(manager->ReadString(1), U("Hello"));
  // Windows paths hold backslashes that are not escapes ("\\tst...").
  EXPECT_EQ(fs::path(manager->GetFileName().str()), good / "tst64501.res");
}

TEST_F(ResourceFolders, ControlsPicturesAndADialogsOwnTexts) {
  Search({Folder("both", {"tst64501.res", "tst64586.res"})});
  std::unique_ptr<ResMgr> manager(ResMgr::CreateResMgr("tst645", LANGUAGE_CHINESE_SIMPLIFIED));
  ASSERT_TRUE(manager);
  // A control outside any dialog is found by id and kind together, so the same id with "edit"
  // finds nothing.
  auto alone = manager->GetControl(1, ByteString("fixedtext"));
  ASSERT_TRUE(alone);
  EXPECT_EQ(alone->text, U("单独"));
  EXPECT_EQ(alone->width, 30);
  EXPECT_FALSE(manager->GetControl(1, ByteString("edit"))) << "another kind of the same id";
  auto picture = manager->GetImage(1);
  ASSERT_TRUE(picture);
  // rfind with position 0 looks only at the very start, so this asks whether the decoded picture
  // begins with the XPM mark.
  EXPECT_EQ(picture->rfind("/* XPM */", 0), 0u);
  auto dialog = manager->GetDialog(1000);
  ASSERT_TRUE(dialog);
  // The dialog's string 1 is separate from the file's string 1, which is "你好". The scope test
  // below depends on the two being different.
  EXPECT_EQ(dialog->strings.at(1), U("字节"));
  EXPECT_EQ(dialog->images.at(2), *picture);
  EXPECT_EQ(dialog->controls.back().type, ByteString("fixedimage"));
  EXPECT_EQ(dialog->controls.back().picture, *picture);

  // While the dialog is built, its own string 1 comes first.
  EXPECT_EQ(ResourceId(1, manager.get()).toString(), U("你好"));
  // An open scope puts the dialog's own texts before the file's, and ids it lacks still fall
  // through to the file. Its images can be reached this way only between open and close, which
  // must name the same manager and dialog.
  ResMgr::OpenLocalScope(manager.get(), 1000);
  EXPECT_EQ(ResourceId(1, manager.get()).toString(), U("字节"));
  EXPECT_EQ(ResourceId(2, manager.get()).toString(), U("Only English, product %PRODUCTNAME")) << "the dialog has no string 2";
  EXPECT_TRUE(ResMgr::GetLocalImage(manager.get(), 2));
  ResMgr::CloseLocalScope(manager.get(), 1000);
  EXPECT_EQ(ResourceId(1, manager.get()).toString(), U("你好"));
  EXPECT_FALSE(ResMgr::GetLocalImage(manager.get(), 2));
}

TEST(ResMgrParse, RejectsBrokenFilesWithTheLine) {
  struct Case {
    const char* bytes;
    const char* reason;
  } cases[] = {
      {"", "1: empty file"},
      {"resources\n", "1: not a resource file"},
      {"suite-resources 1\ntext orphan\n", "2: line does not belong"},
      {"suite-resources 1\nstring 70000\n", "2: bad string header"},
      {"suite-resources 1\nbox 1 error ok\n", "2: bad box header"},
      {"suite-resources 1\ndialog 1 10 10\ncontrol 1 edit 1 2 3\n", "3: bad control line"},
      {"suite-resources 1\nstring 1\ncontrol 1 edit 1 2 3 4 x\n", "3: line does not belong"},
      {"suite-resources 1\nimage 1 Qk0=x\n", "2: bad image"},                    // not base64
      {"suite-resources 1\nimage 1 aGVsbG8=\n", "2: bad image"},                 // "hello": no picture
      {"suite-resources 1\nstring 1\npicture Qk0=\n", "3: line does not belong"},  // no control above
      {"suite-resources 1\nwindow 1 fixedtext 1 2 3\n", "2: bad window line"},
      {"suite-resources 1\nlocal 1 text\n", "2: line does not belong"},
      {"suite-resources 1\ndialog 1 10 10\nlocalimage 1\n", "3: bad local image"},
  };
  for (const Case& c : cases) {
    String error;
    EXPECT_EQ(ResMgr::Parse(c.bytes, "bad.res", LANGUAGE_ENGLISH_US, &error), nullptr) << c.bytes;
    // The reason is searched for inside the message and not compared with all of it, so the
    // message may hold more, such as the file name.
    EXPECT_NE(error.Search(U(c.reason)), STRING_NOT_FOUND) << c.bytes << " gave " << error;
  }
  String error;
  // The carriage returns must be dropped with the line ends; otherwise the text would read "five"
  // plus a stray character.
  std::unique_ptr<ResMgr> crlf(ResMgr::Parse("suite-resources 1\r\nstring 5\r\ntext five\r\n", "ok.res", LANGUAGE_ENGLISH_US, &error));
  ASSERT_TRUE(crlf);
  EXPECT_EQ(crlf->ReadString(5), U("five"));
}

TEST(ResourceLanguages, NumbersOfFileNames) {
  EXPECT_EQ(LanguageToResourceNumber(LANGUAGE_ENGLISH_US), 1);
  EXPECT_EQ(LanguageToResourceNumber(0x0809), 1);  // English (UK)
  EXPECT_EQ(LanguageToResourceNumber(LANGUAGE_CHINESE_SIMPLIFIED), 86);
  EXPECT_EQ(LanguageToResourceNumber(0x1004), 86);  // Chinese (Singapore)
  EXPECT_EQ(LanguageToResourceNumber(0x0407), 0);
  EXPECT_EQ(ResourceNumberToLanguage(86), LANGUAGE_CHINESE_SIMPLIFIED);
  EXPECT_EQ(ResourceNumberToLanguage(49), LANGUAGE_UNKNOWN);
}

}  // namespace
