// Controls and dialogs headless: a dialog built from resources, answered through the
// responder with typed text, clicks and keys; an unanswered one cancels and prints its
// texts; a password field never shows its text; message boxes as dialogs; a modal dialog on
// a worker thread while the main loop runs timers and user events, and the folder chooser
// it opens; where dialogs go; Return and Escape in each kind of dialog.
#include <vcl/button.hxx>
#include <vcl/dialog.hxx>
#include <vcl/edit.hxx>
#include <vcl/fixed.hxx>
#include <vcl/pathdialog.hxx>
#include <vcl/prgsbar.hxx>
#include <vcl/testhooks.hxx>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

#include "fixture.hxx"
#include "pictures.hxx"

using namespace std::chrono_literals;

namespace {

std::string Base64(const testpictures::Bytes& bytes) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    unsigned v = unsigned(bytes[i]) << 16 | (i + 1 < bytes.size() ? unsigned(bytes[i + 1]) << 8 : 0) | (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += digits[v >> 18 & 63];
    out += digits[v >> 12 & 63];
    out += i + 1 < bytes.size() ? digits[v >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? digits[v & 63] : '=';
  }
  return out;
}

// A login dialog of our own resources: two labels, a user and a password field, a check
// box, OK and Cancel; a local string and picture; a stand-alone label.
std::unique_ptr<ResMgr> Resources() {
  const std::string picture = Base64(testpictures::Bmp(2, 2, {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000}));
  const std::string source = "suite-resources 1\n"
                             "dialog 100 160 90\n"
                             "title Log in\n"
                             "control 1 fixedtext 6 6 60 10 User\n"
                             "control 2 edit 70 6 80 12 guest\n"
                             "control 3 fixedtext 6 22 60 10 Password\n"
                             "control 4 edit 70 22 80 12\n"
                             "control 5 checkbox 6 40 140 10 Remember the password\n"
                             "control 1 okbutton 50 70 40 14 OK\n"
                             "control 2 cancelbutton 100 70 40 14 Cancel\n"
                             "control 6 fixedimage 6 56 10 10\n"
                             "picture " + picture + "\n"
                             "local 1 bytes\n"
                             "localimage 2 " + picture + "\n"
                             "string 1\ntext global one\n"
                             "window 7 fixedtext 0 0 40 10 Alone\n";
  String error;
  std::unique_ptr<ResMgr> manager(ResMgr::Parse(source, "login.res", LANGUAGE_ENGLISH_US, &error));
  EXPECT_TRUE(manager) << error;
  return manager;
}

struct LoginDialog : ModalDialog {
  FixedText userLabel, passwordLabel;
  Edit user, password;
  CheckBox remember;
  OKButton ok;
  CancelButton cancel;
  FixedImage picture;
  String unit;
  Image localImage;
  explicit LoginDialog(ResMgr* resources)
      : ModalDialog(nullptr, ResourceId(100, resources)),
        userLabel(this, ResourceId(1, resources)),
        passwordLabel(this, ResourceId(3, resources)),
        user(this, ResourceId(2, resources)),
        password(this, ResourceId(4, resources)),
        remember(this, ResourceId(5, resources)),
        ok(this, ResourceId(1, resources)),
        cancel(this, ResourceId(2, resources)),
        picture(this, ResourceId(6, resources)),
        unit(ResourceId(1, resources).toString()),
        localImage(ResourceId(2, resources)) {
    password.SetStyle(password.GetStyle() | WB_PASSWORD);
    FreeResource();
  }
};

struct Counter {
  int* n;
  DECL_LINK(Count, Edit*);
};

IMPL_LINK(Counter, Count, Edit*, ) {
  ++*n;
  return 0;
}

struct Events {
  std::function<void(long)> run;
  DECL_LINK(Run, void*);
};

IMPL_LINK(Events, Run, void*, data) {
  run(long(reinterpret_cast<std::intptr_t>(data)));
  return 0;
}

// Ends the run when what it watches has not finished within 30 seconds: a deadlock shows
// as a failure instead of a hang.
class Watchdog {
 public:
  explicit Watchdog(const char* what)
      : thread_([this, what] {
          for (int i = 0; i < 300 && !done_; ++i) std::this_thread::sleep_for(100ms);
          if (!done_) {
            std::fprintf(stderr, "deadlock: %s did not finish\n", what);
            std::abort();
          }
        }) {}
  ~Watchdog() { Done(); }
  void Done() {
    done_ = true;
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::atomic<bool> done_{false};
  std::thread thread_;
};

class Dialogs : public ToolkitTest {
 protected:
  void TearDown() override {
    SetDialogResponder({});
    ToolkitTest::TearDown();
  }
};

TEST_F(Dialogs, ABuiltDialogHasItsResourcesInPixels) {
  auto resources = Resources();
  LoginDialog dialog(resources.get());
  const Size cell = dialog.LogicToPixel(Size(4, 8), UNIT_APPFONT);
  EXPECT_EQ(dialog.GetText(), A("Log in"));
  EXPECT_EQ(dialog.GetOutputSizePixel(), dialog.LogicToPixel(Size(160, 90), UNIT_APPFONT));
  EXPECT_EQ(dialog.user.GetPosPixel(), Point((70 * cell.Width() + 2) / 4, (6 * cell.Height() + 4) / 8)) << "rounded to the nearest pixel";
  EXPECT_EQ(dialog.user.GetText(), A("guest"));
  EXPECT_EQ(dialog.ok.GetText(), A("OK")) << "an OK button 1 and a fixed text 1 are different controls";
  EXPECT_EQ(dialog.userLabel.GetText(), A("User"));
  EXPECT_TRUE(dialog.ok.IsDefaultButton());
  EXPECT_EQ(dialog.picture.GetImage().GetSizePixel(), Size(2, 2));
  EXPECT_EQ(dialog.unit, A("bytes")) << "the dialog's own string while it is built";
  EXPECT_EQ(dialog.localImage.GetSizePixel(), Size(2, 2));
  EXPECT_EQ(ResourceId(1, resources.get()).toString(), A("global one")) << "after FreeResource the file's own";
  EXPECT_TRUE(dialog.userLabel.IsVisible());

  // A stand-alone control goes into any window.
  WorkWindow pane(nullptr, 0);
  FixedText alone(&pane, ResourceId(7, resources.get()));
  EXPECT_EQ(alone.GetText(), A("Alone"));
  EXPECT_EQ(alone.GetSizePixel(), pane.LogicToPixel(Size(40, 10), UNIT_APPFONT));
}

TEST_F(Dialogs, TheResponderTypesClicksAndPressesReturn) {
  auto resources = Resources();
  LoginDialog dialog(resources.get());
  int seen = 0;
  SetDialogResponder([&](Dialog& d) {
    ++seen;
    EXPECT_EQ(&d, &dialog);
    EXPECT_TRUE(d.IsReallyVisible());
    EXPECT_TRUE(dialog.user.HasFocus()) << "the first field has the focus";
    vcl::test::Key(d, KEY_END);
    vcl::test::Type(d, A("1"));
    vcl::test::Key(d, KEY_TAB);
    EXPECT_TRUE(dialog.password.HasFocus());
    vcl::test::Type(d, A("s3cret"));
    vcl::test::Click(dialog.remember, Point(2, 2));
    vcl::test::Key(d, KEY_RETURN);
  });
  EXPECT_EQ(dialog.Execute(), RET_OK);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(dialog.user.GetText(), A("guest1"));
  EXPECT_EQ(dialog.password.GetText(), A("s3cret"));
  EXPECT_TRUE(dialog.remember.IsChecked());
  EXPECT_FALSE(dialog.IsVisible()) << "a finished dialog is hidden";
}

TEST_F(Dialogs, EachWayOutGivesItsResult) {
  auto resources = Resources();
  struct Case {
    const char* what;
    std::function<void(LoginDialog&)> act;
    short result;
  } cases[] = {
      {"Escape", [](LoginDialog& d) { vcl::test::Key(d, KEY_ESCAPE); }, RET_CANCEL},
      {"the close box", [](LoginDialog& d) { vcl::test::CloseBox(d); }, RET_CANCEL},
      {"a click on Cancel", [](LoginDialog& d) { vcl::test::Click(d.cancel, Point(3, 3)); }, RET_CANCEL},
      {"Return on the focused Cancel", [](LoginDialog& d) {
         d.cancel.GrabFocus();
         vcl::test::Key(d, KEY_RETURN);
       }, RET_CANCEL},
      {"Space on OK", [](LoginDialog& d) {
         d.ok.GrabFocus();
         vcl::test::Key(d, KEY_SPACE);
       }, RET_OK},
      {"a release outside the button", [](LoginDialog& d) {
         vcl::test::Click(d.ok, Point(-20, -20));  // pressed elsewhere: nothing
         d.EndDialog(7);
       }, 7},
  };
  for (const Case& c : cases) {
    LoginDialog dialog(resources.get());
    SetDialogResponder([&](Dialog&) { c.act(dialog); });
    EXPECT_EQ(dialog.Execute(), c.result) << c.what;
  }
}

TEST_F(Dialogs, UnansweredHeadlessDialogCancelsAndPrintsItsTexts) {
  auto resources = Resources();
  LoginDialog dialog(resources.get());
  dialog.password.SetText(A("hidden-secret"));
  testing::internal::CaptureStderr();
  EXPECT_EQ(dialog.Execute(), RET_CANCEL);
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("[Dialog] Log in"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Password"), std::string::npos) << printed;
  EXPECT_NE(printed.find("OK [Cancel]"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("hidden-secret"), std::string::npos) << "a field's text is never printed";
}

TEST_F(Dialogs, APasswordFieldDrawsEchoCharactersOnly) {
  WorkWindow top(nullptr, 0);
  top.SetPosSizePixel(Point(), Size(200, 30));
  Edit field(&top);
  field.SetPosSizePixel(Point(), Size(200, 30));
  field.SetStyle(field.GetStyle() | WB_PASSWORD);
  top.Show(), field.Show();
  DrawRecorder recorder;
  field.SetRecorder(&recorder);
  field.GrabFocus();
  vcl::test::Type(top, A("abc"));
  vcl::test::Key(top, KEY_BACKSPACE);
  vcl::test::Type(top, A("d"));
  Application::Reschedule();
  EXPECT_EQ(field.GetText(), A("abd"));
  const auto texts = recorder.Of(DrawRecord::Text);
  ASSERT_FALSE(texts.empty());
  for (const DrawRecord& r : texts) EXPECT_EQ(r.text.SearchAscii("a"), STRING_NOT_FOUND) << r.text;
  EXPECT_EQ(texts.back().text, A("***"));
  field.SetEchoChar('#');
  Application::Reschedule();
  EXPECT_EQ(recorder.Of(DrawRecord::Text).back().text, A("###"));
  field.SetRecorder(nullptr);
}

TEST_F(Dialogs, AnEditKeepsToItsLengthAndMovesItsCursor) {
  WorkWindow top(nullptr, 0);
  Edit field(&top);
  field.Show(), top.Show();
  field.GrabFocus();
  field.SetMaxTextLen(4);
  int modified = 0;
  Counter counter{&modified};
  field.SetModifyHdl(LINK(&counter, Counter, Count));
  vcl::test::Type(top, A("abcdef"));
  EXPECT_EQ(field.GetText(), A("abcd"));
  vcl::test::Key(top, KEY_HOME);
  vcl::test::Key(top, KEY_DELETE);
  vcl::test::Key(top, KEY_RIGHT);
  vcl::test::Type(top, A("X"));
  EXPECT_EQ(field.GetText(), A("bXcd"));
  EXPECT_EQ(field.GetCursorPos(), 2);
  EXPECT_EQ(modified, 6) << "four letters, the delete and the X";
}

TEST_F(Dialogs, MessageBoxesAsDialogs) {
  WindowBoxResponder windows;
  BoxResponder* before = SetBoxResponder(&windows);
  std::vector<String> buttons;
  SetDialogResponder([&](Dialog& d) {
    for (sal_uInt16 i = 0; i < d.GetChildCount(); ++i) {
      if (dynamic_cast<PushButton*>(d.GetChild(i))) buttons.push_back(d.GetChild(i)->GetText());
    }
    vcl::test::Key(d, KEY_TAB);  // from Yes to No
    vcl::test::Key(d, KEY_RETURN);
  });
  QuestionDialog query(nullptr, WB_YES_NO_CANCEL | WB_DEF_YES, A("Save the changes?"));
  EXPECT_EQ(query.Execute(), RET_NO);
  EXPECT_EQ(buttons, (std::vector<String>{A("Yes"), A("No"), A("Cancel")}));

  // Escape in a box without Cancel gives its default button.
  SetDialogResponder([](Dialog& d) { vcl::test::Key(d, KEY_ESCAPE); });
  ErrorDialog error(nullptr, WB_OK, A("Broken"));
  EXPECT_EQ(error.Execute(), RET_OK);
  SetBoxResponder(before);
}

TEST_F(Dialogs, ModelessDialogsAndProgressBars) {
  ModelessDialog wait(nullptr);
  wait.SetOutputSizePixel(Size(120, 40));
  ProgressBar bar(&wait);
  bar.SetPosSizePixel(Point(10, 10), Size(100, 20));
  bar.Show();
  wait.Show();
  EXPECT_FALSE(wait.IsInExecute());
  bar.SetValue(40);
  Application::Reschedule();
  const Color highlight = bar.GetSettings().GetStyleSettings().GetHighlightColor();
  EXPECT_EQ(bar.GetPixel(Point(30, 10)), highlight);
  EXPECT_NE(bar.GetPixel(Point(60, 10)), highlight);
  bar.SetValue(250);
  EXPECT_EQ(bar.GetValue(), 100);
  wait.EndDialog(0);
  EXPECT_FALSE(wait.IsVisible());
}

// The agenda's case: a worker thread holds the solar mutex twice and runs a modal dialog;
// meanwhile the main loop keeps firing its timer and running user events that a third
// thread posts, and one of them types into the dialog. Who holds the mutex when:
//
//   step                                         thread   holds the solar mutex
//   the responder sees the dialog                worker   yes
//   the timer fires while the dialog waits       main     yes
//   a posted user event runs                     main     yes
//   the typed text and Return reach the dialog   main     yes
//   Execute has returned                         worker   yes, twice
TEST_F(Dialogs, AModalDialogOnAWorkerLetsTheMainLoopRun) {
  SolarMutex& solar = static_cast<SolarMutex&>(Application::GetSolarMutex());
  struct Row {
    std::string step;
    std::thread::id thread;
    bool held;
    bool operator==(const Row&) const = default;
  };
  std::mutex rowsLock;
  std::vector<Row> rows;
  auto note = [&](const std::string& step) {
    std::lock_guard lock(rowsLock);
    rows.push_back({step, std::this_thread::get_id(), solar.IsHeldByCurrentThread()});
  };
  const std::thread::id mainThread = std::this_thread::get_id();

  Watchdog watchdog("the modal dialog");  // nothing here may hang

  struct Ticker : AutoTimer {
    std::atomic<int> fired{0};
    std::function<void()> onFire;
    void Timeout() override {
      ++fired;
      if (onFire) onFire();
    }
  } ticker;
  std::atomic<Dialog*> open{nullptr};
  std::atomic<int> firedWhileOpen{0};
  ticker.onFire = [&] {
    if (open.load()) {
      if (firedWhileOpen++ == 0) note("the timer fires while the dialog waits");
    }
  };
  ticker.SetTimeout(5);
  ticker.Start();

  Events events;
  std::vector<long> order;
  events.run = [&](long n) {
    if (n < 100) {
      if (order.empty()) note("a posted user event runs");
      order.push_back(n);
    } else if (n == 100) {
      note("the typed text and Return reach the dialog");
      vcl::test::Type(*open.load(), A("yes"));
      vcl::test::Key(*open.load(), KEY_RETURN);
    } else {
      Application::Quit();
    }
  };

  std::promise<std::pair<short, String>> outcome;
  std::thread worker([&] {
    vos::LockGuard once(solar), twice(solar);
    ModalDialog dialog(nullptr);
    dialog.SetOutputSizePixel(Size(100, 50));
    Edit field(&dialog);
    field.SetPosSizePixel(Point(5, 5), Size(90, 20));
    field.Show();
    OKButton ok(&dialog);
    ok.SetPosSizePixel(Point(5, 28), Size(50, 20));
    ok.Show();
    SetDialogResponder([&](Dialog& d) {
      note("the responder sees the dialog");
      open = &d;  // and lets it wait for its input
    });
    const short result = dialog.Execute();
    open = nullptr;
    note("Execute has returned");
    const unsigned long holds = solar.ReleaseAll();
    solar.AcquireCount(holds);
    EXPECT_EQ(holds, 2u);
    outcome.set_value({result, field.GetText()});
    Application::PostUserEvent(LINK(&events, Events, Run), reinterpret_cast<void*>(long(101)));
  });
  std::thread poster([&] {
    while (!open.load() || firedWhileOpen < 3) std::this_thread::sleep_for(1ms);
    for (long n = 1; n <= 50; ++n) Application::PostUserEvent(LINK(&events, Events, Run), reinterpret_cast<void*>(n));
    Application::PostUserEvent(LINK(&events, Events, Run), reinterpret_cast<void*>(long(100)));
  });

  Application::Execute();
  poster.join();
  worker.join();
  watchdog.Done();
  ticker.Stop();

  auto [result, text] = outcome.get_future().get();
  EXPECT_EQ(result, RET_OK);
  EXPECT_EQ(text, A("yes"));
  std::vector<long> expected(50);
  for (long n = 0; n < 50; ++n) expected[size_t(n)] = n + 1;
  EXPECT_EQ(order, expected) << "user events keep their order";
  EXPECT_GE(firedWhileOpen.load(), 3);
  const std::thread::id workerThread = rows.front().thread;
  EXPECT_NE(workerThread, mainThread);
  EXPECT_EQ(rows, (std::vector<Row>{
                      {"the responder sees the dialog", workerThread, true},
                      {"the timer fires while the dialog waits", mainThread, true},
                      {"a posted user event runs", mainThread, true},
                      {"the typed text and Return reach the dialog", mainThread, true},
                      {"Execute has returned", workerThread, true},
                  }));
}

}  // namespace

namespace {

// The installer's case: a pane inside a main window that lies away from the screen's origin.
// A dialog over the pane is centred over the pane itself, whether the toolkit centres it or
// the caller places it at the pane's position (in the frame's coordinates) plus half the
// difference of the sizes.
TEST_F(Dialogs, ADialogIsPlacedInItsParentsFrame) {
  WorkWindow main(nullptr);
  main.SetPosSizePixel(Point(300, 200), Size(640, 480));
  Window pane(&main);
  pane.SetPosSizePixel(Point(180, 40), Size(400, 300));
  pane.Show();
  main.Show();
  const Point paneOnScreen = pane.OutputToScreenPixel(Point());
  ASSERT_EQ(paneOnScreen, Point(480, 240));
  const Size size(200, 100);
  const Point centred(paneOnScreen.X() + 100, paneOnScreen.Y() + 100);

  struct Case {
    const char* what;
    std::function<void(ModalDialog&)> place;
  } cases[] = {
      {"centred by the toolkit", [](ModalDialog&) {}},
      {"placed by the caller", [&](ModalDialog& d) {
         d.SetPosPixel(Point(pane.GetPosPixel().X() + (pane.GetSizePixel().Width() - size.Width()) / 2,
                             pane.GetPosPixel().Y() + (pane.GetSizePixel().Height() - size.Height()) / 2));
       }},
  };
  for (const Case& c : cases) {
    ModalDialog dialog(&pane);
    dialog.SetOutputSizePixel(size);
    c.place(dialog);
    Point onScreen, inFrame;
    SetDialogResponder([&](Dialog& d) {
      onScreen = d.OutputToScreenPixel(Point());
      inFrame = d.GetPosPixel();
      d.EndDialog(RET_OK);
    });
    EXPECT_EQ(dialog.Execute(), RET_OK);
    EXPECT_EQ(onScreen, centred) << c.what;
    EXPECT_EQ(inFrame, Point(280, 140)) << c.what << ": the position is in the main window's coordinates";
  }

  // A message box over the pane is centred over it too.
  WindowBoxResponder windows;
  BoxResponder* before = SetBoxResponder(&windows);
  Point boxCentre;
  SetDialogResponder([&](Dialog& d) {
    boxCentre = d.OutputToScreenPixel(Point(d.GetSizePixel().Width() / 2, d.GetSizePixel().Height() / 2));
    d.EndDialog(RET_OK);
  });
  InfoDialog(&pane, A("Done")).Execute();
  SetBoxResponder(before);
  EXPECT_LE(std::labs(boxCentre.X() - (paneOnScreen.X() + 200)), 1);
  EXPECT_LE(std::labs(boxCentre.Y() - (paneOnScreen.Y() + 150)), 1);

  // Without a parent the position is the screen's.
  ModalDialog alone(nullptr);
  alone.SetPosSizePixel(Point(10, 20), size);
  EXPECT_EQ(alone.OutputToScreenPixel(Point()), Point(10, 20));
}

}  // namespace

namespace {

struct Ender {
  Dialog* dialog;
  long result;
  int* clicks;
  DECL_LINK(End, Button*);
};

IMPL_LINK(Ender, End, Button*, ) {
  ++*clicks;
  if (dialog->IsInExecute()) dialog->EndDialog(result);
  return 0;
}

// Return presses the default button (or the focused one) and Escape presses Cancel or closes
// the dialog, for the dialog kinds the programs use besides the boxes and the login above.
TEST_F(Dialogs, ReturnAndEscapeInEveryKindOfDialog) {
  // Four answer buttons of their own, none of them OK or Cancel: Return answers with the
  // focused one, Escape cancels.
  for (unsigned short key : {KEY_RETURN, KEY_ESCAPE}) {
    ModalDialog question(nullptr);
    question.SetOutputSizePixel(Size(300, 60));
    int clicks = 0;
    std::vector<std::unique_ptr<PushButton>> answers;
    std::vector<Ender> enders;
    enders.reserve(4);
    for (long i = 0; i < 4; ++i) {
      answers.push_back(std::make_unique<PushButton>(&question, WB_TABSTOP));
      answers.back()->SetPosSizePixel(Point(10 + 70 * i, 20), Size(60, 24));
      answers.back()->Show();
      enders.push_back({&question, 10 + i, &clicks});
      answers.back()->SetClickHdl(LINK(&enders.back(), Ender, End));
    }
    SetDialogResponder([&](Dialog& d) {
      vcl::test::Key(d, KEY_TAB);  // from the first answer to the second
      vcl::test::Key(d, key);
    });
    EXPECT_EQ(question.Execute(), key == KEY_RETURN ? 11 : RET_CANCEL);
  }

  // A modeless dialog: Return presses its default button, Escape hides it.
  ModelessDialog wait(nullptr);
  wait.SetOutputSizePixel(Size(200, 60));
  OKButton ok(&wait);
  ok.SetPosSizePixel(Point(60, 20), Size(60, 24));
  ok.Show();
  CancelButton cancel(&wait);
  cancel.SetPosSizePixel(Point(130, 20), Size(60, 24));
  cancel.Show();
  int clicks = 0;
  Ender pressed{&wait, 0, &clicks};
  ok.SetClickHdl(LINK(&pressed, Ender, End));
  wait.Show();
  wait.GrabFocus();
  vcl::test::Key(wait, KEY_RETURN);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(wait.IsVisible());
  vcl::test::Key(wait, KEY_ESCAPE);
  EXPECT_FALSE(wait.IsVisible());
}

}  // namespace

namespace {

struct ChooseFolder {
  Edit* field;
  Dialog* owner;
  Window* then;  // takes the focus afterwards
  std::thread::id* ranOn;
  DECL_LINK(Choose, Button*);
};

IMPL_LINK(ChooseFolder, Choose, Button*, ) {
  *ranOn = std::this_thread::get_id();
  PathDialog chooser(owner, WB_DIALOGLOOK, true);
  chooser.SetPath(field->GetText());
  if (chooser.Execute() == RET_OK) field->SetText(chooser.GetPath());
  then->GrabFocus();
  return 0;
}

// The insert-disk case: a dialog on a worker (which holds the solar mutex) opens the folder
// chooser from its button; the click, the chooser and its answer run on the main loop's
// thread, and the worker's dialog goes on waiting until its own OK.
TEST_F(Dialogs, AChooserOpenedFromADialogOnAWorkerRunsOnTheMainThread) {
  SolarMutex& solar = static_cast<SolarMutex&>(Application::GetSolarMutex());
  Watchdog watchdog("the chooser or its dialog");
  const String start = String::CreateFromAscii(std::filesystem::temp_directory_path().string().c_str());
  std::thread::id choseOn, chooserAnsweredOn;
  Events events;
  std::atomic<Dialog*> open{nullptr};
  PushButton* folderButton = nullptr;
  events.run = [&](long n) {
    if (n == 1) vcl::test::Click(*folderButton, Point(2, 2));
    if (n == 2) vcl::test::Key(*open.load(), KEY_RETURN);
    if (n == 3) Application::Quit();
  };
  std::promise<std::pair<short, String>> outcome;
  std::thread worker([&] {
    vos::LockGuard once(solar), twice(solar);
    ModalDialog dialog(nullptr);
    dialog.SetOutputSizePixel(Size(200, 60));
    Edit field(&dialog);
    field.SetPosSizePixel(Point(5, 5), Size(150, 20));
    field.SetText(start);
    field.Show();
    PushButton browse(&dialog);
    browse.SetPosSizePixel(Point(160, 5), Size(30, 20));
    browse.Show();
    folderButton = &browse;
    OKButton ok(&dialog);
    ok.SetPosSizePixel(Point(5, 30), Size(50, 20));
    ok.Show();
    ChooseFolder choose{&field, &dialog, &ok, &choseOn};
    browse.SetClickHdl(LINK(&choose, ChooseFolder, Choose));
    SetDialogResponder([&](Dialog& d) {
      if (auto* chooser = dynamic_cast<PathDialog*>(&d)) {
        chooserAnsweredOn = std::this_thread::get_id();
        chooser->OpenEntry(A(".."));
        vcl::test::Key(d, KEY_RETURN);
        Application::PostUserEvent(LINK(&events, Events, Run), reinterpret_cast<void*>(long(2)));
        return;
      }
      open = &d;
      Application::PostUserEvent(LINK(&events, Events, Run), reinterpret_cast<void*>(long(1)));
    });
    const short result = dialog.Execute();
    outcome.set_value({result, field.GetText()});
    Application::PostUserEvent(LINK(&events, Events, Run), reinterpret_cast<void*>(long(3)));
  });
  Application::Execute();
  worker.join();
  watchdog.Done();
  auto [result, text] = outcome.get_future().get();
  EXPECT_EQ(result, RET_OK);
  EXPECT_EQ(text, String::CreateFromAscii(std::filesystem::temp_directory_path().parent_path().string().c_str()));
  EXPECT_EQ(choseOn, std::this_thread::get_id());
  EXPECT_EQ(chooserAnsweredOn, std::this_thread::get_id());
}

}  // namespace
