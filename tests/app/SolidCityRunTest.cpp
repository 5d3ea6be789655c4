// The driving level's city stops a player's car: a mission driven by the real executable,
// headless, flat out off the course and into the city ends as a crash, long before a car that
// passed through the city would reach the world's edge.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunTarnwick.h"
#include "support/TempDir.h"

namespace Quarn::App {
namespace {

using Testing::ResultLines;

TEST(SolidCityRunTest, ACarDrivenFlatOutIntoABuildingOrATreeCrashesTheMission) {
    const struct {
        const char* what;
        const char* script;
    } cases[] = {
        // Full pedal up the road, a turn to the right at 6 s, then straight into the second
        // block's front building at about 100 km/h.
        {"a building",
         "at frame 1 axis Vertical 1\nat time 6 axis Horizontal 0.2\nat time 7 axis Horizontal "
         "0\n"},
        // A sharper turn a second earlier, into the row of pines beside the road.
        {"a tree",
         "at frame 1 axis Vertical 1\nat time 5 axis Horizontal 0.35\n"
         "at time 5.6 axis Horizontal 0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Testing::TempDir data;
        std::ofstream(data / "drive.txt") << c.script;
        // 10 s: the edge of the world lies well beyond the time it takes to get there.
        const Testing::RunResult r = Testing::RunTarnwick(
            "--headless --seed 7 --mission 1 --until-result --frames 600 --data-dir " +
            (data / "save").string() + " --script " + (data / "drive.txt").string());
        EXPECT_EQ(r.code, 1) << r.out << r.err;
        EXPECT_EQ(ResultLines(r.out),
                  std::vector<std::string>{"result: failure mission 1 cause crash"})
            << r.out;
        EXPECT_EQ(r.out.find("OutOfWorld"), std::string::npos) << r.out;
    }
}

}  // namespace
}  // namespace Quarn::App
