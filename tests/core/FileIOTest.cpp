#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/FileIO.h"

namespace corvalis {
namespace {

namespace fs = std::filesystem;

class FileIOTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "corvalis-fileio-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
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
    auto data = ReadWholeFile(target, &error);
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
    auto data = ReadWholeFile(target, nullptr);
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), "precious");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
        << "the partial temporary file is removed";
}

TEST_F(FileIOTest, WriteIntoAMissingFolderFailsWithAMessage) {
    const std::string error = WriteFileReplacing(dir_ / "no" / "such" / "file", std::string_view("x"));
    EXPECT_NE(error.find("Cannot write"), std::string::npos) << error;
}

TEST_F(FileIOTest, ReadOfAMissingFileFailsWithAMessage) {
    std::string error;
    EXPECT_FALSE(ReadWholeFile(dir_ / "missing", &error));
    EXPECT_NE(error.find("Cannot open"), std::string::npos) << error;
}

TEST_F(FileIOTest, TempFilesComeFromTempAndAreUnique) {
    const char* old = std::getenv("TEMP");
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
