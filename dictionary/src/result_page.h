// The result page: "word.htm" in the Page folder, assembled from built-in templates and
// written in GBK exactly as the texts are held.
#pragma once

#include "dictionary.h"

extern const char* const ResultPageTemplate;
extern const char* const DictionaryTableTemplate;
extern const char* const EntryRowsTemplate;
extern const char* const SenseLineTemplate;

// "/" to "\", "%20" to a space, and "file:\\\" removed: a base folder handed over as a file
// address becomes a plain path.
CString NormalizePath(const CString& path);
// The page's path under `baseFolder`, normalised as the page writer opens it.
CString ResultPagePath(const CString& baseFolder);
// The whole page for the two dictionaries, English to Chinese first.
CString BuildResultPage(const CDictionary& englishChinese, const CDictionary& chineseEnglish);
// Writes the page; 1 when written, 0 when the file cannot be created.
int WriteResultPage(const CString& baseFolder, const CDictionary& englishChinese, const CDictionary& chineseEnglish);
