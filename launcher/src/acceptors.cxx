// The acceptor registry keeps the accept strings until the office can take connections.
// The acceptor service itself comes with the connection work; until then a string is only
// recorded, so nothing listens.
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

void enableAcceptors() {}

void clearAcceptors() {
  std::lock_guard lock(registryMutex);
  registry().clear();
}

}  // namespace desktop
