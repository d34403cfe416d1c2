// The login to a central configuration server, when the installation uses one.
#pragma once

namespace desktop {

// False when the user could not log in and start-up must end.
bool centralLogin(bool forced);

}  // namespace desktop
