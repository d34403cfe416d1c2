// Saving the open documents when the office crashes, or when it is asked to, so that the
// next start can offer them back.
#pragma once

namespace desktop {

// Flag bits of emergencySave.
inline constexpr int kSaveModified = 1;      // store a copy of every modified document
inline constexpr int kRecordUnmodified = 2;  // record the others as they are (backup = source)

// Stores a copy of each modified document in the backup folder (kSaveModified) and records
// each document in the recovery list. True when the save ran, whatever became of single
// documents, and at once without saving while a save on request has already run (see
// below); false when it did not run: the toolkit is not running, no flag bit is set, the
// desktop cannot be reached, or a save is running already (a crash during the save).
bool emergencySave(int flags);
// Set from the result of a save on request ("SaveDocuments"): a crash after it saves nothing
// more.
bool isEmergencySaveDone();
void setEmergencySaveDone(bool done);

}  // namespace desktop
