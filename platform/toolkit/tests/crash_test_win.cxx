// The crash path on Windows: a structured exception and each other kind of error reach the
// application's HandleException with their major type.
#include <vcl/exceptiontypes.hxx>
#include <vcl/svapp.hxx>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Each test runs an application in a child process, triggers an error in its Main and reads the
// outcome from the exit code. HandleException leaves at once with the high byte of the error it
// was given, while a run that gets past SVMain exits with 0.
struct CrashingApp : Application {
  unsigned short trigger;
  explicit CrashingApp(unsigned short t) : trigger(t) {}
  void Main() override { vcl::test::TriggerException(trigger); }
  unsigned short HandleException(unsigned short error) override { std::_Exit(error >> 8); }
};

class CrashTest : public ::testing::TestWithParam<unsigned short> {};

}  // namespace

TEST_P(CrashTest, ErrorReachesHandleExceptionWithItsMajorType) {
  const unsigned short major = GetParam();
  EXPECT_EXIT(
      {
        CrashingApp app(major);
        SVMain();
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(major >> 8), "");
}

INSTANTIATE_TEST_SUITE_P(MajorTypes, CrashTest,
                         ::testing::Values(EXC_SYSTEM, EXC_DISPLAY, EXC_USER, EXC_RSCNOTLOADED));

namespace {

// Uses up the stack: each call keeps a volatile array of 4096 bytes, and reading it after the
// recursive call keeps the compiler from turning the recursion into a loop.
[[gnu::noinline]] int Deeper(int depth) {
  volatile char room[4096];
  room[0] = char(depth);
  return Deeper(depth + 1) + room[0];
}

}  // namespace

TEST(ToolkitCrash, AStackOverflowStillReachesHandleException) {
  struct Overflowing : Application {
    void Main() override { Deeper(0); }
    unsigned short HandleException(unsigned short error) override { std::_Exit(error >> 8); }
  };
  EXPECT_EXIT(
      {
        Overflowing app;
        SVMain();
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(EXC_SYSTEM >> 8), "");
}
