// The agenda callback with the main window (headless): a fake agenda on a thread of its own
// drives it while the main loop runs the timers, as the engine's worker does in a run with
// a user interface; the register, help and component brackets mark their phases; and the
// window shows the progress only while the callback lives.
#include "harness.hxx"
#include "uicallback.hxx"
#include "windowfixture.hxx"

#include <setup/progressbar.hxx>
#include <setup/script.hxx>

#include <vos/mutex.hxx>

#include <atomic>
#include <chrono>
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

}  // namespace
