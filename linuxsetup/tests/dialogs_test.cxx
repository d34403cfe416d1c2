// The installer's dialogs as their resources and code lay them out: the insert-disk
// dialog's two and three buttons, its place over the column of a window away from the
// screen's corner and its folder chooser; the overwrite question's sizes and its row of
// equal buttons; the please-wait box's two kinds; the usage text in its field.
#include "dialogs.hxx"
#include "harness.hxx"
#include "windowfixture.hxx"

#include <tools/direntry.hxx>
#include <vcl/multilineedit.hxx>
#include <vcl/pathdialog.hxx>
#include <vcl/testhooks.hxx>

#include <atomic>
#include <fstream>
#include <thread>

namespace {

using Dialogs = WithWindow;

String A(const char* text) { return String::CreateFromAscii(text); }

// Sees the next modal dialogs while it lives.
struct Responder {
  explicit Responder(DialogResponder responder) { SetDialogResponder(std::move(responder)); }
  ~Responder() { SetDialogResponder({}); }
};

Point Place(const Window& dialog, long x, long y) { return dialog.LogicToPixel(Point(x, y), UNIT_APPFONT); }

// The resource puts OK, Cancel and Ignore at x 56, 110 and 164 (y 86). Without an error the
// two buttons take the places of Cancel and Ignore; SetError, however often, gives back
// the three places and shows the error and Ignore.
TEST_F(Dialogs, InsertDiskShowsTwoOrThreeButtons) {
  SetupInsertDiskDialog dialog(window_.get(), Point(50, 50), ByteString("Tollaby Office 1.1"), ByteString("disk 2"),
                               ByteString("/media/cdrom"));
  EXPECT_EQ(dialog.GetText(), A("Tollaby Office 1.1 Setup"));
  EXPECT_EQ(dialog.GetLabelText().GetText(), A("disk 2"));
  EXPECT_EQ(dialog.GetPathField().GetText(), A("/media/cdrom"));
  EXPECT_EQ(dialog.GetLabelText().GetLabelFont().GetWeight(), WEIGHT_BOLD);
  EXPECT_EQ(dialog.GetErrorText().GetLabelFont().GetWeight(), WEIGHT_BOLD);
  EXPECT_FALSE(dialog.GetErrorText().IsVisible());
  EXPECT_FALSE(dialog.GetIgnoreButton().IsVisible());
  EXPECT_EQ(dialog.GetOKButton().GetPosPixel(), Place(dialog, 110, 86));
  EXPECT_EQ(dialog.GetCancelButton().GetPosPixel(), Place(dialog, 164, 86));
  for (int i = 0; i < 2; ++i) {
    dialog.SetError();
    EXPECT_TRUE(dialog.GetErrorText().IsVisible());
    EXPECT_TRUE(dialog.GetIgnoreButton().IsVisible());
    EXPECT_EQ(dialog.GetOKButton().GetPosPixel(), Place(dialog, 56, 86));
    EXPECT_EQ(dialog.GetCancelButton().GetPosPixel(), Place(dialog, 110, 86));
    EXPECT_EQ(dialog.GetIgnoreButton().GetPosPixel(), Place(dialog, 164, 86));
  }
  dialog.SetFileText(ByteString("disk2.arc"));
  dialog.SetFileText(ByteString("disk3.arc"));
  EXPECT_EQ(dialog.GetErrorText().GetText(), A("The file disk3.arc was not found."));
  dialog.SetUpdateMode(ByteString("Tollaby Office 1.0"), ByteString());
  EXPECT_EQ(dialog.GetLabelText().GetText(), A("Tollaby Office 1.0"));
  EXPECT_EQ(dialog.GetFixedText(4).GetText(), A("Setup updates Tollaby Office 1.0 in this folder."));
}

// Over the column of a main window that lies away from the screen's corner: centred over
// the column where the column is larger, at its edge where it is smaller.
TEST_F(Dialogs, InsertDiskIsCentredOverTheColumn) {
  window_->SetPosPixel(Point(300, 200));
  ContWin& column = *window_->GetContWin();
  SetupInsertDiskDialog dialog(&column, Point(50, 50), ByteString("Tollaby"), ByteString(), ByteString());
  const Size outer = column.GetOutputSizePixel(), inner = dialog.GetOutputSizePixel();
  ASSERT_GT(inner.Width(), outer.Width()) << "the dialog is wider than the column";
  ASSERT_LT(inner.Height(), outer.Height());
  const long dy = (outer.Height() - inner.Height()) / 2;
  EXPECT_EQ(dialog.GetPosPixel(), Point(0, SetupWindow::kHeadHeight + dy)) << "in the main window's coordinates";
  EXPECT_EQ(dialog.OutputToScreenPixel(Point()), Point(300, 200 + SetupWindow::kHeadHeight + dy)) << "on the screen";
}

// The folder chooser starts at the field's folder, unless that starts with A or B (a
// floppy drive where the scripts come from); OK puts its folder into the field, Cancel
// leaves it.
TEST_F(Dialogs, FolderChooserFollowsTheABRule) {
  const std::string chosen = harness::MakeScratch("chooser");
  const struct {
    const char* field;
    bool preset;
    bool ok;
  } cases[] = {
      {"/media/cdrom", true, true}, {"a:/disk", false, true}, {"B", false, false}, {"/b/c", true, false}, {"", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    SetupInsertDiskDialog dialog(window_.get(), Point(), ByteString("Tollaby"), ByteString(), ByteString(c.field));
    String startedAt(A("unset"));
    WinBits style = 0;
    bool existingOnly = false;
    Responder responder([&](Dialog& shown) {
      auto* chooser = dynamic_cast<PathDialog*>(&shown);
      if (!chooser) return shown.EndDialog(RET_CANCEL);
      startedAt = chooser->GetPath();
      style = chooser->GetStyle();
      existingOnly = chooser->IsExistingOnly();
      if (c.ok) {
        chooser->SetPath(String::CreateFromAscii(chosen.c_str()));
        chooser->EndDialog(RET_OK);
      } else {
        vcl::test::Key(*chooser, KEY_ESCAPE);
      }
    });
    dialog.GetFolderButton().Click();
    EXPECT_EQ(startedAt, c.preset ? A(c.field) : String());
    EXPECT_TRUE(style & WB_DIALOGLOOK);
    EXPECT_TRUE(existingOnly);
    EXPECT_EQ(dialog.GetPathField().GetText(), c.ok ? String::CreateFromAscii(chosen.c_str()) : A(c.field));
    EXPECT_TRUE(dialog.GetOKButton().HasFocus());
  }
}

// The insert-disk dialog's answers, by button and by key.
TEST_F(Dialogs, InsertDiskAnswers) {
  const struct {
    const char* name;
    std::function<void(SetupInsertDiskDialog&)> act;
    short result;
  } cases[] = {
      {"OK", [](SetupInsertDiskDialog& d) { d.GetOKButton().Click(); }, RET_OK},
      {"Return", [](SetupInsertDiskDialog& d) { vcl::test::Key(d, KEY_RETURN); }, RET_OK},
      {"Cancel", [](SetupInsertDiskDialog& d) { d.GetCancelButton().Click(); }, RET_CANCEL},
      {"Escape", [](SetupInsertDiskDialog& d) { vcl::test::Key(d, KEY_ESCAPE); }, RET_CANCEL},
      {"Ignore", [](SetupInsertDiskDialog& d) { d.GetIgnoreButton().Click(); }, SetupInsertDiskDialog::kIgnore},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetupInsertDiskDialog dialog(window_.get(), Point(), ByteString("Tollaby"), ByteString(), ByteString("/media/a"));
    dialog.SetError();
    Responder responder([&](Dialog& shown) {
      auto& disk = dynamic_cast<SetupInsertDiskDialog&>(shown);
      disk.GetPathField().SetText(A("/media/b"));
      c.act(disk);
    });
    EXPECT_EQ(dialog.Execute(), c.result);
    EXPECT_EQ(dialog.GetPath(), c.result == RET_OK ? A("/media/b") : String());
  }
}

TEST_F(Dialogs, ExecErrorAnswersAndTitle) {
  window_->SetText(A("Tollaby Office 1.1 Setup"));
  const struct {
    std::function<void(SetupExecErrorDialog&)> act;
    short result;
  } cases[] = {
      {[](SetupExecErrorDialog& d) { d.GetRetryButton().Click(); }, SetupExecErrorDialog::kRetry},
      {[](SetupExecErrorDialog& d) { d.GetIgnoreButton().Click(); }, SetupExecErrorDialog::kIgnore},
      {[](SetupExecErrorDialog& d) { vcl::test::Key(d, KEY_ESCAPE); }, RET_CANCEL},
  };
  for (const auto& c : cases) {
    SetupExecErrorDialog dialog(window_.get());
    EXPECT_EQ(dialog.GetText(), A("Tollaby Office 1.1 Setup"));
    Responder responder([&](Dialog& shown) { c.act(dynamic_cast<SetupExecErrorDialog&>(shown)); });
    EXPECT_EQ(dialog.Execute(), c.result);
  }
}

// Sizes up to 2048 bytes show as bytes, larger ones in whole kilobytes; the date in the
// long form of the language, the time with seconds.
TEST_F(Dialogs, OverwriteShowsSizesAndDates) {
  const struct {
    sal_uInt64 size;
    const char* text;
  } cases[] = {{0, "0 bytes"}, {2048, "2048 bytes"}, {2049, "2 KB"}, {3071, "2 KB"}, {uint64_t(6) << 30, "6291456 KB"}};
  for (const auto& c : cases) {
    OverwriteFileDialog dialog(window_.get());
    dialog.SetSourceFile(c.size, Date(31, 12, 2026), Time(9, 5, 7, 55));
    EXPECT_EQ(dialog.GetFixedText(9).GetText(), A(c.text)) << c.size;
    EXPECT_EQ(dialog.GetFixedText(10).GetText(), A("modified December 31, 2026; 09:05:07"));
  }
  EXPECT_EQ(setup::DateTimeText(Date(1, 2, 2027), Time(23, 59, 0), LANGUAGE_CHINESE_SIMPLIFIED),
            String(reinterpret_cast<const sal_Unicode*>(u"2027年2月1日; 23:59:00")));

  const std::string folder = harness::MakeScratch("overwrite-dialog");
  std::ofstream(folder + "/big.dat", std::ios::binary) << std::string(2049, 'x');
  OverwriteFileDialog dialog(window_.get());
  dialog.SetExistFile(DirEntry(ByteString((folder + "/big.dat").c_str())));
  EXPECT_EQ(dialog.GetFixedText(2).GetText(),
            A(("The folder " + folder + " already holds the file big.dat.").c_str()));
  EXPECT_EQ(dialog.GetFixedText(5).GetText(), A("2 KB"));
  EXPECT_EQ(dialog.GetFixedText(6).GetText().Search(A("modified ")), 0);
}

// The four answers; closing the question without one (Escape, the close box) skips the
// file rather than leaving the answer to chance.
TEST_F(Dialogs, OverwriteAnswers) {
  const struct {
    std::function<void(OverwriteFileDialog&)> act;
    sal_uInt16 answer;
  } cases[] = {
      {[](OverwriteFileDialog& d) { d.GetAnswerButton(0).Click(); }, OverwriteFileDialog::OVERWRITE},
      {[](OverwriteFileDialog& d) { d.GetAnswerButton(1).Click(); }, OverwriteFileDialog::OVERWRITE_ALL},
      {[](OverwriteFileDialog& d) { d.GetAnswerButton(2).Click(); }, OverwriteFileDialog::SKIP},
      {[](OverwriteFileDialog& d) { d.GetAnswerButton(3).Click(); }, OverwriteFileDialog::SKIP_ALL},
      {[](OverwriteFileDialog& d) { vcl::test::Key(d, KEY_ESCAPE); }, OverwriteFileDialog::SKIP},
      {[](OverwriteFileDialog& d) { vcl::test::CloseBox(d); }, OverwriteFileDialog::SKIP},
  };
  for (const auto& c : cases) {
    OverwriteFileDialog dialog(window_.get());
    Responder responder([&](Dialog& shown) { c.act(dynamic_cast<OverwriteFileDialog&>(shown)); });
    dialog.Execute();
    EXPECT_EQ(dialog.GetAnswer(), c.answer);
  }
}

// A stand-in for a button whose text needs a given width.
struct SizedButton {
  long need;
  Point pos{0, 40};
  Size size{10, 14};
  Size CalcMinimumSize() const { return Size(need, 10); }
  Point GetPosPixel() const { return pos; }
  Size GetSizePixel() const { return size; }
  void SetPosSizePixel(const Point& p, const Size& s) { pos = p, size = s; }
};

// Texts of 50, 70, 30 and 40 pixels with a minimum of 60 give 72, 82, 72 and 72, the last
// ending 12 pixels before the right edge and 6 pixels between each.
TEST_F(Dialogs, ChainWidthBuilderLinesUpTheRow) {
  Window parent(window_.get());
  parent.SetSizePixel(Size(400, 100));
  SizedButton a{50}, b{70}, c{30}, d{40};
  setup::ChainWidthBuilder<SizedButton> row({&a, &b, &c, &d}, &parent, 60);
  row.setSize();
  EXPECT_EQ(a.pos.X(), 0) << "nothing before calc";
  row.calc();
  row.calc();
  row.setSize();
  EXPECT_EQ(row.widths(), (std::vector<long>{72, 82, 72, 72}));
  EXPECT_EQ(d.pos, Point(400 - 12 - 72, 40));
  EXPECT_EQ(c.pos.X(), d.pos.X() - 6 - 72);
  EXPECT_EQ(b.pos.X(), c.pos.X() - 6 - 82);
  EXPECT_EQ(a.pos.X(), b.pos.X() - 6 - 72);
  EXPECT_EQ(b.size, Size(82, 14)) << "the height stays";
  setup::ChainWidthBuilder<SizedButton> empty({}, &parent, 60);
  empty.calc();
  empty.setSize();

  // The overwrite question's own row.
  OverwriteFileDialog dialog(window_.get());
  const long width = dialog.GetOutputSizePixel().Width();
  const long minimum = dialog.LogicToPixel(Size(40, 0), UNIT_APPFONT).Width() + 12;
  EXPECT_EQ(dialog.GetAnswerButton(3).GetPosPixel().X() + dialog.GetAnswerButton(3).GetSizePixel().Width(), width - 12);
  for (sal_uInt16 i = 0; i < 4; ++i) EXPECT_GE(dialog.GetAnswerButton(i).GetSizePixel().Width(), minimum) << i;
  for (sal_uInt16 i = 0; i < 3; ++i)
    EXPECT_EQ(dialog.GetAnswerButton(i).GetPosPixel().X() + dialog.GetAnswerButton(i).GetSizePixel().Width() + 6,
              dialog.GetAnswerButton(sal_uInt16(i + 1)).GetPosPixel().X());
}

TEST_F(Dialogs, PasswordFieldIsMaskedAndWiped) {
  GetAdminPasswordDlg dialog(window_.get());
  Edit& field = dialog.GetPasswordField();
  EXPECT_TRUE(field.GetStyle() & WB_PASSWORD);
  field.SetText(A("pw"));
  EXPECT_EQ(dialog.GetPass().str(), "pw");
  EXPECT_TRUE(field.GetText().IsEmpty());
  EXPECT_TRUE(dialog.GetPass().IsEmpty()) << "an empty field gives an empty password";
}

// Kind 0 (a script being read) and any other kind (an installation looked for) show their
// own text with the please-wait line, and hide the rest.
TEST_F(Dialogs, PleaseWaitKinds) {
  const struct {
    sal_uInt16 kind, shown, hidden;
    const char* text;
  } cases[] = {
      {0, 11, 12, "Setup is reading the installation script.\nPlease wait."},
      {1, 12, 11, "Setup is looking for an earlier installation.\nPlease wait."},
      {7, 12, 11, "Setup is looking for an earlier installation.\nPlease wait."},
  };
  for (const auto& c : cases) {
    SetupInfoDialog box(window_.get(), c.kind);
    box.Show();
    EXPECT_TRUE(box.IsTopWindow()) << "the box has no parent";
    EXPECT_TRUE(box.GetFixedText(c.shown).IsVisible());
    EXPECT_EQ(box.GetFixedText(c.shown).GetText(), A(c.text));
    EXPECT_FALSE(box.GetFixedText(c.hidden).IsVisible());
    EXPECT_FALSE(box.GetFixedText(13).IsVisible());
  }
}

TEST_F(Dialogs, UsageTextGoesIntoTheField) {
  ShowUsageDlg dialog(window_.get(), app_->pResMgr);
  const String title = dialog.GetText();
  dialog.SetText(A("-h  This text\n-v  Every step"));
  EXPECT_EQ(dialog.GetField().GetText(), A("-h  This text\n-v  Every step"));
  EXPECT_EQ(dialog.GetText(), title) << "the title stays";
  EXPECT_EQ(dialog.GetField().GetLines().size(), 2u);
  EXPECT_TRUE(dialog.GetField().IsReadOnly());
}

// The please-wait box is up while a script is read and compiled, and gone after; a
// response run shows none.
TEST_F(Dialogs, PleaseWaitWhileAScriptCompiles) {
  const std::string folder = harness::MakeScratch("pleasewait");
  std::string script = "Installation\n  ProductName = \"Tollaby Office\";\n  ProductVersion = \"1.1\";\nend\nModule \"root\"\nend\n";
  for (int i = 0; i < 20000; ++i) script += "Directory \"d" + std::to_string(i) + "\"\n  Name = \"folder" + std::to_string(i) + "\";\nend\n";
  harness::WriteText(folder + "/setup.ins", script);
  for (bool response : {false, true}) {
    SCOPED_TRACE(response ? "response run" : "with the user");
    app_->pEnv->ResponsePath = response ? folder + "/response.txt" : "";
    std::atomic<bool> done{false}, seen{false};
    std::thread watch([&] {
      while (!done)
        if (app_->pPleaseWait.load()) seen = true;
    });
    EXPECT_TRUE(app_->ReadScript(folder + "/setup.ins"));
    done = true;
    watch.join();
    EXPECT_EQ(seen.load(), !response);
    EXPECT_EQ(app_->pPleaseWait.load(), nullptr);
  }
  app_->pEnv->ResponsePath.clear();
}

}  // namespace
