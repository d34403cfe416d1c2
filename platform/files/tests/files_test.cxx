/*
 * Runs ReplaceContents and ReadContents on real files, each test in a temporary folder of its own.
 * Besides contents and messages, the tests compare the folder's list of names, which shows a
 * temporary file left behind. The first tests run everywhere; the rest depend on how Windows or
 * POSIX treats open files, pipes, permissions and limits. Outside Windows a replacement fsync
 * records its calls in a list that the durability test clears and compares.
 */
#include "files/files.hxx"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <sstream>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

#ifndef _WIN32
// Every fsync the library makes, by what the descriptor names: this definition stands in for
// the C library's in this program, and passes the call on.
namespace {
// Shared by the whole program and filled by every test that syncs, so a test must clear it before
// the call it examines.
std::vector<std::string> synced;
}
// Finds the name through /proc/self/fd, so it needs a system with that folder. A file is logged by
// extension alone because its temporary name holds a process id and a serial number; a folder is
// logged by its name.
extern "C" int fsync(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    std::error_code ec;
    fs::path target = fs::read_symlink(link, ec);
    synced.push_back(fs::is_directory(target, ec) ? "folder " + target.filename().string()
                                                  : "file " + target.extension().string());
    // Goes straight to the system call, since calling fsync by name would come back here.
    return int(syscall(SYS_fsync, fd));
}
#endif

namespace {

// Owns a folder for the length of one test; the clock reading in its name keeps it apart from
// those of other tests. The destructor uses the error_code form so that a failed removal does not
// throw.
struct Folder {
    fs::path path;
    Folder() {
        path = fs::temp_directory_path() /
               ("files-test-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(path);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // Takes the name as UTF-8, so the Chinese file name in the tests means the same on Windows.
    fs::path operator/(const std::string& name) const { return path / fs::u8path(name); }
    // Sorted because directory_iterator promises no order, which lets tests compare with a fixed
    // list.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(path)) {
            std::u8string name = e.path().filename().u8string();
            out.emplace_back(name.begin(), name.end());
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

// Binary mode keeps Windows from translating line ends. A file that cannot be opened also reads as
// "", so an expected empty file needs the check of names() as well.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void put(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

TEST(ReplaceContents, WritesAndReplacesLeavingNothingElse) {
    Folder dir;
    // An empty `before` means that no old file exists. The old.xml row would show a leftover tail
    // if the file were overwritten in place, and the third gives its length of 3 because its bytes
    // start with a NUL.
    const struct Row { std::string name, before, after; files::Sync sync; } rows[] = {
        {"new.ini", "", "[a]\nk=v\n", files::Sync::ToDisk},
        {"old.xml", "old contents, longer than the new", "new", files::Sync::ToDisk},
        {"中文 名.txt", "旧", std::string("\0\x01\xFF", 3), files::Sync::None},
        {"empty.txt", "x", "", files::Sync::ToDisk},
    };
    for (const auto& r : rows) {
        if (!r.before.empty()) put(dir / r.name, r.before);
        std::string error;
        ASSERT_TRUE(files::ReplaceContents(dir / r.name, r.after, r.sync, &error)) << r.name << ": " << error;
        EXPECT_EQ(slurp(dir / r.name), r.after) << r.name;
    }
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"empty.txt", "new.ini", "old.xml", "中文 名.txt"}));
}

TEST(ReplaceContents, AFailureLeavesTheOldFileAndNoTemporary) {
    Folder dir;
    std::string error;
    // The parent folder does not exist, so this fails when the temporary file is created.
    EXPECT_FALSE(files::ReplaceContents(dir / "missing" / "x.ini", "bytes", files::Sync::ToDisk, &error));
    EXPECT_NE(error.find("x.ini"), std::string::npos) << error;
    // A folder of that name cannot be replaced by a file.
    fs::create_directory(dir / "taken");
    put(dir / "taken" / "inside", "kept");
    // Here the temporary file is written in full and only the rename fails, so the list of names
    // below tests its removal.
    EXPECT_FALSE(files::ReplaceContents(dir / "taken", "bytes", files::Sync::ToDisk, &error));
    EXPECT_EQ(slurp(dir / "taken" / "inside"), "kept");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"taken"}));
}

TEST(ReadContents, OnlyRegularFilesWithinTheLimit) {
    Folder dir;
    put(dir / "small", "0123456789");
    fs::create_directory(dir / "folder");
    // The limit is inclusive: 10 bytes pass with 10 and fail with 9. The folder row expects no
    // particular text, because Windows already refuses to open it while POSIX opens it and then
    // rejects its type.
    const struct Row { std::string name; size_t limit; bool ok; const char* error; } rows[] = {
        {"small", 10, true, ""},
        {"small", 9, false, "is larger than 9 bytes"},
        {"missing", 100, false, "cannot open"},
        {"folder", 100, false, ""},
    };
    for (const auto& r : rows) {
        std::string bytes = "untouched", error;
        EXPECT_EQ(files::ReadContents(dir / r.name, r.limit, &bytes, &error), r.ok) << r.name << r.limit;
        EXPECT_EQ(bytes, r.ok ? "0123456789" : "untouched") << r.name;
        EXPECT_NE(error.find(r.error), std::string::npos) << error;
        if (!r.ok) EXPECT_NE(error.find(r.name), std::string::npos) << error;
    }
}

#ifdef _WIN32

TEST(ReplaceContents, WaitsForAReaderThatHoldsTheOldFile) {
    Folder dir;
    put(dir / "word.htm", "old page");
    // Sharing only reads makes the rename fail while this handle is open. It closes after 100 ms,
    // well within the half second or so of retries.
    HANDLE reader = CreateFileW((dir / "word.htm").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    auto done = std::async(std::launch::async, [&] {
        Sleep(100);
        CloseHandle(reader);
    });
    std::string error;
    EXPECT_TRUE(files::ReplaceContents(dir / "word.htm", "new page", files::Sync::None, &error)) << error;
    done.wait();
    EXPECT_EQ(slurp(dir / "word.htm"), "new page");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"word.htm"}));
}

TEST(ReadContents, APipeOrADeviceIsRefusedAtOnce) {
    const wchar_t* name = L"\\\\.\\pipe\\files-test-pipe";
    HANDLE server = CreateNamedPipeW(name, PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    // Nothing is written at the server end, so a reader that got past the type check would wait
    // for data.
    for (const wchar_t* path : {name, L"NUL", L"CON"}) {
        std::string bytes, error;
        auto reading = std::async(std::launch::async, [&] { return files::ReadContents(path, 100, &bytes, &error); });
        ASSERT_EQ(reading.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_FALSE(reading.get());
    }
    CloseHandle(server);
}

#else

TEST(ReadContents, AFifoIsRefusedWithoutWaitingForAWriter) {
    Folder dir;
    fs::path fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string bytes, error;
    auto reading = std::async(std::launch::async, [&] { return files::ReadContents(fifo, 100, &bytes, &error); });
    // A reader still waiting must be released before the test ends, because the future from
    // std::async blocks in its destructor until the task is done.
    if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        int writer = open(fifo.c_str(), O_WRONLY);  // lets the stuck reader see its end
        close(writer);
        reading.wait();
        FAIL() << "reading a FIFO waited for a writer";
    }
    EXPECT_FALSE(reading.get());
    EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
    // Also covers a refusal without an error string.
    std::string devNull;
    EXPECT_FALSE(files::ReadContents("/dev/null", 100, &devNull));
}

TEST(ReplaceContents, KeepsPermissionsAndGivesNewFilesTheUsualOnes) {
    Folder dir;
    put(dir / "private", "secret");
    fs::permissions(dir / "private", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(files::ReplaceContents(dir / "private", "new secret"));
    EXPECT_EQ(fs::status(dir / "private").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // The umask is fixed so that the result is known: 0666 without 022 is 0644. It belongs to the
    // whole process, so the old one is put back straight after the call.
    mode_t mask = umask(022);
    ASSERT_TRUE(files::ReplaceContents(dir / "fresh", "x"));
    umask(mask);
    EXPECT_EQ(fs::status(dir / "fresh").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST(ReplaceContents, SyncsTheFileAndThenItsFolderUnlessAskedNotTo) {
    Folder dir;
    synced.clear();
    ASSERT_TRUE(files::ReplaceContents(dir / "settings.ini", "[a]\n", files::Sync::ToDisk));
    // The ".tmp" extension proves that the file was synced before its rename, and the folder comes
    // second.
    EXPECT_EQ(synced, (std::vector<std::string>{"file .tmp", "folder " + dir.path.filename().string()}));
    synced.clear();
    ASSERT_TRUE(files::ReplaceContents(dir / ".lock", "[Lockdata]\n", files::Sync::None));
    EXPECT_TRUE(synced.empty());
}

TEST(ReplaceContents, AFullDiskKeepsTheOldFile) {
    Folder dir;
    put(dir / "kept", "old contents");
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    // A file size limit stands in for a full disk: of the 100000 bytes, at most 4096 are accepted
    // and a later write fails.
    small.rlim_cur = 4096;
    // By default SIGXFSZ would end the process at the limit; ignored, it lets write return an
    // error instead.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    bool ok = files::ReplaceContents(dir / "kept", std::string(100000, 'x'), files::Sync::ToDisk, &error);
    // Limit and handler apply to the whole process, so both are restored before any check can
    // report.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(slurp(dir / "kept"), "old contents");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"kept"}));
}

#endif

}  // namespace
