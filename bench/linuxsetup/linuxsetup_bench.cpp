// How long an unattended installation of a medium takes, without a window ("setup -rsp2")
// and with its window on the X display ("setup -r", where each file's report reaches the
// progress pane and the medium's slides fade into the column), against copying the same medium with "cp -a" and one "sync" after it:
// the three take turns, round by round, on the same file system and the same warm cache.
// Prints the medians, the ratios and the files written per second. Without DISPLAY the
// windowed run is left out.
//   linuxsetup_bench MEDIUM [ROUNDS]
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Runs a program from its argument vector and waits; false when it did not end with 0. The
// extra variables take the place of the environment's own of those names.
bool Run(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    bool replaced = false;
    for (const std::string& extra : extraEnv) replaced |= entry.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

size_t CountFiles(const std::string& folder) {
  size_t files = 0;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec)) ++files;
  return files;
}

// The slides of the medium's script (their language variants not counted).
int CountSlides(const std::string& medium) {
  std::ifstream script(medium + "/setup.ins");
  int slides = 0;
  bool inSlide = false;
  for (std::string line; std::getline(script, line);) {
    if (line.rfind("Slide \"", 0) == 0) inSlide = true, ++slides;
    if (inSlide && line.find("VariantOf") != std::string::npos) --slides, inSlide = false;
    if (line == "end") inSlide = false;
  }
  return slides;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: linuxsetup_bench MEDIUM [ROUNDS]\n");
    return 2;
  }
  std::string medium = fs::absolute(argv[1]).lexically_normal().string();
  int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  std::string work = fs::path(medium).parent_path().string() + "/work";
  fs::remove_all(work);
  fs::create_directories(work + "/home");
  std::string answers = work + "/answers.ini", dest = work + "/installed", copy = work + "/copied";
  std::ofstream(answers) << "[Installation]\nDestination=" << dest << "\n";
  // -r takes the modules the file names; -rsp2 takes every module set, the bulk one too.
  std::string windowAnswers = work + "/window.ini";
  std::ofstream(windowAnswers) << "[Installation]\nDestination=" << dest << "\n[Modules]\nmod_bulk=1\n";
  const char* display = std::getenv("DISPLAY");
  const bool windowed = display && *display;
  const std::string home = "HOME=" + work + "/home";

  std::vector<double> setupTimes, windowTimes, copyTimes;
  size_t installedFiles = 0, windowFiles = 0, copiedFiles = 0;
  auto install = [&](const std::vector<std::string>& args, const std::vector<std::string>& env, std::vector<double>* times,
                     size_t* files) {
    fs::remove_all(dest);
    fs::remove_all(work + "/home/.tollaby");
    auto start = Clock::now();
    if (!Run(args, env)) {
      std::fprintf(stderr, "linuxsetup_bench: %s failed\n", args[1].c_str());
      std::exit(1);
    }
    if (times) times->push_back(std::chrono::duration<double>(Clock::now() - start).count());
    *files = CountFiles(dest);
  };
  auto runSetup = [&](bool keep) {
    install({medium + "/setup", "-rsp2:" + answers}, {home, "DISPLAY="}, keep ? &setupTimes : nullptr, &installedFiles);
  };
  auto runWindow = [&](bool keep) {
    if (windowed)
      install({medium + "/setup", "-r:" + windowAnswers}, {home, "TOOLKIT_HEADLESS="}, keep ? &windowTimes : nullptr, &windowFiles);
  };
  auto runCopy = [&](bool keep) {
    fs::remove_all(copy);
    auto start = Clock::now();
    if (!Run({"cp", "-a", medium, copy}) || !Run({"sync"})) {
      std::fprintf(stderr, "linuxsetup_bench: cp or sync failed\n");
      std::exit(1);
    }
    if (keep) copyTimes.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    copiedFiles = CountFiles(copy);
  };
  // One round of each to warm the cache, then the rounds that count, in turns.
  runSetup(false);
  runWindow(false);
  runCopy(false);
  const std::vector<std::function<void(bool)>> runners = {runSetup, runWindow, runCopy};
  for (int round = 0; round < rounds; ++round)
    for (size_t i = 0; i < runners.size(); ++i) runners[(size_t(round) + i) % runners.size()](true);
  double setupSeconds = Median(setupTimes), copySeconds = Median(copyTimes);
  std::printf("medium %s: %zu files installed, %zu copied, %d rounds\n", medium.c_str(), installedFiles, copiedFiles, rounds);
  std::printf("setup -rsp2          %8.3f s   %9.0f files/s\n", setupSeconds, installedFiles / setupSeconds);
  if (windowed) {
    double windowSeconds = Median(windowTimes);
    std::printf("setup -r, window     %8.3f s   %9.0f files/s   (%zu files)\n", windowSeconds, windowFiles / windowSeconds, windowFiles);
    std::printf("cp -a + sync         %8.3f s   %9.0f files/s\n", copySeconds, copiedFiles / copySeconds);
    std::printf("ratio setup -rsp2 / cp: %.2f\n", setupSeconds / copySeconds);
    std::printf("ratio setup -r with the window / cp: %.2f\n", windowSeconds / copySeconds);
    std::printf("ratio setup -r with the window and %d slides / setup -rsp2: %.2f\n", CountSlides(medium), windowSeconds / setupSeconds);
  } else {
    std::printf("cp -a + sync         %8.3f s   %9.0f files/s\n", copySeconds, copiedFiles / copySeconds);
    std::printf("ratio setup -rsp2 / cp: %.2f\n", setupSeconds / copySeconds);
    std::printf("(no DISPLAY: the windowed run is left out)\n");
  }
  fs::remove_all(work);
  return 0;
}
