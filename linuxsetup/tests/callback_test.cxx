// The agenda callback with the main window (headless): a fake agenda on a thread of its own
// drives it while the main loop runs the timers, as the engine's worker does in a run with
// a user interface; the register, help and component brackets mark their phases; the window
// shows the progress only while the callback lives; the slides follow the percentages; and
// the questions and errors get their dialogs, answered here by responders.
#include "dialogs.hxx"
#include "harness.hxx"
#include "uicallback.hxx"
#include "windowfixture.hxx"

#include <pictures.hxx>

#include <setup/archive.hxx>
#include <setup/critical.hxx>
#include <setup/fileutil.hxx>
#include <setup/progressbar.hxx>
#include <setup/script.hxx>

#include <tools/direntry.hxx>
#include <vcl/testhooks.hxx>

#include <vos/mutex.hxx>

#include <sys/stat.h>
#include <utime.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <thread>

namespace {

using Callback = WithWindow;

using harness::Step;

bool Marked(const FixedTextDC& label) {
  return label.IsVisible() && label.GetSettings().GetStyleSettings().GetLabelFont().GetWeight() == WEIGHT_BOLD;
}

// Waits, without the solar mutex, until `done` holds under it; at most ten seconds.
bool WaitUnderMutex(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    {
      vos::LockGuard guard(Application::GetSolarMutex());
      if (done()) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

TEST_F(Callback, AFakeAgendaThreadDrivesTheWindow) {
  SiCompiledScript script;
  app_->pWindow = window_.get();
  Left().ShowInstInfo(true, PANE_INSTALL, nullptr, 0, 0);
  auto callback = std::make_unique<UIAgendaCallback>(window_.get(), &script, app_->pEnv.get());
  ASSERT_TRUE(window_->IsVisible()) << "the callback shows the window";
  ASSERT_TRUE(Left().GetProgressBar() && Left().IsProgressRunning());

  struct {
    unsigned short percent = 0;
    bool copyMarked = false, estimated = false, playing = false, barGone = false, configMarked = false;
    String item;
    unsigned short percentAfterSwitch = 0;
  } seen;
  Step quit{[] { Application::Quit(); }};
  std::thread agenda([&] {
    callback->ProgressAction(ACT_MAKEFOLDER, 5, ByteString("program"));
    callback->ProgressAction(ACT_COPY, 40, ByteString("\xCE\xC4\xBC\xFE.txt"));  // 文件.txt in GBK
    {
      vos::LockGuard guard(Application::GetSolarMutex());
      seen.percent = Left().GetProgressBar()->GetPercent();
      seen.copyMarked = Marked(Left().GetLabel(1003));
    }
    // The main loop keeps its timers meanwhile: the item label's, the estimate's, then the
    // animation's.
    WaitUnderMutex([&] { return !Left().GetLabel(LeftWin::kItemLabel).GetText().IsEmpty(); });
    {
      vos::LockGuard guard(Application::GetSolarMutex());
      seen.item = Left().GetLabel(LeftWin::kItemLabel).GetText();
    }
    seen.estimated = WaitUnderMutex([&] { return Left().GetEstimate() != 9999999; });
    callback->StartRegister();
    seen.playing = WaitUnderMutex([&] { return Left().GetAnimator().IsPlaying(); });
    callback->ProgressTransfer(80);
    callback->EndRegister();
    {
      vos::LockGuard guard(Application::GetSolarMutex());
      seen.barGone = Left().GetProgressBar() == nullptr;
      seen.configMarked = Marked(Left().GetLabel(1004));
      seen.percentAfterSwitch = Left().GetPercentage();
    }
    Application::PostUserEvent(LINK(&quit, Step, Run));
  });
  std::atomic<bool> ended{false};
  std::thread watchdog([&] {
    for (int i = 0; i < 3000 && !ended; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!ended) Application::Quit();
  });
  Application::Execute();
  ended = true;
  agenda.join();
  watchdog.join();

  EXPECT_EQ(seen.percent, 40);
  EXPECT_TRUE(seen.copyMarked);
  EXPECT_EQ(seen.item, String(reinterpret_cast<const sal_Unicode*>(u"文件.txt")));
  EXPECT_TRUE(seen.estimated) << "the estimate's timer ran on the main loop";
  EXPECT_TRUE(seen.playing) << "the animation's timer ran on the main loop";
  EXPECT_TRUE(seen.barGone && seen.configMarked);
  EXPECT_EQ(seen.percentAfterSwitch, 40);

  callback.reset();
  EXPECT_FALSE(Left().GetProgressBar() || Left().GetAnimator().IsRunning());
  EXPECT_EQ(Left().GetSubMode(), SUBMODE_NONE);
  for (sal_uInt16 id : LeftWin::kLabelIds) EXPECT_FALSE(Left().GetLabel(id).IsVisible()) << id;
  app_->pWindow = nullptr;
}

// The brackets around help, configuration and component work mark their phases.
TEST_F(Callback, BracketsMarkTheirPhases) {
  SiCompiledScript script;
  const struct {
    void (UIAgendaCallback::*start)();
    void (UIAgendaCallback::*end)();
    sal_uInt16 label;
  } cases[] = {
      {&UIAgendaCallback::StartCompileHelp, &UIAgendaCallback::EndCompileHelp, 1001},
      {&UIAgendaCallback::StartRegister, &UIAgendaCallback::EndRegister, 1004},
      {&UIAgendaCallback::StartRegisterUNO, &UIAgendaCallback::EndRegisterUNO, 1013},
  };
  for (const auto& c : cases) {
    Left().ShowInstInfo(true, PANE_INSTALL, nullptr, 0, 0);
    UIAgendaCallback callback(window_.get(), &script, app_->pEnv.get());
    (callback.*c.start)();
    EXPECT_TRUE(Marked(Left().GetLabel(c.label))) << c.label;
    EXPECT_TRUE(Left().GetAnimator().IsRunning()) << c.label;
    (callback.*c.end)();
    EXPECT_TRUE(Marked(Left().GetLabel(c.label))) << c.label;
  }
}

// A script of `count` slides, each a bitmap "slideN.bmp" of the start folder (only the first
// is written: the callback looks for that one).
std::unique_ptr<SiCompiledScript> SlideScript(int count, const std::string& folder) {
  std::string text = "Installation\n  ProductName = \"Tollaby Office\";\n  ProductVersion = \"1.1\";\nend\nModule \"root\"\nend\n";
  for (int i = 1; i <= count; ++i)
    text += "Slide \"s" + std::to_string(i) + "\"\n  Bitmap = \"slide" + std::to_string(i) + ".bmp\";\n  Text = \"Slide " +
            std::to_string(i) + "\";\nend\n";
  auto script = std::make_unique<SiCompiledScript>();
  SiCompiler compiler(text);
  EXPECT_TRUE(compiler.CompileTo(script.get())) << compiler.GetError();
  const testpictures::Bytes bmp = testpictures::Bmp(4, 4, std::vector<std::uint32_t>(16, 0x3366CC));
  std::ofstream(folder + "/slide1.bmp", std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()), long(bmp.size()));
  return script;
}

// The slide (from 1) the column shows, 0 for none.
int ShownSlide(const SetupWindow& window, const SiCompiledScript& script) {
  const SiSlide* shown = window.GetContWin()->GetCurrentSlide();
  for (size_t i = 0; i < script.Slides().size(); ++i)
    if (script.Slides()[i].get() == shown) return int(i + 1);
  return 0;
}

// Percentages step the show: 3 slides change at 33 and 66 and keep the third at 99 and 100;
// 4 at 25, 50 and 75; 150 slides take one percent each instead of dividing by zero; and an
// update of an older workstation installation stays on the first.
TEST_F(Callback, SlidesFollowThePercentages) {
  const std::string folder = harness::MakeScratch("slides");
  app_->pEnv->StartPath = folder;
  app_->pEnv->NewInstallation = true;
  const struct {
    int count;
    int32_t installType;
    std::vector<std::pair<unsigned short, int>> steps;  // percent, slide shown after it
  } cases[] = {
      {3, 1, {{0, 1}, {32, 1}, {33, 2}, {65, 2}, {66, 3}, {98, 3}, {99, 3}, {100, 3}}},
      {4, 1, {{0, 1}, {24, 1}, {25, 2}, {50, 3}, {75, 4}, {100, 4}}},
      {150, 1, {{0, 1}, {1, 2}, {50, 51}, {99, 100}}},
      {4, 4, {{0, 1}, {25, 1}, {75, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " slides, install type " << c.installType);
    app_->pEnv->InstallType = c.installType;
    auto script = SlideScript(c.count, folder);
    UIAgendaCallback callback(window_.get(), script.get(), app_->pEnv.get());
    ASSERT_TRUE(callback.HasSlides());
    for (const auto& [percent, slide] : c.steps) {
      callback.ProgressTransfer(percent);
      EXPECT_EQ(ShownSlide(*window_, *script), slide) << percent << "%";
    }
  }
  app_->pEnv->InstallType = 1;
}

TEST_F(Callback, NoSlidesWithoutTheFirstBitmapOrForAChange) {
  const std::string folder = harness::MakeScratch("noslides");
  app_->pEnv->StartPath = folder;
  auto script = SlideScript(3, folder);
  app_->pEnv->NewInstallation = false;
  EXPECT_FALSE(UIAgendaCallback(window_.get(), script.get(), app_->pEnv.get()).HasSlides());
  app_->pEnv->NewInstallation = true;
  std::remove((folder + "/slide1.bmp").c_str());
  UIAgendaCallback callback(window_.get(), script.get(), app_->pEnv.get());
  EXPECT_FALSE(callback.HasSlides());
  callback.ProgressTransfer(50);
  EXPECT_EQ(window_->GetContWin()->GetCurrentSlide(), nullptr);
}

// Answers the next modal dialogs in order; each entry sees the dialog and ends it.
struct Answers {
  std::vector<std::function<void(Dialog&)>> steps;
  size_t next = 0;
  std::vector<std::string> seen;  // the kinds of dialog shown
  Answers() {
    SetDialogResponder([this](Dialog& dialog) {
      seen.push_back(dynamic_cast<SetupInsertDiskDialog*>(&dialog)  ? "disk"
                     : dynamic_cast<SetupExecErrorDialog*>(&dialog) ? "error"
                     : dynamic_cast<OverwriteFileDialog*>(&dialog)  ? "overwrite"
                     : dynamic_cast<GetAdminPasswordDlg*>(&dialog)  ? "password"
                                                                    : "other");
      if (next < steps.size())
        steps[next++](dialog);
      else
        dialog.EndDialog(RET_CANCEL);
    });
  }
  ~Answers() { SetDialogResponder({}); }
};

// The answer of the insert-disk dialog: OK with `path` typed, Cancel or Ignore.
std::function<void(Dialog&)> Disk(short answer, const std::string& path = std::string()) {
  return [answer, path](Dialog& dialog) {
    auto& disk = dynamic_cast<SetupInsertDiskDialog&>(dialog);
    if (answer == RET_OK) {
      disk.GetPathField().SetText(String::CreateFromAscii(path.c_str()));
      disk.GetOKButton().Click();
    } else if (answer == RET_CANCEL) {
      disk.GetCancelButton().Click();
    } else {
      disk.GetIgnoreButton().Click();
    }
  };
}

class CallbackDialogs : public Callback {
 protected:
  void SetUp() override {
    Callback::SetUp();
    app_->pWindow = window_.get();
    SetBoxResponder(&boxes_);
    Critical::AllocStaticInstance();
    Critical::GetStaticInstance()->SetFlag(Critical::NOEXIT, true);
  }
  void TearDown() override {
    Critical::GetStaticInstance()->SetFlag(Critical::NOEXIT, false);
    SetBoxResponder(nullptr);
    app_->pWindow = nullptr;
    Callback::TearDown();
  }
  ScriptedBoxResponder boxes_;
  SiCompiledScript script_;
};

// The medium's disk: OK takes the typed folder; Cancel with No goes on with the folder as
// it was, Cancel with Yes aborts; Ignore skips the file. A windowed response run reports
// the file (error 17) before it asks.
TEST_F(CallbackDialogs, ChangeDiskAnswers) {
  const struct {
    const char* name;
    bool responseRun;
    short disk, query;  // query 0: none asked
    int result;
    const char* source;
  } cases[] = {
      {"OK", false, RET_OK, 0, 0, "/media/disk2"},
      {"Cancel, No", false, RET_CANCEL, RET_NO, 0, "/media/disk1"},
      {"Cancel, Yes", false, RET_CANCEL, RET_YES, 1, "/media/disk1"},
      {"Ignore", false, SetupInsertDiskDialog::kIgnore, 0, 2, "/media/disk1"},
      {"-r with its window, OK", true, RET_OK, 0, 0, "/media/disk2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app_->pEnv->SourcePath = "/media/disk1";
    app_->pEnv->ResponseRun = c.responseRun;
    if (c.query) boxes_.Push(c.query);
    const int errorsBefore = Critical::GetStaticInstance()->LastError();
    Answers answers;
    answers.steps = {Disk(c.disk, "/media/disk2")};
    int result = -1;
    String errorText;
    UIAgendaCallback callback(window_.get(), &script_, app_->pEnv.get());
    RunOnAgendaThread([&] { result = callback.ChangeDisk(ByteString("/media/disk1/a.txt"), 0, ByteString("Tollaby Office 1.1")); });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(app_->pEnv->SourcePath, c.source);
    EXPECT_EQ(answers.seen, std::vector<std::string>{"disk"});
    if (c.responseRun) EXPECT_EQ(Critical::GetStaticInstance()->LastError(), Critical::DISK);
    (void)errorsBefore;
  }
  app_->pEnv->ResponseRun = false;
}

// The error part names the missing file, over the column, with three buttons.
TEST_F(CallbackDialogs, ChangeDiskShowsTheFileOverTheColumn) {
  app_->pEnv->SourcePath = "/media/disk1";
  Answers answers;
  String error, path;
  bool ignoreShown = false;
  Point at;
  Size size;
  answers.steps = {[&](Dialog& dialog) {
    auto& disk = dynamic_cast<SetupInsertDiskDialog&>(dialog);
    error = disk.GetErrorText().IsVisible() ? disk.GetErrorText().GetText() : String();
    path = disk.GetPathField().GetText();
    ignoreShown = disk.GetIgnoreButton().IsVisible();
    at = disk.OutputToScreenPixel(Point());
    size = disk.GetOutputSizePixel();
    disk.EndDialog(SetupInsertDiskDialog::kIgnore);
  }};
  UIAgendaCallback callback(window_.get(), &script_, app_->pEnv.get());
  RunOnAgendaThread([&] { callback.ChangeDisk(ByteString("/media/disk1/a.txt"), 0, ByteString("Tollaby")); });
  EXPECT_NE(error.Search(String::CreateFromAscii("/media/disk1/a.txt")), STRING_NOT_FOUND) << error;
  EXPECT_EQ(path, String::CreateFromAscii("/media/disk1"));
  EXPECT_TRUE(ignoreShown);
  const ContWin& column = *window_->GetContWin();
  const Point origin = column.OutputToScreenPixel(Point());
  const Size outer = column.GetOutputSizePixel();
  EXPECT_EQ(at, Point(origin.X() + std::max(0L, (outer.Width() - size.Width()) / 2),
                      origin.Y() + std::max(0L, (outer.Height() - size.Height()) / 2)));
}

// The archive: a folder without it is asked again, Cancel with No too; a folder with it ends
// the loop with the archive handed to the environment; Cancel with Yes gives up. A
// response run and a run without a window report error 17 and answer false.
TEST_F(CallbackDialogs, RequestBigFileLoopsUntilTheArchiveIsThere) {
  const std::string folder = harness::MakeScratch("bigfile");
  const std::string empty = harness::MakeScratch("bigfile-empty");
  // An archive of no members is enough to be found and opened.
  std::ofstream(folder + "/office.arc", std::ios::binary) << "SETUP-ARCHIVE 1\n";
  ArchDirectory probe;
  ASSERT_TRUE(probe.SetArchFile(folder + "/office.arc")) << probe.GetError();
  app_->pEnv->SourcePath = "/media/gone/office.arc";
  boxes_.Push(RET_NO);
  Answers answers;
  answers.steps = {Disk(RET_OK, empty), Disk(RET_CANCEL), Disk(RET_OK, folder)};
  bool result = false;
  UIAgendaCallback callback(window_.get(), &script_, app_->pEnv.get());
  RunOnAgendaThread([&] { result = callback.RequestBigFile(ByteString("Tollaby")); });
  EXPECT_TRUE(result);
  EXPECT_EQ(app_->pEnv->SourcePath, folder + "/office.arc");
  ASSERT_TRUE(app_->pEnv->GetArchive());
  EXPECT_EQ(app_->pEnv->GetFindArch(), &FindArch);
  EXPECT_EQ(answers.seen.size(), 3u);

  Answers giveUp;
  boxes_.Push(RET_YES);
  app_->pEnv->SourcePath = "/media/gone/office.arc";
  RunOnAgendaThread([&] { result = callback.RequestBigFile(ByteString("Tollaby")); });
  EXPECT_FALSE(result);
  EXPECT_EQ(giveUp.seen.size(), 1u);

  app_->pEnv->ResponseRun = true;
  EXPECT_FALSE(callback.RequestBigFile(ByteString("Tollaby")));
  EXPECT_EQ(Critical::GetStaticInstance()->LastError(), Critical::DISK);
  app_->pEnv->ResponseRun = false;
}

SiAction Action(SiActionType type, const char* file, const char* folder = "program") {
  SiAction action;
  action.Type = type, action.DirName = folder, action.FileName = file;
  return action;
}

// Errors of actions and registrations: the dialog's buttons give retry, abort, ignore; a
// font that does not unpack, in any case, shows nothing; a response run shows nothing and
// reports the action's code.
TEST_F(CallbackDialogs, ErrorsPerType) {
  constexpr short kNone = -1;
  app_->pEnv->DestPath = "/opt/tollaby";
  const struct {
    SiActionType type;
    const char* file;
    bool responseRun;
    short button;  // the dialog's answer; kNone when no dialog may show
    int result;
    int32_t code;  // the critical error of a response run
  } cases[] = {
      {ACT_MAKEFOLDER, "", false, SetupExecErrorDialog::kRetry, 2, 0},
      {ACT_COPY, "a.txt", false, RET_CANCEL, 1, 0},
      {ACT_UNPACK, "pack.zip", false, SetupExecErrorDialog::kIgnore, 0, 0},
      {ACT_UNPACK, "face.ttf", false, kNone, 0, 0},
      {ACT_UNPACK, "FACE.TtF", false, kNone, 0, 0},
      {ACT_MAKEFOLDER, "", true, kNone, 0, Critical::FOLDER},
      {ACT_COPY, "a.txt", true, kNone, 0, Critical::COPY},
      {ACT_UNPACK, "pack.zip", true, kNone, 0, Critical::UNPACK},
      {ACT_DELETE, "a.txt", false, kNone, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.file << (c.responseRun ? " response run" : ""));
    app_->pEnv->ResponseRun = c.responseRun;
    String message;
    Answers answers;
    answers.steps = {[&](Dialog& dialog) {
      auto& error = dynamic_cast<SetupExecErrorDialog&>(dialog);
      message = error.GetMessage().GetText();
      if (c.button == SetupExecErrorDialog::kRetry) error.GetRetryButton().Click();
      else if (c.button == SetupExecErrorDialog::kIgnore) error.GetIgnoreButton().Click();
      else error.EndDialog(RET_CANCEL);
    }};
    SiAction action = Action(c.type, c.file);
    int result = -1;
    UIAgendaCallback callback(window_.get(), &script_, app_->pEnv.get());
    RunOnAgendaThread([&] { result = callback.ExecutionError(&action); });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(answers.seen.size(), c.button != kNone ? 1u : 0u);
    if (c.button != kNone && c.type == ACT_COPY) {
      EXPECT_NE(message.Search(String::CreateFromAscii("a.txt")), STRING_NOT_FOUND);
      EXPECT_NE(message.Search(String::CreateFromAscii("/opt/tollaby/program")), STRING_NOT_FOUND);
    }
    if (c.code) EXPECT_EQ(Critical::GetStaticInstance()->LastError(), c.code);
  }
  app_->pEnv->ResponseRun = false;

  // A component that does not register: the message names it.
  String message;
  Answers answers;
  answers.steps = {[&](Dialog& dialog) {
    auto& error = dynamic_cast<SetupExecErrorDialog&>(dialog);
    message = error.GetMessage().GetText();
    error.GetRetryButton().Click();
  }};
  int result = -1;
  UIAgendaCallback callback(window_.get(), &script_, app_->pEnv.get());
  RunOnAgendaThread([&] { result = callback.ErrorRegisterUnoComponent(ByteString("libtollaby.so")); });
  EXPECT_EQ(result, 2);
  EXPECT_NE(message.Search(String::CreateFromAscii("libtollaby.so")), STRING_NOT_FOUND) << message;
  app_->pEnv->ResponseRun = true;
  EXPECT_EQ(callback.ErrorRegisterUnoComponent(ByteString("libtollaby.so")), 0);
  app_->pEnv->ResponseRun = false;
}

// A file of `size` bytes modified at 2026-12-31 12:30:00 local time.
void WriteFile(const std::string& path, uint64_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(size, 'x');
  struct tm when = {};
  when.tm_year = 126, when.tm_mon = 11, when.tm_mday = 31, when.tm_hour = 12, when.tm_min = 30, when.tm_isdst = -1;
  struct utimbuf times = {mktime(&when), mktime(&when)};
  utime(path.c_str(), &times);
}

// The overwrite decision on a real file of 1000 bytes from 2026-12-31 12:30:00: the rules
// that decide without asking, then the question and what its answers leave for the run.
TEST_F(CallbackDialogs, OverwriteDecisions) {
  const std::string folder = harness::MakeScratch("overwrite");
  const std::string existing = folder + "/readme.txt";
  WriteFile(existing, 1000);
  constexpr uint32_t kDate = 20261231, kTime = 123000;
  const uint64_t big = uint64_t(5) << 30;  // ten times this is past 32 bits
  const struct {
    const char* name;
    uint32_t flags;
    uint64_t size;
    uint32_t date, time;
    std::vector<SiFileSize> sizes;
    bool asked;
    bool result;
  } cases[] = {
      {"always", SiFile::FLAG_OVERWRITE, 5, kDate, kTime, {}, false, true},
      {"always, but an exception", SiFile::FLAG_OVERWRITE | SiFile::FLAG_OVERWRITE_EXCEPTION, 5, kDate, 0, {}, true, false},
      {"always in any case", SiFile::FLAG_OVERWRITE_ALWAYS | SiFile::FLAG_OVERWRITE_EXCEPTION, 5, kDate, 0, {}, false, true},
      {"the same file", 0, 1000, kDate, kTime, {}, false, true},
      {"the same file, compared", SiFile::FLAG_COMPARE, 1000, kDate, kTime, {}, false, false},
      {"compared, the same size", SiFile::FLAG_COMPARE, 1000, 20200101, 0, {}, false, false},
      {"compared, more than ten times larger", SiFile::FLAG_COMPARE, 10001, kDate, 0, {}, false, true},
      {"compared, ten times smaller", SiFile::FLAG_COMPARE, 99, kDate, 0, {}, false, false},
      {"compared, near in size", SiFile::FLAG_COMPARE, 1500, kDate, 0, {}, true, false},
      {"compared, past 32 bits", SiFile::FLAG_COMPARE, big, kDate, 0, {}, false, true},
      {"per language, the matching entry", SiFile::FLAG_COMPARE | SiFile::FLAG_LANGUAGE_SIZES, 5, kDate, 0,
       {{"readme.txt", 20000}, {"other.txt", 1000}}, false, true},
      {"per language, none matching", SiFile::FLAG_COMPARE | SiFile::FLAG_LANGUAGE_SIZES, 1000, kDate, 0, {{"other.txt", 5}}, false, false},
      {"not compared", 0, 1500, kDate, 0, {}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SiFile file;
    file.Flags = c.flags, file.Size = c.size, file.Date = c.date, file.Time = c.time, file.Sizes = c.sizes;
    Answers answers;
    answers.steps = {[](Dialog& dialog) { dynamic_cast<OverwriteFileDialog&>(dialog).GetAnswerButton(OverwriteFileDialog::SKIP).Click(); }};
    bool result = !c.result;
    UIAgendaCallback callback(window_.get(), &script_, app_->pEnv.get());
    RunOnAgendaThread([&] { result = callback.OverwriteFile(ByteString(existing.c_str()), &file); });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(answers.seen.size(), c.asked ? 1u : 0u);
  }

  // The answers: "all" holds for the rest of the run, a plain one asks again; closing the
  // dialog without an answer skips the file.
  SiFile file;
  file.Size = 1500;
  const struct {
    std::function<void(Dialog&)> answer;
    bool first, second;
    size_t asked;
  } answers[] = {
      {[](Dialog& d) { dynamic_cast<OverwriteFileDialog&>(d).GetAnswerButton(OverwriteFileDialog::OVERWRITE_ALL).Click(); }, true, true, 1},
      {[](Dialog& d) { dynamic_cast<OverwriteFileDialog&>(d).GetAnswerButton(OverwriteFileDialog::SKIP_ALL).Click(); }, false, false, 1},
      {[](Dialog& d) { dynamic_cast<OverwriteFileDialog&>(d).GetAnswerButton(OverwriteFileDialog::OVERWRITE).Click(); }, true, false, 2},
      {[](Dialog& d) { vcl::test::Key(d, KEY_ESCAPE); }, false, false, 2},
  };
  for (size_t i = 0; i < std::size(answers); ++i) {
    SCOPED_TRACE(i);
    Answers responder;
    responder.steps = {answers[i].answer};
    bool first = false, second = false;
    UIAgendaCallback callback(window_.get(), &script_, app_->pEnv.get());
    RunOnAgendaThread([&] {
      first = callback.OverwriteFile(ByteString(existing.c_str()), &file);
      second = callback.OverwriteFile(ByteString(existing.c_str()), &file);
    });
    EXPECT_EQ(first, answers[i].first);
    EXPECT_EQ(second, answers[i].second);
    EXPECT_EQ(responder.seen.size(), answers[i].asked);
  }

  // An update, a patch and a response run overwrite without asking.
  Answers none;
  UIAgendaCallback callback(window_.get(), &script_, app_->pEnv.get());
  app_->pEnv->UpdateFound = true;
  EXPECT_TRUE(callback.OverwriteFile(ByteString(existing.c_str()), &file));
  app_->pEnv->UpdateFound = false;
  app_->pEnv->InstallMode = IM_PATCH;
  EXPECT_TRUE(callback.OverwriteFile(ByteString(existing.c_str()), &file));
  app_->pEnv->InstallMode = IM_NONE;
  app_->pEnv->ResponseRun = true;
  EXPECT_TRUE(callback.OverwriteFile(ByteString(existing.c_str()), &file));
  app_->pEnv->ResponseRun = false;
  EXPECT_TRUE(none.seen.empty());
}

// The password: typed into a masked field, handed back once, the field wiped; nothing of
// it reaches standard error or the dialog's drawing.
TEST_F(CallbackDialogs, AdminPasswordIsMaskedAndCleared) {
  const String secret = String::CreateFromAscii("s3cret-Pw");
  bool masked = false;
  std::vector<String> drawn;
  Edit* field = nullptr;
  Answers answers;
  answers.steps = {[&](Dialog& dialog) {
    auto& password = dynamic_cast<GetAdminPasswordDlg&>(dialog);
    field = &password.GetPasswordField();
    masked = field->IsPassword();
    vcl::test::Type(*field, secret);
    DrawRecorder recorder;
    field->SetRecorder(&recorder);
    field->Invalidate();
    field->Update();
    field->SetRecorder(nullptr);
    for (const DrawRecord& record : recorder.Of(DrawRecord::Text)) drawn.push_back(record.text);
    vcl::test::Key(dialog, KEY_RETURN);
  }};
  ByteString typed;
  UIAgendaCallback callback(window_.get(), &script_, app_->pEnv.get());
  testing::internal::CaptureStderr();
  RunOnAgendaThread([&] { typed = callback.GetAdminPassword(); });
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(masked);
  EXPECT_EQ(typed.str(), "s3cret-Pw");
  EXPECT_EQ(errors.find("s3cret"), std::string::npos);
  for (const String& text : drawn) EXPECT_EQ(text.Search(String::CreateFromAscii("s3cret")), STRING_NOT_FOUND);

  UIAgendaCallback windowless(nullptr, &script_, app_->pEnv.get());
  EXPECT_TRUE(windowless.GetAdminPassword().IsEmpty());
}

// A part of the big archive that is missing: the dialog over the column asks until OK
// names a folder (the run takes it as its source) or the user gives up (the run aborts).
TEST_F(CallbackDialogs, FindArchAsksForTheFolder) {
  app_->pAgenda = std::make_unique<SiAgenda>(new UIAgendaCallback(nullptr, &script_, app_->pEnv.get()), Link(), 0,
                                             app_->pEnv.get());
  const struct {
    std::vector<std::function<void(Dialog&)>> steps;
    std::vector<short> boxes;
    const char* result;
    bool aborted;
  } cases[] = {
      {{Disk(SetupInsertDiskDialog::kIgnore), Disk(RET_OK, "/media/disk2")}, {}, "/media/disk2", false},
      {{Disk(RET_CANCEL), Disk(RET_OK, "/media/disk3")}, {RET_NO}, "/media/disk3", false},
      {{Disk(RET_CANCEL)}, {RET_YES}, nullptr, true},
  };
  for (const auto& c : cases) {
    Answers answers;
    answers.steps = c.steps;
    for (short box : c.boxes) boxes_.Push(box);
    const char* found = nullptr;
    std::string result;
    RunOnAgendaThread([&] {
      found = FindArch(nullptr, "/media/disk1/part2.arc");
      result = found ? found : "";
    });
    EXPECT_EQ(result, c.result ? c.result : "");
    EXPECT_EQ(found == nullptr, c.result == nullptr);
    EXPECT_EQ(app_->pAgenda->IsAborted(), c.aborted);
    if (app_->pAgenda->IsAborted()) {
      app_->pAgenda = std::make_unique<SiAgenda>(new UIAgendaCallback(nullptr, &script_, app_->pEnv.get()), Link(), 0,
                                                 app_->pEnv.get());
    }
    EXPECT_EQ(answers.seen.size(), c.steps.size());
  }
  app_->pAgenda.reset();
}

}  // namespace
