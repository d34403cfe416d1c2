// The acceptor registry keeps the accept strings it is given and forgets those it is told
// to remove. It starts no acceptor service: nothing listens for connections (see the
// README's "does not do").
#include "acceptors.hxx"

#include <mutex>
#include <set>

namespace desktop {

namespace {
std::mutex registryMutex;
std::set<rtl::OUString>& registry() {
  static std::set<rtl::OUString> accepted;
  return accepted;
}
}  // namespace

void startAcceptor(const rtl::OUString& acceptString) {
  std::lock_guard lock(registryMutex);
  registry().insert(acceptString);
}

void removeAcceptor(const rtl::OUString& acceptString) {
  std::lock_guard lock(registryMutex);
  if (acceptString.equalsAscii("all")) {
    registry().clear();
  } else {
    registry().erase(acceptString);
  }
}

void enableAcceptors() {}

void clearAcceptors() {
  std::lock_guard lock(registryMutex);
  registry().clear();
}

std::vector<rtl::OUString> acceptorStrings() {
  std::lock_guard lock(registryMutex);
  return std::vector<rtl::OUString>(registry().begin(), registry().end());
}

}  // namespace desktop
