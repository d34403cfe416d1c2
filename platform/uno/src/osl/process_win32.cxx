// Program starts, command line and user identity on Windows. The command line of a new
// program is built from the argument vector with the quoting rules its C runtime splits by,
// so every argument arrives as it was given; no command interpreter takes part.
#include <windows.h>
#include <sddl.h>
#include <shellapi.h>

#include <mutex>
#include <string>
#include <vector>

#include "osl/process.h"
#include "osl_internal.hxx"
#include "process_internal.hxx"

using rtl::OUString;

// Starts child programs with optional pipes to their standard streams, waits for them or ends
// them, and answers questions about the current process and its user. A start resolves the path,
// builds one quoted command line and one environment block, then makes the pipes and the process
// under a lock. The caller receives heap-allocated handles: process handles go back through
// osl_freeProcessHandle, pipe ends through osl_closeFile. Whether a child was started detached is
// remembered in its handle and changes what the join, terminate and exit code calls answer.
struct oslProcessImpl {
    HANDLE process = nullptr;
    bool detached = false;
};

// Owns one end of a pipe. The read and write calls borrow the handle, and osl_closeFile closes it
// and frees this object.
struct oslFileHandleImpl {
    HANDLE h;
};

namespace {

std::wstring wide(const OUString& s) { return std::wstring(reinterpret_cast<const wchar_t*>(s.getStr()), size_t(s.getLength())); }
OUString fromWide(const wchar_t* s, size_t n) { return OUString(reinterpret_cast<const sal_Unicode*>(s), sal_Int32(n)); }

// The inverse of CommandLineToArgvW and of the C runtime's argument splitting.
void appendQuoted(std::wstring& line, const std::wstring& arg) {
    // Backslashes alone need no quoting, since the splitting rules treat them as special only in
    // front of a quote. An empty argument must still become "" or it would vanish from the child's
    // vector.
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += arg;
        return;
    }
    line += L'"';
    for (size_t i = 0;; ++i) {
        size_t backslashes = 0;
        while (i < arg.size() && arg[i] == L'\\') ++i, ++backslashes;
        if (i == arg.size()) {
            line.append(backslashes * 2, L'\\');
            break;
        }
        // A literal quote needs its preceding backslashes doubled plus one more to escape the
        // quote itself. With one backslash before the quote, 1 * 2 + 1 = 3 are written, which the
        // child reads back as one backslash and a quote.
        if (arg[i] == L'"') {
            line.append(backslashes * 2 + 1, L'\\');
            line += L'"';
        } else {
            line.append(backslashes, L'\\');
            line += arg[i];
        }
    }
    line += L'"';
}

// Starts from this process's own environment, lays the caller's changes over it and returns the
// layout CreateProcessW expects: A=1 and B=2 become A=1, NUL, B=2, NUL and a final NUL.
std::wstring environmentBlock(const OUString* environment, sal_uInt32 count) {
    std::vector<std::wstring> env;
    if (wchar_t* block = GetEnvironmentStringsW()) {
        for (wchar_t* e = block; *e; e += wcslen(e) + 1) env.emplace_back(e);
        FreeEnvironmentStringsW(block);
    }
    std::vector<std::wstring> changes;
    for (sal_uInt32 i = 0; i < count; ++i) changes.push_back(wide(environment[i]));
    // A name may start with '=' (the per-drive folders), and names match regardless of case.
    osl::detail::applyEnvironmentChanges(env, changes, 1, [](const std::wstring& x, const std::wstring& name) {
        // The size test keeps the index in range, and the '=' must directly follow the name. For
        // the name PATH, "Path=C:\x" matches, while "PATHEXT=.EXE" fails because its character at
        // index 4 is 'E'.
        return x.size() > name.size() && x[name.size()] == L'=' &&
               CompareStringOrdinal(x.c_str(), int(name.size()), name.c_str(), int(name.size()), TRUE) == CSTR_EQUAL;
    });
    std::wstring block;
    for (auto& e : env) block += e + L'\0';
    block += L'\0';
    return block;
}

}  // namespace

oslProcessError osl_executeProcess_WithRedirectedIO(const OUString& image, const OUString* arguments, sal_uInt32 argumentCount,
                                                    oslProcessOption options, oslSecurity, const OUString& workDir,
                                                    const OUString* environment, sal_uInt32 environmentCount,
                                                    oslProcess* process, oslFileHandle* childInputWrite,
                                                    oslFileHandle* childOutputRead, oslFileHandle* childErrorRead) {
    OUString programPath;
    if (!osl::detail::toSystemPath(image, programPath) || programPath.isEmpty()) return osl_Process_E_NotFound;
    std::wstring program = wide(programPath);
    // Only a bare name such as "tool" is searched for. Anything with a separator or a drive colon
    // already says where the program is, so it is passed on as an exact path.
    bool search = (options & osl_Process_SEARCHPATH) && program.find_first_of(L"\\/:") == std::wstring::npos;
    std::wstring line;
    appendQuoted(line, program);
    for (sal_uInt32 i = 0; i < argumentCount; ++i) {
        line += L' ';
        appendQuoted(line, wide(arguments[i]));
    }
    std::wstring dir;
    if (!workDir.isEmpty()) {
        OUString d;
        if (!osl::detail::toSystemPath(workDir, d)) return osl_Process_E_NotFound;
        dir = wide(d);
    }
    std::wstring env = environmentBlock(environment, environmentCount);

    // Pipe ends for a child are inheritable until the child has them, and a child inherits
    // every inheritable handle: two starts at once would hand each other's ends to the wrong
    // child, whose reader then never sees the end of the data. One start at a time.
    static std::mutex startMutex;
    std::unique_lock<std::mutex> startLock(startMutex);
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE ours[3] = {nullptr, nullptr, nullptr}, theirs[3] = {nullptr, nullptr, nullptr};
    oslFileHandle* wanted[3] = {childInputWrite, childOutputRead, childErrorRead};
    bool redirect = false;
    // Clearing each handle after closing it makes repeated calls harmless. If the second pipe
    // cannot be made, this releases both ends of the first one.
    auto closeAll = [&] {
        for (HANDLE& h : ours) if (h) CloseHandle(h), h = nullptr;
        for (HANDLE& h : theirs) if (h) CloseHandle(h), h = nullptr;
    };
    for (int i = 0; i < 3; ++i) {
        if (!wanted[i]) continue;
        redirect = true;
        HANDLE r, w;
        if (!CreatePipe(&r, &w, &sa, 0)) {
            closeAll();
            return osl_Process_E_Unknown;
        }
        // Index 0 is the child's input, so the caller keeps the write end. For output and error
        // the caller keeps the read end.
        ours[i] = i == 0 ? w : r;
        theirs[i] = i == 0 ? r : w;
        // CreatePipe made both ends inheritable. If the child also got the caller's end of its
        // input pipe, it would hold a writer to its own input open and never see the end of the
        // data.
        SetHandleInformation(ours[i], HANDLE_FLAG_INHERIT, 0);
    }
    STARTUPINFOW si{};
    si.cb = sizeof si;
    // STARTF_USESTDHANDLES applies to all three streams together, so a stream that was not asked
    // for is filled in with this process's own standard handle.
    if (redirect) {
        si.dwFlags |= STARTF_USESTDHANDLES;
        si.hStdInput = theirs[0] ? theirs[0] : GetStdHandle(STD_INPUT_HANDLE);
        si.hStdOutput = theirs[1] ? theirs[1] : GetStdHandle(STD_OUTPUT_HANDLE);
        si.hStdError = theirs[2] ? theirs[2] : GetStdHandle(STD_ERROR_HANDLE);
    }
    if (options & osl_Process_HIDDEN) {
        si.dwFlags |= STARTF_USESHOWWINDOW;
        si.wShowWindow = SW_HIDE;
    }
    // The block holds wide characters; without this flag CreateProcessW would read it as 8-bit
    // text.
    DWORD flags = CREATE_UNICODE_ENVIRONMENT;
    bool detached = options & osl_Process_DETACHED;
    if (detached) flags |= DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP;
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into its command line buffer, so it gets a modifiable, terminated
    // copy.
    std::vector<wchar_t> cmd(line.begin(), line.end());
    cmd.push_back(0);
    // With a null application name, the system takes the program from the first word of the
    // command line and searches for it. Handles are inherited only when there are pipes to hand
    // over.
    BOOL ok = CreateProcessW(search ? nullptr : program.c_str(), cmd.data(), nullptr, nullptr, redirect, flags,
                             env.data(), dir.empty() ? nullptr : dir.c_str(), &si, &pi);
    // Read at once, because the CloseHandle calls below may overwrite the error code.
    DWORD error = GetLastError();
    // The child has its own copies by now. Keeping these would leave a writer open here, and
    // reading the child's output would never reach its end. They are closed before the lock is
    // released so that the next start cannot inherit them.
    for (HANDLE& h : theirs) if (h) CloseHandle(h), h = nullptr;
    // Released before the optional wait below, so a long-running child does not hold up other
    // starts.
    startLock.unlock();
    if (!ok) {
        closeAll();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_DIRECTORY
                   ? osl_Process_E_NotFound
               : error == ERROR_ACCESS_DENIED ? osl_Process_E_NoPermission
                                              : osl_Process_E_Unknown;
    }
    CloseHandle(pi.hThread);
    if (childInputWrite) *childInputWrite = new oslFileHandleImpl{ours[0]};
    if (childOutputRead) *childOutputRead = new oslFileHandleImpl{ours[1]};
    if (childErrorRead) *childErrorRead = new oslFileHandleImpl{ours[2]};
    auto* p = new oslProcessImpl{pi.hProcess, detached};
    if ((options & osl_Process_WAIT) && !detached) WaitForSingleObject(pi.hProcess, INFINITE);
    // A caller that wants no handle still gets its child started; closing the process handle does
    // not end the process.
    if (process)
        *process = p;
    else
        osl_freeProcessHandle(p);
    return osl_Process_E_None;
}

oslProcessError osl_joinProcess(oslProcess p) {
    if (!p) return osl_Process_E_Unknown;
    // A detached child is not waited for: joining it reports success at once, even if it is still
    // running.
    if (p->detached) return osl_Process_E_None;
    return WaitForSingleObject(p->process, INFINITE) == WAIT_OBJECT_0 ? osl_Process_E_None : osl_Process_E_Unknown;
}

oslProcessError osl_joinProcessWithTimeout(oslProcess p, const TimeValue* timeout) {
    if (!p) return osl_Process_E_Unknown;
    if (!timeout) return osl_joinProcess(p);
    if (p->detached) return osl_Process_E_None;
    DWORD ms = DWORD(timeout->Seconds * 1000 + timeout->Nanosec / 1000000);
    DWORD r = WaitForSingleObject(p->process, ms);
    return r == WAIT_OBJECT_0 ? osl_Process_E_None : r == WAIT_TIMEOUT ? osl_Process_E_TimedOut : osl_Process_E_Unknown;
}

oslProcessError osl_terminateProcess(oslProcess p) {
    if (!p || p->detached) return osl_Process_E_Unknown;
    // The ended process reports exit code 1. The call does not wait for the process to be gone;
    // join it for that.
    return TerminateProcess(p->process, 1) ? osl_Process_E_None : osl_Process_E_Unknown;
}

oslProcessError osl_getProcessExitCode(oslProcess p, sal_Int32* code) {
    if (!p || !code || p->detached) return osl_Process_E_Unknown;
    DWORD c;
    // The zero-length wait checks that the process has ended. GetExitCodeProcess also succeeds for
    // a running one and then gives 259, which a finished program could return as well.
    if (WaitForSingleObject(p->process, 0) != WAIT_OBJECT_0 || !GetExitCodeProcess(p->process, &c)) return osl_Process_E_Unknown;
    *code = sal_Int32(c);
    return osl_Process_E_None;
}

void osl_freeProcessHandle(oslProcess p) {
    if (!p) return;
    CloseHandle(p->process);
    delete p;
}

oslFileError osl_readFile(oslFileHandle h, void* buffer, sal_uInt64 bytesRequested, sal_uInt64* bytesRead) {
    if (!h || !bytesRead) return osl_File_E_INVAL;
    DWORD n = 0;
    // ReadFile counts in 32 bits, so one call transfers at most 0x7FFFFFFF bytes. A pipe may also
    // deliver less than was asked for. Success with zero bytes read is how the caller learns that
    // the writer has gone.
    DWORD want = bytesRequested > 0x7FFFFFFF ? 0x7FFFFFFF : DWORD(bytesRequested);
    if (!ReadFile(h->h, buffer, want, &n, nullptr)) {
        DWORD e = GetLastError();
        if (e != ERROR_BROKEN_PIPE) return osl::detail::fileErrorOf(int(e));
        n = 0;  // the writer is gone: end of data
    }
    *bytesRead = n;
    return osl_File_E_None;
}

oslFileError osl_writeFile(oslFileHandle h, const void* buffer, sal_uInt64 bytesToWrite, sal_uInt64* bytesWritten) {
    if (!h || !bytesWritten) return osl_File_E_INVAL;
    DWORD n = 0;
    // Larger buffers are written only in part, so the caller has to compare bytesWritten with what
    // it asked for and go on from there.
    DWORD want = bytesToWrite > 0x7FFFFFFF ? 0x7FFFFFFF : DWORD(bytesToWrite);
    if (!WriteFile(h->h, buffer, want, &n, nullptr)) return osl::detail::fileErrorOf(int(GetLastError()));
    *bytesWritten = n;
    return osl_File_E_None;
}

oslFileError osl_closeFile(oslFileHandle h) {
    if (!h) return osl_File_E_INVAL;
    BOOL ok = CloseHandle(h->h);
    // The object is freed even when closing fails, so the handle must not be used again whatever
    // the result.
    delete h;
    return ok ? osl_File_E_None : osl_File_E_IO;
}

void osl::detail::systemCommandArgs(std::vector<OUString>& args) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) return;
    // Index 0 is the program itself and is left out. The strings and the pointer array are one
    // allocation, hence the single LocalFree.
    for (int i = 1; i < argc; ++i) args.push_back(fromWide(argv[i], wcslen(argv[i])));
    LocalFree(argv);
}

void osl::detail::givenCommandArgs(int, char**, std::vector<OUString>& args) {
    // 8-bit arguments on Windows are in the ANSI code page; the wide command line says
    // exactly what was given, so it is taken from there instead.
    systemCommandArgs(args);
}

sal_Bool osl_getUserName(oslSecurity, OUString* name) {
    wchar_t buf[257];
    DWORD n = 257;
    // On success n counts the terminator, so "anna" gives n = 5 and four characters are copied.
    if (!name || !GetUserNameW(buf, &n) || n == 0) return false;
    *name = fromWide(buf, n - 1);
    return true;
}

// Prefers the security identifier in its text form, which stays the same when the account is
// renamed, and falls back to the user name if the token cannot be read.
sal_Bool osl_getUserIdent(oslSecurity s, OUString* ident) {
    if (!ident) return false;
    HANDLE token;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        char buf[512];
        DWORD n = 0;
        bool done = false;
        if (GetTokenInformation(token, TokenUser, buf, sizeof buf, &n)) {
            wchar_t* sid = nullptr;
            // The Sid pointer refers to memory inside buf, so it is converted while buf is still
            // in scope.
            if (ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buf)->User.Sid, &sid)) {
                *ident = fromWide(sid, wcslen(sid));
                LocalFree(sid);
                done = true;
            }
        }
        CloseHandle(token);
        if (done) return true;
    }
    return osl_getUserName(s, ident);
}

sal_Bool osl_getHomeDir(oslSecurity, OUString* url) {
    wchar_t buf[MAX_PATH + 1];
    DWORD n = GetEnvironmentVariableW(L"USERPROFILE", buf, MAX_PATH + 1);
    // On success n leaves out the terminator. If the buffer is too small, n is the size needed,
    // which is above MAX_PATH, so this test also rejects a value that did not fit.
    if (!url || n == 0 || n > MAX_PATH) return false;
    return osl_getFileURLFromSystemPath(fromWide(buf, n), url) == osl_File_E_None;
}

oslFileError osl_getLocalHostname(OUString* name) {
    wchar_t buf[256];
    DWORD n = 256;
    // Unlike GetUserNameW, this call leaves the terminator out of n on success, so n is used
    // unchanged.
    if (!name || !GetComputerNameExW(ComputerNameDnsHostname, buf, &n)) return osl_File_E_INVAL;
    *name = fromWide(buf, n);
    return osl_File_E_None;
}

sal_uInt32 osl_getProcessIdentifier() { return sal_uInt32(GetCurrentProcessId()); }
