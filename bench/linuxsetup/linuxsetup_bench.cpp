// How long an unattended installation ("setup -rsp2") of a medium takes, against copying
// the same medium with "cp -a" and one "sync" after it: the two alternate, round by round,
// on the same file system and the same warm cache. Prints the medians, the ratio and the
// files written per second.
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
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Runs a program from its argument vector and waits; false when it did not end with 0.
bool Run(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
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
  std::vector<std::string> env = {"HOME=" + work + "/home", "DISPLAY="};

  std::vector<double> setupTimes, copyTimes;
  size_t installedFiles = 0, copiedFiles = 0;
  auto runSetup = [&](bool keep) {
    fs::remove_all(dest);
    fs::remove_all(work + "/home/.tollaby");
    auto start = Clock::now();
    if (!Run({medium + "/setup", "-rsp2:" + answers}, env)) {
      std::fprintf(stderr, "linuxsetup_bench: setup failed\n");
      std::exit(1);
    }
    if (keep) setupTimes.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    installedFiles = CountFiles(dest);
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
  runCopy(false);
  for (int round = 0; round < rounds; ++round) {
    if (round % 2) {
      runCopy(true);
      runSetup(true);
    } else {
      runSetup(true);
      runCopy(true);
    }
  }
  double setupSeconds = Median(setupTimes), copySeconds = Median(copyTimes);
  std::printf("medium %s: %zu files installed, %zu copied, %d rounds\n", medium.c_str(), installedFiles, copiedFiles, rounds);
  std::printf("setup -rsp2     %8.3f s   %9.0f files/s\n", setupSeconds, installedFiles / setupSeconds);
  std::printf("cp -a + sync    %8.3f s   %9.0f files/s\n", copySeconds, copiedFiles / copySeconds);
  std::printf("ratio setup / cp: %.2f\n", setupSeconds / copySeconds);
  fs::remove_all(work);
  return 0;
}
