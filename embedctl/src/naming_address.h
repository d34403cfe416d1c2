// How a page names a part of the document for the naming methods: "TABLES[" table "]." cell
// (TABLES[Table1].B2) or "FIELDS[" name "]." member (FIELDS[Applicant].Content).
#pragma once

#include <string>

struct NamingAddress {
  enum class Kind { kNone, kTables, kFields };
  Kind kind = Kind::kNone;
  // Between the first "[" (the start when there is none) and the last "]" after it (the end
  // when there is none), so FIELDS[a[1]].Hint names the field a[1].
  std::wstring name;
  // What follows the "." right after the "]" that closes the name, so dotted names such as
  // FIELDS[a.b].Content work; without that "]." the member is the whole address, which is no
  // member word.
  std::wstring member;
};

// The keyword is the address's start, in capitals exactly; anything else is kNone. The address
// is read as the page wrote it (`length` characters), not in its 8-bit form, where the trail
// byte of a double-byte character can look like a bracket.
NamingAddress ReadNamingAddress(const wchar_t* address, std::size_t length);
