// What the tests of the main window share: an application with the texts of "set", the
// window with its panes (headless unless the test put the toolkit on a display), the solar
// mutex held as the main thread holds it, and one pinned font.
#pragma once

#include "setupapp.hxx"
#include "setupwindow.hxx"

#include <fixture.hxx>

#include <vcl/graph.hxx>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

class WithWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::GetSolarMutex().acquire();
    Application::SetSettings(PinnedSettings());
    app_ = std::make_unique<SetupApp>();
    ASSERT_TRUE(app_->LoadResources());
    app_->pEnv->DisplayName = "Tollaby Office 1.1";
    window_ = std::make_unique<SetupWindow>();
    window_->InitChildren(app_->pResMgr);
  }
  void TearDown() override {
    window_.reset();
    app_.reset();
    Timer::SetClock({});
    Application::Reschedule();
    static_cast<SolarMutex&>(Application::GetSolarMutex()).ReleaseAll();
  }

  LeftWin& Left() const { return *window_->GetLeftWin(); }
  // The desktop's style changes as `change` says.
  static void ChangeStyle(const std::function<void(StyleSettings&)>& change) {
    ToolkitSettings settings = Application::GetSettings();
    StyleSettings style = settings.GetStyleSettings();
    change(style);
    settings.SetStyleSettings(style);
    Application::SetSettings(settings);
  }
  HeadWin& Head() const { return *window_->GetHeadWin(); }

  // Frame `index` of a built-in animation, as it shows on the screen.
  static Bitmap AnimationFrame(bool highContrast, size_t index) {
    Graphic graphic;
    EXPECT_TRUE(ImportGIF(highContrast ? pProgressAnimHC : pProgressAnim, kProgressAnimSize, graphic));
    const Animation& animation = graphic.GetAnimation();
    return index < animation.frames.size() ? animation.frames[index].bitmap : Bitmap();
  }

  std::unique_ptr<SetupApp> app_;
  std::unique_ptr<SetupWindow> window_;
};

// A clock the test moves by hand.
struct ManualClock {
  std::atomic<std::uint64_t> now{1000};
  ManualClock() {
    Timer::SetClock([this] { return now.load(); });
  }
  ~ManualClock() { Timer::SetClock({}); }
  // Moves on and runs what came due.
  void Advance(std::uint64_t ms) {
    now += ms;
    Application::Reschedule();
  }
};

// Runs `work` on a thread of its own, as the engine's agenda thread runs, while this thread
// runs the main loop (timers, dialogs' input) until the work is done; at most 30 seconds.
// The caller holds the solar mutex, as the main thread does.
inline void RunOnAgendaThread(const std::function<void()>& work) {
  std::atomic<bool> done{false};
  std::thread agenda([&] {
    work();
    done = true;
    Application::PostUserEvent(Link(nullptr, [](void*, void*) -> long {
      Application::Quit();
      return 0;
    }));
  });
  std::thread watchdog([&] {
    for (int i = 0; i < 3000 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!done) Application::Quit();
  });
  Application::Execute();
  agenda.join();
  watchdog.join();
  EXPECT_TRUE(done) << "the agenda thread did not finish";
}
