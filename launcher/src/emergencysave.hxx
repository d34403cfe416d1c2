// Saving the modified documents when the office crashes.
#pragma once

namespace desktop {

// Stores a copy of every modified document in the backup folder; false when it was already
// running (a crash during the save).
bool emergencySave(int flags);

}  // namespace desktop
