/*
 * Runs IsDocumentAddress over a table of addresses and compares each answer with the expected one.
 * Leading blanks and letter case make no difference, and "private:" passes only when "factory/"
 * follows it.
 */
#include "document_address.h"

#include <gtest/gtest.h>

namespace {

TEST(DocumentAddress, OnlyDocumentSchemesPass) {
  struct Row {
    const wchar_t* address;
    bool document;
  } rows[] = {
      {L"file:///c:/a.sxw", true},
      {L"FILE:///C:/A.SXW", true},
      {L"  \thttp://host:80/a.sxw", true},
      {L"HTTP://host/slot:1", true},
      {L"https://host/a.sxw", true},
      {L"ftp://user:pw@host/a.sxw", true},
      {L"private:factory/swriter", true},
      {L"Private:Factory/swriter", true},
      // The office's commands and scripts, and anything else.
      {L"slot:6312", false},
      {L" .uno:Quit", false},
      {L"macro:///Standard.Module1.Main", false},
      {L"service:dez.ada.vivu.x", false},
      {L"vnd.ded.aved.script:Library.Module.Main?language=Basic", false},
      {L"vnd.ded.aved.help://swriter/start", false},
      {L"private:stream", false},
      {L"private:factory", false},
      {L"javascript:alert(1)", false},
      {L"c:\\docs\\a.sxw", false},
      {L"fil", false},
      {L"", false},
      {L"   ", false},
      {nullptr, false},
  };
  // A null address is a row too and must give false; it is replaced in the message because a null
  // pointer cannot be printed as text.
  for (const auto& r : rows) EXPECT_EQ(IsDocumentAddress(r.address), r.document) << (r.address ? r.address : L"(null)");
}

}  // namespace
