// The fake office's text documents: a model with its text and fields, tables, graphics, form
// buttons and settings, read from and stored to document files (document_file.h).
#pragma once

#include <string>

#include "objects.h"

namespace fake {

// The path a "file:///" address names ("/" become "\"); "" for any other address.
std::wstring PathOfUrl(const std::wstring& url);

// The office's type of what an address names: "" when the fake cannot load it.
std::wstring DetectType(const std::wstring& url);

// A new document: read from the file a "file:///" address names, or empty for a
// "private:factory/" address. Null, with the reason in `why`, when there is none to be had.
Object* OpenDocument(const std::wstring& url, std::wstring& why);
Object* EmptyDocument();

// The visible cursor of a view on `document`.
Object* MakeViewCursor(Object* document);

// `document` as its document file would hold it; "" when it is no document.
std::wstring DocumentFile(Object* document);

}  // namespace fake
