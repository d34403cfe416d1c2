// Program starts, command line and user identity on POSIX systems. Programs are started
// with fork and execve from a prepared argument vector: no shell ever sees an argument.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "osl/process.h"
#include "osl_internal.hxx"
#include "process_internal.hxx"

extern char** environ;

using rtl::OUString;

// One started program. The caller owns it until osl_freeProcessHandle. The mutex guards reaped and
// exitCode, and once reaped is true neither changes again and pid must no longer be used, as the
// system may give the number to another process.
struct oslProcessImpl {
    pid_t pid = -1;
    // For a detached start, pid is that of the short-lived intermediate child, so this handle
    // can't wait for, end or query the program itself.
    bool detached = false;
    bool reaped = false;
    sal_Int32 exitCode = 0;
    std::mutex m;
};

// Owns the descriptor, which osl_closeFile closes before it deletes the handle.
struct oslFileHandleImpl {
    int fd;
};

namespace {

bool pathBytes(const OUString& urlOrPath, std::string& out) {
    OUString p;
    if (!osl::detail::toSystemPath(urlOrPath, p)) return false;
    out = p.toUtf8();
    return true;
}

// Returns the first regular file in PATH that may be executed, or an empty string when there is
// none.
std::string findInPath(const std::string& name) {
    const char* path = getenv("PATH");
    std::string list = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // The comparison includes the size so that an empty last entry counts: "/a:" gives "/a" and
    // then an empty one at start 3.
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        std::string dir = list.substr(start, end - start);
        // An empty PATH entry stands for the current folder by POSIX convention.
        if (dir.empty()) dir = ".";
        std::string candidate = dir + "/" + name;
        struct stat st;
        // Folders usually carry the execute permission too, so access alone would accept them; the
        // S_ISREG test rules them out.
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::string();
}

// Starts from a copy of this process's environment and applies the caller's changes in order, so
// the last change to a name wins.
std::vector<std::string> mergedEnvironment(const OUString* environment, sal_uInt32 count) {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) env.emplace_back(*e);
    std::vector<std::string> changes;
    for (sal_uInt32 i = 0; i < count; ++i) changes.push_back(environment[i].toUtf8());
    osl::detail::applyEnvironmentChanges(env, changes, 0, [](const std::string& x, const std::string& name) {
        // The "=" is part of the comparison, so a change to PATH does not touch an entry such as
        // "PATHEXT=x".
        return x.compare(0, name.size() + 1, name + "=") == 0;
    });
    return env;
}

// Collects the exit status at most once and returns true when the process is over. Without block
// it returns false while the process runs.
bool reap(oslProcessImpl* p, bool block) {
    std::lock_guard<std::mutex> g(p->m);
    if (p->reaped) return true;
    int status = 0;
    pid_t r;
    do r = waitpid(p->pid, &status, block ? 0 : WNOHANG);
    while (r < 0 && errno == EINTR);
    if (r == 0) return false;
    // Set even when waitpid fails, for example because there is no such child any more; asking
    // again would not help.
    p->reaped = true;
    // An end by signal is reported as shells do it, as 128 plus the signal number: SIGKILL, number
    // 9, gives 137.
    if (r == p->pid) p->exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    return true;
}

}  // namespace

oslProcessError osl_executeProcess_WithRedirectedIO(const OUString& image, const OUString* arguments, sal_uInt32 argumentCount,
                                                    oslProcessOption options, oslSecurity, const OUString& workDir,
                                                    const OUString* environment, sal_uInt32 environmentCount,
                                                    oslProcess* process, oslFileHandle* childInputWrite,
                                                    oslFileHandle* childOutputRead, oslFileHandle* childErrorRead) {
    // Everything the child needs is made before fork: between fork and exec only plain
    // system calls are safe.
    std::string program;
    if (!pathBytes(image, program) || program.empty()) return osl_Process_E_NotFound;
    // Only a bare name is searched for; one with a slash is used as given.
    if ((options & osl_Process_SEARCHPATH) && program.find('/') == std::string::npos) {
        program = findInPath(program);
        if (program.empty()) return osl_Process_E_NotFound;
    }
    std::string dir;
    if (!workDir.isEmpty() && !pathBytes(workDir, dir)) return osl_Process_E_NotFound;
    std::vector<std::string> args{program};
    for (sal_uInt32 i = 0; i < argumentCount; ++i) args.push_back(arguments[i].toUtf8());
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not grow or change from here on. The same
    // holds for env and envp.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = mergedEnvironment(environment, environmentCount);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    // -1 marks an end that is not open, so closeAll and the later tests can tell which to handle.
    int pipes[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
    oslFileHandle* wanted[3] = {childInputWrite, childOutputRead, childErrorRead};
    auto closeAll = [&] {
        for (auto& p : pipes)
            for (int& fd : p)
                if (fd >= 0) close(fd), fd = -1;
    };
    // Only streams the caller asked for get a pipe; the others are inherited. Close-on-exec keeps
    // the pipe ends from leaking into programs started at the same moment by other threads.
    for (int i = 0; i < 3; ++i)
        if (wanted[i] && pipe2(pipes[i], O_CLOEXEC) != 0) {
            closeAll();
            return osl_Process_E_Unknown;
        }
    int report[2];  // the child writes errno here when exec fails; closed by a successful exec
    if (pipe2(report, O_CLOEXEC) != 0) {
        closeAll();
        return osl_Process_E_Unknown;
    }
    bool detached = options & osl_Process_DETACHED;

    // A program starts with no signal blocked, whatever the calling thread had blocked. Every
    // signal stays blocked across fork, so that none reaches one of our handlers in the child
    // before it has put the default handling back.
    sigset_t all, callerMask;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &callerMask);
    pid_t pid = fork();
    // The parent gets its own mask back whether fork worked or not; the child goes on with
    // everything blocked.
    if (pid != 0) pthread_sigmask(SIG_SETMASK, &callerMask, nullptr);
    if (pid < 0) {
        closeAll();
        close(report[0]);
        close(report[1]);
        return osl_Process_E_Unknown;
    }
    if (pid == 0) {
        if (detached) {
            // A new session separates the program from the caller's terminal and its signals.
            setsid();
            pid_t grandchild = fork();
            if (grandchild < 0) _exit(127);
            if (grandchild > 0) _exit(0);  // the grandchild is adopted by init and reaped there
        }
        // dup2 clears close-on-exec on the copy, so streams 0 to 2 stay open across exec while the
        // original pipe ends close.
        if (pipes[0][0] >= 0) dup2(pipes[0][0], 0);
        if (pipes[1][1] >= 0) dup2(pipes[1][1], 1);
        if (pipes[2][1] >= 0) dup2(pipes[2][1], 2);
        // Handlers are reset by exec anyway; ignored signals are not, and an ignored SIGPIPE
        // would leave a writer to a closed pipe spinning instead of ending.
        for (int sig = 1; sig < NSIG; ++sig) {
            struct sigaction sa;
            // The system refuses some numbers in this range, and those are passed over.
            if (sigaction(sig, nullptr, &sa) != 0) continue;
            // An ignored signal other than SIGPIPE stays ignored in the new program.
            if (sa.sa_handler != SIG_DFL && (sa.sa_handler != SIG_IGN || sig == SIGPIPE)) {
                sa.sa_handler = SIG_DFL;
                sa.sa_flags = 0;
                sigemptyset(&sa.sa_mask);
                sigaction(sig, &sa, nullptr);
            }
        }
        sigset_t none;
        sigemptyset(&none);
        // Must follow the reset above: a pending signal is delivered as soon as it is unblocked
        // and would otherwise run one of the caller's handlers.
        sigprocmask(SIG_SETMASK, &none, nullptr);
        int err = 0;
        // Done in the child, so the working directory of the caller does not change.
        if (!dir.empty() && chdir(dir.c_str()) != 0) err = errno;
        if (!err) {
            execve(program.c_str(), argv.data(), envp.data());
            // execve returns only when it has failed.
            err = errno;
        }
        ssize_t ignored = write(report[1], &err, sizeof err);
        (void)ignored;
        // _exit skips exit handlers and the flushing of stdio buffers, both of which belong to the
        // parent and were merely copied by fork.
        _exit(127);
    }
    // The parent's copy of the write end must go before the read below, which would otherwise
    // never see the end of the pipe.
    close(report[1]);
    if (pipes[0][0] >= 0) close(pipes[0][0]), pipes[0][0] = -1;
    // While the parent held this write end, a reader of the child's output would wait for ever
    // after the child had ended.
    if (pipes[1][1] >= 0) close(pipes[1][1]), pipes[1][1] = -1;
    if (pipes[2][1] >= 0) close(pipes[2][1]), pipes[2][1] = -1;

    auto* p = new oslProcessImpl;
    p->pid = pid;
    p->detached = detached;
    if (detached) reap(p, true);  // the intermediate child ends at once

    int err = 0;
    ssize_t n;
    // Blocks until exec has closed the pipe, which gives 0 bytes and means success, or until an
    // errno arrives. For a detached start it is the grandchild that keeps the pipe open.
    do n = read(report[0], &err, sizeof err);
    while (n < 0 && errno == EINTR);
    close(report[0]);
    if (n == sizeof err) {
        // The failed child has to be collected before its handle is deleted, or it would remain as
        // a zombie. For a detached start that has happened already.
        if (!detached) reap(p, true);
        delete p;
        closeAll();
        // The errno may also come from chdir, so a missing working directory is reported as
        // osl_Process_E_NotFound too.
        return err == ENOENT || err == ENOTDIR ? osl_Process_E_NotFound
               : err == EACCES || err == EPERM ? osl_Process_E_NoPermission
                                               : osl_Process_E_Unknown;
    }
    // The caller now owns these ends and must close them with osl_closeFile; a child reading its
    // input sees the end only after that.
    if (childInputWrite) *childInputWrite = new oslFileHandleImpl{pipes[0][1]};
    if (childOutputRead) *childOutputRead = new oslFileHandleImpl{pipes[1][0]};
    if (childErrorRead) *childErrorRead = new oslFileHandleImpl{pipes[2][0]};
    if ((options & osl_Process_WAIT) && !detached) reap(p, true);
    if (process)
        *process = p;
    else
        osl_freeProcessHandle(p);
    return osl_Process_E_None;
}

oslProcessError osl_joinProcess(oslProcess p) {
    if (!p) return osl_Process_E_Unknown;
    // The program is no child of this process, so there is nothing to wait for and the call
    // returns at once.
    if (p->detached) return osl_Process_E_None;
    reap(p, true);
    return osl_Process_E_None;
}

oslProcessError osl_joinProcessWithTimeout(oslProcess p, const TimeValue* timeout) {
    if (!p) return osl_Process_E_Unknown;
    if (!timeout) return osl_joinProcess(p);
    if (p->detached) return osl_Process_E_None;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout->Seconds) +
                    std::chrono::nanoseconds(timeout->Nanosec);
    // Polls every 5 milliseconds. The state is checked before the clock, so a timeout of zero
    // still notices a process that has already ended.
    while (!reap(p, false)) {
        if (std::chrono::steady_clock::now() >= deadline) return osl_Process_E_TimedOut;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return osl_Process_E_None;
}

oslProcessError osl_terminateProcess(oslProcess p) {
    if (!p || p->detached) return osl_Process_E_Unknown;
    // Holding the mutex keeps another thread from reaping between the test and kill, so the signal
    // can't hit a new process that got the same number.
    std::lock_guard<std::mutex> g(p->m);
    if (p->reaped) return osl_Process_E_None;
    // Success means that the signal was sent; join the process to be sure that it has ended.
    return kill(p->pid, SIGKILL) == 0 ? osl_Process_E_None : osl_Process_E_Unknown;
}

oslProcessError osl_getProcessExitCode(oslProcess p, sal_Int32* code) {
    // A process that still runs gives osl_Process_E_Unknown, the same as a bad handle.
    if (!p || !code || p->detached || !reap(p, false)) return osl_Process_E_Unknown;
    *code = p->exitCode;
    return osl_Process_E_None;
}

void osl_freeProcessHandle(oslProcess p) {
    if (!p) return;
    if (!p->detached && !reap(p, false)) {
        // Still running: wait for it elsewhere, so that it leaves no zombie behind.
        std::thread([p] {
            reap(p, true);
            delete p;
        }).detach();
        return;
    }
    delete p;
}

// May deliver fewer bytes than requested. Success with 0 bytes for a request above 0 means that
// the other side has closed and no data is left.
oslFileError osl_readFile(oslFileHandle h, void* buffer, sal_uInt64 bytesRequested, sal_uInt64* bytesRead) {
    if (!h || !bytesRead) return osl_File_E_INVAL;
    ssize_t n;
    do n = read(h->fd, buffer, size_t(bytesRequested));
    while (n < 0 && errno == EINTR);
    if (n < 0) return osl::detail::fileErrorOf(errno);
    *bytesRead = sal_uInt64(n);
    return osl_File_E_None;
}

// A pipe may take only part of the data, so the caller has to look at bytesWritten and send the
// rest.
oslFileError osl_writeFile(oslFileHandle h, const void* buffer, sal_uInt64 bytesToWrite, sal_uInt64* bytesWritten) {
    if (!h || !bytesWritten) return osl_File_E_INVAL;
    ssize_t n;
    do n = write(h->fd, buffer, size_t(bytesToWrite));
    while (n < 0 && errno == EINTR);
    if (n < 0) return osl::detail::fileErrorOf(errno);
    *bytesWritten = sal_uInt64(n);
    return osl_File_E_None;
}

oslFileError osl_closeFile(oslFileHandle h) {
    if (!h) return osl_File_E_INVAL;
    int r = close(h->fd);
    // The handle is gone even when close reports an error, so it must not be closed a second time.
    delete h;
    return r == 0 ? osl_File_E_None : osl_File_E_IO;
}

void osl::detail::systemCommandArgs(std::vector<OUString>& args) {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::string s = all.str();
    size_t start = 0;
    bool first = true;
    while (start < s.size()) {
        // The arguments are separated by NUL bytes and the first is the program name. "prog", "a",
        // an empty one and "b" give "a", "" and "b", so empty arguments keep their place.
        size_t end = s.find('\0', start);
        if (end == std::string::npos) end = s.size();
        if (!first) args.push_back(OUString::fromUtf8(s.substr(start, end - start)));
        first = false;
        start = end + 1;
    }
}

void osl::detail::givenCommandArgs(int argc, char** argv, std::vector<OUString>& args) {
    // A null entry becomes an empty argument, so that the indexes of the later ones stay the same.
    for (int i = 1; i < argc; ++i) args.push_back(OUString::fromUtf8(argv[i] ? argv[i] : ""));
}

namespace {
struct Account {
    std::string name, home;
    uid_t uid;
};
// Returns whether a name was found; the home folder may be known even when the result is false.
bool account(Account& a) {
    a.uid = geteuid();
    std::vector<char> buf(16384);
    struct passwd pw, *res = nullptr;
    // The strings in pw point into buf, so they are copied before this function returns.
    if (getpwuid_r(a.uid, &pw, buf.data(), buf.size(), &res) == 0 && res) {
        a.name = pw.pw_name ? pw.pw_name : "";
        a.home = pw.pw_dir ? pw.pw_dir : "";
    }
    if (a.name.empty())
        if (const char* u = getenv("USER")) a.name = u;
    // HOME overrides the folder from the user database, while USER above is only a fallback.
    if (const char* h = getenv("HOME"); h && *h) a.home = h;
    return !a.name.empty();
}
}  // namespace

sal_Bool osl_getUserName(oslSecurity, OUString* name) {
    Account a;
    if (!name || !account(a)) return false;
    *name = OUString::fromUtf8(a.name);
    return true;
}

sal_Bool osl_getUserIdent(oslSecurity, OUString* ident) {
    if (!ident) return false;
    *ident = OUString::number(sal_Int64(geteuid()));
    return true;
}

sal_Bool osl_getHomeDir(oslSecurity, OUString* url) {
    Account a;
    // The result is ignored on purpose, since a home folder without a user name is enough here.
    account(a);
    if (!url || a.home.empty()) return false;
    return osl_getFileURLFromSystemPath(OUString::fromUtf8(a.home), url) == osl_File_E_None;
}

oslFileError osl_getLocalHostname(OUString* name) {
    char buf[256] = {};
    // The zeroed buffer and the size less one keep the name terminated even if the system cuts it
    // short.
    if (!name || gethostname(buf, sizeof buf - 1) != 0) return osl_File_E_INVAL;
    *name = OUString::fromUtf8(buf);
    return osl_File_E_None;
}

sal_uInt32 osl_getProcessIdentifier() { return sal_uInt32(getpid()); }
