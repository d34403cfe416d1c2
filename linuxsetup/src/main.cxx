// The program "setup": one application object, made before main runs.
#include "setupapp.hxx"

#include <osl/process.h>
#include <setup/critical.hxx>

namespace {
SetupApp aSetupApp;
}

int main(int argc, char** argv) {
  osl_setCommandArgs(argc, argv);
  SVMain();
  // The run's outcome decides the exit code; the process ends at once, without static
  // clean-up, but with its output flushed.
  SetupExit(aSetupApp.ExitCode());
}
