// An installation without a central configuration needs no login; the login dialog and its
// password cache come with the central-configuration work.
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
