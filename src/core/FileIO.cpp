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
}  // namespace

std::optional<std::vector<uint8_t>> ReadWholeFile(const fs::path& path, std::string* error) {
    return ReadFileStart(path, SIZE_MAX, error);
}

std::optional<std::vector<uint8_t>> ReadFileStart(const fs::path& path, std::size_t limit,
                                                  std::string* error) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (error) *error = describe("Cannot open", path, errno);
        return std::nullopt;
    }
    std::vector<uint8_t> data;
    uint8_t buf[65536];
    std::size_t n;
    while (data.size() < limit &&
           (n = std::fread(buf, 1, std::min(sizeof buf, limit - data.size()), f)) > 0) {
        data.insert(data.end(), buf, buf + n);
    }
    const bool failed = std::ferror(f);
    const int err = errno;
    std::fclose(f);
    if (failed) {
        if (error) *error = describe("Cannot read", path, err);
        return std::nullopt;
    }
    return data;
}

std::string WriteFileReplacing(const fs::path& path, std::span<const uint8_t> data) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string tmpl = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return describe("Cannot write", path, errno);
    // Keep the target's permissions when replacing it; a new file gets the usual mode.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    bool ok = writeAll(fd, data.data(), data.size());
    int err = errno;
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
        return describe("Cannot write", path, err);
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
