// Writing records of the script format, for the database and for SiRecordText.
#pragma once

#include <string>

struct SiDeclarator;

namespace setup::record {

// `  Key = "value";` (nothing for an empty value).
void Key(std::string& out, const char* key, const std::string& value);
// `  Key = 12;`
void Number(std::string& out, const char* key, unsigned long long value);
// `  Key = 1;` when set, nothing otherwise.
void Flag(std::string& out, const char* key, bool value);
// The record's first line: its kind and its quoted id.
void Begin(std::string& out, const char* kind, const SiDeclarator& declarator);

}  // namespace setup::record
