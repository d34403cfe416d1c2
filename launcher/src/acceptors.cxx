#include "acceptors.hxx"

#include <map>
#include <mutex>

#include <dez/ada/vivu/lang/XInitialization.hxx>

#include "officeservices.hxx"

namespace desktop {

namespace {

using namespace dez::ada::vivu;
using rtl::OUString;

struct AcceptorRegistry {
  std::mutex mutex;
  std::map<OUString, uno::Reference<lang::XInitialization>> acceptors;
  bool enabled = false;
};

AcceptorRegistry& Registry() {
  static AcceptorRegistry registry;
  return registry;
}

// The lines of an accept string, without empty ones.
std::vector<OUString> Lines(const OUString& text) {
  std::vector<OUString> lines;
  sal_Int32 index = 0;
  while (index >= 0) {
    OUString line = text.getToken(0, u'\n', index);
    if (!line.isEmpty()) lines.push_back(line);
  }
  return lines;
}

// Under the registry's mutex.
void InitializeAll(AcceptorRegistry& registry, const uno::Sequence<uno::Any>& arguments) {
  for (auto it = registry.acceptors.begin(); it != registry.acceptors.end();) {
    try {
      it->second->initialize(arguments);
      ++it;
    } catch (const uno::Exception&) {
      it = registry.acceptors.erase(it);
    }
  }
}

}  // namespace

void startAcceptor(const OUString& acceptString) {
  AcceptorRegistry& registry = Registry();
  for (const OUString& accept : Lines(acceptString)) {
    std::lock_guard lock(registry.mutex);
    if (registry.acceptors.count(accept)) continue;
    try {
      uno::Reference<lang::XInitialization> acceptor(createOfficeService(u"dez.ada.vivu.office.Acceptor"), uno::UNO_QUERY);
      if (!acceptor.is()) continue;
      acceptor->initialize(uno::Sequence<uno::Any>{uno::Any(accept), uno::Any(registry.enabled)});
      registry.acceptors.emplace(accept, acceptor);
    } catch (const uno::Exception&) {
      // Not registered: the same string may be started again later.
    }
  }
}

void removeAcceptor(const OUString& acceptString) {
  AcceptorRegistry& registry = Registry();
  for (const OUString& accept : Lines(acceptString)) {
    std::lock_guard lock(registry.mutex);
    if (accept.equalsAscii("all")) {
      registry.acceptors.clear();
    } else {
      registry.acceptors.erase(accept);
    }
  }
}

void enableAcceptors() {
  AcceptorRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  if (registry.enabled) return;
  registry.enabled = true;
  InitializeAll(registry, uno::Sequence<uno::Any>{uno::Any(true)});
}

void initializeAcceptors(const uno::Sequence<uno::Any>& arguments) {
  AcceptorRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  InitializeAll(registry, arguments);
}

void clearAcceptors() {
  AcceptorRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  registry.acceptors.clear();
}

std::vector<OUString> acceptorStrings() {
  AcceptorRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  std::vector<OUString> strings;
  for (const auto& entry : registry.acceptors) strings.push_back(entry.first);
  return strings;
}

void resetAcceptorsForTesting() {
  AcceptorRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  registry.acceptors.clear();
  registry.enabled = false;
}

}  // namespace desktop
