// How long suitehost takes to start and to hand over, side by side with what it cannot do
// without. Every figure is a median of turns taken in one run, interleaved with its baselines:
// - the start: `suitehost -headless -terminate_after_init` on a staged installation (service
//   manager with the null office, pipe, lock file, login and installation hook, then the
//   whole way down again), against a bare C++ program, one that loads the C++ standard
//   library, and one that loads the component runtime every program of the suite loads;
// - the hand-over: a second start hands its command line to the running office, gets the
//   reply and ends, against starting the same trivial programs plus one round trip over a
//   Unix socket (a server thread of this process answers 27 bytes);
// - 1000 second starts at once against one office: how many got their reply, how many
//   failed, how long.
//   launcher_bench [rounds]
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <posixtest.hxx>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const std::string& cwd) {
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string old = fs::current_path();
  fs::current_path(cwd);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  fs::current_path(old);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A server that answers every connection as the office does: it reads up to a NUL and
// writes the 27 bytes of the reply.
class EchoServer {
 public:
  explicit EchoServer(const std::string& path) : path_(path) {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = Address();
    unlink(path.c_str());
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd_, 128);
    thread_ = std::thread([this] {
      for (;;) {
        int c = accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        char buffer[256];
        for (;;) {
          ssize_t n = recv(c, buffer, sizeof buffer, 0);
          if (n <= 0 || std::find(buffer, buffer + n, '\0') != buffer + n) break;
        }
        [[maybe_unused]] ssize_t sent = send(c, "InternalIPC::ProcessingDone", 27, MSG_NOSIGNAL);
        close(c);
      }
    });
  }
  ~EchoServer() {
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    thread_.join();
    unlink(path_.c_str());
  }
  bool RoundTrip() {
    int c = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = Address();
    bool ok = connect(c, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              send(c, "-tofront", 8, MSG_NOSIGNAL) == 8 && send(c, "", 1, MSG_NOSIGNAL) == 1;
    char reply[27];
    size_t got = 0;
    while (ok && got < sizeof reply) {
      ssize_t n = recv(c, reply + got, sizeof reply - got, 0);
      if (n <= 0) break;
      got += size_t(n);
    }
    close(c);
    return ok && got == sizeof reply;
  }

 private:
  sockaddr_un Address() const {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path_.copy(address.sun_path, path_.size());
    return address;
  }
  std::string path_;
  int fd_ = -1;
  std::thread thread_;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

size_t Count(const std::string& text, const std::string& line) {
  size_t n = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
  return n;
}

// A staged installation in `root`: the program and its texts copied into "program", the null
// office as its component library, the user installation in "user".
void StageInstallation(const std::string& bin, const std::string& root) {
  fs::create_directories(root + "/program/resource");
  fs::create_directories(root + "/user");
  fs::copy_file(bin + "/suitehost", root + "/program/suitehost");
  for (const auto& entry : fs::directory_iterator(bin + "/resource")) {
    std::string name = entry.path().filename().string();
    if (name.rfind("dkt645", 0) == 0 || name.rfind("iso645", 0) == 0)
      fs::copy_file(entry.path(), root + "/program/resource/" + name);
  }
  posixtest::WriteText(root + "/program/suitehostrc",
                       "[Bootstrap]\nProductKey=Suite 1.1\nUserInstallation=$ORIGIN/../user\nUNO_COMPONENTS=file://" + bin +
                           "/nulloffice.uno.so\nNULLOFFICE_LOG=file://" + root + "/office.log\n");
  posixtest::WriteText(root + "/program/versionsrc", "[Versions]\nSuite 1.1=file://" + root + "/user\n");
  posixtest::WriteText(root + "/share/registry/office.ini", "[org.zudidedire.Setup/Office/Modules]\nWriter=true\n");
}

struct Baseline {
  const char* what;
  std::string program;
  std::vector<double> ms;
};

std::vector<Baseline> Baselines(const std::string& bin) {
  return {{"bare C++ program", bin + "/launcher_bench_trivial", {}},
          {"C++ program with its standard library", bin + "/launcher_bench_trivial_stdlib", {}},
          {"program with the component runtime", bin + "/launcher_bench_trivial_runtime", {}}};
}

void PrintAgainst(double ms, const std::vector<Baseline>& baselines, const char* extra) {
  for (const Baseline& b : baselines) {
    double m = Median(b.ms);
    std::printf("  %-38s%-22s median %6.2f ms  ratio %.2f\n", b.what, extra, m, m > 0 ? ms / m : 0.0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
  std::string bin = posixtest::BinFolder();
  std::string root = posixtest::MakeScratch("launcher-bench");
  StageInstallation(bin, root);
  std::string suitehost = root + "/program/suitehost";

  // The start, before any office runs on this installation (else it would hand over).
  std::vector<Baseline> baselines = Baselines(bin);
  std::vector<double> start;
  int failed = 0;
  for (int round = 0; round < rounds; ++round) {
    auto begin = Clock::now();
    if (Wait(Spawn(suitehost, {"-headless", "-terminate_after_init"}, root)) != 0) ++failed;
    start.push_back(Ms(Clock::now() - begin));
    for (Baseline& b : baselines) {
      begin = Clock::now();
      if (Wait(Spawn(b.program, {}, root)) != 0) ++failed;
      b.ms.push_back(Ms(Clock::now() - begin));
    }
  }
  double s = Median(start);
  std::printf("start: suitehost -headless -terminate_after_init                 median %6.2f ms\n", s);
  PrintAgainst(s, baselines, "");
  std::printf("  (failed: %d of %d rounds)\n\n", failed, rounds);

  // The office: no arguments, so it shows its start page, the window each hand-over brings
  // to the front.
  pid_t office = Spawn(suitehost, {}, root);
  for (int i = 0; i < 1000 && posixtest::ReadText(root + "/office.log").find("EmbedServer") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));

  EchoServer echo(root + "/echo");
  baselines = Baselines(bin);
  std::vector<double> handOver;
  failed = 0;
  for (int round = 0; round < rounds; ++round) {
    auto begin = Clock::now();
    if (Wait(Spawn(suitehost, {}, root)) != 0) ++failed;
    handOver.push_back(Ms(Clock::now() - begin));
    for (Baseline& b : baselines) {
      begin = Clock::now();
      if (Wait(Spawn(b.program, {}, root)) != 0 || !echo.RoundTrip()) ++failed;
      b.ms.push_back(Ms(Clock::now() - begin));
    }
  }
  double h = Median(handOver);
  std::printf("hand-over: second start, reply, exit                            median %6.2f ms\n", h);
  PrintAgainst(h, baselines, " + socket round trip");
  std::printf("  (failed: %d of %d rounds)\n\n", failed, rounds);

  // 1000 at once.
  const int kStarts = 1000;
  std::string before = posixtest::ReadText(root + "/office.log");
  size_t frontBefore = Count(before, "Window 1 toFront");
  auto begin = Clock::now();
  std::vector<pid_t> pids;
  for (int i = 0; i < kStarts; ++i) pids.push_back(Spawn(suitehost, {"-tofront"}, root));
  std::atomic<bool> done{false};
  std::thread watchdog([&] {
    // Nobody may hang: what still runs after a minute is stopped and counted.
    for (int i = 0; i < 600 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!done)
      for (pid_t p : pids) kill(p, SIGKILL);
  });
  int ok = 0, errors = 0, hung = 0;
  for (pid_t p : pids) {
    int code = p > 0 ? Wait(p) : -1;
    if (code == 0) {
      ++ok;
    } else if (code == 128 + SIGKILL) {
      ++hung;
    } else {
      ++errors;
    }
  }
  done = true;
  watchdog.join();
  double total = Ms(Clock::now() - begin);
  size_t served = Count(posixtest::ReadText(root + "/office.log"), "Window 1 toFront") - frontBefore;
  std::printf("%d concurrent hand-overs: %d replied, %d failed, %d hung; the office brought its window forward %zu times;\n",
              kStarts, ok, errors, hung, served);
  std::printf("all done in %.0f ms (%.2f ms each)\n", total, total / kStarts);

  kill(office, SIGTERM);
  Wait(office);
  fs::remove_all(root);
  return 0;
}
