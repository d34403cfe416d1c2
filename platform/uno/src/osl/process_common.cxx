// The parts of program starts and the command line that read the same on every system.
#include <mutex>
#include <vector>

#include "osl/process.h"
#include "process_internal.hxx"

using rtl::OUString;

oslProcessError osl_executeProcess(const OUString& image, const OUString* arguments, sal_uInt32 argumentCount,
                                   oslProcessOption options, oslSecurity security, const OUString& workDir,
                                   const OUString* environment, sal_uInt32 environmentCount, oslProcess* process) {
    // The three null handles ask for no pipes, so the child keeps the caller's standard streams.
    return osl_executeProcess_WithRedirectedIO(image, arguments, argumentCount, options, security, workDir, environment,
                                               environmentCount, process, nullptr, nullptr, nullptr);
}

namespace {

// Guards argsSet and commandArgs together.
std::mutex argsMutex;
bool argsSet = false;
std::vector<OUString> commandArgs;

// The caller must hold argsMutex. The flag and not the size of the list tells whether it was
// loaded, so an empty command line is not read again each time.
void loadArgs() {
    if (argsSet) return;
    argsSet = true;
    osl::detail::systemCommandArgs(commandArgs);
}

// Only its address matters: it serves as a handle that is not null.
int securityToken;

}  // namespace

sal_uInt32 osl_getCommandArgCount() {
    std::lock_guard<std::mutex> g(argsMutex);
    loadArgs();
    return sal_uInt32(commandArgs.size());
}

// Index 0 is the first argument after the program name.
oslProcessError osl_getCommandArg(sal_uInt32 index, OUString* argument) {
    std::lock_guard<std::mutex> g(argsMutex);
    loadArgs();
    if (!argument || index >= commandArgs.size()) return osl_Process_E_NotFound;
    *argument = commandArgs[index];
    return osl_Process_E_None;
}

void osl_setCommandArgs(int argc, char** argv) {
    std::lock_guard<std::mutex> g(argsMutex);
    // Marks the list as loaded, so that a later loadArgs does not add the system's arguments to
    // these.
    argsSet = true;
    // The backend appends, so a second call would otherwise leave the old arguments in front.
    commandArgs.clear();
    osl::detail::givenCommandArgs(argc, argv, commandArgs);
}

oslSecurity osl_getCurrentSecurity() { return &securityToken; }
// The handle points to a static variable, so there is nothing to release.
void osl_freeSecurityHandle(oslSecurity) {}
