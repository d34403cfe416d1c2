// The program the process tests start: it reports what it was given.
//   (no options)   prints each argument as "[arg]" on a line of its own, then "cwd=...",
//                  then "env=" and the value of UNO_TEST_VAR, and ends with UNO_TEST_EXIT
//   --flood        writes 4 MiB to standard output
//   --sleep        sleeps 20 seconds
//   --touch FILE   creates FILE once FILE.go exists, or 10 s after it started
//   --signals      (POSIX) prints "blocked=" and the numbers of the blocked signals, then
//                  "pipe=" and whether SIGPIPE is ignored
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#include <shellapi.h>
#include <fcntl.h>
#include <io.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace {

#if defined(_WIN32)
std::string utf8(const wchar_t* w) {
    int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    std::string s(size_t(n > 0 ? n - 1 : 0), '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    return s;
}
#endif

std::vector<std::string> arguments(int argc, char** argv) {
    std::vector<std::string> args;
#if defined(_WIN32)
    (void)argc;
    (void)argv;
    int n = 0;
    wchar_t** w = CommandLineToArgvW(GetCommandLineW(), &n);
    for (int i = 1; i < n; ++i) args.push_back(utf8(w[i]));
    LocalFree(w);
    _setmode(_fileno(stdout), _O_BINARY);
#else
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
#endif
    return args;
}

std::string workingDir() {
#if defined(_WIN32)
    wchar_t buf[MAX_PATH + 1];
    GetCurrentDirectoryW(MAX_PATH + 1, buf);
    return utf8(buf);
#else
    char buf[4096];
    return getcwd(buf, sizeof buf) ? buf : "?";
#endif
}

std::string variable(const char* name) {
#if defined(_WIN32)
    wchar_t wname[64];
    MultiByteToWideChar(CP_UTF8, 0, name, -1, wname, 64);
    wchar_t buf[4096];
    DWORD n = GetEnvironmentVariableW(wname, buf, 4096);
    return n == 0 ? "<unset>" : utf8(buf);
#else
    const char* v = std::getenv(name);
    return v ? v : "<unset>";
#endif
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args = arguments(argc, argv);
    if (!args.empty() && args[0] == "--flood") {
        std::string block(65536, 'x');
        for (int i = 0; i < 64; ++i)
            if (std::fwrite(block.data(), 1, block.size(), stdout) != block.size()) return 3;
        return 0;
    }
    if (!args.empty() && args[0] == "--sleep") {
        std::this_thread::sleep_for(std::chrono::seconds(20));
        return 0;
    }
    if (args.size() == 2 && args[0] == "--touch") {
        for (int i = 0; i < 1000 && !std::ifstream(args[1] + ".go"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ofstream(args[1]) << "done";
        return 0;
    }
#if !defined(_WIN32)
    if (!args.empty() && args[0] == "--signals") {
        sigset_t blocked;
        sigprocmask(SIG_BLOCK, nullptr, &blocked);
        std::printf("blocked=");
        for (int sig = 1; sig < NSIG; ++sig)
            if (sigismember(&blocked, sig) == 1) std::printf("%d ", sig);
        struct sigaction pipe;
        sigaction(SIGPIPE, nullptr, &pipe);
        std::printf("\npipe=%s\n", pipe.sa_handler == SIG_IGN ? "ignored" : "default");
        return 0;
    }
#endif
    for (auto& a : args) std::printf("[%s]\n", a.c_str());
    std::printf("cwd=%s\nenv=%s\n", workingDir().c_str(), variable("UNO_TEST_VAR").c_str());
    std::fflush(stdout);
    std::string code = variable("UNO_TEST_EXIT");
    return code == "<unset>" ? 0 : std::atoi(code.c_str());
}
