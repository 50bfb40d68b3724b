#include "core/FileIO.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvalis {

namespace fs = std::filesystem;

namespace {
std::string describe(const std::string& what, const fs::path& path, int err) {
    return what + " \"" + path.string() + "\": " + std::strerror(err);
}

// What a name that is no regular file stands for, as a message tells it.
std::string notARegularFile(const std::string& what, const fs::path& path, mode_t mode) {
    const char* kind = S_ISDIR(mode)                    ? "a folder"
                       : S_ISFIFO(mode)                 ? "a named pipe"
                       : S_ISSOCK(mode)                 ? "a socket"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                                                        : "a special file";
    return what + " \"" + path.string() + "\": it is " + kind + ", not a regular file";
}

bool writeAll(int fd, const uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The file a save to path writes: path itself, or, when path is a symbolic
// link, the file at the end of its chain of links (which need not exist yet).
std::optional<fs::path> linkTarget(const fs::path& path, std::string* error) {
    // As many links as the system itself follows before it gives up.
    constexpr int kMaxLinks = 40;
    fs::path at = path;
    for (int links = 0;; ++links) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec))) return at;
        if (links == kMaxLinks) break;
        const fs::path next = fs::read_symlink(at, ec);
        if (ec) {
            *error = describe("Cannot write", path, ec.value());
            return std::nullopt;
        }
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    *error = describe("Cannot write", path, ELOOP);
    return std::nullopt;
}

// Refuses to replace a file the user may not write, by the same test the
// system makes when the file is opened for writing: the rename would
// otherwise replace it whenever the folder lets it, another user's file too.
// Empty when the file may be written.
std::string refusalToWrite(const fs::path& requested, const fs::path& path, const struct stat& st) {
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return {};
    const int err = errno;
    if (err != EACCES && err != EPERM) return describe("Cannot write", requested, err);
    const std::string named = "Cannot write \"" + requested.string() + "\": ";
    if (st.st_uid == ::geteuid()) return named + "it is read-only";
    return named + "it belongs to another user and is not yours to write";
}
}  // namespace

std::optional<std::vector<uint8_t>> ReadFileStart(const fs::path& path, std::size_t limit,
                                                  std::string* error) {
    // Opened without waiting, so a named pipe without a writer cannot block
    // the open; only a regular file is then read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        // A socket cannot be opened at all; say what it is rather than the
        // open's "No such device or address".
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            if (error) *error = notARegularFile("Cannot open", path, st.st_mode);
        } else if (error) {
            *error = describe("Cannot open", path, err);
        }
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        if (error) *error = describe("Cannot open", path, errno);
        ::close(fd);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        if (error) *error = notARegularFile("Cannot open", path, st.st_mode);
        ::close(fd);
        return std::nullopt;
    }
    std::vector<uint8_t> data;
    uint8_t buf[65536];
    bool failed = false;
    int err = 0;
    while (data.size() < limit) {
        const ssize_t n = ::read(fd, buf, std::min(sizeof buf, limit - data.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            failed = true;
            err = errno;
        }
        if (n <= 0) break;
        data.insert(data.end(), buf, buf + n);
    }
    ::close(fd);
    if (failed) {
        if (error) *error = describe("Cannot read", path, err);
        return std::nullopt;
    }
    return data;
}

std::string WriteFileReplacing(const fs::path& requested, std::span<const uint8_t> data) {
    // Through a link the file it points to is replaced, and the link stays.
    std::string linkError;
    const std::optional<fs::path> target = linkTarget(requested, &linkError);
    if (!target) return linkError;
    const fs::path& path = *target;
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    // A pipe, a device or a folder is not replaced by a file of that name.
    if (exists && !S_ISREG(st.st_mode)) {
        return notARegularFile("Cannot write", requested, st.st_mode);
    }
    if (exists) {
        if (std::string refused = refusalToWrite(requested, path, st); !refused.empty()) {
            return refused;
        }
    }
    // A short name, so that it fits beside a name of any legal length.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string tmpl = (folder / ".cvs-XXXXXX").string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return describe("Cannot write", requested, errno);
    bool ok = writeAll(fd, data.data(), data.size());
    int err = errno;
    // Keep the target's owner and permissions when replacing it (the owner
    // only where the system allows); a new file gets the mode the umask
    // leaves, not mkstemp's 0600. Set after the write and the change of
    // owner, since the kernel clears the setuid and setgid bits on both.
    if (ok) {
        if (exists) {
            [[maybe_unused]] const int owned = ::fchown(fd, st.st_uid, st.st_gid);
            ::fchmod(fd, st.st_mode & 07777);
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ::fchmod(fd, 0666 & ~mask);
        }
    }
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(tmpl.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmpl.c_str());
        return describe("Cannot write", requested, err);
    }
    return {};
}

std::string WriteFileReplacing(const fs::path& path, std::string_view text) {
    return WriteFileReplacing(
        path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

fs::path TempFolder() {
    fs::path folder;
    for (const char* name : {"TEMP", "TMP"}) {
        const char* v = std::getenv(name);
        if (v && *v) {
            folder = v;
            break;
        }
    }
    std::error_code ec;
    if (folder.empty()) folder = fs::temp_directory_path(ec);
    if (folder.empty()) folder = "/tmp";
    fs::create_directories(folder, ec);
    return folder;
}

std::optional<fs::path> CreateUniqueTempFile(const std::string& stem, const std::string& suffix,
                                             std::string* error) {
    std::string tmpl = (TempFolder() / (stem + "-XXXXXX" + suffix)).string();
    const int fd = ::mkstemps(tmpl.data(), static_cast<int>(suffix.size()));
    if (fd < 0) {
        if (error) *error = describe("Cannot create a temporary file in", TempFolder(), errno);
        return std::nullopt;
    }
    ::close(fd);
    return fs::path(tmpl);
}

}  // namespace corvalis
