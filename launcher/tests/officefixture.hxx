// An office in this process for the launcher's tests: a staged installation in a scratch
// folder (its bootstrap file, the shared configuration with the modules a test installs, the
// user installation), the null office's recording services in the process service factory,
// boxes answered by a script, the single-instance pipe in a private folder of the test.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <comphelper/processfactory.hxx>
#include <cppuhelper/bootstrap.hxx>
#include <cppuhelper/implbase.hxx>
#include <dez/ada/vivu/container/XEnumeration.hxx>
#include <dez/ada/vivu/frame/XComponentLoader.hxx>
#include <dez/ada/vivu/lang/XComponent.hxx>
#include <dez/ada/vivu/lang/XServiceInfo.hxx>
#include <dez/ada/vivu/lang/XSingleComponentFactory.hxx>
#include <dez/ada/vivu/view/XPrintable.hxx>
#include <rtl/ref.hxx>
#include <nulloffice/nulloffice.hxx>
#include <osl/file.h>
#include <rtl/bootstrap.h>
#include <unotools/bootstrap.hxx>
#include <unotools/configstore.hxx>
#include <vcl/dialog.hxx>
#include <vcl/fixed.hxx>
#include <vcl/msgbox.hxx>
#include <vcl/svapp.hxx>
#include <vos/pipe.hxx>

#include "officeapp.hxx"
#include "officeipc.hxx"

namespace desktop::testing {

namespace fs = std::filesystem;
namespace vivu = dez::ada::vivu;
using rtl::OUString;

inline OUString U(const std::string& utf8) { return OUString::fromUtf8(utf8); }
inline std::string Utf8(const OUString& text) { return text.toUtf8(); }

inline std::string FileUrl(const fs::path& path) {
  OUString url;
  osl_getFileURLFromSystemPath(OUString(path.u16string().c_str()), &url);
  return Utf8(url);
}

// A desktop whose documents know less than the null office's: no XCloseable, and load
// arguments of their own ("FilterName"). It only loads; what it is asked goes to `log`.
class BareDesktop : public cppu::WeakImplHelper<vivu::frame::XComponentLoader, vivu::lang::XSingleComponentFactory,
                                                vivu::lang::XServiceInfo> {
 public:
  class Document : public cppu::WeakImplHelper<vivu::frame::XModel, vivu::view::XPrintable> {
   public:
    Document(BareDesktop* desktop, const vivu::uno::Sequence<vivu::beans::PropertyValue>& arguments)
        : desktop_(desktop), arguments_(arguments) {}
    sal_Bool attachResource(const OUString& url, const vivu::uno::Sequence<vivu::beans::PropertyValue>& arguments) override {
      desktop_->log.push_back("attachResource " + Utf8(url) + " " + nulloffice::describe(arguments));
      return true;
    }
    OUString getURL() override { return OUString(); }
    vivu::uno::Sequence<vivu::beans::PropertyValue> getArgs() override { return arguments_; }
    vivu::uno::Reference<vivu::frame::XController> getCurrentController() override { return {}; }
    void dispose() override { desktop_->log.push_back("dispose"); }
    void addEventListener(const vivu::uno::Reference<vivu::lang::XEventListener>&) override {}
    void removeEventListener(const vivu::uno::Reference<vivu::lang::XEventListener>&) override {}
    vivu::uno::Sequence<vivu::beans::PropertyValue> getPrinter() override { return {}; }
    void setPrinter(const vivu::uno::Sequence<vivu::beans::PropertyValue>& p) override {
      desktop_->log.push_back("setPrinter " + nulloffice::describe(p));
    }
    void print(const vivu::uno::Sequence<vivu::beans::PropertyValue>& o) override {
      desktop_->log.push_back("print " + nulloffice::describe(o));
    }

   private:
    BareDesktop* desktop_;
    vivu::uno::Sequence<vivu::beans::PropertyValue> arguments_;
  };

  // The arguments each loaded document reports as its own.
  vivu::uno::Sequence<vivu::beans::PropertyValue> documentArguments;
  std::vector<std::string> log;

  vivu::uno::Reference<vivu::lang::XComponent> loadComponentFromURL(
      const OUString& url, const OUString& target, sal_Int32,
      const vivu::uno::Sequence<vivu::beans::PropertyValue>& arguments) override {
    log.push_back("load " + Utf8(url) + " " + Utf8(target) + " " + nulloffice::describe(arguments));
    return vivu::uno::Reference<vivu::lang::XComponent>(static_cast<vivu::frame::XModel*>(new Document(this, documentArguments)));
  }
  // As its own factory: every "dez.ada.vivu.frame.Desktop" is this one.
  vivu::uno::Reference<vivu::uno::XInterface> createInstanceWithContext(
      const vivu::uno::Reference<vivu::uno::XComponentContext>&) override {
    return vivu::uno::Reference<vivu::uno::XInterface>(static_cast<vivu::frame::XComponentLoader*>(this));
  }
  vivu::uno::Reference<vivu::uno::XInterface> createInstanceWithArgumentsAndContext(
      const vivu::uno::Sequence<vivu::uno::Any>&, const vivu::uno::Reference<vivu::uno::XComponentContext>& c) override {
    return createInstanceWithContext(c);
  }
  OUString getImplementationName() override { return U("test.BareDesktop"); }
  sal_Bool supportsService(const OUString& name) override { return name.equalsAscii("dez.ada.vivu.frame.Desktop"); }
  vivu::uno::Sequence<OUString> getSupportedServiceNames() override { return {U("dez.ada.vivu.frame.Desktop")}; }
};

// A dialog as a person reads it: its title, then the text of each label, one per line.
inline std::string DialogTexts(const Window& dialog) {
  std::string text = Utf8(dialog.GetText());
  std::function<void(const Window&)> labels = [&](const Window& w) {
    for (sal_uInt16 i = 0; i < w.GetChildCount(); ++i) {
      const Window* child = w.GetChild(i);
      if (dynamic_cast<const FixedText*>(child) && !child->GetText().IsEmpty()) text += "\n" + Utf8(child->GetText());
      labels(*child);
    }
  };
  labels(dialog);
  return text;
}

// The process's environment, as the office's runtime reads it.
inline std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}
inline void SetVariable(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  if (value.empty()) unsetenv(name); else setenv(name, value.c_str(), 1);
#endif
}

// Runs `body` where the toolkit main runs an application's Main (Application::IsInMain);
// a crash meanwhile reaches `crashed`, as it would reach the application's handler.
inline void InToolkitMain(std::function<void()> body, std::function<void()> crashed = {}) {
  struct Host : Application {
    std::function<void()> run, crash;
    void Main() override { run(); }
    unsigned short HandleException(unsigned short) override {
      if (crash) crash();
      return 0;
    }
  } host;
  host.run = std::move(body);
  host.crash = std::move(crashed);
  SVMain();
}

class OfficeFixture : public ::testing::Test {
 protected:
  // The modules the shared configuration says are installed ("Writer=true\n..."), and
  // whether this office serves the pipe from the start.
  explicit OfficeFixture(std::string modules = "Writer=true\nCalc=true\nDraw=true\nImpress=true\nMath=true\n",
                         bool servePipe = true)
      : modules_(std::move(modules)), servePipe_(servePipe) {}

  void SetUp() override {
    root_ = fs::temp_directory_path() / ("launcher-" + std::to_string(std::random_device()()));
    fs::create_directories(root_ / "program");
    fs::create_directories(root_ / "user" / "user" / "registry");
    fs::create_directories(root_ / "share" / "registry");
    std::ofstream(root_ / "program" / "suitehostrc") << "[Bootstrap]\nProductKey=Suite 1.1\nUserInstallation=$ORIGIN/../user\n";
    std::ofstream(root_ / "share" / "registry" / "office.ini")
        << "[org.zudidedire.Setup/L10N]\nLocale=zh-CN\n[org.zudidedire.Setup/Office/Modules]\n" << modules_;
    rtl_bootstrap_setIniFileName(U(FileUrl(root_ / "program" / "suitehostrc")));
    utl::Bootstrap::reloadData();
    utl::ConfigurationStore::get().reload();
    vos::NamedPipe::setFolderForTesting(OUString((root_ / "pipes").u16string().c_str()));
    previousResponder_ = SetBoxResponder(&answers_);
    previousDialogs_ = SetDialogResponder([this](Dialog& dialog) {
      dialogs_.push_back(DialogTexts(dialog));
      dialog.EndDialog(RET_CANCEL);
    });
    manager_ = vivu::uno::Reference<vivu::lang::XMultiServiceFactory>(cppu::createServiceManager(), vivu::uno::UNO_QUERY);
    office_ = nulloffice::registerServices(manager_);
    comphelper::setProcessServiceFactory(manager_);
    startPageShown = false;  // an application test before may have shown it
    if (servePipe_) ASSERT_EQ(startInstancePipe(), PIPE_SERVING);
  }

  void TearDown() override {
    if (programFolderSet_) osl_setExecutableFileForTesting(OUString());
    stopInstancePipe();
    Pump();  // what is still queued runs now, not in the next test
    SetBoxResponder(previousResponder_);
    SetDialogResponder(previousDialogs_);
    comphelper::setProcessServiceFactory({});
    vivu::uno::Reference<vivu::lang::XComponent>(manager_, vivu::uno::UNO_QUERY)->dispose();
    vos::NamedPipe::setFolderForTesting(OUString());
    vos::NamedPipe::setOwnUserForTesting(-1);
    rtl_bootstrap_setIniFileName(OUString());
    utl::Bootstrap::reloadData();
    utl::ConfigurationStore::get().reload();
    fs::remove_all(root_);
  }

  // Runs the main loop's events until `done` holds (or at most `ms` milliseconds); without
  // `done`, until nothing is due.
  bool Pump(std::function<bool()> done = {}, int ms = 5000) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      Application::Reschedule();
      if (!done) return true;
      if (done()) return true;
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // From now on the process's desktop is `desktop`.
  void UseDesktop(const rtl::Reference<BareDesktop>& desktop) {
    vivu::uno::Reference<vivu::container::XSet> set(manager_, vivu::uno::UNO_QUERY_THROW);
    set->insert(vivu::uno::Any(
        vivu::uno::Reference<vivu::uno::XInterface>(static_cast<vivu::lang::XSingleComponentFactory*>(desktop.get()))));
  }

  // From now on the program lies in <root>/program, with the launcher's resource files
  // beside it, as the launcher finds its program folder, its dialogs and its ini files.
  void UseProgramFolder() {
    OUString url, path;
    osl_getExecutableFile(&url);
    osl_getSystemPathFromFileURL(url, &path);
    const fs::path bin = fs::path(path.toUtf8()).parent_path();
    fs::create_directories(root_ / "program" / "resource");
    for (const auto& entry : fs::directory_iterator(bin / "resource")) {
      if (entry.path().filename().string().rfind("dkt645", 0) == 0) {
        fs::copy_file(entry.path(), root_ / "program" / "resource" / entry.path().filename(), fs::copy_options::overwrite_existing);
      }
    }
    osl_setExecutableFileForTesting(U(FileUrl(root_ / "program" / "suitehost")));
    programFolderSet_ = true;
  }

  std::vector<std::string> Trace(const std::string& prefix) { return office_->traceStartingWith(prefix); }
  bool Traced(const std::string& line) {
    for (const std::string& l : office_->trace())
      if (l == line) return true;
    return false;
  }
  std::string Dump() {
    std::string text;
    for (const std::string& line : office_->trace()) text += line + "\n";
    return text;
  }

  fs::path root_;
  std::string modules_;
  bool servePipe_;
  ScriptedBoxResponder answers_;
  BoxResponder* previousResponder_ = nullptr;
  // Every dialog shown (DialogTexts), each cancelled.
  std::vector<std::string> dialogs_;
  DialogResponder previousDialogs_;
  bool programFolderSet_ = false;
  vivu::uno::Reference<vivu::lang::XMultiServiceFactory> manager_;
  std::shared_ptr<nulloffice::Office> office_;
};

}  // namespace desktop::testing
