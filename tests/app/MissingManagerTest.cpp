// The tarnwick executable on a level whose components reach managers that it does not hold.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/RunTarnwick.h"
#include "support/TempDir.h"

namespace Quarn::App {
namespace {

// Writes a one-level content folder whose sole object holds an OnPlayerCash, runs the executable
// on it, then scans the output: the missing manager must cost one exception line, not the run.
TEST(MissingManager, ALevelWithACashRelayAndNoSaveManagerRunsOnWithOneLine) {
    Engine::Testing::TempDir content;
    Engine::Testing::TempDir data;
    std::filesystem::create_directories(content / "levels");
    std::ofstream(content / "build.json") << R"({"levels": ["levels/Cash.json"]})";
    std::ofstream(content / "levels/Cash.json")
        << R"({"objects": [{"name": "Cash", "components": [{"type": "OnPlayerCash"}]}]})";
    const Testing::RunResult r = Testing::RunTarnwick(
        "--headless --frames 30 --seed 1 --content " + content.path().string() +
        " --level Cash --data-dir " + data.path().string());
    ASSERT_NE(r.code, -1) << "the run ended by a signal";
    EXPECT_EQ(r.code, 0) << r.err;
    int faults = 0;
    // Both streams are joined, so the line counts whichever one it was written to.
    std::istringstream lines(r.out + r.err);
    for (std::string line; std::getline(lines, line);) {
        // Any line naming MnSave counts, so a differently worded complaint fails the comparison
        // below.
        if (line.find("MnSave") == std::string::npos) continue;
        ++faults;
        EXPECT_EQ(line, "Exception: OnPlayerCash.Awake on 'Cash': no MnSave in the scene");
    }
    // Catches what the loop alone would pass: no line at all, or the same one repeated.
    EXPECT_EQ(faults, 1) << r.out << r.err;
}

}  // namespace
}  // namespace Quarn::App
