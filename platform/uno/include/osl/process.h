// Starting programs: always from an argument vector, never through a shell, so that no
// character of an argument is read as shell syntax.
#pragma once

#include "osl/file.h"
#include "osl/time.h"

typedef struct oslProcessImpl* oslProcess;
typedef void* oslSecurity;  // the calling user's; the runtime starts programs as that user
typedef struct oslFileHandleImpl* oslFileHandle;

enum oslProcessError {
    osl_Process_E_None,
    osl_Process_E_NotFound,
    osl_Process_E_TimedOut,
    osl_Process_E_NoPermission,
    osl_Process_E_Unknown,
    osl_Process_E_InvalidError,
};

typedef sal_uInt32 oslProcessOption;
#define osl_Process_NORMAL 0x0000u
#define osl_Process_WAIT 0x0001u        // return once the program has ended
#define osl_Process_SEARCHPATH 0x0002u  // look the image up in PATH when it has no folder
#define osl_Process_DETACHED 0x0004u    // no console, own session; no exit code is kept
#define osl_Process_HIDDEN 0x0010u

// `image` is a file URL or a system path; `arguments` excludes the program name.
// `environment` holds "NAME=value" entries set on top of the inherited environment (an
// empty list inherits it unchanged) and "NAME" entries that remove a variable. An empty
// `workDir` keeps the caller's. On success `*process` (when given) must be freed.
oslProcessError osl_executeProcess(const rtl::OUString& image, const rtl::OUString* arguments, sal_uInt32 argumentCount,
                                   oslProcessOption options, oslSecurity security, const rtl::OUString& workDir,
                                   const rtl::OUString* environment, sal_uInt32 environmentCount, oslProcess* process);
// As osl_executeProcess, with the child's standard input, output and error on pipes for
// those handles that are given (the others are inherited). Close each handle when done.
oslProcessError osl_executeProcess_WithRedirectedIO(const rtl::OUString& image, const rtl::OUString* arguments,
                                                    sal_uInt32 argumentCount, oslProcessOption options, oslSecurity security,
                                                    const rtl::OUString& workDir, const rtl::OUString* environment,
                                                    sal_uInt32 environmentCount, oslProcess* process,
                                                    oslFileHandle* childInputWrite, oslFileHandle* childOutputRead,
                                                    oslFileHandle* childErrorRead);

oslProcessError osl_joinProcess(oslProcess process);
// osl_Process_E_TimedOut when the program still runs after `timeout`.
oslProcessError osl_joinProcessWithTimeout(oslProcess process, const TimeValue* timeout);
oslProcessError osl_terminateProcess(oslProcess process);
// The exit code once the process has ended (a program ended by a signal gives 128 + the
// signal number); osl_Process_E_Unknown while it runs or for a detached program.
oslProcessError osl_getProcessExitCode(oslProcess process, sal_Int32* code);
// Frees the handle; a program still running is not ended, and is reaped when it ends.
void osl_freeProcessHandle(oslProcess process);

// Reads at most `bytesRequested`; 0 bytes read means the other end was closed.
oslFileError osl_readFile(oslFileHandle handle, void* buffer, sal_uInt64 bytesRequested, sal_uInt64* bytesRead);
oslFileError osl_writeFile(oslFileHandle handle, const void* buffer, sal_uInt64 bytesToWrite, sal_uInt64* bytesWritten);
oslFileError osl_closeFile(oslFileHandle handle);

// The program's command line without the program name. Taken from the system unless the
// program's main handed it over with osl_setCommandArgs.
sal_uInt32 osl_getCommandArgCount();
oslProcessError osl_getCommandArg(sal_uInt32 index, rtl::OUString* argument);
void osl_setCommandArgs(int argc, char** argv);

// Who runs the process, and where.
oslSecurity osl_getCurrentSecurity();
void osl_freeSecurityHandle(oslSecurity security);
sal_Bool osl_getUserName(oslSecurity security, rtl::OUString* name);
sal_Bool osl_getUserIdent(oslSecurity security, rtl::OUString* ident);
sal_Bool osl_getHomeDir(oslSecurity security, rtl::OUString* url);
oslFileError osl_getLocalHostname(rtl::OUString* name);
sal_uInt32 osl_getProcessIdentifier();
