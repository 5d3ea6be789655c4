// The debug overlay: the frame rate and a rolling, filtered text of the log.
#include <gtest/gtest.h>

#include <string>

#include "core/MnDebug.h"
#include "engine/render/FrameStats.h"
#include "engine/ui/Text.h"
#include "support/WorldFixture.h"

namespace Quarn {
namespace {

using namespace Engine;
using namespace Engine::Testing;

class MnDebugTest : public WorldTest {
protected:
    // The scene's overlay: a panel with the log text and the frame-rate line, and the manager.
    MnDebug& Make() {
        auto roots = LoadText(R"({"objects": [
          {"name": "Overlay", "children": [
            {"name": "Log", "components": [{"type": "Text"}]},
            {"name": "FPS", "components": [{"type": "Text"}]},
            {"name": "Frame", "components": [{"type": "Text"}]}]},
          {"name": "Debug", "components": [{"type": "MnDebug", "refUiDebug": "Overlay",
            "textDebug": {"ref": "Overlay/Log", "component": "Text"},
            "textFPS": {"ref": "Overlay/FPS", "component": "Text"},
            "textFrame": {"ref": "Overlay/Frame", "component": "Text"},
            "warning": false}]}]})");
        overlay = roots[0];
        logText = world.Find("Overlay/Log")->GetComponent<Text>();
        return *roots[1]->GetComponent<MnDebug>();
    }
    const std::string& Shown() const { return logText->text(); }

    GameObject* overlay = nullptr;
    Text* logText = nullptr;
};

TEST_F(MnDebugTest, ShowsTheLogFilteredByKindWhileEnabled) {
    MnDebug& debug = Make();
    EXPECT_EQ(Shown(), "\nSetDebug: True");
    Debug::Log("one");
    Debug::LogWarning("hidden");
    Debug::LogError("two");
    MnDebug::Log("three");
    EXPECT_EQ(Shown(), "\nSetDebug: True\none\ntwo\nthree");

    // Disabled: the overlay hides and hears nothing; enabled again it shows and says so.
    debug.SetEnabled(false);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_TRUE(log.Has(LogType::Log, "SetDebug: False"));
    Debug::Log("missed");
    EXPECT_EQ(Shown(), "\nSetDebug: True\none\ntwo\nthree");
    debug.SetEnabled(true);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_EQ(Shown(), "\nSetDebug: True\none\ntwo\nthree\nSetDebug: True");

    // With the trace on, each line is followed by where it was written.
    debug.trace = true;
    Log::Write(LogType::Log, "traced", std::string_view("Somewhere.cpp:12"));
    EXPECT_NE(Shown().find("\ntraced\nSomewhere.cpp:12"), std::string::npos) << Shown();
}

TEST_F(MnDebugTest, TheTextLosesItsFirst150CharactersPast1000) {
    Make();
    logText->SetText(std::string(990, 'a'));
    MnDebug::Log(std::string(20, 'b'));
    // 990 + a line break + 20 = 1011 characters, then the first 150 go.
    EXPECT_EQ(Shown().size(), 861u);
    EXPECT_EQ(Shown().substr(Shown().size() - 21), "\n" + std::string(20, 'b'));

    // Characters, not bytes: a text of Chinese lines is cut between characters.
    std::string chinese;
    for (int i = 0; i < 330; ++i) chinese += "广";  // three bytes each
    logText->SetText(chinese);
    MnDebug::Log(std::string(700, 'c'));
    EXPECT_EQ(Shown().substr(0, 3), "广");
    EXPECT_EQ(Shown().size(), (330 - 150) * 3 + 701u);
}

TEST_F(MnDebugTest, TheFrameRateLineFollowsTheFrameTime) {
    Make();
    world.Run(120);  // the virtual clock's 1/60 s frames
    EXPECT_NEAR(MnDebug::ins->curFPS(), 60, 0.5f);
    EXPECT_EQ(world.Find("Overlay/FPS")->GetComponent<Text>()->text(), "FPS: 60");
}

TEST_F(MnDebugTest, TheFrameLineShowsTheDrawnFramesFigures) {
    FrameStats::Reset();
    Make();
    const Text* frame = world.Find("Overlay/Frame")->GetComponent<Text>();
    world.Run(1);
    EXPECT_EQ(frame->text(), "") << "nothing drawn, nothing shown";
    // A slow frame among quick ones: the line shows the last and the smoothed time.
    FrameStats::Record(120, 10);
    for (int i = 0; i < 30; ++i) FrameStats::Record(150, 4);
    FrameStats::Record(151, 40);
    world.Run(1);
    EXPECT_EQ(frame->text(), "Draw calls: 151  Frame: 40.0 ms (9.9 ms)");
    FrameStats::Reset();
}

}  // namespace
}  // namespace Quarn
