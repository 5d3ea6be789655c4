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
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "support/GlUnderSanitizer.h"
#include "support/OffscreenClient.h"
#include "support/WorldFixture.h"

namespace Quarn::Client {
namespace {

using namespace Engine;

class ClientTest : public OffscreenClientTest {
protected:
    // Quality levels of these settings, the first in force.
    void Levels(const std::string& levels) {
        WriteContent("quality.json", R"({"levels": [)" + levels + "]}");
        QualitySettings::LoadSettings();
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

TEST_F(ClientTest, EveryPressOfF12AsksForAScreenshotOfItsOwn) {
    for (int i = 0; i < 3; ++i) {
        Push(Key(SDL_KEYDOWN, SDL_SCANCODE_F12));
        Push(Key(SDL_KEYUP, SDL_SCANCODE_F12));
    }
    SDL_Event held = Key(SDL_KEYDOWN, SDL_SCANCODE_F12);
    held.key.repeat = 1;  // a key held down asks once
    Push(held);
    client->window().Pump();
    EXPECT_EQ(client->window().TakeScreenshotRequests(), 3);
    EXPECT_EQ(client->window().TakeScreenshotRequests(), 0);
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
    // The box behind the camera is not drawn at all, only into the sun's shadow map.
    EXPECT_EQ(client->stats().drawCalls - client->stats().shadowDrawCalls, 1);
    EXPECT_EQ(client->scene().drawn(), 1);
    EXPECT_EQ(client->scene().culled(), 1);
}

TEST_F(ClientTest, RenderersOfOneMeshAndMaterialDrawInOneCallAndLookAsDrawnAlone) {
    Levels(R"({"name": "Plain", "shadowMapSize": 0})");
    WriteContent("materials/Grey.json",
                 R"({"shader": "Standard", "colors": {"_Color": [0.8, 0.8, 0.8, 1]}})");
    LoadText(R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -12], "components": [
        {"type": "Camera", "backgroundColor": [0, 0, 0]}]},
      {"name": "Sun", "rotation": [40, 30, 0], "components": [
        {"type": "Light", "lightType": 1, "intensity": 1}]},
      {"name": "Lamp", "position": [4, 3, -1], "components": [
        {"type": "Light", "color": [1, 0.5, 0], "intensity": 2, "range": 3}]},
      {"name": "Part", "position": [-6, -4, 0], "rotation": [10, 20, 30], "components": [
        {"type": "MeshRenderer", "mesh": {"box": [0.8, 0.8, 0.8]},
         "materials": ["materials/Grey.json"]}]}]})");
    // A grid of 7 by 5 copies of one part: they share its mesh and material.
    GameObject* part = World::Get().Find("Part");
    for (int i = 1; i < 35; ++i)
        Instantiate(*part).transform().SetPosition({-6.0f + 2.0f * static_cast<float>(i % 7),
                                                    -4.0f + 2.0f * static_cast<float>(i / 7),
                                                    static_cast<float>(i % 3)});
    client->DrawFrame();
    EXPECT_EQ(client->scene().drawn(), 35);
    // One call for the parts the sun and sky light; one for the one the lamp reaches too.
    EXPECT_EQ(client->stats().drawCalls, 2);
    const Texture2D together = client->ReadPixels();

    // With a material of its own each, every part is a call of its own.
    std::vector<MeshRenderer*> renderers;
    World::Get().FindObjectsOfType(renderers);
    for (MeshRenderer* r : renderers) r->materials();
    client->DrawFrame();
    EXPECT_EQ(client->stats().drawCalls, 35);
    const Texture2D alone = client->ReadPixels();
    int differ = 0;
    for (int y = 0; y < together.height(); ++y)
        for (int x = 0; x < together.width(); ++x) {
            const Color32 a = together.GetPixel32(x, y), b = alone.GetPixel32(x, y);
            differ += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 3 ? 1 : 0;
        }
    EXPECT_EQ(differ, 0);
}

TEST_F(ClientTest, TheLitProgramsOfEveryNumberOfLightsAreReadyBeforeAFrameMeetsThem) {
    WriteContent("materials/Grey.json",
                 R"({"shader": "Standard", "colors": {"_Color": [0.8, 0.8, 0.8, 1]}})");
    // Three lamps, none of which reaches the box yet.
    LoadText(R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -5], "components": [
        {"type": "Camera", "backgroundColor": [0, 0, 1]}]},
      {"name": "Sun", "rotation": [40, 30, 0], "components": [
        {"type": "Light", "lightType": 1, "intensity": 1}]},
      {"name": "Lamp", "position": [40, 0, 0], "components": [
        {"type": "Light", "color": [1, 0.5, 0], "intensity": 2, "range": 3}]},
      {"name": "Box", "components": [
        {"type": "MeshRenderer", "mesh": {"box": [1, 1, 1]}, "materials": ["materials/Grey.json"]}]}
      ]})");
    GameObject* lamp = World::Get().Find("Lamp");
    Instantiate(*lamp);
    Instantiate(*lamp);
    client->DrawFrame();
    // With and without shadows, for 0 to 3 lights.
    EXPECT_EQ(client->scene().programsPrepared(), 8);
    const int programs = client->scene().programs();
    // The one pixel the programs were tried on shows the sky like the rest.
    EXPECT_EQ(client->ReadPixels().GetPixel32(0, 0), (Color32{0, 0, 255, 255}));
    const Color32 unlit = client->ReadPixels().GetPixel32(80, 60);

    std::vector<Light*> lights;
    World::Get().FindObjectsOfType(lights);
    float x = -1.5f;
    for (Light* l : lights) {
        if (l->type() == LightType::Directional) continue;
        l->transform().SetPosition({x, 0, -1.5f});
        x += 1.5f;
    }
    client->DrawFrame();
    EXPECT_EQ(client->scene().programs(), programs) << "a frame compiled a program";
    EXPECT_GT(client->ReadPixels().GetPixel32(80, 60).r, unlit.r + 20) << "the lamps light the box";
}

TEST_F(ClientTest, ASeeThroughVolumeIsNotDrawnWhileTheCameraStandsInIt) {
    WriteContent("materials/Glass.json",
                 R"({"shader": "Transparent", "colors": {"_Color": [0.2, 0.8, 1, 0.3]}})");
    WriteContent("materials/Red.json",
                 R"({"shader": "Standard", "colors": {"_Color": [1, 0, 0, 1]}})");
    // A gate's see-through slab, 0.2 thick, across the view before a red wall; and the same slab
    // turned a quarter about the vertical, so that it is thin along x.
    LoadText(R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "components": [
        {"type": "Camera", "backgroundColor": [0, 0, 0]}]},
      {"name": "Sun", "rotation": [40, 30, 0], "components": [
        {"type": "Light", "lightType": 1, "intensity": 1}]},
      {"name": "Slab", "position": [0, 0, 5], "components": [
        {"type": "MeshRenderer", "mesh": {"box": [12, 3, 0.2]}, "materials": ["materials/Glass.json"]}]},
      {"name": "Turned", "position": [30, 0, 5], "rotation": [0, 90, 0], "components": [
        {"type": "MeshRenderer", "mesh": {"box": [12, 3, 0.2]}, "materials": ["materials/Glass.json"]}]},
      {"name": "Wall", "position": [0, 0, 20], "components": [
        {"type": "MeshRenderer", "mesh": {"box": [100, 40, 1]}, "materials": ["materials/Red.json"]}]}
      ]})");
    Transform& camera = World::Get().Find("Camera")->transform();
    struct Case {
        Vector3 eye;
        bool slabDrawn;  // the slab in view, or the turned one
        bool tinted;     // the middle of the picture seen through glass
    };
    // The near plane's corners lie 0.42 from the eye (0.3 ahead, 60 degrees high, 4:3).
    for (const Case c : {Case{{0, 0, 0}, true, true},          // well before it: seen through
                         Case{{0, 0, 4.4f}, true, true},       // 0.5 before it
                         Case{{0, 0, 4.7f}, false, false},     // the near plane cuts it
                         Case{{0, 0, 5.05f}, false, false},    // inside
                         Case{{5.9f, 1.4f, 5}, false, false},  // inside, in a corner
                         Case{{30.05f, 0, 4}, false, false},   // inside the turned one
                         Case{{30.7f, 0, 4}, true, false}}) {  // beside the turned one
        SCOPED_TRACE(testing::Message() << c.eye.x << "," << c.eye.y << "," << c.eye.z);
        camera.SetPosition(c.eye);
        client->DrawFrame();
        // The wall, and the slab when it is drawn.
        EXPECT_EQ(client->scene().drawn(), c.slabDrawn ? 2 : 1);
        const Color32 middle = client->ReadPixels().GetPixel32(80, 60);
        // The lit wall is red with a little green and blue; the glass adds blue.
        if (c.tinted)
            EXPECT_GT(middle.b, 60) << "tinted by the glass";
        else
            EXPECT_LT(middle.b, 30) << "the wall untinted";
    }
}

TEST_F(ClientTest, TheSunsShadowFallsFromCastersOntoReceiversOnly) {
    WriteContent("materials/White.json",
                 R"({"shader": "Standard", "colors": {"_Color": [1, 1, 1, 1]},
                     "floats": {"_Glossiness": 0}})");
    // Looking straight down on a ground lit straight from above, with a box floating off to the
    // right: its shadow lies right of the middle, the ground left of it is lit.
    auto scene = [](bool receives, int casts) {
        return std::string(R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "position": [0, 10, 0], "rotation": [90, 0, 0],
       "components": [{"type": "Camera", "backgroundColor": [0, 0, 0]}]},
      {"name": "Sun", "rotation": [90, 0, 0], "components": [
        {"type": "Light", "lightType": 1, "intensity": 1}]},
      {"name": "Ground", "position": [0, -0.5, 0], "components": [
        {"type": "MeshRenderer", "mesh": {"box": [40, 1, 40]}, "materials": ["materials/White.json"],
         "receiveShadows": )") +
               (receives ? "true" : "false") + R"(}]},
      {"name": "Box", "position": [3, 5, 0], "components": [
        {"type": "MeshRenderer", "mesh": {"box": [1, 1, 1]}, "materials": ["materials/White.json"],
         "shadowCastingMode": )" +
               std::to_string(casts) + "}]}]}";
    };
    struct Case {
        bool receives;
        int casts;
        bool shadowed;
        const char* levels;
    };
    for (const Case c :
         {Case{true, 1, true, R"({"name": "Good"})"}, Case{true, 0, false, R"({"name": "Good"})"},
          Case{false, 1, false, R"({"name": "Good"})"},
          Case{true, 1, false, R"({"name": "No shadows", "shadowMapSize": 0})"}}) {
        SCOPED_TRACE(testing::Message() << c.receives << " " << c.casts << " " << c.levels);
        Levels(c.levels);
        LoadText(scene(c.receives, c.casts));
        client->DrawFrame();
        const Texture2D picture = client->ReadPixels();
        const Color32 under = picture.GetPixel32(111, 60), lit = picture.GetPixel32(49, 60);
        // The lit ground shows no speckles of its own shadow.
        EXPECT_GT(lit.r, 200);
        for (int y = 40; y < 80; y += 4) EXPECT_GE(picture.GetPixel32(30, y).r, lit.r - 2) << y;
        if (c.shadowed)
            EXPECT_LT(under.r, lit.r / 2);
        else
            EXPECT_EQ(under.r, lit.r);
        // The ground casts as well, when there are shadows.
        const bool shadows = client->scene().shadowMapSize() > 0;
        EXPECT_EQ(client->scene().shadowCasters(), shadows ? 1 + c.casts : 0);
        World::Get().Reset();
    }
}

TEST_F(ClientTest, OnlyCastersWhoseShadowCanFallInTheViewDrawIntoTheShadowMap) {
    WriteContent("materials/White.json",
                 R"({"shader": "Standard", "colors": {"_Color": [1, 1, 1, 1]},
                     "floats": {"_Glossiness": 0}})");
    // Looking straight down on the ground; the sunlight falls at 45 degrees towards +x. Both
    // boxes are out of sight, above the camera and inside the shadow map's box: the shadow of
    // the one at x = -20 lands 15 m on, in the middle of the left half; that of the one 30 m
    // to the side lands beside the view.
    LoadText(R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "position": [0, 10, 0], "rotation": [90, 0, 0],
       "components": [{"type": "Camera", "backgroundColor": [0, 0, 0]}]},
      {"name": "Sun", "rotation": [45, 90, 0], "components": [
        {"type": "Light", "lightType": 1, "intensity": 1}]},
      {"name": "Ground", "position": [0, -0.5, 0], "components": [
        {"type": "MeshRenderer", "mesh": {"box": [40, 1, 40]}, "materials": ["materials/White.json"],
         "shadowCastingMode": 0}]},
      {"name": "Near", "position": [-20, 15, 0], "components": [
        {"type": "MeshRenderer", "mesh": {"box": [2, 2, 2]}, "materials": ["materials/White.json"]}]},
      {"name": "Far", "position": [-40, 15, 30], "components": [
        {"type": "MeshRenderer", "mesh": {"box": [2, 2, 2]}, "materials": ["materials/White.json"]}]}
      ]})");
    client->DrawFrame();
    EXPECT_EQ(client->scene().drawn(), 1);
    EXPECT_EQ(client->scene().shadowCasters(), 1);
    const Texture2D picture = client->ReadPixels();
    // x = -5 m is column 80 - 5 / (10 tan 30 * 4 / 3) * 80, about 28.
    EXPECT_LT(picture.GetPixel32(28, 60).r, picture.GetPixel32(120, 60).r / 2);
}

TEST_F(ClientTest, TheQualityLevelSetsTheDrawDistanceAndMultisamplingAtOnce) {
    Levels(R"({"name": "Near", "drawDistance": 30, "shadowMapSize": 0},
              {"name": "Far", "antiAliasing": 4, "shadowMapSize": 1024})");
    LoadText(R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "components": [
        {"type": "Camera", "backgroundColor": [0, 0, 1]}]},
      {"name": "Near", "position": [0, 0, 6], "rotation": [0, 0, 30], "components": [
        {"type": "MeshRenderer", "mesh": {"box": [2, 2, 2]}}]},
      {"name": "Far", "position": [0, 0, 50], "components": [
        {"type": "MeshRenderer", "mesh": {"box": [2, 2, 2]}}]}]})");
    // Pixels of the slanted edges that blend the grey box into the blue sky.
    auto blended = [&] {
        const Texture2D picture = client->ReadPixels();
        const int grey = picture.GetPixel32(80, 60).r;
        int n = 0;
        for (const Color32 p : picture.Pixels()) n += p.r > 5 && p.r < grey - 5 ? 1 : 0;
        return n;
    };
    client->DrawFrame();
    EXPECT_EQ(client->scene().drawn(), 1);
    EXPECT_EQ(client->scene().culled(), 1);
    EXPECT_EQ(client->scene().shadowMapSize(), 0);
    EXPECT_EQ(blended(), 0);

    QualitySettings::SetQualityLevel(1);
    client->DrawFrame();
    EXPECT_EQ(client->scene().drawn(), 2);
    EXPECT_EQ(client->scene().shadowMapSize(), 0) << "no sun, no shadow map";
    EXPECT_GT(blended(), 20);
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

TEST_F(ClientTest, ASlicedImageKeepsItsCornersAndStretchesTheRest) {
    // A 30-pixel picture with a border of 10: red corners, green edges, a blue middle.
    auto picture = std::make_shared<Texture2D>(30, 30, false);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const int edges = (x < 10 || x >= 20 ? 1 : 0) + (y < 10 || y >= 20 ? 1 : 0);
            picture->SetPixel32(x, y,
                                edges == 2   ? Color32{255, 0, 0, 255}
                                : edges == 1 ? Color32{0, 255, 0, 255}
                                             : Color32{0, 0, 255, 255});
        }
    const auto sprite =
        Sprite::Create(picture, {0, 0, 30, 30}, {0.5f, 0.5f}, 100, {10, 10, 10, 10});
    ASSERT_TRUE(sprite);
    // A 120 by 60 rectangle in the middle of the 160 by 120 frame: x 20..140, y 30..90.
    LoadText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "components": [
          {"type": "RectTransform", "sizeDelta": [120, 60]},
          {"type": "Image", "imageType": 2}]}]}]})");
    auto* image = World::Get().Find("Canvas/Panel")->GetComponent<Image>();
    image->SetSprite(sprite);
    struct Case {
        int x, y;
        Color32 sliced, simple;
    };
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    const Case cases[] = {{25, 35, red, red},     {135, 85, red, red},  {35, 35, green, red},
                          {25, 60, green, green}, {80, 60, blue, blue}, {45, 60, blue, green}};
    for (const ImageType type : {ImageType::Sliced, ImageType::Simple}) {
        image->SetType(type);
        client->DrawFrame();
        const Texture2D frame = client->ReadPixels();
        for (const Case& c : cases)
            EXPECT_EQ(frame.GetPixel32(c.x, c.y), type == ImageType::Sliced ? c.sliced : c.simple)
                << c.x << "," << c.y << (type == ImageType::Sliced ? " sliced" : " simple");
    }
}

TEST_F(ClientTest, RotationsTurnImagesAndTheirChildrenAboutThePivotsWhereTheyShowAndAreHit) {
    // An arm from the middle of the 160 by 120 frame, 50 long, turned a quarter counter-clockwise
    // about its foot, so that it points up; a tip on its end, turned with it and by its own
    // eighth, stands 50 above the middle.
    LoadText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Arm", "rotation": [0, 0, 90], "components": [
          {"type": "RectTransform", "pivot": [0, 0.5], "sizeDelta": [50, 20]},
          {"type": "Image", "color": [1, 0, 0, 1]}], "children": [
          {"name": "Tip", "rotation": [0, 0, 45], "components": [
            {"type": "RectTransform", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5],
             "sizeDelta": [14, 14]},
            {"type": "Image", "color": [0, 1, 0, 1]}]}]}]}]})");
    client->DrawFrame();
    const Texture2D frame = client->ReadPixels();
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255};
    EXPECT_EQ(frame.GetPixel32(80, 85), red);
    EXPECT_EQ(frame.GetPixel32(72, 70), red);
    EXPECT_NE(frame.GetPixel32(110, 60), red) << "where the arm would lie unturned";
    EXPECT_EQ(frame.GetPixel32(80, 110), green);
    // The tip is a diamond: its unturned corners are empty, its points reach further.
    EXPECT_NE(frame.GetPixel32(86, 116), green);
    EXPECT_EQ(frame.GetPixel32(88, 110), green);
    EXPECT_NE(frame.GetPixel32(130, 60), green);

    struct Hit {
        Vector2 at;
        const char* name;
    };
    for (const Hit& h : {Hit{{80, 85}, "Arm"}, Hit{{80, 110}, "Tip"}, Hit{{88, 110}, "Tip"},
                         Hit{{110, 60}, nullptr}, Hit{{86, 116}, nullptr}}) {
        const Graphic* hit = UiLayout::Raycast(h.at);
        if (h.name)
            EXPECT_TRUE(hit && hit->gameObject().name == h.name) << h.at.x << "," << h.at.y;
        else
            EXPECT_EQ(hit, nullptr) << h.at.x << "," << h.at.y;
    }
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

TEST_F(ClientTest, TheGlyphAtlasNeverEmptiesAPageTheFrameDrawsFrom) {
    TTF_Font* font = TTF_OpenFont(ClientOptions().fontFolder.append("/DejaVuSans.ttf").c_str(), 64);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    // 3,000 characters of the font, large: more than one page holds.
    std::vector<std::uint32_t> characters;
    for (std::uint32_t cp = 0x21; characters.size() < 3000 && cp < 0x10000; ++cp)
        if (TTF_GlyphIsProvided32(font, cp)) characters.push_back(cp);
    ASSERT_EQ(characters.size(), 3000u);
    GlyphAtlas atlas;
    struct Placed {
        std::uint32_t page;
        float u0, v0;
    };
    // One frame asks for all of them, each twice: the second finds it where the first put it.
    // It may draw one more glyph first.
    auto frame = [&](int fontKey, std::uint32_t first = 0) {
        atlas.BeginFrame();
        if (first) atlas.Get(font, 0, first);
        std::vector<Placed> placed;
        for (std::uint32_t cp : characters) {
            const GlyphAtlas::Glyph& g = atlas.Get(font, fontKey, cp);
            placed.push_back({g.page, g.u0, g.v0});
        }
        int moved = 0;
        for (std::size_t i = 0; i < characters.size(); ++i) {
            const GlyphAtlas::Glyph& g = atlas.Get(font, fontKey, characters[i]);
            moved += g.page != placed[i].page || g.u0 != placed[i].u0 || g.v0 != placed[i].v0;
        }
        return moved;
    };
    EXPECT_EQ(frame(0), 0);
    const std::uint64_t rendered = atlas.rendered();
    const std::size_t pages = atlas.pages();
    EXPECT_GT(pages, 1u);
    // The same text again renders nothing.
    EXPECT_EQ(frame(0), 0);
    EXPECT_EQ(atlas.rendered(), rendered);

    // The same characters of another font, twice over: the pages run out, and those that the
    // last frame but one drew from are emptied for them, not those this frame draws from. A
    // glyph drawn in every frame stays where it is.
    const GlyphAtlas::Glyph& hot = atlas.Get(font, 0, U'A');
    const Placed kept{hot.page, hot.u0, hot.v0};
    EXPECT_EQ(frame(1, U'A'), 0);
    EXPECT_EQ(frame(2, U'A'), 0);
    EXPECT_GT(atlas.evicted(), 0u);
    EXPECT_EQ(atlas.rendered(), 3 * rendered);
    EXPECT_LT(atlas.pages(), 3 * pages) << "the pages of old frames are used again";
    const std::uint64_t before = atlas.rendered();
    const GlyphAtlas::Glyph& again = atlas.Get(font, 0, U'A');
    EXPECT_EQ(atlas.rendered(), before) << "the glyph drawn in every frame was emptied";
    EXPECT_EQ(again.page, kept.page);
    EXPECT_EQ(again.u0, kept.u0);
    EXPECT_EQ(again.v0, kept.v0);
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
