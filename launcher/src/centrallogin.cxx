// An installation without a central configuration needs no login; the login dialog and its
// password cache come with the central-configuration work.
#include "centrallogin.hxx"

namespace desktop {

bool centralLogin(bool) { return true; }

}  // namespace desktop
