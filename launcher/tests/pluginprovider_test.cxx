// The pieces nothing reaches: the plug-in bridge's provider and factory over the null
// office's stand-in plug-in, the start-up picture window on displays of different colour
// counts, and file names put into their letter case on a disk that tells case apart.
#include "officefixture.hxx"

#include <gmock/gmock.h>

#include <nulloffice/fakes.hxx>
#include <vcl/testhooks.hxx>

#include "pluginprovider.hxx"

namespace desktop::testing {
namespace {

using ::testing::ElementsAre;

class PluginProviderTest : public OfficeFixture {
 protected:
  PluginProviderTest() : OfficeFixture("Writer=true\n", false) {}
};

// Asking twice for "PluginFactory" gives two separate objects, while "ServiceManager" gives back
// the manager the provider was built with. Names count letter for letter, and an unknown or empty
// one throws instead of returning an empty reference.
TEST_F(PluginProviderTest, InstancesByName) {
  nulloffice::registerPlugin(manager_, office_);
  rtl::Reference<PluginBridgeProvider> provider(new PluginBridgeProvider(manager_));
  vivu::uno::Reference<vivu::lang::XSingleServiceFactory> first(provider->getInstance(U("PluginFactory")), vivu::uno::UNO_QUERY);
  vivu::uno::Reference<vivu::lang::XSingleServiceFactory> second(provider->getInstance(U("PluginFactory")), vivu::uno::UNO_QUERY);
  ASSERT_TRUE(first.is() && second.is());
  EXPECT_NE(first.get(), second.get());
  // Both sides are compared as XInterface, the interface by which UNO decides whether two
  // references mean the same object.
  EXPECT_EQ(provider->getInstance(U("ServiceManager")).get(), vivu::uno::Reference<vivu::uno::XInterface>(manager_.iface()).get());
  EXPECT_THROW(provider->getInstance(U("pluginfactory")), vivu::container::NoSuchElementException);
  EXPECT_THROW(provider->getInstance(U("")), vivu::container::NoSuchElementException);

  // ElementsAre matches the whole trace, so whatever was recorded before the two factory calls has
  // to go first.
  office_->clearTrace();
  EXPECT_TRUE(first->createInstance().is());
  EXPECT_TRUE(first->createInstanceWithArguments({vivu::uno::Any(U("window 7"))}).is());
  EXPECT_THAT(office_->trace(), ElementsAre("create dez.ada.vivu.mozilla.Plugin", "create dez.ada.vivu.mozilla.Plugin",
                                            "Plugin initialize [window 7]"));
}

#ifndef _WIN32
// Counts its paints.
class CountingWindow : public StartupBitmapWindow {
 public:
  using StartupBitmapWindow::StartupBitmapWindow;
  void Paint(const Rectangle& rect) override {
    ++paints;
    StartupBitmapWindow::Paint(rect);
  }
  int paints = 0;
};

TEST_F(PluginProviderTest, ThePictureWindowShowsOnlyWithSixteenColoursOrMore) {
  Bitmap picture(Size(30, 20), Color(0x336699));
  // Held to the end of the test, because VCL windows may only be used under the solar mutex.
  vos::LockGuard solar(Application::GetSolarMutex());
  struct Case {
    unsigned long colours;
    bool shown;
  } cases[] = {{2, false}, {15, false}, {16, true}, {1ul << 24, true}};
  // 15 and 16 pin the limit from both sides. The colour count is set before each window is built,
  // since visibility is checked straight after construction.
  for (const Case& c : cases) {
    vcl::test::SetColorCount(c.colours);
    StartupBitmapWindow window(picture);
    EXPECT_EQ(window.IsVisible(), c.shown) << c.colours;
    EXPECT_EQ(window.GetSizePixel(), Size(30, 20));
    EXPECT_EQ(window.GetPosPixel(), Point(0, 0));
    // (29, 19) is the last pixel of a 30 by 20 picture, so one drawn too small would miss it.
    if (c.shown) EXPECT_EQ(vcl::test::Snapshot(window).GetPixel(29, 19), Color(0x336699)) << c.colours;
  }
  vcl::test::SetColorCount(0);

  CountingWindow window(picture);
  // A baseline rather than zero, as creating the window may already have led to paints.
  const int before = window.paints;
  Application::NotifyEventListeners(TOOLKIT_EVENT_SETTINGS_CHANGED + 1);
  // Update carries out a pending paint at once, so the counter can be read on the next line.
  window.Update();
  EXPECT_EQ(window.paints, before);  // other events: nothing
  Application::NotifyEventListeners(TOOLKIT_EVENT_SETTINGS_CHANGED);
  window.Update();
  EXPECT_EQ(window.paints, before + 1);
}
#endif

// A name changes only when exactly one entry differs from it in letter case alone and no entry
// matches exactly. If "rep?rt.sxw" were taken as a search pattern, it would wrongly become
// "report.sxw".
TEST_F(PluginProviderTest, FileNamesTakeTheirLetterCaseFromTheDisk) {
  const fs::path folder = root_ / "docs";
  struct Case {
    const char* name;
    std::vector<std::string> files;
    std::string asked;
    std::string becomes;
  } cases[] = {
      {"one entry in other letters", {"Report.sxw"}, "report.sxw", "Report.sxw"},
      {"the exact one wins", {"Report.sxw", "report.sxw"}, "report.sxw", "report.sxw"},
      {"two in other letters: which one is not for us to say", {"Report.sxw", "REPORT.sxw"}, "report.sxw", "report.sxw"},
      {"nothing like it", {"other.sxw"}, "report.sxw", "report.sxw"},
      {"a question mark names only itself", {"report.sxw"}, "rep?rt.sxw", "rep?rt.sxw"},
  };
  for (const Case& c : cases) {
    // Files left from the case before would count as further candidates.
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const std::string& f : c.files) std::ofstream(folder / f) << "x";
    // Where letter case is ignored, the second name opens the first file again, so two such
    // entries cannot exist. The skip leaves the whole test, including the web address below.
    if (c.files.size() == 2 && fs::equivalent(folder / c.files[0], folder / c.files[1])) {
      GTEST_SKIP() << "the disk here does not tell letter case apart";
    }
    INetURLObject url;
    url.setFSysPath(String(U((folder / c.asked).string())));
    fixFileNameCase(url);
    EXPECT_EQ(Utf8(url.GetName()), c.becomes) << c.name;
    // rfind from position 0 is a prefix test: the folder part must stay as it was.
    EXPECT_EQ(Utf8(url.GetMainURL()).rfind(FileUrl(folder), 0), 0u) << c.name;
  }
  // A URL that is no file has no folder to look in and must come back unchanged.
  INetURLObject web(String(U("http://example.invalid/Report.sxw")));
  fixFileNameCase(web);
  EXPECT_EQ(Utf8(web.GetMainURL()), "http://example.invalid/Report.sxw");
}

}  // namespace
}  // namespace desktop::testing
