// The OS layer: mutexes, conditions, threads, program starts and who runs the process.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "osl/conditn.hxx"
#include "osl/file.h"
#include "osl/mutex.hxx"
#include "osl/process.h"
#include "osl/thread.hxx"

#if !defined(_WIN32)
#include <signal.h>
#endif

using rtl::OUString;

TEST(MutexTest, RecursiveForItsHolderExclusiveForOthers) {
    osl::Mutex m;
    ASSERT_TRUE(m.acquire());
    ASSERT_TRUE(m.tryToAcquire()) << "the holder may take it again";
    // Starts as true so that the failed attempt has to change it. The attempt needs a second
    // thread, because the holder itself would succeed.
    bool otherGot = true;
    std::thread([&] { otherGot = m.tryToAcquire(); }).join();
    EXPECT_FALSE(otherGot);
    // The mutex was taken twice, so one release still leaves it held.
    m.release();
    std::thread([&] { otherGot = m.tryToAcquire(); }).join();
    EXPECT_FALSE(otherGot) << "still held once";
    m.release();
    std::thread([&] {
        otherGot = m.tryToAcquire();
        // A recursive mutex belongs to the thread that took it, so that thread must give it back
        // before it ends.
        if (otherGot) m.release();
    }).join();
    EXPECT_TRUE(otherGot);
    {
        // The guard takes the mutex when constructed, gives it up at clear(), takes it again at
        // reset() and releases it at the end of the block.
        osl::ResettableMutexGuard g(m);
        g.clear();
        g.reset();
    }
    EXPECT_TRUE(m.tryToAcquire());
    m.release();
    EXPECT_EQ(osl::Mutex::getGlobalMutex(), osl::Mutex::getGlobalMutex());
}

TEST(ConditionTest, StaysSetUntilResetAndWaitsTimeOut) {
    osl::Condition c;
    // Seconds and nanoseconds: 30 * 1000 * 1000 ns is 30 ms.
    TimeValue shortWait{0, 30 * 1000 * 1000};
    EXPECT_EQ(c.wait(&shortWait), osl::Condition::result_timeout);
    std::thread t([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        c.set();
    });
    // Returns whether set() comes before or after the wait begins, because the condition stays
    // set.
    EXPECT_EQ(c.wait(), osl::Condition::result_ok);
    t.join();
    EXPECT_TRUE(c.check());
    EXPECT_EQ(c.wait(&shortWait), osl::Condition::result_ok) << "a set condition lets every wait through";
    c.reset();
    EXPECT_FALSE(c.check());
}

namespace {
class Counter : public osl::Thread {
public:
    // Atomic because the test reads it while the thread is running.
    std::atomic<int> loops{0};
    std::atomic<bool> finished{false};
    // A plain field: the thread writes it and the test reads it only after join().
    oslThreadIdentifier seenId = 0;

protected:
    void run() override {
        seenId = getCurrentIdentifier();
        // schedule() turns false after terminate(), so the loop ends here, between two rounds, and
        // is never cut off in the middle of one.
        while (schedule()) {
            ++loops;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void onTerminated() override { finished = true; }
};
}  // namespace

TEST(ThreadTest, RunsUntilTerminatedAndJoins) {
    Counter c;
    ASSERT_TRUE(c.create());
    EXPECT_FALSE(c.create()) << "already running";
    while (c.loops < 3) std::this_thread::yield();
    // Set while the thread is still running, before terminate() below.
    c.setPriority(osl_Thread_PriorityBelowNormal);
    EXPECT_EQ(c.getPriority(), osl_Thread_PriorityBelowNormal);
    c.terminate();
    c.join();
    EXPECT_TRUE(c.finished);
    EXPECT_FALSE(c.isRunning());
    // The identifier can still be asked for after the thread has ended.
    EXPECT_EQ(c.seenId, c.getIdentifier());
    EXPECT_NE(c.getIdentifier(), osl::Thread::getCurrentIdentifier());

    std::atomic<int> ran{0};
    // The thread gets the address of ran, so ran must outlive it; the join below sees to that.
    oslThread t = osl_createSuspendedThread([](void* p) { ++*static_cast<std::atomic<int>*>(p); }, &ran);
    // Gives a thread that was started by mistake time to show itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ran, 0) << "suspended";
    osl_joinWithThread(t);  // resumes it rather than waiting for ever
    EXPECT_EQ(ran, 1);
    osl_destroyThread(t);
}

namespace {

OUString childProgram() {
    OUString exe;
    // EXPECT and not ASSERT, because gtest's fatal assertions work only in functions returning
    // void.
    EXPECT_EQ(osl_getExecutableFile(&exe), osl_File_E_None);
#if defined(_WIN32)
    return exe.copy(0, exe.lastIndexOf(u'/') + 1) + OUString(u"uno_process_child.exe");
#else
    return exe.copy(0, exe.lastIndexOf(u'/') + 1) + OUString(u"uno_process_child");
#endif
}

// Reads until the limit, the end of the stream or an error, and returns what has arrived so far. A
// pipe may hand over less than was asked for, hence the loop.
std::string readAll(oslFileHandle h, size_t limit) {
    std::string out;
    char buf[4096];
    while (out.size() < limit) {
        sal_uInt64 n = 0;
        // Never asks for more than is still allowed: with full reads, a limit of 10000 is met by
        // 4096, 4096 and 1808 bytes.
        size_t want = std::min(sizeof buf, limit - out.size());
        if (osl_readFile(h, buf, want, &n) != osl_File_E_None || n == 0) break;
        out.append(buf, size_t(n));
    }
    return out;
}

struct ChildRun {
    oslProcessError error;
    std::string output;
    sal_Int32 exitCode = -1;
};

// Starts the child program, collects its standard output and waits for it to end. When the start
// fails, the error comes back with empty output and exit code -1.
ChildRun run(std::vector<OUString> args, const OUString& dir = OUString(), std::vector<OUString> env = {}) {
    ChildRun r;
    oslProcess p = nullptr;
    oslFileHandle out = nullptr;
    r.error = osl_executeProcess_WithRedirectedIO(childProgram(), args.data(), sal_uInt32(args.size()), osl_Process_NORMAL,
                                                  osl_getCurrentSecurity(), dir, env.data(), sal_uInt32(env.size()), &p,
                                                  nullptr, &out, nullptr);
    if (r.error != osl_Process_E_None) return r;
    // Reading has to come before the join: a child that fills the pipe blocks until someone reads,
    // and the join would then wait for ever.
    r.output = readAll(out, 1 << 20);
    osl_closeFile(out);
    osl_joinProcess(p);
    osl_getProcessExitCode(p, &r.exitCode);
    osl_freeProcessHandle(p);
    return r;
}

}  // namespace

TEST(ProcessTest, ArgumentsArriveExactlyWithoutAShell) {
    // Each argument would be changed by careless quoting or by a shell: backslashes before a
    // closing quote, embedded quotes, an empty argument, substitutions, a wildcard and a
    // %variable%.
    std::vector<OUString> args = {
        OUString(u"two words"), OUString(u"\"quoted\""), OUString(u"back\\slash\\"), OUString(u"\\\"mixed\\\\\""),
        OUString(), OUString(u"$HOME `id` $(id) ; echo x | cat > y"), OUString(u"*"), OUString(u"中文 参数"),
        OUString(u"%PATH%"), OUString(u"\ttab"),
    };
    ChildRun r = run(args);
    ASSERT_EQ(r.error, osl_Process_E_None);
    std::string expected;
    // The child prints each argument in brackets on its own line, so an empty one still shows up,
    // as "[]".
    for (auto& a : args) expected += "[" + a.toUtf8() + "]\n";
    // Only the start of the output is compared, since the child prints other lines after its
    // arguments.
    EXPECT_EQ(r.output.substr(0, expected.size()), expected);
    EXPECT_EQ(r.exitCode, 0);
}

TEST(ProcessTest, WorkingFolderEnvironmentAndExitCode) {
    OUString tmp;
    ASSERT_EQ(osl_getTempDirURL(&tmp), osl_File_E_None);
    OUString tmpPath;
    ASSERT_EQ(osl_getSystemPathFromFileURL(tmp, &tmpPath), osl_File_E_None);
    // The folder is passed as a URL, while the child reports a system path, which is why tmpPath
    // is needed below. UNO_TEST_EXIT tells the child which code to exit with.
    ChildRun r = run({}, tmp, {OUString(u"UNO_TEST_VAR=值 one"), OUString(u"UNO_TEST_EXIT=7")});
    ASSERT_EQ(r.error, osl_Process_E_None);
    EXPECT_NE(r.output.find("env=值 one\n"), std::string::npos) << r.output;
    EXPECT_EQ(r.exitCode, 7);
#if !defined(_WIN32)  // Wine reports its own spelling of the folder
    EXPECT_NE(r.output.find("cwd=" + tmpPath.toUtf8() + "\n"), std::string::npos) << r.output;
#endif
    // An entry without '=' removes the variable from the child's environment.
    ChildRun removed = run({}, OUString(), {OUString(u"UNO_TEST_VAR")});
    EXPECT_NE(removed.output.find("env=<unset>\n"), std::string::npos) << removed.output;

    oslProcess p = nullptr;
    // A missing program is reported by the start itself, not by a child that exits with an error.
    EXPECT_EQ(osl_executeProcess(childProgram() + OUString(u"-missing"), nullptr, 0, osl_Process_NORMAL, nullptr, OUString(),
                                 nullptr, 0, &p),
              osl_Process_E_NotFound);
}

TEST(ProcessTest, BoundedReadThenWaitDoesNotHang) {
    oslProcess p = nullptr;
    oslFileHandle out = nullptr;
    OUString arg(u"--flood");
    ASSERT_EQ(osl_executeProcess_WithRedirectedIO(childProgram(), &arg, 1, osl_Process_NORMAL, nullptr, OUString(), nullptr, 0,
                                                  &p, nullptr, &out, nullptr),
              osl_Process_E_None);
    // Takes only the first 10000 bytes of the flood and leaves the child with more to write.
    std::string got = readAll(out, 10000);
    EXPECT_EQ(got.size(), 10000u);
    osl_closeFile(out);  // the writer then fails instead of blocking
    // Ten seconds at most, so a child that stays blocked fails the test instead of stalling it.
    TimeValue limit{10, 0};
    EXPECT_EQ(osl_joinProcessWithTimeout(p, &limit), osl_Process_E_None);
    osl_freeProcessHandle(p);
}

TEST(ProcessTest, TimeOutTerminateAndDetachedStart) {
    oslProcess p = nullptr;
    OUString arg(u"--sleep");
    ASSERT_EQ(osl_executeProcess(childProgram(), &arg, 1, osl_Process_NORMAL, nullptr, OUString(), nullptr, 0, &p), osl_Process_E_None);
    TimeValue brief{0, 50 * 1000 * 1000};
    // Running out of time leaves the process running and the handle usable for the calls that
    // follow.
    EXPECT_EQ(osl_joinProcessWithTimeout(p, &brief), osl_Process_E_TimedOut);
    sal_Int32 code = 0;
    EXPECT_EQ(osl_getProcessExitCode(p, &code), osl_Process_E_Unknown) << "still running";
    EXPECT_EQ(osl_terminateProcess(p), osl_Process_E_None);
    // Terminating only asks for the end; the join waits until the process is gone.
    EXPECT_EQ(osl_joinProcess(p), osl_Process_E_None);
    osl_freeProcessHandle(p);

    OUString tmp;
    ASSERT_EQ(osl_getTempDirURL(&tmp), osl_File_E_None);
    OUString marker = tmp + OUString(u"/uno-detached-") + OUString::number(sal_Int64(osl_getProcessIdentifier()));
    OUString markerPath;
    ASSERT_EQ(osl_getSystemPathFromFileURL(marker, &markerPath), osl_File_E_None);
    // A marker left by an earlier run with the same process id would look like a start that
    // waited. Usually there is none, so the result is ignored.
    osl_removeFile(marker);
    OUString args[] = {OUString(u"--touch"), markerPath};
    // No process handle is requested, so the marker file is the only sign of what the child does.
    ASSERT_EQ(osl_executeProcess(childProgram(), args, 2, osl_Process_DETACHED, nullptr, OUString(), nullptr, 0, nullptr),
              osl_Process_E_None);
    // The child writes its marker only once told to here (or after 10 s), so a start that
    // waited for it would come back with the marker there.
    EXPECT_NE(osl_getDirectoryItem(marker), osl_File_E_None) << "a detached start does not wait";
    // The stream is a temporary, so the file is written and closed by the end of this statement.
    std::ofstream(markerPath.toUtf8() + ".go") << "go";
    // Polls for up to 3000 * 10 ms, or 30 s, well beyond the 10 s after which the child goes ahead
    // by itself.
    for (int i = 0; i < 3000 && osl_getDirectoryItem(marker) != osl_File_E_None; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(osl_getDirectoryItem(marker), osl_File_E_None);
    osl_removeFile(marker);
    osl_removeFile(marker + OUString(u".go"));
}

#if !defined(_WIN32)
// A caller that blocks signals in its own thread (a worker that leaves them to a signal
// thread) must not hand that mask on: the started program would never see SIGTERM.
TEST(ProcessTest, TheChildStartsWithNoSignalBlockedAndPipeSignalsOn) {
    // The keyword struct is needed because the function sigaction hides the type of the same name.
    struct sigaction ignore {}, oldPipe {};
    ignore.sa_handler = SIG_IGN;
    // An ignored signal stays ignored across exec, so the child sees the default action only if
    // the start restores it. The setting is process-wide, so the old one is put back below.
    sigaction(SIGPIPE, &ignore, &oldPipe);
    ChildRun r;
    // The signal mask belongs to a thread, so blocking signals in a short-lived one leaves the
    // test's own thread as it was.
    std::thread([&] {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGTERM);
        sigaddset(&set, SIGUSR1);
        sigaddset(&set, SIGCHLD);
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
        r = run({OUString(u"--signals")});
        sigset_t after;
        // With a null set the call changes nothing and only reads the current mask.
        pthread_sigmask(SIG_BLOCK, nullptr, &after);
        EXPECT_EQ(sigismember(&after, SIGTERM), 1) << "the caller keeps its own mask";
        EXPECT_EQ(sigismember(&after, SIGINT), 0);
    }).join();
    sigaction(SIGPIPE, &oldPipe, nullptr);
    // Checked only after the SIGPIPE action is restored, since a failing ASSERT leaves the
    // function at once.
    ASSERT_EQ(r.error, osl_Process_E_None);
    EXPECT_EQ(r.output, "blocked=\npipe=default\n");
}
#endif

TEST(SecurityTest, UserAndHost) {
    // The real values differ from machine to machine, so the test asks only that each call
    // succeeds and gives some text. The handle is freed last because the name and identity calls
    // use it.
    oslSecurity s = osl_getCurrentSecurity();
    OUString name, ident, home, host;
    EXPECT_TRUE(osl_getUserName(s, &name));
    EXPECT_FALSE(name.isEmpty());
    EXPECT_TRUE(osl_getUserIdent(s, &ident));
    EXPECT_FALSE(ident.isEmpty());
    EXPECT_EQ(osl_getLocalHostname(&host), osl_File_E_None);
    EXPECT_FALSE(host.isEmpty());
    osl_freeSecurityHandle(s);
}
