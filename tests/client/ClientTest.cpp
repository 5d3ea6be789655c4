// The window client in this process, drawing off the screen (SDL's offscreen driver, no X
// needed): the events of the window reaching the input devices and the pointer, and the scene
// renderer's pictures of small scenes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "client/Client.h"
#include "client/SceneRenderer.h"
#include "client/UiRenderer.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Text.h"
#include "support/GlUnderSanitizer.h"
#include "support/WorldFixture.h"

namespace Quarn::Client {
namespace {

using namespace Engine;

class ClientTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        if (Testing::kUnderLeakCheck) GTEST_SKIP() << Testing::kLeakCheckReason;
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ClientOptions options;
        options.window = {.width = 160, .height = 120, .fullscreen = false, .vsync = false};
        try {
            client = std::make_unique<Client>(options);
        } catch (const WindowError& e) {
            GTEST_SKIP() << "no OpenGL 3.3 off the screen here: " << e.what();
        }
    }
    void TearDown() override {
        World::Get().Reset();
        client.reset();
    }

    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
    static SDL_Event Key(Uint32 type, SDL_Scancode code, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        return e;
    }

    Color32 Pixel(const Texture2D& t, int x, int y) { return t.GetPixel32(x, y); }

    std::unique_ptr<Client> client;
};

TEST_F(ClientTest, KeysReachTheKeyboardAndCtrlQOrClosingEndsTheRun) {
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
    EXPECT_TRUE(client->window().Pump());
    Input::Process();
    EXPECT_TRUE(Input::GetKey("W"));
    Push(Key(SDL_KEYUP, SDL_SCANCODE_W));
    client->window().Pump();
    Input::Process();
    EXPECT_FALSE(Input::GetKey("W"));

    // Q alone is a key like any other; with Ctrl it ends the run.
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_Q));
    EXPECT_TRUE(client->window().Pump());
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_Q, KMOD_LCTRL));
    EXPECT_FALSE(client->window().Pump());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(client->window().Pump());
}

TEST_F(ClientTest, TheMouseHitsTheUiWhereItIsWithTheScreensOriginAtTheBottom) {
    LoadText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Low", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
           "anchoredPosition": [30, 30], "sizeDelta": [60, 60]},
          {"type": "Image"}]}]}]})");
    auto move = [&](int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        Push(e);
        client->window().Pump();
        PointerInput::Process();
    };
    move(30, 90);  // 30 pixels up from the bottom of 120
    GameObject* hovered = PointerInput::Hovered(kMousePointerId);
    ASSERT_NE(hovered, nullptr);
    EXPECT_EQ(hovered->name, "Low");
    move(30, 20);
    EXPECT_EQ(PointerInput::Hovered(kMousePointerId), nullptr);

    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 30;
    down.button.y = 90;
    Push(down);
    client->window().Pump();
    PointerInput::Process();
    Input::Process();
    EXPECT_TRUE(PointerInput::IsDown(kMousePointerId));
    EXPECT_TRUE(Input::GetKey("Mouse0"));
}

TEST_F(ClientTest, DrawsLitMeshesInViewAndSkipsTheRest) {
    WriteContent("materials/Red.json",
                 R"({"shader": "Standard", "colors": {"_Color": [1, 0, 0, 1]}})");
    LoadText(R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "components": [
        {"type": "Camera", "backgroundColor": [0, 0, 1]}]},
      {"name": "Sun", "rotation": [90, 0, 0], "components": [
        {"type": "Light", "lightType": 1, "intensity": 1}]},
      {"name": "Ahead", "position": [0, 0, 5], "rotation": [-30, 0, 0], "components": [
        {"type": "MeshRenderer", "mesh": {"box": [1, 1, 1]}, "materials": ["materials/Red.json"]}]},
      {"name": "Behind", "position": [0, 0, -5], "components": [
        {"type": "MeshRenderer", "mesh": {"box": [1, 1, 1]}, "materials": ["materials/Red.json"]}]}
    ]})");
    client->DrawFrame();
    const Texture2D picture = client->ReadPixels();
    ASSERT_EQ(picture.width(), 160);
    ASSERT_EQ(picture.height(), 120);
    // The box in the middle is red, lit by the sky, the ground and the sun.
    const Color32 middle = Pixel(picture, 80, 60);
    EXPECT_GT(middle.r, 40);
    EXPECT_LT(middle.g, 10);
    EXPECT_LT(middle.b, 10);
    // The sky around it.
    EXPECT_EQ(Pixel(picture, 2, 2), (Color32{0, 0, 255, 255}));
    // The box behind the camera is not drawn at all.
    EXPECT_EQ(client->stats().drawCalls, 1);
}

TEST_F(ClientTest, DrawsSpritesInViewTintedAndSkipsTheRest) {
    LoadText(R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "components": [
        {"type": "Camera", "backgroundColor": [0, 0, 0]}]},
      {"name": "Ahead", "position": [0, 0, 4], "components": [{"type": "SpriteRenderer"}]},
      {"name": "Behind", "position": [0, 0, -4], "components": [{"type": "SpriteRenderer"}]}
    ]})");
    auto picture = std::make_shared<Texture2D>(100, 100, false);
    for (Color32& p : picture->Pixels()) p = {255, 255, 255, 255};
    const auto sprite = Sprite::Create(picture, {0, 0, 100, 100}, {0.5f, 0.5f});
    for (const char* name : {"Ahead", "Behind"}) {
        auto* r = World::Get().Find(name)->GetComponent<SpriteRenderer>();
        r->SetSprite(sprite);
        r->SetColor({0, 1, 0, 1});
    }
    client->DrawFrame();
    EXPECT_EQ(client->ReadPixels().GetPixel32(80, 60), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(client->scene().drawn(), 1);
    EXPECT_EQ(client->scene().culled(), 1);
    EXPECT_EQ(client->stats().drawCalls, 1);
}

TEST_F(ClientTest, TheGlyphAtlasHoldsAccentsAndTheEuroSign) {
    TTF_Font* font = TTF_OpenFont(ClientOptions().fontFolder.append("/DejaVuSans.ttf").c_str(), 20);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    GlyphAtlas atlas;
    for (std::uint32_t cp : {U'e', U'\u00e9', U'\u00df', U'\u20ac'}) {
        const GlyphAtlas::Glyph& g = atlas.Get(font, 0, cp);
        EXPECT_GT(g.width, 0) << cp;
        EXPECT_GT(g.advance, 0) << cp;
        EXPECT_LT(g.u0, g.u1);
    }
    // A space advances without a picture.
    EXPECT_EQ(atlas.Get(font, 0, U' ').width, 0);
    EXPECT_GT(atlas.Get(font, 0, U' ').advance, 0);
    TTF_CloseFont(font);
}

TEST_F(ClientTest, TextsOfEveryKindDrawWithoutFault) {
    // Accents, the euro sign, a line break, a word longer than its box and broken UTF-8.
    LoadText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Label", "components": [
          {"type": "RectTransform", "sizeDelta": [80, 60]},
          {"type": "Text", "fontSize": 12, "resizeTextForBestFit": true,
           "text": "Caf\u00e9 5 \u20ac\nStra\u00dfe Donaudampfschifffahrt"}]}]}]})");
    client->DrawFrame();
    EXPECT_GE(client->stats().drawCalls, 1);
    World::Get().Find("Canvas/Label")->GetComponent<Text>()->SetText("\xff\xc3 \xe2\x82");
    client->DrawFrame();
    // Some of the text is drawn: pixels in the label's box are not the clear colour.
    const Texture2D picture = client->ReadPixels();
    int lit = 0;
    for (int y = 30; y < 90; ++y)
        for (int x = 40; x < 120; ++x) lit += picture.GetPixel32(x, y).r > 128 ? 1 : 0;
    EXPECT_GT(lit, 0);
}

}  // namespace
}  // namespace Quarn::Client
