// Every start logs in: this launcher knows no central configuration to log in to, so there
// is no dialog and no password (see the README's "does not do"). Tests put a login of their
// own in its place.
#include "centrallogin.hxx"

#include <mutex>

namespace desktop {

namespace {
std::mutex loginMutex;
std::function<bool(bool)>& replacement() {
  static std::function<bool(bool)> login;
  return login;
}
}  // namespace

bool centralLogin(bool forced) {
  std::function<bool(bool)> login;
  {
    std::lock_guard lock(loginMutex);
    login = replacement();
  }
  return login ? login(forced) : true;
}

void setCentralLoginForTesting(std::function<bool(bool)> login) {
  std::lock_guard lock(loginMutex);
  replacement() = std::move(login);
}

}  // namespace desktop
