// The emergency save of 200 modified documents against the same 200 stores made directly,
// in turns, over the null office in this process and a backup folder in a scratch
// installation. The save adds what makes its copies worth keeping: a new name for each copy,
// the documents' arguments read, the recovery list, and the configuration written once.
//   launcher_emergencysave_bench [rounds]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include <comphelper/processfactory.hxx>
#include <cppuhelper/bootstrap.hxx>
#include <dez/ada/vivu/frame/XComponentLoader.hxx>
#include <dez/ada/vivu/frame/XStorable.hxx>
#include <dez/ada/vivu/lang/XComponent.hxx>
#include <nulloffice/nulloffice.hxx>
#include <osl/file.h>
#include <rtl/bootstrap.h>
#include <unotools/bootstrap.hxx>
#include <unotools/configstore.hxx>
#include <vcl/svapp.hxx>

#include "emergencysave.hxx"

namespace {

namespace fs = std::filesystem;
namespace vivu = dez::ada::vivu;
using Clock = std::chrono::steady_clock;
using rtl::OUString;

constexpr int kDocuments = 200;

std::string Url(const fs::path& path) {
  OUString url;
  osl_getFileURLFromSystemPath(OUString(path.u16string().c_str()), &url);
  return url.toUtf8();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Bench : Application {
  int rounds = 15;
  void Main() override;
};

void Bench::Main() {
  const fs::path root = fs::temp_directory_path() / ("emergencysave-bench-" + std::to_string(std::random_device()()));
  const fs::path backup = root / "user" / "user" / "backup";
  fs::create_directories(root / "program");
  fs::create_directories(root / "user" / "user" / "registry");
  fs::create_directories(backup);
  std::ofstream(root / "program" / "suitehostrc") << "[Bootstrap]\nUserInstallation=$ORIGIN/../user\n";
  rtl_bootstrap_setIniFileName(OUString::fromUtf8(Url(root / "program" / "suitehostrc")));
  utl::Bootstrap::reloadData();
  utl::ConfigurationStore::get().reload();

  vivu::uno::Reference<vivu::lang::XMultiServiceFactory> manager(cppu::createServiceManager(), vivu::uno::UNO_QUERY);
  nulloffice::Behaviour behaviour;
  behaviour.loadModified = true;
  auto office = nulloffice::registerServices(manager, behaviour);
  comphelper::setProcessServiceFactory(manager);
  vivu::uno::Reference<vivu::frame::XComponentLoader> loader(office->desktop(), vivu::uno::UNO_QUERY);
  std::vector<vivu::uno::Reference<vivu::frame::XStorable>> documents;
  for (int i = 0; i < kDocuments; ++i) {
    documents.emplace_back(loader->loadComponentFromURL(OUString::fromUtf8(Url(root / ("doc" + std::to_string(i) + ".sxw"))),
                                                        OUString(u"_default"), 0, {}),
                           vivu::uno::UNO_QUERY);
  }
  const std::string backupUrl = Url(backup);
  // Between turns: no copies, an empty recovery list, and a disk with nothing left to write,
  // so that neither side waits for what the other left behind.
  auto clean = [&] {
    for (const auto& entry : fs::directory_iterator(backup)) fs::remove(entry.path());
    utl::ConfigurationStore& store = utl::ConfigurationStore::get();
    store.setValue(OUString(u"org.zudidedire.Office.Common/Recovery"), OUString(u"Entries"), OUString());
    store.store();
    desktop::setEmergencySaveDone(false);
    ::sync();
  };

  std::vector<double> saves, direct;
  for (int round = 0; round < rounds; ++round) {
    clean();
    auto start = Clock::now();
    desktop::emergencySave(desktop::kSaveModified);
    saves.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());

    clean();
    start = Clock::now();
    for (int i = 0; i < kDocuments; ++i) {
      documents[size_t(i)]->storeToURL(OUString::fromUtf8(backupUrl + "/copy" + std::to_string(i) + ".tmp"), {});
    }
    direct.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  clean();
  std::printf("emergency save of %d modified documents: median %.2f ms over %d rounds\n", kDocuments, Median(saves), rounds);
  std::printf("the same %d stores made directly:         median %.2f ms\n", kDocuments, Median(direct));
  std::printf("ratio: %.2f\n", Median(saves) / Median(direct));

  documents.clear();
  comphelper::setProcessServiceFactory({});
  vivu::uno::Reference<vivu::lang::XComponent>(manager, vivu::uno::UNO_QUERY)->dispose();
  rtl_bootstrap_setIniFileName(OUString());
  fs::remove_all(root);
}

}  // namespace

int main(int argc, char** argv) {
  Bench bench;
  if (argc > 1) bench.rounds = std::max(1, std::atoi(argv[1]));
  return SVMain();
}
