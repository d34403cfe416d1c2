// The DLL's exports (C calling convention; by name and by ordinal 1 and 2).
#pragma once

extern "C" {
// Opens the dictionary window on the caller's thread until it is closed, or brings an open
// one forward. Always 1.
int TbStartThesaurus(const char* baseFolder, const char* word);
// Deletes a file; non-zero on success, 0 for NULL.
int TbWinDeleteFile(const char* path);
}
