// The test screen played with keys only, as a player without a mouse would: the focus reaches
// every control, Enter presses, Escape closes the bar and goes back, and the slider, the toggle
// and the dropdown change.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "BuildPaths.h"
#include "support/RunTarnwick.h"
#include "support/TempDir.h"

namespace Quarn::App {
namespace {

TEST(KeyNavigation, TheTestScreensControlsAllChangeByKeysAlone) {
    Engine::Testing::TempDir data;
    std::ofstream script(data / "keys.txt");
    int frame = 3;
    // Each key pressed for a frame, then a frame with none.
    for (const char* key : {"DownArrow", "DownArrow", "Return", "Escape",  // the bar and back
                            "DownArrow", "LeftArrow",                      // the volume
                            "DownArrow", "Return",                         // the music
                            "DownArrow", "Return", "DownArrow", "Return",  // the quality
                            "PadB"}) {
        script << "at frame " << frame << " key down " << key << "\n"
               << "at frame " << frame + 1 << " key up " << key << "\n";
        frame += 2;
    }
    script.close();
    const Testing::RunResult r = Testing::RunTarnwick(
        "--headless --level TestScreen --frames 40 --seed 1 --content " TARNWICK_SOURCE_DIR
        "/content --data-dir " +
        data.path().string() + " --script " + (data / "keys.txt").string());
    ASSERT_EQ(r.code, 0) << r.err;
    // What the keys did, in the order they were pressed (each before the trace's own line of the
    // key, as the UI takes its keys in the input step).
    Testing::ExpectInOrder(
        r.out,
        {"Log: Test screen: the bar is shown\n", "Log: Test screen: the bar is closed\n",
         "Log: Test screen: the volume changed\n", "Log: Test screen: the music is switched\n",
         "Log: Test screen: the quality changed\n",
         "Log: Test screen: back\nLog: Key down: PadB\n"});
    // Each once: the dropdown's list took the arrow and the Enter that chose, and nothing else.
    for (const char* once : {"the bar is shown", "the volume changed", "the music is switched",
                             "the quality changed", "Test screen: back"}) {
        const std::size_t first = r.out.find(once);
        EXPECT_EQ(r.out.find(once, first + 1), std::string::npos) << once << "\n" << r.out;
    }
    EXPECT_EQ(r.out.find("the window is shown"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Warning: "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Error: "), std::string::npos) << r.out;
}

}  // namespace
}  // namespace Quarn::App
