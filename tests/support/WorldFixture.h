#pragma once
// A fresh world on the virtual clock, a content folder to write scene files into, and a log
// capture; the world is emptied at the end so leak checks see every object freed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/scene/Levels.h"
#include "engine/scene/Scene.h"
#include "engine/world/Time.h"
#include "engine/world/World.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace Quarn::Engine::Testing {

class WorldTest : public ::testing::Test {
protected:
    WorldTest() {
        Time::Reset();
        Content::SetRoot(content.path());
    }
    ~WorldTest() override {
        World::Get().Reset();
        Levels::Reset();
    }

    void WriteContent(const std::string& path, const std::string& text) {
        std::filesystem::path file = content / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // Builds a level file into the world and wakes it.
    std::vector<GameObject*> LoadText(const std::string& text,
                                      const std::string& path = "levels/Test.json") {
        WriteContent(path, text);
        return BuildScene(ParseSceneFile(path), 0);
    }

    World& world = World::Get();
    TempDir content;
    LogCapture log;
};

}  // namespace Quarn::Engine::Testing
