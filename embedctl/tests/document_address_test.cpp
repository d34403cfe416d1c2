#include "command_address.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandAddress, CommandsAndScriptsAgainstDocuments) {
  struct Row {
    const wchar_t* address;
    bool command;
  } rows[] = {
      {L"slot:6312", true},
      {L"SLOT:6312", true},
      {L" \t.uno:Quit", true},
      {L".UNO:Open", true},
      {L".unoX", true},  // the office matches the prefix alone
      {L"macro:///Standard.Module1.Main", true},
      {L"Macro:x", true},
      {L"service:dez.ada.vivu.x", true},
      {L"vnd.dez.ada.vivu.script:a.js?language=JavaScript", true},
      {L"vnd.ded.aved.script:Library.Module.Main?language=Basic&location=application", true},
      {L" VND.DED.AVED.Job:event=onFirstVisibleTask", true},
      {L"vnd.ded.aved.help://swriter/start", false},
      {L"private:factory/swriter", false},
      {L"file:///c:/a.sxw", false},
      {L"http://host/slot:1", false},
      {L"ftp://host/macro:x", false},
      {L"", false},
      {L"   ", false},
      {L"slot", false},
      {L"mac", false},
      {nullptr, false},
  };
  for (const auto& r : rows) EXPECT_EQ(IsCommandAddress(r.address), r.command) << (r.address ? r.address : L"(null)");
}

}  // namespace
