/*
 * Both classes do their work in the constructor and undo it in the destructor, so a test's scope
 * bounds the folder's life and the limit's reach, while the two free functions move whole files
 * between disk and byte vectors.
 */
#pragma once

// Test helpers for file commands: a fresh folder removed afterwards, and a
// file-size limit under which every longer write fails part way (even for
// root, whom permission bits do not stop).
#include <sys/resource.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>
#include <cstdlib>

namespace corvalis::test {

class ScratchFolder {
public:
    ScratchFolder() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "corvalis-test-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so tmpl holds the real name only after success;
        // otherwise path_ stays empty.
        if (::mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~ScratchFolder() {
        // The error_code overload reports failure without throwing, which would end the program
        // from a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // Counts direct children only, subfolders as one each.
    std::size_t entries() const {
        std::size_t n = 0;
        for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(path_)) ++n;
        return n;
    }

private:
    std::filesystem::path path_;
};

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are flushed before
    // returning.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty vector.
inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        struct rlimit small = saved_;
        // Only the soft limit drops; the kept hard limit lets the destructor raise it again
        // without privileges.
        small.rlim_cur = bytes;
        // SIGXFSZ would kill the process by default; ignored, the write fails with EFBIG instead.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit saved_ {};
    void (*oldHandler_)(int) = nullptr;
};

}  // namespace corvalis::test
