// The usage dialog's texts and the remote-control library, a real one (with and without its
// functions) in a scratch program folder.
#include "officefixture.hxx"

#include <gmock/gmock.h>

#include <cstdlib>

#include "usagehelp.hxx"

namespace desktop::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Tests here share a scratch program folder whose bootstrap file can be rewritten between calls,
// so one test can compare usage texts under different settings.
class UsageTest : public OfficeFixture {
 protected:
  UsageTest() : OfficeFixture("Writer=true\n", false) {}
  // Replaces the whole file, which is why the product key and user installation are written again
  // each time. `line` must bring its own newline, or be empty for no extra entry. The stream is a
  // temporary, closed before the reload reads the file.
  void BuildId(const std::string& line) {
    std::ofstream(root_ / "program" / "suitehostrc")
        << "[Bootstrap]\nProductKey=Suite 1.1\nUserInstallation=$ORIGIN/../user\n" << line;
    utl::Bootstrap::reloadData();
  }
};

TEST_F(UsageTest, TheHeaderNamesTheBuildAndTheProgram) {
  struct Case {
    const char* name;
    std::string bootstrap;
    std::string firstLineEnd;
  } cases[] = {
      {"a build id", "buildid=645m3(Build:8765)\n", " 645m3(Build:8765)"},
      {"none", "", " "},
  };
  for (const Case& c : cases) {
    BuildId(c.bootstrap);
    UsageTexts texts = usageTexts();
    std::string header = Utf8(texts.header);
    std::string first = header.substr(0, header.find('\n'));
    // Compares only the tail, so the product name in front doesn't matter. With no build id the
    // line still ends in the separating space, hence " " for "none".
    EXPECT_EQ(first.substr(first.size() - c.firstLineEnd.size()), c.firstLineEnd) << c.name << ": " << first;
    // A percent sign left over would mean a placeholder was not filled in.
    EXPECT_EQ(first.find('%'), std::string::npos) << c.name << ": " << first;
    EXPECT_NE(header.find("\nUsage: suitehost [options] [documents...]\n"), std::string::npos) << c.name;
  }
  // One description per option, as the dialog shows them side by side.
  UsageTexts texts = usageTexts();
  EXPECT_EQ(texts.options.GetTokenCount('\n'), texts.descriptions.GetTokenCount('\n'));
}

TEST_F(UsageTest, TheDialogShowsAllFourParts) {
  showUsageHelp();
  ASSERT_EQ(dialogs_.size(), 1u);
  UsageTexts texts = usageTexts();
  for (const String& part : {texts.header, texts.options, texts.descriptions, texts.further}) {
    EXPECT_NE(dialogs_[0].find(Utf8(part)), std::string::npos) << Utf8(part);
  }
  EXPECT_NE(dialogs_[0].find("-unaccept=<accept-sring>"), std::string::npos);  // as the usage has always read
}

#ifdef LAUNCHER_MODULES
TEST_F(UsageTest, TheRemoteControlLibraryBesideTheProgram) {
  UseProgramFolder();
  const fs::path marker = root_ / "marker.txt";
  const std::string keptMarker = Variable("LAUNCHER_MODULE_MARKER");
  SetVariable("LAUNCHER_MODULE_MARKER", marker.string());
  struct Case {
    const char* name;
    const char* library;  // "full", "bare" or nullptr
    // Both lists are read from the same growing file, so atEnd repeats what atStart held: "load",
    // "create" first, then "destroy", "unload".
    std::vector<std::string> atStart, atEnd;
  } cases[] = {
      {"none there", nullptr, {}, {}},
      {"with its functions", "full", {"load", "create"}, {"load", "create", "destroy", "unload"}},
      {"without them it stays loaded until the end", "bare", {"load"}, {"load", "unload"}},
  };
  // A marker that was never written can't be opened, so the loop ends at once and the list is
  // empty, as "none there" expects.
  auto calls = [&] {
    std::vector<std::string> lines;
    std::ifstream in(marker);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  };
  for (const Case& c : cases) {
    fs::remove(marker);
    // Removing a missing file is no error, so the first round passes. Later rounds need it:
    // copy_file refuses an existing target, and a leftover library would spoil a case without one.
    fs::remove(root_ / "program" / "sts645mi.DLL");
    if (c.library) fs::copy_file(fs::path(LAUNCHER_MODULES) / c.library / "sts645mi.DLL", root_ / "program" / "sts645mi.DLL");
    loadRemoteControl();
    EXPECT_EQ(calls(), c.atStart) << c.name;
    unloadRemoteControl();
    unloadRemoteControl();  // a second end makes no second call
    EXPECT_EQ(calls(), c.atEnd) << c.name;
  }
  // The loop uses EXPECT, not ASSERT, so a failed comparison still reaches this restore.
  SetVariable("LAUNCHER_MODULE_MARKER", keptMarker);
}
#endif

}  // namespace
}  // namespace desktop::testing
