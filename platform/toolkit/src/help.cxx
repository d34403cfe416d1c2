#include <vcl/help.hxx>

#include <atomic>

namespace {
Help builtIn;
std::atomic<Help*> installed{nullptr};
}  // namespace

bool Help::Start(const String&, const Window*) { return false; }

Help& Help::Get() {
  Help* help = installed.load();
  return help ? *help : builtIn;
}

Help* Help::Set(Help* help) { return installed.exchange(help); }
