// The crash path: every kind of error reaches the application's HandleException with its
// major type, a real crash on the alternate stack; the toolkit's abort raises SIGABRT.
#include <vcl/exceptiontypes.hxx>
#include <vcl/svapp.hxx>

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

namespace {

// Reports what reached it through the exit code: the major type's high byte, plus 0x80
// when it ran on the alternate signal stack. Its Main triggers the error it was given.
struct CrashingApp : Application {
  unsigned short trigger;
  explicit CrashingApp(unsigned short t) : trigger(t) {}
  void Main() override { vcl::test::TriggerException(trigger); }
  unsigned short HandleException(unsigned short error) override {
    stack_t stack{};
    sigaltstack(nullptr, &stack);
    _exit((error >> 8) | (stack.ss_flags & SS_ONSTACK ? 0x80 : 0));
  }
};

class CrashTest : public ::testing::TestWithParam<unsigned short> {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

}  // namespace

TEST_P(CrashTest, ErrorReachesHandleExceptionWithItsMajorType) {
  const unsigned short major = GetParam();
  const int expected = (major >> 8) | (major == EXC_SYSTEM ? 0x80 : 0);
  EXPECT_EXIT(
      {
        CrashingApp app(major);
        SVMain();
        _exit(0);
      },
      ::testing::ExitedWithCode(expected), "");
}

INSTANTIATE_TEST_SUITE_P(MajorTypes, CrashTest,
                         ::testing::Values(EXC_SYSTEM, EXC_DISPLAY, EXC_USER, EXC_RSCNOTLOADED));

TEST(ToolkitAbort, RaisesSigabrtAfterTheMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(Application::Abort("giving up"), ::testing::KilledBySignal(SIGABRT), "giving up");
}

TEST(ToolkitCrash, ACrashTheApplicationReturnsFromEndsTheProcessWithTheSignal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct GoesOn : Application {
    void Main() override { vcl::test::TriggerException(EXC_SYSTEM); }
    unsigned short HandleException(unsigned short) override { return 0; }
  };
  EXPECT_EXIT(
      {
        GoesOn app;
        SVMain();
        _exit(0);
      },
      ::testing::KilledBySignal(SIGSEGV), "");
}

namespace {

[[gnu::noinline]] int Deeper(int depth) {
  volatile char room[4096];
  room[0] = char(depth);
  return Deeper(depth + 1) + room[0];
}

}  // namespace

TEST(ToolkitCrash, AStackOverflowStillReachesHandleExceptionOnTheAlternateStack) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Overflowing : CrashingApp {
    Overflowing() : CrashingApp(0) {}
    void Main() override { Deeper(0); }
  };
  EXPECT_EXIT(
      {
        Overflowing app;
        SVMain();
        _exit(0);
      },
      ::testing::ExitedWithCode((EXC_SYSTEM >> 8) | 0x80), "");
}
