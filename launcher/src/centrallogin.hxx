// The login to a central configuration server, when the installation uses one.
#pragma once

#include <functional>

namespace desktop {

// False when the user could not log in and start-up must end.
bool centralLogin(bool forced);

// For tests of what start-up does when the login fails: the login to run instead (empty
// restores the built-in one).
void setCentralLoginForTesting(std::function<bool(bool forced)> login);

}  // namespace desktop
