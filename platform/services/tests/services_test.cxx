// The small services: what they write down, the log file, a crash at a chosen step, URLs.
#include <dez/ada/vivu/lang/XInitialization.hxx>
#include <dez/ada/vivu/lang/XServiceInfo.hxx>
#include <dez/ada/vivu/task/XStatusIndicator.hxx>
#include <dez/ada/vivu/util/XURLTransformer.hxx>
#include <tools/resmgr.hxx>
#include <vcl/exceptiontypes.hxx>
#include <vcl/svapp.hxx>

#include <filesystem>
#include <fstream>
#include <random>

#include "fixture.hxx"

namespace nulloffice::testing {
namespace {

using ::testing::ElementsAre;

// Reads the file from its start on every call. getline drops the line ends, and a file that cannot
// be opened gives an empty vector, so the caller's comparison fails instead of throwing.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

using ServicesTest = OfficeTest;

TEST_F(ServicesTest, EveryServiceIsThereUnderItsName) {
  for (const ServiceEntry& e : serviceEntries()) {
    // The query leaves the reference empty when the created object lacks XServiceInfo, which is
    // why the assertion has to come before the call through it.
    Reference<vivu::lang::XServiceInfo> info(manager_->createInstance(U(e.serviceName)), vivu::uno::UNO_QUERY);
    ASSERT_TRUE(info.is()) << e.serviceName;
    EXPECT_TRUE(info->supportsService(U(e.serviceName))) << e.serviceName;
  }
}

TEST_F(ServicesTest, AppendsOneLinePerCallToTheLogFile) {
  // The random number in the name keeps test runs that share the temporary folder from writing to
  // the same log.
  auto log = std::filesystem::temp_directory_path() / ("nulloffice-" + std::to_string(std::random_device()()) + ".log");
  // The temporary stream closes at the end of this statement, so the line is on disk before the
  // office gets the path. It would be lost if the log were truncated instead of appended to.
  std::ofstream(log) << "earlier line\n";
  // The test builds its own office and service manager because the log path is given to the
  // office's constructor.
  auto office = std::make_shared<Office>(Behaviour{}, log.string());
  auto manager = Reference<vivu::lang::XMultiServiceFactory>(cppu::createServiceManager(), vivu::uno::UNO_QUERY);
  registerServices(manager, office);

  Reference<vivu::task::XStatusIndicator> splash(
      manager->createInstanceWithArguments(U("dez.ada.vivu.office.SplashScreen"), {Any(true)}), vivu::uno::UNO_QUERY);
  splash->start(U("SplashScreen"), 100);
  splash->setValue(15);
  splash->end();
  Reference<vivu::task::XJobExecutor> jobs(manager->createInstance(U("dez.ada.vivu.task.JobExecutor")), vivu::uno::UNO_QUERY);
  jobs->trigger(U("onFirstRunInitialization"));
  // An empty Any is logged as "void" and an interface as its service's name in angle brackets,
  // which gives "[void, <SplashScreen>]".
  manager->createInstanceWithArguments(U("dez.ada.vivu.office.OfficeWrapper"), {Any(), Any(splash)});

  // The office is still alive here, so each line must have reached the file by the end of its call
  // and not only when the office goes away.
  EXPECT_THAT(Lines(log), ElementsAre("earlier line", "create dez.ada.vivu.office.SplashScreen", "SplashScreen initialize [true]",
                                      "SplashScreen start SplashScreen 100", "SplashScreen setValue 15", "SplashScreen end",
                                      "create dez.ada.vivu.task.JobExecutor", "JobExecutor trigger onFirstRunInitialization",
                                      "create dez.ada.vivu.office.OfficeWrapper",
                                      "OfficeWrapper initialize [void, <SplashScreen>]"));
  // The trace holds the same calls without the line put there beforehand: ten lines in the file,
  // nine in the trace.
  EXPECT_EQ(office->trace().size(), Lines(log).size() - 1);
  std::filesystem::remove(log);
}

TEST_F(ServicesTest, ArgumentsForAServiceThatTakesNoneAreRefused) {
  EXPECT_THROW(manager_->createInstanceWithArguments(U("dez.ada.vivu.task.JobExecutor"), {Any(true)}),
               vivu::lang::IllegalArgumentException);
}

// The crash handler the toolkit calls, as the launcher's application object is.
class CrashRecorder : public Application {
 public:
  void Main() override {}
  unsigned short HandleException(unsigned short error) override {
    // Recording the code and returning lets the test go on after the crash.
    errors.push_back(error);
    return 0;
  }
  std::vector<unsigned short> errors;
};

TEST_F(ServicesTest, CrashesThroughTheToolkitAtTheChosenStep) {
  // Nothing hands this object to the office: constructing it is enough for the toolkit to find it,
  // so it has to exist before the first trigger.
  CrashRecorder app;
  Behaviour b;
  // This is the trace line without its argument, so "JobExecutor trigger a", "b" and "c" all
  // match, while the "create" line does not.
  b.crashAt = "JobExecutor trigger";
  b.crashType = EXC_USER;
  // With two crashes allowed, "a" and "b" crash and "c" runs through.
  b.crashTimes = 2;
  office_->setBehaviour(b);
  auto jobs = Create<vivu::task::XJobExecutor>("dez.ada.vivu.task.JobExecutor");
  jobs->trigger(U("a"));
  EXPECT_THAT(app.errors, ElementsAre(EXC_USER));
  // The line is written before the crash, so the log shows where it happened.
  EXPECT_EQ(office_->trace().back(), "JobExecutor trigger a");
  jobs->trigger(U("b"));
  jobs->trigger(U("c"));
  EXPECT_EQ(app.errors.size(), 2u);  // as many crashes as asked for, no more
}

// One row of the table: the input, whether it parses, and the expected parts, which are compared
// only when `ok` is true.
struct UrlCase {
  const char* complete;
  bool ok;
  const char* protocol;
  const char* main;
  const char* path;
  const char* name;
  const char* arguments;
};

TEST_F(ServicesTest, ParsesCommandsAndDocumentUrls) {
  auto transformer = Create<vivu::util::XURLTransformer>("dez.ada.vivu.util.URLTransformer");
  // In the file row, Main stops before "?", Arguments is "x=1" without the mark, and "#top"
  // appears in no part. Commands such as ".uno:Open" put everything after the protocol in Path and
  // leave Name empty.
  const UrlCase cases[] = {
      {".uno:Open", true, ".uno:", ".uno:Open", "Open", "", ""},
      {"slot:5500", true, "slot:", "slot:5500", "5500", "", ""},
      {"macro:///Standard.Module1.Main(1)", true, "macro:", "macro:///Standard.Module1.Main(1)", "/",
       "Standard.Module1.Main(1)", ""},
      {"file:///home/li/a.sxw?x=1#top", true, "file:", "file:///home/li/a.sxw", "/home/li/", "a.sxw", "x=1"},
      {"no scheme here", false, "", "", "", "", ""},
      {"", false, "", "", "", "", ""},
  };
  for (const UrlCase& c : cases) {
    // A fresh URL for each row keeps parts of the previous one from satisfying the checks.
    vivu::util::URL url;
    url.Complete = U(c.complete);
    EXPECT_EQ(bool(transformer->parseStrict(url)), c.ok) << c.complete;
    if (!c.ok) {
      EXPECT_EQ(url.Complete, U(c.complete));  // left as it was
      continue;
    }
    EXPECT_EQ(url.Protocol, U(c.protocol)) << c.complete;
    EXPECT_EQ(url.Main, U(c.main)) << c.complete;
    EXPECT_EQ(url.Path, U(c.path)) << c.complete;
    EXPECT_EQ(url.Name, U(c.name)) << c.complete;
    EXPECT_EQ(url.Arguments, U(c.arguments)) << c.complete;
  }
}

// The launcher reads the application title as string 0 of "iso645" in the UI language; 0
// must be an ordinary id, and each language its own text.
TEST(OfficeResources, ApplicationTitleIsStringZeroInEachLanguage) {
  const std::pair<LanguageType, const char*> languages[] = {{LANGUAGE_ENGLISH_US, "Tollaby Office"},
                                                             {LANGUAGE_CHINESE_SIMPLIFIED, "Tollaby 办公套件"}};
  for (const auto& [language, title] : languages) {
    // CreateResMgr returns a plain pointer that the caller must delete, hence the unique_ptr.
    std::unique_ptr<ResMgr> resources(ResMgr::CreateResMgr("iso645", language));
    ASSERT_TRUE(resources) << language;
    // Checked apart from the text, so an id 0 taken as "no string" can be told from a wrong title.
    EXPECT_TRUE(resources->HasString(0));
    EXPECT_EQ(OUString(resources->ReadString(0)), U(title));
  }
}

}  // namespace
}  // namespace nulloffice::testing
