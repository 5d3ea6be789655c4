/*
 * Starts a level change through the LoadLevel component and follows it to the end. Level A carries
 * the loader and the control, and level B is the one asked for.
 */
#include <gtest/gtest.h>

#include "core/MnLoader.h"
#include "support/WorldFixture.h"
#include "ui/LoadLevel.h"

namespace Quarn::Testing {
namespace {

using LoadLevelTest = Engine::Testing::WorldTest;

TEST_F(LoadLevelTest, TheControlLoadsBehindTheLoadingScreen) {
    WriteContent("build.json", R"({"levels": ["levels/A.json", "levels/B.json"]})");
    WriteContent("levels/A.json", R"({"objects": [{"name": "Loader", "components": [
        {"type": "DontDestroyOnLoad"}, {"type": "MnLoader"}, {"type": "LoadLevel"}]}]})");
    WriteContent("levels/B.json", R"({"objects": [{"name": "B"}]})");
    Engine::Levels::LoadBuildList();
    Engine::Levels::LoadNow(0);
    world.Find("Loader")->GetComponent<LoadLevel>()->Load(1);
    // Checked before a frame runs: the screen is up as soon as Load returns, while B is given five
    // frames to appear.
    EXPECT_TRUE(MnLoader::showDefault);
    EXPECT_TRUE(MnLoader::isScreen);
    world.Run(5);
    EXPECT_NE(world.Find("B"), nullptr);
    EXPECT_TRUE(log.Has(Engine::LogType::Log, "LoadLevel: 1"));
}

}  // namespace
}  // namespace Quarn::Testing
