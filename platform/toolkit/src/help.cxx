#include <vcl/help.hxx>

#include <atomic>

namespace {
Help builtIn;
std::atomic<Help*> installed{nullptr};
std::atomic<bool> balloons{false};
}  // namespace

bool Help::Start(const String&, const Window*) { return false; }

Help& Help::Get() {
  Help* help = installed.load();
  return help ? *help : builtIn;
}

Help* Help::Set(Help* help) { return installed.exchange(help); }

void Help::EnableBalloonHelp() { balloons = true; }
void Help::DisableBalloonHelp() { balloons = false; }
bool Help::IsBalloonHelpEnabled() { return balloons; }
