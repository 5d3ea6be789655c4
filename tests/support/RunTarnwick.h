#pragma once
// The tarnwick executable run as a real process, with what it wrote kept.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "support/TempDir.h"

namespace Quarn::Testing {

struct RunResult {
    int code;  // the exit status, or -1 when a signal ended the run
    std::string out, err;
};

inline std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a shell line with the content variable unset, so that the program's own search for its
// content is what runs. A run that names no data folder gets a fresh one of its own: runs in
// parallel on the user's folder would find it locked by one another.
inline RunResult RunShell(const std::string& command) {
    Engine::Testing::TempDir capture;
    const std::string line =
        "unset TARNWICK_CONTENT; export TARNWICK_DATA_DIR=" + (capture / "data").string() + "; (" +
        command + ") >" + (capture / "out").string() + " 2>" + (capture / "err").string();
    const int status = std::system(line.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(capture / "out"),
            Slurp(capture / "err")};
}

inline RunResult RunTarnwick(const std::string& args) {
    return RunShell(std::string(TARNWICK_BINARY) + " " + args);
}

// Each line found in `out`, each at or after the one before.
inline void ExpectInOrder(const std::string& out, const std::vector<std::string>& lines) {
    std::size_t at = 0;
    for (const std::string& line : lines) {
        std::size_t found = out.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing, in order: " << line << "\n" << out;
        at = found;
    }
}

// The lines of a run's output that start with `prefix`, in order.
inline std::vector<std::string> Lines(const std::string& out, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(prefix)) lines.push_back(line);
    return lines;
}

// The "result: " lines of a run's output, in order.
inline std::vector<std::string> ResultLines(const std::string& out) {
    return Lines(out, "result: ");
}

// The whole number after `key` in a result line ("cash +1336" gives 1336); a failure and 0
// when the line has none.
inline long long Figure(const std::string& line, const std::string& key) {
    std::smatch m;
    EXPECT_TRUE(std::regex_search(line, m, std::regex(" " + key + " \\+?(-?[0-9]+)"))) << line;
    return m.empty() ? 0 : std::stoll(m[1]);
}

}  // namespace Quarn::Testing
