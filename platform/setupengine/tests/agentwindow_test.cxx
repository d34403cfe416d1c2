// The wizard's pages as windows: headless through the toolkit's responder (the text, the
// destination field, the buttons, Return, Escape, the close box, the events posted), and on
// the X display (Xvfb in the test runs) with a screenshot saved as PNG and checked by its
// pixels; without a display those cases say they are skipped.
#include <setup/agentdlg.hxx>
#include <setup/environment.hxx>

#include <osl/thread.h>
#include <vcl/button.hxx>
#include <vcl/dialog.hxx>
#include <vcl/edit.hxx>
#include <vcl/fixed.hxx>
#include <vcl/pathdialog.hxx>
#include <vcl/testhooks.hxx>

#include <fixture.hxx>
#include <xserver.hxx>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include <unistd.h>

namespace {

// Turns a toolkit string into UTF-8 bytes, so that labels and paths compare with plain literals
// and a failed check prints them readably.
std::string Bytes(const String& text) { return ByteString(text, RTL_TEXTENCODING_UTF8).str(); }

// The installer as far as the wizard sees it: the events it is posted, its environment.
struct Installer : SiEventTarget {
  SiEnvironment env;
  // Kept in the order of posting and compared as a whole, so an event posted twice fails a case
  // just as a missing one does.
  std::vector<unsigned long> posted;
  void PostUserEvent(unsigned long event) override { posted.push_back(event); }
  // Hands out the member itself: a destination the wizard stores shows up in env, where the tests
  // read it after Show.
  SiEnvironment* GetEnvironment() override { return &env; }
};

// The controls of a page's dialog.
struct PageParts {
  std::vector<std::string> texts;
  // Stays null on a page without an edit field; the tests use that to tell the two sorts of page
  // apart.
  Edit* field = nullptr;
  PushButton* browse = nullptr;
  std::vector<PushButton*> choices;  // left to right
  // Empty if no choice is the default button.
  std::string defaultChoice;

  // Sorts the dialog's direct children by their type, in child order. The pointers are borrowed
  // from the dialog, so the parts are of use only while it lives, in practice inside the
  // responder.
  explicit PageParts(Dialog& dialog) {
    for (sal_uInt16 i = 0; i < dialog.GetChildCount(); ++i) {
      Window* child = dialog.GetChild(i);
      if (auto* text = dynamic_cast<FixedText*>(child)) texts.push_back(Bytes(text->GetText()));
      if (auto* edit = dynamic_cast<Edit*>(child)) field = edit;
      if (auto* button = dynamic_cast<PushButton*>(child)) {
        // The browse button is told from the choices by its label alone. Skipping the rest of the
        // loop keeps it out of Labels() and out of the search for the default.
        if (Bytes(button->GetText()) == "Browse...") {
          browse = button;
          continue;
        }
        choices.push_back(button);
        if (button->IsDefaultButton()) defaultChoice = Bytes(button->GetText());
      }
    }
  }
  std::vector<std::string> Labels() const {
    std::vector<std::string> labels;
    for (PushButton* button : choices) labels.push_back(Bytes(button->GetText()));
    return labels;
  }
  // Gives null for a label the page lacks. The caller in the table dereferences the result at
  // once, so the label it asks for must be among those the case expects.
  PushButton* Choice(const char* label) const {
    for (PushButton* button : choices)
      if (Bytes(button->GetText()) == label) return button;
    return nullptr;
  }
};

// Puts the window front end in place of the current one for the length of a test and gives the
// environment known names and paths. SetUp and TearDown mirror each other: what the first
// installs, the second takes out before the toolkit's own teardown.
class WizardWindows : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    installer_.env.DisplayName = "Tollaby Office 1.1";
    installer_.env.DestPath = "/opt/tollaby";
    installer_.env.InstallPath = "/opt/old";
    // The call returns the front end that was set before, which TearDown needs to restore.
    previous_ = SetAgentFrontEnd(&windows_);
  }
  void TearDown() override {
    // windows_ dies with the fixture, so a front end left set would point at a destroyed object in
    // the next test.
    SetAgentFrontEnd(previous_);
    // The tests' responders capture their local variables by reference, and those are gone by now;
    // an empty responder keeps a later dialog from calling into them.
    SetDialogResponder({});
    ToolkitTest::TearDown();
  }
  WindowAgentFrontEnd windows_;
  AgentFrontEnd* previous_ = nullptr;
  Installer installer_;
};

// The two events the tests hand to the wizard. They differ from 53 and 55, which the maintenance
// page posts for its own buttons, so the number posted tells which button acted.
constexpr unsigned long kFinish = 10, kCancel = 11;

// Runs one table of pages and inputs: each row names the page, the controls it must have, what the
// user does, and the events and destination that must be left afterwards.
TEST_F(WizardWindows, EachPageIsADialogThatPostsItsEvent) {
  const struct Case {
    const char* what;
    void (SetupAgentDialog::*model)();
    std::vector<std::string> labels;  // the first is the default
    bool field;
    // Runs inside the responder while the page is open, and gives the input that ends the page.
    std::function<void(Dialog&, PageParts&)> act;
    std::vector<unsigned long> posted;
    std::string dest;
  } cases[] = {
      {"Return finishes", &SetupAgentDialog::CreateModel_FirstInstallation, {"Finish", "Cancel"}, true,
       [](Dialog& d, PageParts&) { vcl::test::Key(d, KEY_RETURN); }, {kFinish}, "/opt/tollaby"},
      {"a typed destination", &SetupAgentDialog::CreateModel_FirstInstallation, {"Finish", "Cancel"}, true,
       [](Dialog& d, PageParts& parts) {
         // The keys below go to the dialog and not to the field, so the typed text arrives only if
         // the field has the focus from the start.
         EXPECT_TRUE(parts.field->HasFocus());
         // Puts the cursor behind the text, whatever the field had selected: "/opt/tollaby" and
         // "-2" make "/opt/tollaby-2".
         vcl::test::Key(d, KEY_END);
         vcl::test::Type(d, A("-2"));
         vcl::test::Key(d, KEY_RETURN);
       },
       {kFinish}, "/opt/tollaby-2"},
      {"Escape cancels and keeps the destination", &SetupAgentDialog::CreateModel_FirstInstallation,
       {"Finish", "Cancel"}, true,
       [](Dialog& d, PageParts&) {
         // The field is changed first, so the case shows that Escape drops the edit: the field
         // reads "/opt/tollaby-2", the environment still "/opt/tollaby".
         vcl::test::Key(d, KEY_END);
         vcl::test::Type(d, A("-2"));
         vcl::test::Key(d, KEY_ESCAPE);
       },
       {kCancel}, "/opt/tollaby"},
      {"the close box cancels", &SetupAgentDialog::CreateModel_FirstInstallation, {"Finish", "Cancel"}, true,
       [](Dialog& d, PageParts&) { vcl::test::CloseBox(d); }, {kCancel}, "/opt/tollaby"},
      {"an emptied field keeps the destination", &SetupAgentDialog::CreateModel_FirstInstallation,
       {"Finish", "Cancel"}, true,
       [](Dialog& d, PageParts& parts) {
         // Finish is still posted with an empty field, but the empty text must not replace the
         // stored destination.
         parts.field->SetText(String());
         vcl::test::Key(d, KEY_RETURN);
       },
       {kFinish}, "/opt/tollaby"},
      {"a maintenance choice", &SetupAgentDialog::CreateModel_ReInstallation, {"Modify", "Repair", "Uninstall", "Cancel"},
       false, [](Dialog&, PageParts& parts) { vcl::test::Click(*parts.Choice("Repair"), Point(3, 3)); }, {55},
       "/opt/tollaby"},
      {"Return takes the first maintenance choice", &SetupAgentDialog::CreateModel_ReInstallation,
       {"Modify", "Repair", "Uninstall", "Cancel"}, false, [](Dialog& d, PageParts&) { vcl::test::Key(d, KEY_RETURN); },
       {53}, "/opt/tollaby"},
      {"Escape on a page that only tells finishes it", &SetupAgentDialog::CreateModel_ScriptNotFound, {"Finish"},
       false, [](Dialog& d, PageParts&) { vcl::test::Key(d, KEY_ESCAPE); }, {kFinish}, "/opt/tollaby"},
  };
  for (const Case& c : cases) {
    // An earlier row may have changed the destination: the typed one leaves "/opt/tollaby-2", and
    // the next row expects the field to open with "/opt/tollaby".
    installer_.env.DestPath = "/opt/tollaby";
    installer_.posted.clear();
    SetupAgentDialog wizard(nullptr, nullptr, &installer_, false);
    (wizard.*c.model)();
    // Set for the maintenance page as well, where "Repair" must nevertheless post 55 and Return
    // 53, not this event.
    wizard.SetFinishEvent(kFinish);
    wizard.SetCancelEvent(kCancel);
    // Counts the dialogs opened. Without it a page that never appeared would skip the checks in
    // the responder unnoticed.
    int seen = 0;
    SetDialogResponder([&](Dialog& d) {
      ++seen;
      PageParts parts(d);
      EXPECT_EQ(Bytes(d.GetText()), "Tollaby Office 1.1 - " + std::string(AgentModelName(wizard.GetModel()))) << c.what;
      EXPECT_EQ(parts.Labels(), c.labels) << c.what;
      EXPECT_EQ(parts.defaultChoice, c.labels.size() > 1 ? c.labels.front() : "Finish") << c.what;
      // The field and its browse button come together or not at all.
      EXPECT_EQ(parts.field != nullptr, c.field) << c.what;
      EXPECT_EQ(parts.browse != nullptr, c.field) << c.what;
      // Guards texts[0] below. A failed ASSERT leaves only this lambda, not the test, so the row's
      // input is then not given.
      ASSERT_EQ(parts.texts.size(), 1u) << c.what;
      if (c.field) {
        EXPECT_EQ(Bytes(parts.field->GetText()), "/opt/tollaby") << c.what;
        EXPECT_EQ(parts.texts[0], "Install Tollaby Office 1.1 into this folder:") << c.what;
      }
      // Comes last because the input ends the page; the controls are checked while they are still
      // as the page opened them.
      c.act(d, parts);
    });
    wizard.Show();
    EXPECT_EQ(seen, 1) << c.what;
    EXPECT_EQ(installer_.posted, c.posted) << c.what;
    EXPECT_EQ(installer_.env.DestPath, c.dest) << c.what;
  }
}

// "Browse..." opens the folder chooser at the field's folder; the folder chosen there goes
// into the field, and with Finish into the environment. Cancelling the chooser keeps the
// field as it was.
TEST_F(WizardWindows, BrowseChoosesTheDestination) {
  // A writable array, since mkdtemp puts the real name in place of the X's.
  char pattern[] = "/tmp/wizard-XXXXXX";
  const std::string root = ::mkdtemp(pattern);
  std::filesystem::create_directories(root + "/opt/suite");
  const struct {
    const char* what;
    bool chosen;
    std::string dest;
  } cases[] = {
      {"a folder chosen", true, root + "/opt/suite"},
      {"the chooser cancelled", false, root + "/opt"},
  };
  for (const auto& c : cases) {
    installer_.env.DestPath = root + "/opt";
    installer_.posted.clear();
    SetupAgentDialog wizard(nullptr, nullptr, &installer_, false);
    wizard.CreateModel_FirstInstallation();
    wizard.SetFinishEvent(kFinish);
    std::vector<std::string> shown;
    // Called for both dialogs: first for the page, then, from within the click on "Browse...", for
    // the chooser. The chooser's call therefore finishes first and its path is the first entry in
    // shown.
    SetDialogResponder([&](Dialog& d) {
      if (auto* chooser = dynamic_cast<PathDialog*>(&d)) {
        shown.push_back(Bytes(chooser->GetPath()));
        if (!c.chosen) return vcl::test::Key(d, KEY_ESCAPE);
        chooser->OpenEntry(A("suite"));
        return vcl::test::Key(d, KEY_RETURN);
      }
      PageParts parts(d);
      vcl::test::Click(*parts.browse, Point(3, 3));  // runs the chooser, then comes back here
      shown.push_back(Bytes(parts.field->GetText()));
      vcl::test::Key(d, KEY_RETURN);
    });
    wizard.Show();
    // The chooser's starting folder, then the field after the chooser closed. With "suite" chosen
    // that is root/opt and root/opt/suite; after a cancel it is root/opt twice.
    EXPECT_EQ(shown, (std::vector<std::string>{root + "/opt", c.dest})) << c.what;
    EXPECT_EQ(installer_.env.DestPath, c.dest) << c.what;
    EXPECT_EQ(installer_.posted, std::vector<unsigned long>{kFinish}) << c.what;
  }
  std::filesystem::remove_all(root);
}

// The environment's names and paths are in the thread's encoding, GBK in a Chinese run:
// the window shows them as characters, and a typed path goes back in that encoding.
TEST_F(WizardWindows, NamesAndPathsInTheThreadsEncoding) {
  // The encoding belongs to the thread, not to the fixture, so the former one is kept and put back
  // by hand.
  const rtl_TextEncoding previous = osl_setThreadTextEncoding(RTL_TEXTENCODING_GBK);
  installer_.env.DisplayName = "\xb0\xec\xb9\xab";  // "office" in Chinese, GBK
  installer_.env.DestPath = "/opt/\xb0\xec";
  SetupAgentDialog wizard(nullptr, nullptr, &installer_, false);
  wizard.CreateModel_FirstInstallation();
  wizard.SetFinishEvent(kFinish);
  SetDialogResponder([&](Dialog& d) {
    // The two GBK pairs must arrive as two characters; read as single bytes they would give four.
    EXPECT_EQ(d.GetText(), U(u"\u529e\u516c - installation"));
    // The PageParts is a temporary, but the field belongs to the dialog and outlives it.
    Edit* field = PageParts(d).field;
    ASSERT_TRUE(field);
    EXPECT_EQ(field->GetText(), U(u"/opt/\u529e"));
    vcl::test::Key(d, KEY_END);
    vcl::test::Type(d, U(u"\u516c"));
    vcl::test::Key(d, KEY_RETURN);
  });
  wizard.Show();
  osl_setThreadTextEncoding(previous);
  // One character was typed and two bytes are added, so the path ends in the same four bytes as
  // the display name.
  EXPECT_EQ(installer_.env.DestPath, "/opt/\xb0\xec\xb9\xab");
}

// The buttons lie in one row at the bottom right, inside the dialog, none over another,
// and the field with its button lies between the text and that row.
TEST_F(WizardWindows, TheControlsDoNotOverlap) {
  // One wizard serves both pages, its model being made anew for each. No events are set, as the
  // responder ends each page itself.
  SetupAgentDialog wizard(nullptr, nullptr, &installer_, false);
  for (auto model : {&SetupAgentDialog::CreateModel_FirstInstallation, &SetupAgentDialog::CreateModel_ReInstallation}) {
    (wizard.*model)();
    SetDialogResponder([&](Dialog& d) {
      const Rectangle inside(Point(), d.GetOutputSizePixel());
      std::vector<Rectangle> areas;
      for (sal_uInt16 i = 0; i < d.GetChildCount(); ++i) {
        Window* child = d.GetChild(i);
        const Rectangle area(child->GetPosPixel(), child->GetSizePixel());
        EXPECT_FALSE(area.IsEmpty());
        EXPECT_TRUE(inside.IsInside(area.TopLeft()) && inside.IsInside(area.BottomRight())) << i;
        // Compares each control with the ones before it, so each pair is checked once.
        // Intersection changes the rectangle it is called on, hence the copies of area.
        for (const Rectangle& other : areas) EXPECT_FALSE(Rectangle(area).Intersection(other).GetWidth() > 0 &&
                                                         Rectangle(area).Intersection(other).GetHeight() > 0) << i;
        areas.push_back(area);
      }
      PageParts parts(d);
      const Rectangle last(parts.choices.back()->GetPosPixel(), parts.choices.back()->GetSizePixel());
      // Right() is the last pixel inside the button, so 1 is added to get its edge, then the
      // margin of 12. In a dialog 400 wide the button must end at pixel 387: 387 + 1 + 12 = 400.
      EXPECT_EQ(last.Right() + 1 + 12, d.GetOutputSizePixel().Width()) << "right-aligned";
      EXPECT_EQ(last.Bottom() + 1 + 12, d.GetOutputSizePixel().Height());
      d.EndDialog(RET_CANCEL);
    });
    wizard.Show();
  }
}

// On the display: the page is a window of the server, shows its text, field and buttons,
// and ends on Return sent as the display's key.
class WizardOnScreen : public WizardWindows {
 protected:
  static void SetUpTestSuite() { onDisplay_ = Application::InitVCL(); }
  static void TearDownTestSuite() { Application::DeInitVCL(); }
  void SetUp() override {
    // The skip returns from SetUp at once, so the base fixture is not set up and the test body
    // does not run.
    if (!onDisplay_) GTEST_SKIP() << "no X display can be opened";
    WizardWindows::SetUp();
  }
  void TearDown() override {
    // TearDown runs after a skip too. Without this check it would restore previous_, which is
    // still null because SetUp never filled it.
    if (onDisplay_) WizardWindows::TearDown();
  }
  static bool onDisplay_;
};

bool WizardOnScreen::onDisplay_ = false;

TEST_F(WizardOnScreen, PagesOnTheDisplay) {
  vcl::test::Server server;
  ASSERT_TRUE(server.get());
  const struct {
    void (SetupAgentDialog::*model)();
    const char* screenshot;
    KeySym key;
    unsigned long posted;
  } cases[] = {
      {&SetupAgentDialog::CreateModel_FirstInstallation, "wizard-installation.png", XK_Return, kFinish},
      {&SetupAgentDialog::CreateModel_ReInstallation, "wizard-maintenance.png", XK_Escape, kCancel},
  };
  for (const auto& c : cases) {
    installer_.posted.clear();
    SetupAgentDialog wizard(nullptr, nullptr, &installer_, false);
    (wizard.*c.model)();
    wizard.SetFinishEvent(kFinish);
    wizard.SetCancelEvent(kCancel);
    Bitmap shot, drawn;
    // Declared outside the responder because the key is sent while the dialog waits, after the
    // responder has returned.
    std::thread keys;
    SetDialogResponder([&](Dialog& d) {
      const XWindow x = XWindow(vcl::test::NativeWindow(d));
      ASSERT_NE(x, 0u);
      // The server may show the drawing later than the dialog made it, so the picture is fetched
      // until it matches, for ten seconds at most. After that the comparison below Show reports
      // the difference.
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      do {
        Application::Reschedule();
        vcl::test::Sync();
        shot = server.Pixels(x, d.GetOutputSizePixel());
        drawn = vcl::test::Snapshot(d);
      } while (shot != drawn && std::chrono::steady_clock::now() < end);
      // Written before the pictures are compared, so a failing run leaves its screenshot too.
      EXPECT_TRUE(vcl::test::WritePng(shot, vcl::test::ScreenshotPath(c.screenshot)));
      // The key as another program sends it, while the dialog waits for its input.
      keys = std::thread([&server, x, key = c.key] { server.SendKey(x, key); });
    });
    wizard.Show();
    // The thread uses server by reference, and destroying a thread that was not joined ends the
    // program.
    keys.join();
    EXPECT_EQ(shot, drawn) << c.screenshot << ": the server shows what the dialog drew";
    EXPECT_EQ(installer_.posted, std::vector<unsigned long>{c.posted}) << c.screenshot;
    ASSERT_FALSE(shot.IsEmpty());
    // A pixel close to the corner gives the background; the check then looks for the label text
    // colour against it.
    const Color background = shot.GetPixel(2, 2);
    EXPECT_TRUE(Inked(shot, Application::GetSettings().GetStyleSettings().GetLabelTextColor(), background))
        << c.screenshot << ": its text";
  }
}

}  // namespace
