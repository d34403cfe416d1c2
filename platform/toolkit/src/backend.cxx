// The choice of the display backend, and the headless one: its frames show nothing, so
// windows live in their buffers only (tests read them, and inject input through
// vcl/testhooks.hxx).
#include <atomic>

#include <vcl/dialog.hxx>
#include <vcl/svapp.hxx>

#include <cstdlib>
#include <cstring>

#include "scheduler.hxx"
#include "windowimpl.hxx"

namespace vcl::detail {

namespace {

class HeadlessFrame : public NativeFrame {
 public:
  void SetTitle(const String&) override {}
  void SetPosSize(const Point&, const Size&) override {}
  void Show(bool) override {}
  void Present(const Region&) override {}
  void ToTop() override {}
};

class HeadlessBackend : public Backend {
 public:
  bool IsHeadless() const override { return true; }
  std::unique_ptr<NativeFrame> CreateFrame(Frame&) override { return std::make_unique<HeadlessFrame>(); }
};

std::unique_ptr<Backend>& Current() {
  static std::unique_ptr<Backend> backend = MakeHeadlessBackend();
  return backend;
}

WindowBoxResponder windowBoxes;

}  // namespace

// TOOLKIT_HEADLESS (any value but "" and "0") keeps a program's windows in their buffers
// even with a display: for programs that scripts and tests run, which nobody watches.
bool HeadlessByEnvironment() {
  const char* value = std::getenv("TOOLKIT_HEADLESS");
  return value && *value && std::strcmp(value, "0") != 0;
}

namespace {

BoxResponder* boxesBefore = nullptr;

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

namespace {
std::atomic<unsigned long> colorCountOverride{0};
}

void SetColorCountOverride(unsigned long count) { colorCountOverride = count; }

unsigned long ColorCount() {
  const unsigned long forced = colorCountOverride;
  return forced ? forced : CurrentBackend().ColorCount();
}

Backend& CurrentBackend() { return *Current(); }

void SetBackend(std::unique_ptr<Backend> backend) {
  Current() = backend ? std::move(backend) : MakeHeadlessBackend();
  Backend& now = *Current();
  Scheduler::Hook dispatch = [] { return CurrentBackend().Dispatch(); };
  Scheduler::Get().SetInput(now.ConnectionFd(), now.IsHeadless() ? nullptr : dispatch);
}

}  // namespace vcl::detail

bool Application::InitVCL() {
  vos::LockGuard solar(GetSolarMutex());
  using namespace vcl::detail;
  if (!CurrentBackend().IsHeadless()) return true;
  if (IsHeadlessModeEnabled() || vcl::detail::HeadlessByEnvironment()) return false;
  std::unique_ptr<Backend> x11 = MakeX11Backend();
  if (!x11) return false;
  SetBackend(std::move(x11));
  boxesBefore = SetBoxResponder(&windowBoxes);
  return true;
}

void Application::DeInitVCL() {
  vos::LockGuard solar(GetSolarMutex());
  using namespace vcl::detail;
  if (CurrentBackend().IsHeadless()) return;
  BoxResponder* current = SetBoxResponder(boxesBefore);
  if (current != &windowBoxes) SetBoxResponder(current);  // someone else's front end stays
  boxesBefore = nullptr;
  SetBackend(nullptr);
}

bool Application::IsHeadlessBackend() { return vcl::detail::CurrentBackend().IsHeadless(); }
