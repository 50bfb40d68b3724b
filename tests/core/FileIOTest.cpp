#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdint>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>

#include "core/FileIO.h"

namespace corvalis {
namespace {

namespace fs = std::filesystem;

// A whole file, read as the windows read one: with no limit on its size.
std::optional<std::vector<uint8_t>> readWhole(const fs::path& path, std::string* error) {
    return ReadFileStart(path, SIZE_MAX, error);
}

class FileIOTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique letters over the six X characters in place, so it needs a
        // buffer it may change, and dir_ can be taken only after the call.
        std::string tmpl = (fs::temp_directory_path() / "corvalis-fileio-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        // Entries can be removed only from a folder the owner may write and search, so those
        // rights come first. The error_code forms report instead of throwing, also when SetUp
        // failed and dir_ was never set.
        fs::permissions(dir_, fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_F(FileIOTest, ReplaceWritesTheWholeFile) {
    const fs::path target = dir_ / "image.z80";
    std::ofstream(target) << "old contents that are longer";
    EXPECT_EQ(WriteFileReplacing(target, std::string_view("new")), "");
    std::string error;
    auto data = readWhole(target, &error);
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), "new");
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(FileIOTest, AFailedWriteLeavesTheOldFile) {
    const fs::path target = dir_ / "keep.z80";
    std::ofstream(target) << "precious";
    // A file-size limit makes the write fail part way, even for root.
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    small.rlim_cur = 16;
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    const std::string error = WriteFileReplacing(target, std::string(4096, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_NE(error, "");
    auto data = readWhole(target, nullptr);
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), "precious");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
        << "the partial temporary file is removed";
}

TEST_F(FileIOTest, WriteIntoAMissingFolderFailsWithAMessage) {
    // Not even the first folder, "no", exists: the save is expected to refuse, not to create the
    // folders on its way.
    const std::string error = WriteFileReplacing(dir_ / "no" / "such" / "file", std::string_view("x"));
    EXPECT_NE(error.find("Cannot write"), std::string::npos) << error;
}

TEST_F(FileIOTest, ReadOfAMissingFileFailsWithAMessage) {
    std::string error;
    EXPECT_FALSE(readWhole(dir_ / "missing", &error));
    EXPECT_NE(error.find("Cannot open"), std::string::npos) << error;
}

// Reads with a plain stream, so that checks on saved files do not depend on ReadWholeFile. A file
// that cannot be opened looks the same as one with nothing in it.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads path on a helper thread. A read that has not returned after a few
// seconds is blocked in the open of a pipe: a writer opened here releases
// it, and the read is reported as hanging.
std::optional<std::vector<uint8_t>> readOrReportHang(const fs::path& path, std::string* error) {
    std::string threadError;
    auto read = std::async(std::launch::async, [&] { return readWhole(path, &threadError); });
    if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << path << ": the read waits for a writer";
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
    auto data = read.get();
    *error = threadError;
    return data;
}

// A Unix socket bound at path; it stays bound while the returned descriptor is open.
int bindSocket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
    return fd;
}

TEST_F(FileIOTest, OnlyARegularFileIsRead) {
    std::ofstream(dir_ / "plain.asm") << "NOP";
    ASSERT_EQ(::mkfifo((dir_ / "pipe.asm").c_str(), 0600), 0);
    fs::create_directory(dir_ / "folder.asm");
    fs::create_symlink("plain.asm", dir_ / "link.asm");
    fs::create_symlink("pipe.asm", dir_ / "pipelink.asm");
    const int socket = bindSocket(dir_ / "s");
    const struct {
        fs::path path;
        const char* message;  // nullptr: read as the file it is
        const char* why;
    } cases[] = {
        {dir_ / "plain.asm", nullptr, "a regular file"},
        {dir_ / "link.asm", nullptr, "a link to a regular file reads that file"},
        {dir_ / "pipe.asm", "it is a named pipe, not a regular file",
         "a pipe without a writer would wait for ever"},
        {dir_ / "pipelink.asm", "it is a named pipe, not a regular file", "a link to a pipe"},
        {dir_ / "folder.asm", "it is a folder, not a regular file", "a folder"},
        {"/dev/zero", "it is a device, not a regular file", "a device that never ends"},
        {dir_ / "s", "it is a socket, not a regular file", "a socket, which no open takes"},
        {dir_ / "missing.asm", "No such file", "a missing file"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto data = readOrReportHang(c.path, &error);
        if (!c.message) {
            ASSERT_TRUE(data) << c.why << ": " << error;
            EXPECT_EQ(std::string(data->begin(), data->end()), "NOP") << c.why;
            continue;
        }
        EXPECT_FALSE(data) << c.why;
        EXPECT_NE(error.find("Cannot open \"" + c.path.string() + "\""), std::string::npos)
            << c.why << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.why << ": " << error;
    }
    ::close(socket);
}

// Saves through unusual but legal names: the data lands where the user
// meant it, the names stay what they were, and no temporary file is left.
TEST_F(FileIOTest, SavesLandWhereTheNameLeads) {
    const std::string longName(255, 'n');
    const struct {
        const char* why;
        std::function<void(const fs::path&)> make;
        std::string target;   // the name saved to, in the folder
        std::string message;  // part of the refusal, or empty
        std::function<void(const fs::path&)> check;
    } cases[] = {
        {"a symbolic link: the file it points to is written and the link stays",
         [](const fs::path& d) {
             std::ofstream(d / "real.asm") << "old";
             fs::permissions(d / "real.asm", fs::perms(0640));
             fs::create_symlink("real.asm", d / "link.asm");
         },
         "link.asm", "",
         [](const fs::path& d) {
             EXPECT_TRUE(fs::is_symlink(d / "link.asm"));
             EXPECT_EQ(fs::read_symlink(d / "link.asm"), "real.asm");
             EXPECT_EQ(contents(d / "real.asm"), "new");
             EXPECT_EQ(fs::status(d / "real.asm").permissions(), fs::perms(0640))
                 << "the permission bits stay";
         }},
        {"a chain of links into another folder: written there, atomically",
         [](const fs::path& d) {
             fs::create_directories(d / "a");
             fs::create_directories(d / "b");
             std::ofstream(d / "b" / "real.asm") << "old";
             fs::create_symlink("../b/real.asm", d / "a" / "second");
             fs::create_symlink(d / "a" / "second", d / "first.asm");
         },
         "first.asm", "",
         [](const fs::path& d) {
             EXPECT_TRUE(fs::is_symlink(d / "first.asm"));
             EXPECT_TRUE(fs::is_symlink(d / "a" / "second"));
             EXPECT_EQ(contents(d / "b" / "real.asm"), "new");
             EXPECT_EQ(std::distance(fs::directory_iterator(d / "b"), fs::directory_iterator()), 1)
                 << "no temporary file left beside the real file";
         }},
        {"a link to a file not there yet: the file is made, the link stays",
         [](const fs::path& d) { fs::create_symlink("made.asm", d / "dangling.asm"); },
         "dangling.asm", "",
         [](const fs::path& d) {
             EXPECT_TRUE(fs::is_symlink(d / "dangling.asm"));
             EXPECT_EQ(contents(d / "made.asm"), "new");
         }},
        {"a hard link: the saved name gets the new text; the rename leaves the other name "
         "with the old file",
         [](const fs::path& d) {
             std::ofstream(d / "one.asm") << "old";
             fs::create_hard_link(d / "one.asm", d / "two.asm");
         },
         "one.asm", "",
         [](const fs::path& d) {
             EXPECT_EQ(contents(d / "one.asm"), "new");
             EXPECT_EQ(contents(d / "two.asm"), "old");
         }},
        {"a name of 255 bytes, the longest a folder holds",
         [&](const fs::path& d) { std::ofstream(d / longName) << "old"; }, longName, "",
         [&](const fs::path& d) { EXPECT_EQ(contents(d / longName), "new"); }},
        {"a named pipe is refused and stays a pipe",
         [](const fs::path& d) { ::mkfifo((d / "pipe.asm").c_str(), 0600); }, "pipe.asm",
         "it is a named pipe, not a regular file",
         [](const fs::path& d) { EXPECT_TRUE(fs::is_fifo(d / "pipe.asm")); }},
        {"a folder is refused", [](const fs::path& d) { fs::create_directory(d / "folder.asm"); },
         "folder.asm", "it is a folder, not a regular file",
         [](const fs::path& d) { EXPECT_TRUE(fs::is_directory(d / "folder.asm")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const fs::path d = dir_ / "case";
        fs::remove_all(d);
        fs::create_directory(d);
        c.make(d);
        const std::size_t entries =
            std::distance(fs::directory_iterator(d), fs::directory_iterator());
        const std::string error = WriteFileReplacing(d / c.target, std::string_view("new"));
        if (c.message.empty()) {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find("Cannot write \"" + (d / c.target).string() + "\": " + c.message),
                      std::string::npos)
                << error;
        }
        c.check(d);
        if (c.target != "dangling.asm") {
            EXPECT_EQ(std::distance(fs::directory_iterator(d), fs::directory_iterator()), entries)
                << "no temporary file is left and no name added";
        }
    }
}

// Who a save runs as: an ordinary user, so that permission bits bind it.
// Run as root, the tests make that user nobody, in a child process, and root
// is then the other user whose files the saver may not write.
struct Saver {
    uid_t uid;
    gid_t gid;
    bool dropsFromRoot;      // root runs the save as nobody in a child process
    bool hasOtherUser;       // a file can be given to a user other than the saver
    std::string skipReason;  // why there is no ordinary user, else empty
};

Saver findSaver() {
    if (::geteuid() != 0) return {::geteuid(), ::getegid(), false, false, ""};
    const struct passwd* nobody = ::getpwnam("nobody");
    if (!nobody || nobody->pw_uid == 0) {
        return {0, 0, false, false, "run as root, and there is no user \"nobody\" to save as"};
    }
    return {nobody->pw_uid, nobody->pw_gid, true, true, ""};
}

// Saves data to path as the saver under the given umask; returns the
// message (empty on success).
std::string saveAs(const Saver& saver, const fs::path& path, mode_t mask) {
    if (!saver.dropsFromRoot) {
        const mode_t old = ::umask(mask);
        std::string error = WriteFileReplacing(path, std::string_view("new"));
        ::umask(old);
        return error;
    }
    int channel[2];
    if (::pipe(channel) != 0) return "test: no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string error;
        if (::setgroups(1, &saver.gid) != 0 || ::setgid(saver.gid) != 0 ||
            ::setuid(saver.uid) != 0) {
            error = "test: cannot become the ordinary user";
        } else {
            ::umask(mask);
            error = WriteFileReplacing(path, std::string_view("new"));
        }
        [[maybe_unused]] const ssize_t sent = ::write(channel[1], error.data(), error.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string error;
    char buf[512];
    for (ssize_t n; (n = ::read(channel[0], buf, sizeof buf)) > 0;) error.append(buf, n);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (child < 0 || !WIFEXITED(status)) return "test: the saving process failed";
    return error;
}

// Files of every permission the saver may meet: only what it may write is
// replaced, a refusal says why and leaves the file as it was, and the mode
// (setuid and setgid bits too) survives the save.
TEST_F(FileIOTest, ASaveRespectsWhoMayWriteTheFile) {
    const Saver saver = findSaver();
    if (!saver.skipReason.empty()) GTEST_SKIP() << saver.skipReason;
    // Gives a file or folder to the saver (only needed when root made it).
    const auto give = [&](const fs::path& p) {
        if (saver.dropsFromRoot) {
            ASSERT_EQ(::lchown(p.c_str(), saver.uid, saver.gid), 0) << p;
        }
    };
    const auto file = [&](const fs::path& p, unsigned mode) {
        std::ofstream(p) << "old";
        give(p);
        // After the change of owner, which clears setuid and setgid.
        ::chmod(p.c_str(), mode);
    };
    const auto mode = [](const fs::path& p) {
        struct stat st {};
        ::lstat(p.c_str(), &st);
        return st.st_mode & 07777;
    };
    // A chain of n links, link0 to link(n-1), ending at real.asm.
    const auto chain = [&](const fs::path& d, int n) {
        file(d / "real.asm", 0644);
        for (int k = 0; k < n; ++k) {
            const std::string next = k + 1 < n ? "link" + std::to_string(k + 1) : "real.asm";
            fs::create_symlink(next, d / ("link" + std::to_string(k)));
            give(d / ("link" + std::to_string(k)));
        }
    };
    const auto unchanged = [&](const fs::path& p, unsigned wanted) {
        EXPECT_EQ(mode(p), wanted) << p;
        ::chmod(p.c_str(), 0600);  // so that an ordinary user can read a 0000 file
        EXPECT_EQ(contents(p), "old") << p;
    };
    const std::string named = "Cannot write \"";
    const struct {
        const char* why;
        std::function<void(const fs::path&)> make;
        std::string target;
        std::string message;  // the end of the refusal, or empty
        std::function<void(const fs::path&)> check;
        mode_t umask = 022;
        bool needsOtherUser = false;
    } cases[] = {
        {"a file the user may write is replaced", [&](const fs::path& d) { file(d / "f", 0644); },
         "f", "", [&](const fs::path& d) { EXPECT_EQ(contents(d / "f"), "new"); }},
        {"0444: read-only, refused and left", [&](const fs::path& d) { file(d / "f", 0444); }, "f",
         "\": it is read-only", [&](const fs::path& d) { unchanged(d / "f", 0444); }},
        {"0000: refused and left", [&](const fs::path& d) { file(d / "f", 0000); }, "f",
         "\": it is read-only", [&](const fs::path& d) { unchanged(d / "f", 0000); }},
        {"another user's 0644 file in a folder anyone may write, without the sticky bit: "
         "the rename could replace it, the save must not",
         [&](const fs::path& d) {
             ::chown(d.c_str(), 0, 0);
             ::chmod(d.c_str(), 0777);
             std::ofstream(d / "f") << "old";
             ::chmod((d / "f").c_str(), 0644);
         },
         "f", "\": it belongs to another user and is not yours to write",
         [&](const fs::path& d) {
             unchanged(d / "f", 0644);
             struct stat st {};
             ::stat((d / "f").c_str(), &st);
             EXPECT_EQ(st.st_uid, 0u) << "still the other user's";
         },
         022, true},
        {"2755: setgid kept", [&](const fs::path& d) { file(d / "f", 02755); }, "f", "",
         [&](const fs::path& d) {
             EXPECT_EQ(contents(d / "f"), "new");
             EXPECT_EQ(mode(d / "f"), 02755u);
         }},
        {"4755: setuid kept", [&](const fs::path& d) { file(d / "f", 04755); }, "f", "",
         [&](const fs::path& d) {
             EXPECT_EQ(contents(d / "f"), "new");
             EXPECT_EQ(mode(d / "f"), 04755u);
         }},
        {"6775: both kept", [&](const fs::path& d) { file(d / "f", 06775); }, "f", "",
         [&](const fs::path& d) {
             EXPECT_EQ(contents(d / "f"), "new");
             EXPECT_EQ(mode(d / "f"), 06775u);
         }},
        {"40 links, as many as the system follows: saved to the file at the end",
         [&](const fs::path& d) { chain(d, 40); }, "link0", "",
         [&](const fs::path& d) {
             EXPECT_EQ(contents(d / "real.asm"), "new");
             EXPECT_TRUE(readWhole(d / "link0", nullptr)) << "the system opens it too";
             EXPECT_TRUE(fs::is_symlink(d / "link39"));
         }},
        {"41 links: refused, as the system refuses to open it",
         [&](const fs::path& d) { chain(d, 41); }, "link0",
         "\": Too many levels of symbolic links",
         [&](const fs::path& d) {
             EXPECT_EQ(contents(d / "real.asm"), "old");
             EXPECT_FALSE(readWhole(d / "link0", nullptr)) << "the system refuses it too";
         }},
        {"a new file under umask 022: 0644, not mkstemp's 0600", [](const fs::path&) {}, "new.asm",
         "",
         [&](const fs::path& d) {
             EXPECT_EQ(contents(d / "new.asm"), "new");
             EXPECT_EQ(mode(d / "new.asm"), 0644u);
         }},
        {"a new file under umask 002: 0664, the umask followed", [](const fs::path&) {},
         "new.asm", "",
         [&](const fs::path& d) { EXPECT_EQ(mode(d / "new.asm"), 0664u); }, 002},
    };
    // The folders on the way must let the saver through.
    ::chmod(dir_.c_str(), 0755);
    std::vector<std::string> skipped;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.needsOtherUser && !saver.hasOtherUser) {
            skipped.push_back(c.why);
            continue;
        }
        const fs::path d = dir_ / "case";
        fs::remove_all(d);
        fs::create_directory(d);
        give(d);
        ::chmod(d.c_str(), 0755);
        c.make(d);
        const std::size_t entries =
            std::distance(fs::directory_iterator(d), fs::directory_iterator());
        const std::string error = saveAs(saver, d / c.target, c.umask);
        if (c.message.empty()) {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_EQ(error, named + (d / c.target).string() + c.message);
        }
        c.check(d);
        if (c.target != "new.asm") {
            EXPECT_EQ(std::distance(fs::directory_iterator(d), fs::directory_iterator()), entries)
                << "no temporary file is left and no name added";
        }
    }
    if (!skipped.empty()) {
        GTEST_SKIP() << "not run, since only root can give a file to another user: "
                     << skipped.front();
    }
}

TEST_F(FileIOTest, TempFilesComeFromTempAndAreUnique) {
    const char* old = std::getenv("TEMP");
    // setenv may invalidate what getenv returned, so the value is copied first. Afterwards old
    // serves only to tell a variable that was unset from one that was set.
    const std::string saved = old ? old : "";
    setenv("TEMP", (dir_ / "t").c_str(), 1);
    std::string error;
    auto a = CreateUniqueTempFile("z80", ".lst", &error);
    auto b = CreateUniqueTempFile("z80", ".lst", &error);
    if (old) setenv("TEMP", saved.c_str(), 1); else unsetenv("TEMP");
    ASSERT_TRUE(a && b) << error;
    EXPECT_NE(*a, *b);
    EXPECT_EQ(a->parent_path(), dir_ / "t") << "TEMP names the folder, created when missing";
    EXPECT_EQ(a->extension(), ".lst");
}

}  // namespace
}  // namespace corvalis
