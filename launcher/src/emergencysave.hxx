// Saving the modified documents when the office crashes, or when it is asked to.
#pragma once

namespace desktop {

// Stores a copy of every modified document in the backup folder. True when the save ran, and
// at once without saving while a save on request has already run (see below); false when it
// was already running (a crash during the save).
bool emergencySave(int flags);
// Set from the result of a save on request ("SaveDocuments"): a crash after it saves nothing
// more.
bool isEmergencySaveDone();
void setEmergencySaveDone(bool done);

}  // namespace desktop
