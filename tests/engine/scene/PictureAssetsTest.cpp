// Sprites named in scene data: a whole picture, a rectangle of one, and the faults of each.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/platform/FileSystem.h"
#include "engine/scene/PictureAssets.h"
#include "engine/ui/Image.h"
#include "support/WorldFixture.h"

namespace Quarn::Engine::Testing {
namespace {

// Puts one 8 by 4 picture into the content folder before each test. The rectangles and borders in
// the tests are chosen against that size.
class PictureAssetsTest : public WorldTest {
protected:
    PictureAssetsTest() {
        Texture2D picture(8, 4);
        std::filesystem::create_directories(content / "pictures");
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
        // used in a constructor.
        EXPECT_TRUE(
            FileSystem::WriteFileAtomic(content / "pictures/Photos.png", picture.EncodeToPNG()));
    }

    std::shared_ptr<Sprite> SpriteOf(const std::string& value) {
        auto roots = LoadText(R"({"objects": [{"name": "Icon", "components": [
  {"type": "Image", "sprite": )" +
                              value + "}]}]}");
        return roots[0]->GetComponent<Image>()->sprite();
    }
};

TEST_F(PictureAssetsTest, SpritesAreWholePicturesOrRectanglesOfThem) {
    auto whole = SpriteOf(R"("pictures/Photos.png")");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->name, "Photos");
    EXPECT_EQ(whole->rect(), (Rect{0, 0, 8, 4}));
    EXPECT_EQ(whole->pivot(), (Vector2{0.5f, 0.5f}));
    // Pointer comparison: the sprite uses the same loaded texture that LoadTexture returns for the
    // path.
    EXPECT_EQ(whole->texture(), LoadTexture("pictures/Photos.png"));
    EXPECT_EQ(SpriteOf(R"("pictures/Photos.png")"), whole);  // one sprite per picture

    // The rectangle is the right half of the picture, x from 4 to 8 over the full height of 4. It
    // touches the edge and is still inside.
    auto part = SpriteOf(
        R"({"texture": "pictures/Photos.png", "rect": [4, 0, 4, 4], "pivot": [0, 1],
            "name": "DefaultPhoto-1"})");
    ASSERT_TRUE(part);
    EXPECT_EQ(part->name, "DefaultPhoto-1");
    EXPECT_EQ(part->rect(), (Rect{4, 0, 4, 4}));
    EXPECT_EQ(part->pivot(), (Vector2{0, 1}));
    EXPECT_EQ(part->texture(), whole->texture());
    EXPECT_EQ(part->border(), Vector4{});
    // Left 1 plus right 3 fits the width of 8, and bottom 2 plus top 0 fits the height of 4. No
    // rectangle is given, so the whole picture counts.
    EXPECT_EQ(SpriteOf(R"({"texture": "pictures/Photos.png", "border": [1, 2, 3, 0]})")->border(),
              (Vector4{1, 2, 3, 0}));

    EXPECT_EQ(SpriteOf(R"({"texture": "pictures/Photos.png"})")->rect(), whole->rect());
    EXPECT_EQ(SpriteOf("null"), nullptr);
}

TEST_F(PictureAssetsTest, BrokenSpritesAreLoadErrorsNamingTheLine) {
    // The sums decide two of the cases: a rectangle from x 4 with width 5 ends at 9, and borders
    // of 4 and 5 also add up to 9, both past the width of 8.
    const struct {
        const char* value;
        const char* message;
    } cases[] = {
        {R"("pictures/Missing.png")", "broken sprite reference: pictures/Missing.png"},
        {"3", "expected a text"},
        {R"({"rect": [0, 0, 1, 1]})", "a sprite needs its \"texture\""},
        {R"({"texture": "pictures/Photos.png", "rect": [4, 0, 5, 4]})",
         "the sprite's rectangle lies outside its texture"},
        {R"({"texture": "pictures/Photos.png", "rect": [0, 0, 1]})", "expected a list of 4"},
        {R"({"texture": "pictures/Photos.png", "size": [1, 1]})", "unknown sprite member \"size\""},
        {R"({"texture": "pictures/Photos.png", "border": [4, 0, 5, 0]})",
         "the sprite's border (left, bottom, right, top) must fit its rectangle"},
        {R"({"texture": "pictures/Photos.png", "border": [0, -1, 0, 0]})", "must fit"},
    };
    for (const auto& c : cases) {
        try {
            SpriteOf(std::string("\n") + c.value);
            ADD_FAILURE() << c.value << " loaded";
        } catch (const SceneError& e) {
            EXPECT_EQ(e.line, 3) << c.value;
            EXPECT_NE(e.message.find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace Quarn::Engine::Testing
