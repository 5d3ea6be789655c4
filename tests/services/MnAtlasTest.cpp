// The atlas: filled once per run by the first atlas to wake, stopping at a repeated name.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/object/GameObject.h"
#include "engine/platform/FileSystem.h"
#include "services/MnAtlas.h"
#include "support/WorldFixture.h"

namespace Quarn {
namespace {

using namespace Engine;

// Each test gets two 4x4 pictures on disk, Road and Sky, and loads levels that hold a single
// MnAtlas.
class MnAtlasTest : public Engine::Testing::WorldTest {
protected:
    MnAtlasTest() {
        std::filesystem::create_directories(content / "pictures");
        for (const char* name : {"Road", "Sky"}) {
            EXPECT_TRUE(
                FileSystem::WriteFileAtomic(content / (std::string("pictures/") + name + ".png"),
                                            Texture2D(4, 4).EncodeToPNG()));
        }
    }

    // Both lists are passed as the inside of a JSON array, without its brackets, so an empty
    // string makes an empty list.
    void LoadAtlas(const std::string& sprites, const std::string& textures,
                   const char* level = "levels/Atlas.json") {
        LoadText(R"({"objects": [{"name": "Atlas", "components": [{"type": "MnAtlas",
  "listSprite": [)" + sprites +
                     R"(], "listTexture": [)" + textures + "]}]}]}",
                 level);
    }
};

// This entry cuts a 2x2 piece out of the 4x4 picture and names it itself; an entry that is only a
// path takes the file's name without its extension, as "Sky" does.
constexpr const char* kPhoto =
    R"({"texture": "pictures/Road.png", "rect": [0, 0, 2, 2], "name": "DefaultPhoto-1"})";

TEST_F(MnAtlasTest, TheFirstAtlasToWakeFillsTheMapsOnce) {
    EXPECT_EQ(MnAtlas::GetSprite("DefaultPhoto-1"), nullptr);
    LoadAtlas(std::string(kPhoto) + R"(, "pictures/Sky.png")", R"("pictures/Road.png")");
    auto photo = MnAtlas::GetSprite("DefaultPhoto-1");
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->rect(), (Rect{0, 0, 2, 2}));
    EXPECT_TRUE(MnAtlas::GetSprite("Sky"));
    EXPECT_EQ(MnAtlas::GetSprite("sky"), nullptr) << "names are exact";
    EXPECT_TRUE(MnAtlas::GetTexture("Road"));
    EXPECT_EQ(MnAtlas::ins->listSprite, nullptr) << "the lists are dropped";

    World::Get().Reset();
    LoadAtlas(R"("pictures/Road.png")", "", "levels/Later.json");
    // Road was only a texture in the first atlas, so finding no sprite of that name proves the
    // second atlas's list was ignored.
    EXPECT_EQ(MnAtlas::GetSprite("Road"), nullptr) << "a later atlas adds nothing";
    EXPECT_TRUE(MnAtlas::GetSprite("DefaultPhoto-1")) << "the maps outlive their level";
}

TEST_F(MnAtlasTest, ARepeatedNameEndsTheSetUp) {
    // The third sprite repeats the first, so set-up stops there: Sky, listed before it, is kept,
    // while the null after it and the whole texture list are never reached.
    LoadAtlas(R"("pictures/Road.png", "pictures/Sky.png", "pictures/Road.png", null)",
              R"("pictures/Road.png")");
    EXPECT_TRUE(MnAtlas::GetSprite("Sky"));
    EXPECT_EQ(MnAtlas::GetTexture("Road"), nullptr) << "the texture list is not reached";
    EXPECT_TRUE(log.Contains(LogType::Error, "MnAtlas: a second sprite named \"Road\""));
}

}  // namespace
}  // namespace Quarn
