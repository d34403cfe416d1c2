/*
 * Checks how ReadNamingAddress splits an address into kind, name and member. One test walks a
 * table of well-formed and malformed addresses, the other passes text with a NUL inside. Both give
 * the length explicitly, and that length decides where the text ends.
 */
#include "naming_address.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

TEST(NamingAddress, KindNameAndMember) {
  using K = NamingAddress::Kind;
  // The kind goes by a case-sensitive prefix: FIELDSX[x].Hint still gives kFields, while a leading
  // space gives kNone.
  struct Row {
    const wchar_t* address;
    K kind;
    const wchar_t* name;
    const wchar_t* member;  // nullptr: the whole address, which is no member word
  } rows[] = {
      {L"TABLES[Table1].B2", K::kTables, L"Table1", L"B2"},
      {L"FIELDS[Applicant].Content", K::kFields, L"Applicant", L"Content"},
      {L"FIELDS[a[1]].Hint", K::kFields, L"a[1]", L"Hint"},
      {L"FIELDS[a.b].Content", K::kFields, L"a.b", L"Content"},
      {L"FIELDS[a.b.c].PlaceHolder", K::kFields, L"a.b.c", L"PlaceHolder"},
      {L"FIELDS[x].content", K::kFields, L"x", L"content"},
      {L"FIELDS[x].Content.more", K::kFields, L"x", L"Content.more"},
      {L"FIELDSX[x].Hint", K::kFields, L"x", L"Hint"},
      {L"FIELDS[申请人].Content", K::kFields, L"申请人", L"Content"},
      {L"FIELDS[]", K::kFields, L"", nullptr},
      {L"FIELDS[x]", K::kFields, L"x", nullptr},
      {L"FIELDS[x", K::kFields, L"x", nullptr},
      {L"FIELDS[x]Content", K::kFields, L"x", nullptr},
      {L"FIELDS.Content", K::kFields, L"FIELDS.Content", nullptr},
      {L"FIELDS]x[.Hint", K::kFields, L".Hint", nullptr},
      {L"fields[x].Content", K::kNone, L"", L""},
      {L"Tables[t].A1", K::kNone, L"", L""},
      {L" FIELDS[x].Hint", K::kNone, L"", L""},
      {L"", K::kNone, L"", L""},
      {nullptr, K::kNone, L"", L""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.address ? r.address : L"(null)");
    // wcslen must not be given null, so the null row passes length 0.
    const NamingAddress a = ReadNamingAddress(r.address, r.address ? std::wcslen(r.address) : 0);
    EXPECT_EQ(a.kind, r.kind);
    EXPECT_EQ(a.name, r.name);
    EXPECT_EQ(a.member, r.member ? std::wstring(r.member) : std::wstring(r.address));
  }
}

TEST(NamingAddress, ReadsThePageTextWhole) {
  // A page's text may hold a NUL: it is part of the name, not its end.
  const wchar_t text[] = L"FIELDS[a\0b].Hint";
  // The count is 16 once the terminator is taken off; wcslen would stop at 8.
  const NamingAddress a = ReadNamingAddress(text, sizeof text / sizeof text[0] - 1);
  // Without the explicit 3 the expected string would end at the NUL, as "a".
  EXPECT_EQ(a.name, std::wstring(L"a\0b", 3));
  EXPECT_EQ(a.member, L"Hint");
}

}  // namespace
