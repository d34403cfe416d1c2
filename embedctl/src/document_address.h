// Which addresses a page may hand the office as a document to open, insert or show.
#pragma once

// True when `address` begins, after leading blanks and in any case, with "file:", "http:",
// "https:", "ftp:" or "private:factory/": documents and pictures, and the office's new
// documents. Everything else (the office's commands and scripts, and schemes nobody thought
// of) is refused, so a page can never make the office run something.
bool IsDocumentAddress(const wchar_t* address);
