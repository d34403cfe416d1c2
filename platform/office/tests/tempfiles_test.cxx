// Temporary names made new every time, the deletion of files and folders that never follows
// a link, and the content hub's start and end.
#include <unotools/contenthub.hxx>
#include <unotools/tempfiles.hxx>

#include <gtest/gtest.h>

#include <cppuhelper/implbase.hxx>
#include <dez/ada/vivu/lang/XComponent.hxx>
#include <dez/ada/vivu/lang/XSingleComponentFactory.hxx>
#include <dez/ada/vivu/lang/XServiceInfo.hxx>
#include <dez/ada/vivu/container/XEnumeration.hxx>
#include <cppuhelper/bootstrap.hxx>
#include <osl/file.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

namespace fs = std::filesystem;
using rtl::OUString;
namespace vivu = dez::ada::vivu;

namespace {

// Exercises temporary names, deletion and the content hub against real folders and a real service
// manager. Each file test owns a scratch folder that its destructor removes, hands file URLs to
// the tested functions, and looks at the outcome with std::filesystem, turning returned URLs back
// into system paths first. The hub test registers a factory whose service writes to a log shared
// with the test, so the number and order of starts and ends can be compared.
class Scratch {
 public:
  Scratch() {
    path_ = fs::temp_directory_path() / ("tempfiles-" + std::to_string(std::random_device()()));
    fs::create_directories(path_);
  }
  ~Scratch() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the process.
    fs::remove_all(path_, ignored);
  }
  OUString Url(const fs::path& relative = {}) const {
    OUString url;
    // Joining an empty path would add a trailing separator, so the folder itself is passed
    // unjoined.
    osl_getFileURLFromSystemPath(OUString((relative.empty() ? path_ : path_ / relative).u16string().c_str()), &url);
    return url;
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

fs::path PathOf(const OUString& url) {
  OUString path;
  osl_getSystemPathFromFileURL(url, &path);
  return fs::path(std::u16string(path.getStr(), size_t(path.getLength())));
}

TEST(TempFiles, NewNamesInTheFolderAsked) {
  Scratch scratch;
  struct Case {
    const char* leader;
    const char* extension;
    bool folder;
    const char* starts;
    const char* ends;
  } cases[] = {{"", "", false, "", ".tmp"}, {"exc", ".sav", false, "exc", ".sav"}, {"session", ".tmp", true, "session", ".tmp"}};
  for (const Case& c : cases) {
    std::set<std::string> names;
    // The twenty entries stay on disk together, and a repeated name would shrink the set below 20.
    for (int i = 0; i < 20; ++i) {
      OUString url = utl::TempFileService::Create(scratch.Url(), OUString::createFromAscii(c.leader),
                                                 OUString::createFromAscii(c.extension), c.folder);
      ASSERT_FALSE(url.isEmpty());
      fs::path made = PathOf(url);
      EXPECT_EQ(made.parent_path(), scratch.path());
      EXPECT_EQ(c.folder ? fs::is_directory(made) : fs::is_regular_file(made), true);
      std::string name = made.filename().string();
      EXPECT_EQ(name.rfind(c.starts, 0), 0u) << name;
      EXPECT_EQ(name.substr(name.size() - 4), c.ends) << name;
      names.insert(name);
    }
    EXPECT_EQ(names.size(), 20u);  // each one new
  }
  // A folder that is not there, or a file in its place: nothing.
  EXPECT_TRUE(utl::TempFileService::Create(scratch.Url("missing")).isEmpty());
  std::ofstream(scratch.path() / "plain") << "x";
  EXPECT_TRUE(utl::TempFileService::Create(scratch.Url("plain")).isEmpty());
}

TEST(TempFiles, TheBaseFolderServesLaterNames) {
  Scratch scratch;
  // SetBaseFolder takes a URL, here with a trailing slash, but returns a system path, so its
  // result does not go through PathOf as that of GetBaseFolder does below.
  OUString path = utl::TempFileService::SetBaseFolder(scratch.Url() + OUString(u"/"));
  ASSERT_FALSE(path.isEmpty());
  fs::path base(std::u16string(path.getStr(), size_t(path.getLength())));
  EXPECT_EQ(base.parent_path(), scratch.path());
  EXPECT_TRUE(fs::is_directory(base));
  // An empty parent means the base folder, so the new file must lie directly in it.
  EXPECT_EQ(PathOf(utl::TempFileService::Create(OUString())).parent_path(), base);
  // A folder that cannot hold one keeps the base as it was.
  EXPECT_TRUE(utl::TempFileService::SetBaseFolder(scratch.Url("missing")).isEmpty());
  EXPECT_EQ(PathOf(utl::TempFileService::GetBaseFolder()), base);
}

TEST(DeleteContent, EverythingButWhatLinksPointTo) {
  Scratch scratch;
  const fs::path tree = scratch.path() / "tree";
  const fs::path kept = scratch.path() / "kept";
  fs::create_directories(tree / "a" / "b");
  fs::create_directories(kept);
  std::ofstream(tree / "a" / "b" / "file") << "x";
  std::ofstream(kept / "precious") << "the user's";
  std::error_code linked;
  fs::create_directory_symlink(kept, tree / "a" / "to-kept", linked);
  // Making links may need a privilege, as on Windows; without a link the test has nothing to show.
  if (linked) GTEST_SKIP() << "no links here: " << linked.message();
  // One link to a folder lies deeper in the tree and one to a file at its top, so the recursive
  // deletion meets both kinds.
  fs::create_symlink(kept / "precious", tree / "to-file");
  EXPECT_TRUE(utl::DeleteContent(scratch.Url("tree")));
  // symlink_status looks at the entry itself, so even a leftover link with no target would count
  // as existing.
  EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));
  EXPECT_TRUE(fs::exists(kept / "precious"));
  // A link itself goes, never its target.
  fs::create_directory_symlink(kept, scratch.path() / "link");
  EXPECT_TRUE(utl::DeleteContent(scratch.Url("link")));
  EXPECT_TRUE(fs::exists(kept / "precious"));
  EXPECT_TRUE(utl::DeleteContent(scratch.Url("kept") + OUString(u"/precious")));
  EXPECT_FALSE(utl::DeleteContent(OUString()));
}

// The hub's service: records how it was made and ended.
class Hub : public cppu::WeakImplHelper<vivu::lang::XComponent> {
 public:
  // The log belongs to the test and must outlive the hub and its factory, which keep only a plain
  // pointer to it.
  explicit Hub(std::vector<std::string>* log) : log_(log) {}
  void dispose() override { log_->push_back("dispose"); }
  void addEventListener(const vivu::uno::Reference<vivu::lang::XEventListener>&) override {}
  void removeEventListener(const vivu::uno::Reference<vivu::lang::XEventListener>&) override {}

 private:
  std::vector<std::string>* log_;
};

class HubFactory : public cppu::WeakImplHelper<vivu::lang::XSingleComponentFactory, vivu::lang::XServiceInfo> {
 public:
  explicit HubFactory(std::vector<std::string>* log) : log_(log) {}
  // Gives an empty reference, so a hub can only come from the call with arguments below.
  vivu::uno::Reference<vivu::uno::XInterface> createInstanceWithContext(const vivu::uno::Reference<vivu::uno::XComponentContext>&) override {
    return {};
  }
  vivu::uno::Reference<vivu::uno::XInterface> createInstanceWithArgumentsAndContext(
      const vivu::uno::Sequence<vivu::uno::Any>& arguments, const vivu::uno::Reference<vivu::uno::XComponentContext>&) override {
    log_->push_back("start with " + std::to_string(arguments.getLength()));
    // The helper base reaches XInterface by more than one path, so the cast picks the one through
    // XComponent; the reference then keeps the new object alive.
    return vivu::uno::Reference<vivu::uno::XInterface>(static_cast<vivu::lang::XComponent*>(new Hub(log_)));
  }
  OUString getImplementationName() override { return OUString(u"test.Hub"); }
  sal_Bool supportsService(const OUString& name) override { return name.equalsAscii("dez.ada.vivu.ucb.ContentHub"); }
  vivu::uno::Sequence<OUString> getSupportedServiceNames() override { return {OUString(u"dez.ada.vivu.ucb.ContentHub")}; }

 private:
  std::vector<std::string>* log_;
};

TEST(ContentHub, StartsOnceAndEnds) {
  std::vector<std::string> log;
  vivu::uno::Reference<vivu::lang::XMultiServiceFactory> manager(cppu::createServiceManager(), vivu::uno::UNO_QUERY);
  // The manager does not know the service yet, so the start fails. It must not leave the hub
  // marked as running, or the next start would create nothing and the log would lack its first
  // entry.
  EXPECT_FALSE(utl::ContentHub::Start(manager, {vivu::uno::Any(OUString(u"Local"))}));  // no such service
  // Inserting the factory into the manager's set registers it under the names that
  // getSupportedServiceNames gives.
  vivu::uno::Reference<vivu::container::XSet>(manager, vivu::uno::UNO_QUERY_THROW)
      ->insert(vivu::uno::Any(vivu::uno::Reference<vivu::uno::XInterface>(
          static_cast<vivu::lang::XSingleComponentFactory*>(new HubFactory(&log)))));
  EXPECT_TRUE(utl::ContentHub::Start(manager, {vivu::uno::Any(OUString(u"Local")), vivu::uno::Any(OUString(u"Office"))}));
  // Succeeds without creating a second hub: the log holds one start, with the 2 arguments of the
  // call before.
  EXPECT_TRUE(utl::ContentHub::Start(manager, {}));  // running already
  EXPECT_TRUE(utl::ContentHub::IsRunning());
  utl::ContentHub::ShutDown();
  // The repeated shutdown has no effect, so the log ends with a single dispose.
  utl::ContentHub::ShutDown();
  EXPECT_FALSE(utl::ContentHub::IsRunning());
  EXPECT_EQ(log, (std::vector<std::string>{"start with 2", "dispose"}));
  vivu::uno::Reference<vivu::lang::XComponent>(manager, vivu::uno::UNO_QUERY)->dispose();
}

}  // namespace
