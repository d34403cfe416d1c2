// suitehost: the application object exists before the entry function, which only hands
// control to the toolkit's main, then ends with the application's exit code: 1 after a
// start-up that ended with an error message, else 0.
#include "officeapp.hxx"

#ifdef _WIN32
#include <windows.h>
#else
#include <osl/process.h>
#endif

namespace {
desktop::OfficeApplication aOfficeApplication;
}

#ifdef _WIN32
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  SVMain();
  return aOfficeApplication.GetExitCode();
}
#else
int main(int argc, char** argv) {
  osl_setCommandArgs(argc, argv);
  SVMain();
  return aOfficeApplication.GetExitCode();
}
#endif
