// What the assembler benchmarks share: a generated program of 20,000
// statements of every family, the same program as a file, and pasmo's whole
// process on that file for comparison.
//
// pasmo is the Debian package of that name (scripts/install-deps.sh installs
// it). Where it is absent, the pasmo benchmark is not registered and the
// program's context says so; the Corvalis half runs as usual.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

extern char** environ;

namespace corvalis::bench {

constexpr int kStatements = 20000;

// One block of every statement family: labels, a forward reference to the
// block's data and the next block, a DB string, EQU, DS. Blocks repeat with
// their own labels until the program holds kStatements statements.
inline std::string ProgramBlock(int i, int next) {
    const std::string n = std::to_string(i);
    const std::string m = std::to_string(next);
    return "B" + n + ":   LD A,(IX+5)\r\n" +
           "        LD (IY-3),A\r\n"
           "        LD HL,T" +
           n + "      ; forward to the data\r\n" +
           "        LD B,10\r\n"
           "        ADD A,B\r\n"
           "        ADC A,(HL)\r\n"
           "        SUB 5\r\n"
           "        SBC HL,DE\r\n"
           "        AND 0FH\r\n"
           "        OR B\r\n"
           "        XOR A\r\n"
           "        CP (IX+2)\r\n"
           "        INC HL\r\n"
           "        DEC (HL)\r\n"
           "        PUSH BC\r\n"
           "        POP DE\r\n"
           "        EX DE,HL\r\n"
           "        EX AF,AF'\r\n"
           "        BIT 3,A\r\n"
           "        SET 7,(HL)\r\n"
           "        RES 0,(IY+1)\r\n"
           "        RLC B\r\n"
           "        RR (HL)\r\n"
           "        SLA C\r\n"
           "        SRL (IX+4)\r\n"
           "        IN A,(10H)\r\n"
           "        OUT (C),E\r\n"
           "        IM 2\r\n"
           "        JR NZ,C" +
           n + "\r\n" + "        DJNZ B" + n + "\r\n" + "C" + n + ":   JP Z,B" + m + "\r\n" +
           "        CALL S" + n + "\r\n" +
           "        RET NZ\r\n"
           "        RST 38H\r\n"
           "        LDIR\r\n"
           "        NOP\r\n"
           "K" +
           n + "      EQU " + std::to_string(i % 200) + "+1\r\n" + "T" + n + ":   DB \"TEXT\",0,K" +
           n + "\r\n" + "        DW B" + n + ",C" + n + "+1\r\n" +
           "        DS 2\r\n"
           "S" +
           n + ":   RET\r\n";
}

constexpr int kBlockStatements = 41;

// The program's text, CR LF line ends. Set CORVALIS_ASM_BENCH_SOURCE to a
// path to have it written there too.
inline const std::string& LargeProgram() {
    static const std::string text = [] {
        const int blocks = (kStatements + kBlockStatements - 1) / kBlockStatements;
        std::string s = "        ORG 100H\r\n";
        for (int i = 0; i < blocks; ++i) s += ProgramBlock(i, (i + 1) % blocks);
        if (const char* path = std::getenv("CORVALIS_ASM_BENCH_SOURCE")) {
            std::ofstream(path, std::ios::binary) << s;
        }
        return s;
    }();
    return text;
}

inline std::size_t LineCount(const std::string& text) {
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

// A folder of the benchmark's own under the temporary folder, removed when
// the program ends, holding the program as "large.asm".
class ProgramFolder {
public:
    ProgramFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvalis-bench-XXXXXX");
        if (mkdtemp(pattern.data())) folder_ = pattern;
        std::ofstream(source(), std::ios::binary) << LargeProgram();
    }
    ~ProgramFolder() {
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    std::filesystem::path folder() const { return folder_; }
    std::filesystem::path source() const { return folder_ / "large.asm"; }

private:
    std::filesystem::path folder_;
};

inline const ProgramFolder& LargeProgramFile() {
    static const ProgramFolder folder;
    return folder;
}

// pasmo on PATH, or nothing.
inline std::optional<std::filesystem::path> PasmoPath() {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::filesystem::path candidate =
            std::filesystem::path(rest.substr(0, colon)) / "pasmo";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        rest = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
    }
    return std::nullopt;
}

// The wall time of pasmo's last run of BM_PasmoWholeProcess, a process, in
// seconds (0 before any): the Corvalis benchmarks report their own time
// against it as "x pasmo".
inline double& PasmoSecondsPerRun() {
    static double seconds = 0;
    return seconds;
}

inline void ReportAgainstPasmo(benchmark::State& state, double seconds) {
    const double pasmo = PasmoSecondsPerRun();
    if (pasmo > 0 && state.iterations() > 0) {
        state.counters["x pasmo"] = seconds / static_cast<double>(state.iterations()) / pasmo;
    }
}

// pasmo's whole process on the same program, from start to exit: the object
// file and the symbol table written beside the source.
inline void BM_PasmoWholeProcess(benchmark::State& state, std::filesystem::path pasmo) {
    const ProgramFolder& files = LargeProgramFile();
    const std::string source = files.source().string();
    const std::string object = (files.folder() / "large.bin").string();
    const std::string symbols = (files.folder() / "large.sym").string();
    std::string name = pasmo.string();
    char* argv[] = {name.data(), const_cast<char*>(source.c_str()),
                    const_cast<char*>(object.c_str()), const_cast<char*>(symbols.c_str()), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv, environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("pasmo did not assemble the program");
            break;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    posix_spawn_file_actions_destroy(&quiet);
    if (state.iterations() > 0) {
        PasmoSecondsPerRun() = seconds / static_cast<double>(state.iterations());
    }
}

// Registers pasmo's half first, so that the benchmarks after it can report
// against its time, or notes in the context that it is skipped.
inline bool RegisterPasmo() {
    if (const auto pasmo = PasmoPath()) {
        benchmark::AddCustomContext("pasmo", pasmo->string() + " (Debian package pasmo)");
        benchmark::RegisterBenchmark("BM_PasmoWholeProcess", BM_PasmoWholeProcess, *pasmo)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    } else {
        benchmark::AddCustomContext("pasmo",
                                    "not on PATH (Debian package pasmo): its half is skipped");
    }
    return true;
}

inline const bool pasmoRegistered = RegisterPasmo();

}  // namespace corvalis::bench
