// The folder chooser answered headless: walking the folders with the keys and the mouse,
// typing a path, what OK and Cancel leave in GetPath, the refusal of a missing folder when
// only existing ones may be chosen, and its window bits.
#include <vcl/pathdialog.hxx>
#include <vcl/testhooks.hxx>

#include <filesystem>
#include <fstream>

#include "fixture.hxx"

namespace fs = std::filesystem;

namespace {

// Goes through UTF-16 with an explicit length; the cast relies on sal_Unicode being a 16-bit unit
// like char16_t.
String Text(const fs::path& path) {
  const std::u16string text = path.u16string();
  return String(reinterpret_cast<const sal_Unicode*>(text.data()), StringLength(text.size()));
}

class Chooser : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    // The process id keeps test programs running at the same time out of each other's tree; the
    // removal that follows clears what an earlier run with the same id may have left.
    root_ = fs::temp_directory_path() / ("toolkit-chooser-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "alpha" / "inner");
    fs::create_directories(root_ / "beta");
    // Neither this folder nor file.txt below may show up when root_ is listed.
    fs::create_directories(root_ / ".hidden");
    std::ofstream(root_ / "file.txt") << "not a folder";
  }
  void TearDown() override {
    // Responders capture locals of the test body by reference, so the last one is dropped once the
    // test is over.
    SetDialogResponder({});
    fs::remove_all(root_);
    ToolkitTest::TearDown();
  }
  // Clears the path field (it has the focus when the chooser opens) and types `text`.
  static void Retype(Dialog& d, const String& text) {
    vcl::test::Key(d, KEY_END);
    // 400 is only an upper bound: a longer path would keep its front, and the typed text would be
    // appended to it.
    for (int i = 0; i < 400; ++i) vcl::test::Key(d, KEY_BACKSPACE);
    vcl::test::Type(d, text);
  }
  fs::path root_;
};

TEST_F(Chooser, ListsTheFoldersOfItsPathAndWalksThem) {
  PathDialog chooser(nullptr, WB_DIALOGLOOK, true);
  chooser.SetPath(Text(root_));
  EXPECT_EQ(chooser.GetEntries(), (std::vector<String>{A(".."), A("alpha"), A("beta")})) << "folders only, hidden ones left out";

  struct Case {
    const char* what;
    // Runs while Execute is in progress; result is what Execute must then return, and path what
    // GetPath must give afterwards.
    std::function<void(Dialog&)> act;
    short result;
    fs::path path;
  } cases[] = {
      {"Down twice selects alpha, Return takes it", [](Dialog& d) {
         vcl::test::Key(d, KEY_TAB);  // into the list
         // Nothing is selected at first: one Down lands on "..", the next on alpha.
         vcl::test::Key(d, KEY_DOWN);
         vcl::test::Key(d, KEY_DOWN);
         vcl::test::Key(d, KEY_RETURN);
       }, RET_OK, root_ / "alpha"},
      {"Space opens alpha, then its inner folder", [&](Dialog& d) {
         vcl::test::Key(d, KEY_TAB);
         vcl::test::Key(d, KEY_DOWN);
         vcl::test::Key(d, KEY_DOWN);
         vcl::test::Key(d, KEY_SPACE);
         EXPECT_EQ(chooser.GetEntries(), (std::vector<String>{A(".."), A("inner")}));
         // Opening a folder starts the selection afresh, so it again takes two steps, ".." and
         // then inner.
         vcl::test::Key(d, KEY_DOWN);
         vcl::test::Key(d, KEY_DOWN);
         vcl::test::Key(d, KEY_SPACE);
         vcl::test::Key(d, KEY_RETURN);
       }, RET_OK, root_ / "alpha" / "inner"},
      {".. goes up", [&](Dialog& d) {
         chooser.OpenEntry(A(".."));
         vcl::test::Key(d, KEY_RETURN);
       }, RET_OK, root_.parent_path()},
      {"a typed path lists its folders and is taken", [&](Dialog& d) {
         // Joining an empty name adds a trailing separator. The list is checked before Return, so
         // it must follow the typing itself, and the path taken must end without the separator.
         Retype(d, Text(root_ / "alpha" / ""));
         EXPECT_EQ(chooser.GetEntries(), (std::vector<String>{A(".."), A("inner")}));
         vcl::test::Key(d, KEY_RETURN);
       }, RET_OK, root_ / "alpha"},
      {"steps and separators are made plain", [&](Dialog& d) {
         Retype(d, Text(root_ / "alpha" / ".." / "beta" / ""));
         vcl::test::Key(d, KEY_RETURN);
       }, RET_OK, root_ / "beta"},
      {"Escape keeps the path", [](Dialog& d) {
         // The selection moves to ".." before Escape, and that alone must not change GetPath.
         vcl::test::Key(d, KEY_TAB);
         vcl::test::Key(d, KEY_DOWN);
         vcl::test::Key(d, KEY_ESCAPE);
       }, RET_CANCEL, root_},
      {"the close box keeps the path", [](Dialog& d) { vcl::test::CloseBox(d); }, RET_CANCEL, root_},
      {"a missing folder is refused until one exists", [&](Dialog& d) {
         // All three attempts happen within one Execute; a refused Return must leave the focus in
         // the field, or the next Retype would miss it.
         Retype(d, Text(root_ / "missing"));
         vcl::test::Key(d, KEY_RETURN);
         EXPECT_TRUE(d.IsInExecute()) << "still open";
         Retype(d, Text(root_ / "file.txt"));
         vcl::test::Key(d, KEY_RETURN);
         EXPECT_TRUE(d.IsInExecute()) << "a file is no folder";
         Retype(d, Text(root_ / "beta"));
         vcl::test::Key(d, KEY_RETURN);
       }, RET_OK, root_ / "beta"},
  };
  for (const Case& c : cases) {
    // The cases share one chooser, and OK leaves the chosen folder as its path (alpha after the
    // first case), so each starts from root_ again.
    chooser.SetPath(Text(root_));
    SetDialogResponder([&](Dialog& d) {
      EXPECT_EQ(&d, &chooser);
      c.act(d);
    });
    EXPECT_EQ(chooser.Execute(), c.result) << c.what;
    EXPECT_EQ(chooser.GetPath(), Text(c.path)) << c.what;
  }
}

TEST_F(Chooser, WithoutTheExistingFlagAFolderToBeMadeIsTaken) {
  PathDialog chooser(nullptr, WB_DIALOGLOOK, false);
  EXPECT_FALSE(chooser.IsExistingOnly());
  chooser.SetPath(Text(root_));
  SetDialogResponder([&](Dialog& d) {
    Retype(d, Text(root_ / "new" / "place"));
    // Neither new nor new/place exists, so nothing is listed, not even "..".
    EXPECT_TRUE(chooser.GetEntries().empty());
    vcl::test::Key(d, KEY_RETURN);
  });
  EXPECT_EQ(chooser.Execute(), RET_OK);
  EXPECT_EQ(chooser.GetPath(), Text(root_ / "new" / "place"));

  // An empty field is no choice.
  SetDialogResponder([&](Dialog& d) {
    Retype(d, String());
    vcl::test::Key(d, KEY_RETURN);
    EXPECT_TRUE(d.IsInExecute());
    // Return left the dialog open, so the responder ends it to let Execute return.
    d.EndDialog(RET_CANCEL);
  });
  EXPECT_EQ(chooser.Execute(), RET_CANCEL);
}

TEST_F(Chooser, WithoutAPathItStartsInTheCurrentFolder) {
  const fs::path before = fs::current_path();
  // The current folder belongs to the whole process. It is put back before TearDown removes the
  // tree, since Windows refuses to remove a current folder.
  fs::current_path(root_ / "alpha");
  PathDialog chooser(nullptr);
  SetDialogResponder([&](Dialog& d) {
    EXPECT_EQ(chooser.GetEntries(), (std::vector<String>{A(".."), A("inner")}));
    vcl::test::Key(d, KEY_ESCAPE);
  });
  EXPECT_EQ(chooser.Execute(), RET_CANCEL);
  EXPECT_TRUE(chooser.GetPath().IsEmpty()) << "cancelled: still no path";
  fs::current_path(before);
}

TEST_F(Chooser, ClickingSelectsThenOpens) {
  PathDialog chooser(nullptr);
  chooser.SetPath(Text(root_));
  SetDialogResponder([&](Dialog& d) {
    // The list is the chooser's widest child below the field; its third line is beta.
    Window* list = nullptr;
    for (sal_uInt16 i = 0; i < d.GetChildCount(); ++i) {
      Window* w = d.GetChild(i);
      // Height picks the list: the last child taller than 100 pixels wins.
      if (w->GetSizePixel().Height() > 100) list = w;
    }
    ASSERT_TRUE(list);
    const long line = (list->GetTextHeight() + 2);
    // Aims at the middle of the third line, after ".." and alpha. With a text height of 16, line
    // is 18 and y is 1 + 36 + 9 = 46.
    const Point beta(20, 1 + 2 * line + line / 2);
    vcl::test::Click(*list, beta);
    EXPECT_EQ(chooser.GetEntries().size(), 3u) << "one click only selects";
    vcl::test::Click(*list, beta);
    EXPECT_EQ(chooser.GetEntries(), std::vector<String>{A("..")}) << "a second one opens";
    vcl::test::Key(d, KEY_RETURN);
  });
  EXPECT_EQ(chooser.Execute(), RET_OK);
  EXPECT_EQ(chooser.GetPath(), Text(root_ / "beta"));
}

TEST_F(Chooser, WindowBitsChooseItsColour) {
  PathDialog plain(nullptr, 0), dialogLook(nullptr, WB_DIALOGLOOK);
  // Both choosers are held against the same settings, so only the window bit can account for the
  // different colours.
  const StyleSettings& style = plain.GetSettings().GetStyleSettings();
  EXPECT_TRUE(dialogLook.GetStyle() & WB_DIALOGLOOK);
  EXPECT_EQ(dialogLook.GetDisplayBackground(), style.GetDialogColor());
  EXPECT_EQ(plain.GetDisplayBackground(), style.GetFieldColor());
}

}  // namespace
