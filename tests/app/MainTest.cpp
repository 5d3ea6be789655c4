// The tarnwick executable, run as a real process.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace Quarn::App {
namespace {

struct Result {
    int code;
    std::string out, err;
};

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Result RunTarnwick(const std::string& args) {
    Engine::Testing::TempDir capture;
    std::string command = std::string(TARNWICK_BINARY) + " " + args + " >" +
                          (capture / "out").string() + " 2>" + (capture / "err").string();
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(capture / "out"),
            Slurp(capture / "err")};
}

TEST(Main, AHeadlessRunShowsTheFirstLevelAtWork) {
    Engine::Testing::TempDir data;
    Result r = RunTarnwick("--headless --frames 300 --seed 3 --content " TARNWICK_SOURCE_DIR
                           "/content --data-dir " +
                           data.path().string());
    ASSERT_EQ(r.code, 0) << r.err;
    const char* expected[] = {
        "Log: Deleting: Duplicate Managers\n",
        "Log: Interval: frame 1, real 0.017 s, game clock 0.0000 s a frame\n",
        "Log: OnLateStarted: pausing the game clock\nLog: Pause: True\n",
        "game clock 0.0000 s a frame (paused)\n",
        "Log: OnWaited: three seconds of real time, resuming the game clock\nLog: Pause: False\n",
        "Log: Interval: frame 241, real 4.017 s, game clock 0.0167 s a frame\n",
    };
    std::size_t at = 0;
    for (const char* line : expected) {
        std::size_t found = r.out.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing, in order: " << line << "\n" << r.out;
        at = found;
    }
    // The virtual clock makes every run the same.
    EXPECT_EQ(
        RunTarnwick("--headless --frames 300 --seed 3 --data-dir " + data.path().string()).out,
        r.out);
}

TEST(Main, BadContentAndBadOptionsEndWithExitCodeTwo) {
    Engine::Testing::TempDir content;
    std::filesystem::create_directories(content / "levels");
    std::ofstream(content / "build.json") << R"({"levels": ["levels/A.json"]})";
    std::ofstream(content / "levels/A.json")
        << "{\"objects\": [{\"name\": \"A\",\n \"components\": [{\"type\": \"MnUpdate\", "
           "\"interval\": \"x\"}]}]}";

    Result broken = RunTarnwick("--headless --frames 1 --content " + content.path().string());
    EXPECT_EQ(broken.code, 2);
    EXPECT_NE(broken.err.find("levels/A.json:2: object \"A\", component \"MnUpdate\", field "
                              "\"interval\": expected a number"),
              std::string::npos)
        << broken.err;

    Result missing = RunTarnwick("--headless --frames 1 --content " + (content / "none").string());
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("build.json"), std::string::npos);

    Result unknown = RunTarnwick("--headless --frame 3");
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.err.find("--frame"), std::string::npos);
    EXPECT_EQ(RunTarnwick("--frames -1").code, 2);

    Result help = RunTarnwick("--help");
    EXPECT_EQ(help.code, 0);
    for (const char* option : {"--headless", "--frames", "--content", "--data-dir", "--seed",
                               "save dump", "save pack"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace Quarn::App
