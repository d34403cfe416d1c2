#include <vcl/optionalcomponent.hxx>

#include <mutex>

namespace {

std::mutex mutex;
OptionalComponentStarter& Starter() {
  static OptionalComponentStarter starter;
  return starter;
}

}  // namespace

bool InitOptionalComponent(bool showCancelChoice, bool& userQuit) {
  userQuit = false;
  OptionalComponentStarter starter;
  {
    std::lock_guard lock(mutex);
    starter = Starter();
  }
  return starter ? starter(showCancelChoice, userQuit) : true;
}

void SetOptionalComponentStarter(OptionalComponentStarter starter) {
  std::lock_guard lock(mutex);
  Starter() = std::move(starter);
}
