// The configuration provider's views, read from and written to the office configuration store
// of a staged installation.
#include <dez/ada/vivu/beans/XPropertySet.hxx>
#include <dez/ada/vivu/container/XIndexAccess.hxx>
#include <dez/ada/vivu/util/XModifiable.hxx>
#include <osl/file.h>
#include <rtl/bootstrap.hxx>
#include <unotools/configstore.hxx>

#include <filesystem>
#include <fstream>
#include <random>

#include "fixture.hxx"

namespace nulloffice::testing {
namespace {

namespace fs = std::filesystem;
namespace beans = vivu::beans;

// Each test stages a small installation in a temporary directory, with a filled share layer and an
// empty user layer, and points the process-wide configuration store at it. Views are then made
// through the provider and queried for the interfaces under test. What a view reports is compared
// with what the store holds, and with the user file on disk after a commit. Since the store
// outlives a single test, TearDown points it away before the directory is removed.
const char kMisc[] = "org.zudidedire.Office.Common/Misc";

class ConfigurationTest : public OfficeTest {
 protected:
  // The order matters: the files must exist before SetInstallation reloads the store, and the
  // provider is asked for only once the store reads the staged layers.
  void SetUp() override {
    OfficeTest::SetUp();
    root_ = fs::temp_directory_path() / ("nulloffice-config-" + std::to_string(std::random_device()()));
    fs::create_directories(root_ / "share" / "registry");
    fs::create_directories(root_ / "user" / "user" / "registry");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the store reads the file.
    std::ofstream(root_ / "share" / "registry" / "office.ini")
        << "[org.zudidedire.Office.Common/Misc]\nFirstRun=true\nUserName=Li Wei\n";
    // Url() normalises "share/.." away, so the base is root_ itself. The user installation is
    // root_/user, and its registry lies one "user" deeper.
    SetInstallation(Url(root_ / "share" / ".."), Url(root_ / "user"));
    provider_ = Create<vivu::lang::XMultiServiceFactory>("dez.ada.vivu.configuration.ConfigurationProvider");
    ASSERT_TRUE(provider_.is());
  }
  // The settings and the store belong to the process, so a later test would otherwise start with
  // paths into a deleted directory.
  void TearDown() override {
    SetInstallation(OUString(), OUString());
    fs::remove_all(root_);
  }
  static OUString Url(const fs::path& p) {
    OUString url;
    osl_getFileURLFromSystemPath(OUString::fromUtf8(p.lexically_normal().string()), &url);
    return url;
  }
  // Both variables are set before the reload, so the store never reads one new path together with
  // one old one.
  static void SetInstallation(const OUString& base, const OUString& user) {
    rtl::Bootstrap::set(U("BaseInstallation"), base);
    rtl::Bootstrap::set(U("UserInstallation"), user);
    utl::ConfigurationStore::get().reload();
  }
  // Returns the plain interface so that a test can query for interfaces that should be absent as
  // well as for those that should be there.
  Reference<vivu::uno::XInterface> View(const char* service, const Any& argument) {
    return provider_->createInstanceWithArguments(U(service), {argument});
  }
  static Any NodePath(const char* path) { return Any(beans::NamedValue(U("nodepath"), Any(U(path)))); }

  fs::path root_;
  Reference<vivu::lang::XMultiServiceFactory> provider_;
};

TEST_F(ConfigurationTest, UpdateReachesTheStoreOnlyOnCommit) {
  Reference<beans::XPropertySet> misc(View("dez.ada.vivu.configuration.ConfigurationUpdateAccess",
                                           NodePath("/org.zudidedire.Office.Common/Misc")),
                                      vivu::uno::UNO_QUERY);
  ASSERT_TRUE(misc.is());
  EXPECT_EQ(misc->getPropertyValue(U("FirstRun")), Any(true));  // a boolean, not the text "true"
  EXPECT_EQ(misc->getPropertyValue(U("UserName")), Any(U("Li Wei")));
  misc->setPropertyValue(U("FirstRun"), Any(false));
  Reference<vivu::util::XChangesBatch> batch(misc, vivu::uno::UNO_QUERY);
  ASSERT_TRUE(batch.is());
  EXPECT_TRUE(batch->hasPendingChanges());
  EXPECT_EQ(misc->getPropertyValue(U("FirstRun")), Any(false));  // the view sees its own change
  // The last argument is the opposite of the expected value here and after the commit, so a
  // default handed back for a missing key would fail the check.
  EXPECT_TRUE(utl::ConfigurationStore::get().getBool(U(kMisc), U("FirstRun"), false));

  batch->commitChanges();
  EXPECT_FALSE(batch->hasPendingChanges());
  EXPECT_FALSE(utl::ConfigurationStore::get().getBool(U(kMisc), U("FirstRun"), true));
  // Written to the user layer on disk, and read back from there by a fresh store.
  utl::ConfigurationStore::get().reload();
  EXPECT_FALSE(utl::ConfigurationStore::get().getBool(U(kMisc), U("FirstRun"), true));
  std::ifstream in(root_ / "user" / "user" / "registry" / "office.ini");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Looks at the text itself, because a reload alone would not show which file the value was
  // written to.
  EXPECT_NE(text.find("FirstRun=false"), std::string::npos);
}

// The forms differ in wrapping and in slashes: a NamedValue without a leading slash, a
// PropertyValue with one at both ends, and a bare string with a leading one. All three must lead
// to the same node.
TEST_F(ConfigurationTest, NodePathInEveryFormTheLauncherUses) {
  for (const Any& argument : {NodePath(kMisc), Any(beans::PropertyValue(U("nodepath"), 0, Any(U("/org.zudidedire.Office.Common/Misc/")),
                                                                        beans::PropertyState_DIRECT_VALUE)),
                              Any(U("/org.zudidedire.Office.Common/Misc"))}) {
    Reference<vivu::container::XNameAccess> view(View("dez.ada.vivu.configuration.ConfigurationAccess", argument),
                                                 vivu::uno::UNO_QUERY);
    ASSERT_TRUE(view.is());
    EXPECT_EQ(view->getByName(U("FirstRun")), Any(true));
  }
  // A number carries no path and "/" names no node, so both throw; an unknown service name gives
  // an empty reference instead.
  EXPECT_THROW(View("dez.ada.vivu.configuration.ConfigurationAccess", Any(sal_Int32(2))), vivu::lang::IllegalArgumentException);
  EXPECT_THROW(View("dez.ada.vivu.configuration.ConfigurationAccess", NodePath("/")), vivu::lang::IllegalArgumentException);
  EXPECT_FALSE(provider_->createInstance(U("dez.ada.vivu.configuration.Nothing")).is());
}

// The batch and replace interfaces are missing altogether, but the property set is still offered
// for reading, so its setter has to refuse by exception. A missing name is reported in the terms
// of the interface used.
TEST_F(ConfigurationTest, ReadOnlyViewCannotChangeAnything) {
  auto view = View("dez.ada.vivu.configuration.ConfigurationAccess", NodePath(kMisc));
  EXPECT_FALSE(Reference<vivu::util::XChangesBatch>(view, vivu::uno::UNO_QUERY).is());
  EXPECT_FALSE(Reference<vivu::container::XNameReplace>(view, vivu::uno::UNO_QUERY).is());
  Reference<beans::XPropertySet> props(view, vivu::uno::UNO_QUERY);
  EXPECT_THROW(props->setPropertyValue(U("FirstRun"), Any(false)), beans::PropertyVetoException);
  EXPECT_THROW(props->getPropertyValue(U("Missing")), beans::UnknownPropertyException);
  EXPECT_THROW(Reference<vivu::container::XNameAccess>(view, vivu::uno::UNO_QUERY)->getByName(U("Missing")),
               vivu::container::NoSuchElementException);
}

TEST_F(ConfigurationTest, FailedCommitKeepsTheChangesPending) {
  SetInstallation(Url(root_ / "share" / ".."), OUString());  // no user installation to write to
  Reference<vivu::container::XNameReplace> misc(View("dez.ada.vivu.configuration.ConfigurationUpdateAccess", NodePath(kMisc)),
                                                vivu::uno::UNO_QUERY);
  misc->replaceByName(U("FirstRun"), Any(false));
  // The value is refused for its type, a double where the setting is a boolean; the false set just
  // before stays pending for the commit.
  EXPECT_THROW(misc->replaceByName(U("FirstRun"), Any(1.5)), vivu::lang::IllegalArgumentException);
  Reference<vivu::util::XChangesBatch> batch(misc, vivu::uno::UNO_QUERY);
  EXPECT_THROW(batch->commitChanges(), vivu::lang::WrappedTargetException);
  // The change survives the failure, so the caller can still see that something is unsaved.
  EXPECT_TRUE(batch->hasPendingChanges());
}

TEST_F(ConfigurationTest, PrefetchNodesIsTheOnlyProviderProperty) {
  Reference<beans::XPropertySet> props(provider_, vivu::uno::UNO_QUERY);
  ASSERT_TRUE(props.is());
  props->setPropertyValue(U("PrefetchNodes"), Any(Sequence<OUString>{U("org.zudidedire.Office.Common"), U("org.zudidedire.Office.Calc")}));
  EXPECT_EQ(office_->traceStartingWith("ConfigurationProvider setPropertyValue").back(),
            "ConfigurationProvider setPropertyValue PrefetchNodes [org.zudidedire.Office.Common, org.zudidedire.Office.Calc]");
  EXPECT_THROW(props->setPropertyValue(U("Offline"), Any(true)), beans::UnknownPropertyException);
  // The name is right but the value is a boolean instead of a list of strings, which is a
  // different error from an unknown name.
  EXPECT_THROW(props->setPropertyValue(U("PrefetchNodes"), Any(true)), vivu::lang::IllegalArgumentException);
}

}  // namespace
}  // namespace nulloffice::testing
