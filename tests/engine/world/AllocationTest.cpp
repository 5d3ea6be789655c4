// A steady frame allocates nothing, not even when it logs a line. Counts every heap allocation of
// the process through a replaced global operator new, so it cannot run under AddressSanitizer,
// which owns the heap.
#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "BuildPaths.h"
#include "client/AudioOutput.h"
#include "client/Client.h"
#include "client/SceneRenderer.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/input/InputSettings.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/reflect/EventHook.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameStats.h"
#include "engine/render/QualitySettings.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigation.h"
#include "game/ButtonSignal.h"
#include "input/MnInput.h"
#include "input/MnInputGyro.h"
#include "input/MnInputTouch.h"
#include "input/Visionalize.h"
#include "messenger/Messenger.h"
#include "support/DriveHudScene.h"
#include "support/GlUnderSanitizer.h"
#include "support/WorldFixture.h"
#include "tween/TweenMotor.h"

#if defined(__SANITIZE_ADDRESS__) || defined(TARNWICK_UNDER_ASAN)
#define TARNWICK_COUNT_ALLOCATIONS 0
#else
#define TARNWICK_COUNT_ALLOCATIONS 1
#endif

#if TARNWICK_COUNT_ALLOCATIONS
// The replaced operators pair malloc with free; inlined into this file's own new expressions,
// GCC takes them for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long long> allocations{0};
// Bullet allocates through its own functions, not operator new.
void* BulletAlloc(std::size_t n) {
    ++allocations;
    return std::malloc(n ? n : 1);
}
void BulletFree(void* p) {
    std::free(p);
}
}  // namespace
void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
    return operator new(n, t);
}
void* operator new(std::size_t n, std::align_val_t a) {
    ++allocations;
    std::size_t align = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return operator new(n, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
#endif

namespace Quarn::Engine::Testing {
namespace {

#if TARNWICK_COUNT_ALLOCATIONS
// The window client off the screen, or nothing, with why in `why`, where there is no OpenGL 3.3.
std::unique_ptr<Client::Client> OffscreenClient(int width, int height, std::string& why) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Client::ClientOptions options;
    options.window = {.width = width, .height = height, .fullscreen = false, .vsync = false};
    try {
        return std::make_unique<Client::Client>(options);
    } catch (const Client::WindowError& e) {
        why = std::string("no OpenGL 3.3 off the screen here: ") + e.what();
        return nullptr;
    }
}
#endif

// Steps in every step kind, raises a hook wired to another component, waits in a routine and
// keeps a repeating delayed call going; beside it on each object, the relays of every step
// raise hooks of their own.
struct Busy : Component {
    float total = 0;
    int calls = 0;
    BasicHook<float> onStep;
    EventHook onTick;
    void Add(float v) { total += v; }
    void Tick() { ++calls; }
    void FixedUpdate() override { onStep.Raise(1); }
    void Update() override { onStep.Raise(2); }
    void LateUpdate() override { onTick.Raise(); }
    Routine Wait() {
        for (;;) {
            co_await WaitForSeconds(0.05f);
            co_await WaitForSecondsRealtime(0.03f);
            co_await NextFrame{};
            co_await WaitUntil([this] { return calls % 2 == 0 || calls > 0; });
        }
    }
    static void Bind(TypeBuilder<Busy>& t) {
        t.Field("onStep", &Busy::onStep)
            .Field("onTick", &Busy::onTick)
            .Method("Add", &Busy::Add)
            .Method("Tick", &Busy::Tick);
    }
};
const Registered<Busy> registered("AllocationBusy");

using AllocationTest = WorldTest;

TEST_F(AllocationTest, ASteadyFrameAllocatesNothing) {
#if !TARNWICK_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocation counting needs the plain heap";
#else
    std::string objects;
    for (int i = 0; i < 1000; ++i) {
        if (i) objects += ",";
        std::string me = "O" + std::to_string(i), next = "O" + std::to_string((i + 1) % 1000);
        const std::string tick =
            R"([{"target": ")" + me + R"(", "component": "AllocationBusy", "method": "Tick"}])";
        objects += R"({"name": ")" + me + R"(", "components": [{"type": "AllocationBusy",
          "onStep": [{"target": ")" +
                   next + R"(", "component": "AllocationBusy", "method": "Add"}],
          "onTick": )" +
                   tick + R"(},
          {"type": "OnUpdated", "onCondition": )" +
                   tick + R"(},
          {"type": "OnFixedUpdated", "onCondition": )" +
                   tick + R"(},
          {"type": "OnLateUpdated", "onCondition": )" +
                   tick + R"(}]})";
    }
    // The game clock and the interval notifications step too.
    objects +=
        R"(, {"name": "Managers", "components": [{"type": "MnTime"}, {"type": "MnUpdate", "interval": 0.25}]})";
    auto roots = LoadText("{\"objects\": [" + objects + "]}");
    roots.pop_back();
    for (GameObject* g : roots) {
        Busy& b = *g->GetComponent<Busy>();
        b.StartRoutine(b.Wait());
        b.InvokeRepeating("Tick", 0.1f, 0.1f);
    }
    world.Run(30);  // warm-up: first-frame steps, lists at their size
    ASSERT_EQ(world.StepListSize(Step::Update), 2002u);
    long long before = allocations.load();
    world.Run(100);
    long long during = allocations.load() - before;
    EXPECT_EQ(during, 0) << "heap allocations in 100 steady frames";
    EXPECT_GT(roots[0]->GetComponent<Busy>()->total, 0);
#endif
}

TEST_F(AllocationTest, ASteadyFrameThatPrintsALogLineAllocatesNothing) {
#if !TARNWICK_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocation counting needs the plain heap";
#else
    // The game clock's interval notification every frame, written to the log by the trace a
    // headless run shows, and printed on standard output as the game prints it.
    LoadText(R"({"objects": [{"name": "Managers", "components": [{"type": "MnTime"},
        {"type": "MnUpdate", "interval": 0}, {"type": "HeadlessTrace"}]}]})");
    Log::onMessage.Remove(&log);  // the test's own capture keeps every line
    const Log::Sink quiet = Log::SetSink(Log::StdoutSink());
    testing::internal::CaptureStdout();
    world.Run(30);
    long long before = allocations.load();
    world.Run(100);
    long long during = allocations.load() - before;
    Log::SetSink(quiet);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(during, 0) << "heap allocations in 100 frames that each print a line";
    EXPECT_NE(printed.find("Log: Interval: frame 130, virtual time"), std::string::npos)
        << printed.substr(0, 400);
#endif
}

// Reads keys and axes by name every frame, as the game's controls do.
struct InputReader : Component {
    int held = 0;
    float total = 0;
    void Update() override {
        held += Input::GetKey("LeftShift") + Input::GetKeyDown("space") + Input::GetKeyUp("F12");
        total += Input::GetAxisRaw("Horizontal") + Input::GetAxisRaw("Gear");
    }
};

TEST_F(AllocationTest, ReadingKeysAndAxesAllocatesNothing) {
#if !TARNWICK_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocation counting needs the plain heap";
#else
    auto& reader = GameObject::Create("Reader").AddComponent<InputReader>();
    Input::InjectKey("LeftShift", true);
    Input::InjectAxis("Horizontal", 0.5f);
    world.Run(30);
    long long before = allocations.load();
    for (int i = 0; i < 100; ++i) {
        Input::InjectKey("Space", i % 2 == 0);  // within the queue's room
        world.Frame();
    }
    long long during = allocations.load() - before;
    EXPECT_EQ(during, 0) << "heap allocations in 100 frames that read and change keys and axes";
    EXPECT_EQ(reader.held, 130 + 50);
#endif
}

// Polls the game's four axes as the vehicle does, every physics step.
struct AxisPoller : Component {
    float total = 0;
    void FixedUpdate() override {
        for (const char* axis : {"Horizontal", "Vertical", "Jump", "Gear"})
            total += Quarn::MnInput::KeyGetValue(axis);
    }
};

TEST_F(AllocationTest, ASteadyFrameThatPollsEveryAxisAllocatesNothing) {
#if !TARNWICK_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocation counting needs the plain heap";
#else
    // The game's own settings: keys, pad sticks and buttons on every axis.
    Content::SetRoot(TARNWICK_SOURCE_DIR "/content");
    InputSettings::Load();
    DeviceInfo phone;
    phone.supportsGyroscope = true;
    Device::Override(phone);
    auto& poller = GameObject::Create("Poller").AddComponent<AxisPoller>();
    GameObject::Create("Gyro").AddComponent<Quarn::MnInputGyro>();
    auto& gauge = GameObject::Create("Gauge").AddComponent<Quarn::VisionalizeRotate>();
    gauge.nameAxis = "Horizontal";
    Quarn::MnInputTouch::KeySetValue("Jump", 0);
    Input::InjectPadConnected(3, true);
    auto frame = [&](int i) {
        Input::InjectKey("RightArrow", i % 3 == 0);
        Input::InjectPadAxis(3, "RightTrigger", static_cast<float>(i % 10) / 10);
        Input::InjectPadButton(3, "PadB", i % 2 == 0);
        Input::InjectAcceleration({0.1f * static_cast<float>(i % 4), 0, -0.2f});
        Quarn::MnInputTouch::KeySetValue("Jump", static_cast<float>(i % 2));
        world.Frame();
    };
    for (int i = 0; i < 30; ++i) frame(i);
    long long before = allocations.load();
    for (int i = 0; i < 100; ++i) frame(i);
    long long during = allocations.load() - before;
    Device::ResetOverride();
    EXPECT_EQ(during, 0) << "heap allocations in 100 frames that poll every axis";
    EXPECT_NE(poller.total, 0);
#endif
}

// Counts what it hears of the physics world.
struct PhysicsEar : Component {
    int heard = 0;
    void OnTriggerEnter(Collider& /*other*/) override { ++heard; }
    void OnTriggerStay(Collider& /*other*/) override { ++heard; }
    void OnTriggerExit(Collider& /*other*/) override { ++heard; }
    void OnCollisionEnter(const Collision& c) override { heard += c.contactCount; }
    void OnCollisionStay(const Collision& c) override { heard += c.contactCount; }
    void OnCollisionExit(const Collision& /*c*/) override { ++heard; }
};

TEST_F(AllocationTest, ASteadyPhysicsFrameAllocatesNothing) {
#if !TARNWICK_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocation counting needs the plain heap";
#else
    btAlignedAllocSetCustom(BulletAlloc, BulletFree);
    Time::SetClock(std::make_unique<VirtualClock>(static_cast<double>(Time::fixedDeltaTime())));
    // An arena of 200 static posts with walls round it, a trigger zone in the middle, and 20
    // bouncing balls that keep meeting the floor, the posts, the walls, the zone and one another.
    auto staticBox = [](Vector3 at, Vector3 size, bool trigger = false) -> GameObject& {
        GameObject& g = GameObject::Create("Static");
        g.transform().SetPosition(at);
        auto& box = g.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        box.SetBounciness(1);
        box.SetFriction(0);
        return g;
    };
    staticBox({0, -0.5f, 0}, {40, 1, 40});
    for (int side = 0; side < 4; ++side) {
        float d = side < 2 ? 20.0f : -20.0f;
        staticBox(side % 2 ? Vector3{d, 2, 0} : Vector3{0, 2, d},
                  side % 2 ? Vector3{1, 4, 40} : Vector3{40, 4, 1});
    }
    for (int i = 0; i < 200; ++i)
        staticBox(
            {2.5f * static_cast<float>(i % 14 - 7), 0.5f, 2.5f * static_cast<float>(i / 14 - 7)},
            {0.3f, 1, 0.3f});
    staticBox({0, 1, 0}, {8, 2, 8}, true).AddComponent<PhysicsEar>();
    std::vector<PhysicsEar*> ears;
    for (int i = 0; i < 20; ++i) {
        GameObject& g = GameObject::Create("Ball");
        g.transform().SetPosition(
            {static_cast<float>(i % 5) * 3 - 6, 2, static_cast<float>(i / 5) * 3 - 5});
        auto& ball = g.AddComponent<SphereCollider>();
        ball.SetRadius(0.4f);
        ball.SetBounciness(1);
        ball.SetFriction(0);
        Rigidbody& body = g.AddComponent<Rigidbody>();
        body.SetVelocity({3.0f + static_cast<float>(i % 3), 0, 2.0f - static_cast<float>(i % 4)});
        ears.push_back(&g.AddComponent<PhysicsEar>());
    }
    world.Run(600);  // warm-up: every buffer at the size the arena needs
    long long before = allocations.load();
    int heardBefore = 0;
    for (PhysicsEar* e : ears) heardBefore += e->heard;
    world.Run(100);
    long long during = allocations.load() - before;
    int heard = -heardBefore;
    for (PhysicsEar* e : ears) heard += e->heard;
    EXPECT_EQ(during, 0) << "heap allocations in 100 steady physics frames";
    EXPECT_GT(heard, 100) << "the balls kept meeting things";
#endif
}

#if TARNWICK_COUNT_ALLOCATIONS
// A UI object with its rectangle under `parent`.
GameObject& UiChild(GameObject& parent, const char* name) {
    GameObject& g = GameObject::Create(name);
    g.transform().SetParent(&parent.transform(), false);
    g.AddComponent<RectTransform>();
    return g;
}

// A grid over the whole canvas of 60 labelled buttons, each click counted in `clicks`.
void ButtonGrid(GameObject& canvas, int& clicks) {
    GameObject& grid = UiChild(canvas, "Grid");
    grid.GetComponent<RectTransform>()->SetAnchorMin({0, 0});
    grid.GetComponent<RectTransform>()->SetAnchorMax({1, 1});
    grid.GetComponent<RectTransform>()->SetSizeDelta({0, 0});
    grid.AddComponent<GridLayoutGroup>().SetCellSize({60, 30});
    for (int i = 0; i < 60; ++i) {
        GameObject& b = UiChild(grid, "Button");
        b.AddComponent<Image>();
        b.AddComponent<Button>().onClick.AddListener(&clicks, [&clicks] { ++clicks; });
        UiChild(b, "Label").AddComponent<Text>().SetText("Button");
    }
}
#endif

TEST_F(AllocationTest, ASteadyFrameOfAScreenOf200WidgetsAllocatesNothing) {
#if !TARNWICK_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocation counting needs the plain heap";
#else
    // A grid of 60 labelled buttons, 40 texts, 39 images and a dropdown; each frame the mouse
    // moves from one button to another, clicks it, and a text changes.
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    int clicks = 0;
    ButtonGrid(canvas, clicks);
    std::vector<Text*> texts;
    for (int i = 0; i < 40; ++i) texts.push_back(&UiChild(canvas, "Text").AddComponent<Text>());
    for (int i = 0; i < 39; ++i) UiChild(canvas, "Image").AddComponent<Image>();
    UiChild(canvas, "Dropdown")
        .AddComponent<Dropdown>()
        .AddOptions(std::vector<std::string>{"one", "two", "three"});
    char count[] = "clicks 0";
    auto frame = [&](int i) {
        // In the first row, at the top of the screen.
        Vector2 at{30.0f + 60.0f * static_cast<float>(i % 2),
                   static_cast<float>(Device::ScreenHeight()) - 15};
        PointerInput::Move(kMousePointerId, at);
        PointerInput::Click(kMousePointerId, at);
        count[7] = static_cast<char>('0' + i % 10);
        texts[static_cast<std::size_t>(i % 40)]->SetText(count);
        world.Frame();
    };
    for (int i = 0; i < 30; ++i) frame(i);  // warm-up
    int clicksBefore = clicks;
    long long before = allocations.load();
    for (int i = 0; i < 100; ++i) frame(i);
    long long during = allocations.load() - before;
    EXPECT_EQ(during, 0) << "heap allocations in 100 steady frames of the screen";
    EXPECT_EQ(clicks - clicksBefore, 100);
#endif
}

// The keys move the shown focus across a grid of 60 buttons and a slider, and Enter presses.
TEST_F(AllocationTest, ASteadyFrameOfKeyNavigationAllocatesNothing) {
#if !TARNWICK_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocation counting needs the plain heap";
#else
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    int clicks = 0;
    ButtonGrid(canvas, clicks);
    UiChild(canvas, "Slider").AddComponent<Slider>();
    const char* keys[] = {"RightArrow", "LeftArrow"};
    auto frame = [&](int i) {
        const bool down = i % 2 == 0;
        Input::InjectKey(keys[(i / 2) % 2], down);
        if (i % 8 == 1) Input::InjectKey("Return", true);
        if (i % 8 == 2) Input::InjectKey("Return", false);
        world.Frame();
    };
    for (int i = 0; i < 32; ++i) frame(i);  // warm-up
    ASSERT_NE(UiNavigation::shownFocus(), nullptr);
    int clicksBefore = clicks;
    long long before = allocations.load();
    for (int i = 0; i < 96; ++i) frame(i);
    long long during = allocations.load() - before;
    EXPECT_EQ(during, 0) << "heap allocations in 96 steady frames of key navigation";
    EXPECT_EQ(clicks - clicksBefore, 12);
#endif
}

TEST_F(AllocationTest, ASteadyFrameOfAnimatorsAndSoundsAllocatesNothing) {
#if !TARNWICK_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocation counting needs the plain heap";
#else
    WriteContent("animators/Blink.json",
                 R"({"states": [{"name": "On", "length": 0.5, "loop": true}, {"name": "Off"}],
                     "parameters": [{"name": "Rate", "type": "float"}]})");
    WriteContent("mixers/Main.json", R"({"groups": [{"name": "Effects", "volume": -6}]})");
    auto clip = AudioClip::Create("Hum", 300, 1, 1000);
    std::vector<Animator*> animators;
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 200; ++i) {
        GameObject& g = GameObject::Create("Lamp");
        Animator& animator = g.AddComponent<Animator>();
        animator.SetRuntimeAnimatorController(AnimatorController::Load("animators/Blink.json"));
        animator.Play(i % 2 ? "On" : "Off");
        animators.push_back(&animator);
        AudioSource& source = g.AddComponent<AudioSource>();
        source.SetClip(clip);
        source.SetLoop(true);
        source.SetPitch(0.5f + static_cast<float>(i % 5) * 0.25f);
        source.SetOutputAudioMixerGroup(
            AudioMixer::FindGroup(AudioMixer::Load("mixers/Main.json"), "Effects"));
        source.Play();
        sources.push_back(&source);
    }
    world.Run(30);
    long long before = allocations.load();
    float heard = 0;
    for (int frame = 0; frame < 100; ++frame) {
        world.Frame();
        for (AudioSource* s : sources) heard += s->EffectiveVolume() * s->time();
        for (Animator* a : animators) heard += a->GetCurrentAnimatorStateInfo().normalizedTime;
    }
    long long during = allocations.load() - before;
    EXPECT_EQ(during, 0) << "heap allocations in 100 frames of 200 animators and sources";
    EXPECT_GT(heard, 0);
    EXPECT_TRUE(sources.back()->isPlaying());
#endif
}

TEST_F(AllocationTest, PlayingSoundsThroughTheOutputAllocatesNothing) {
#if !TARNWICK_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocation counting needs the plain heap";
#else
    // Once every source has its voice and every clip its buffer, keeping them in line with the
    // sources takes nothing from the heap of ours (OpenAL's own C allocations are not counted).
    auto output = Client::AudioOutput::OpenLoopback(48000);
    ASSERT_TRUE(output);
    GameObject& eye = GameObject::Create("Eye");
    eye.tag = "MainCamera";
    eye.AddComponent<Camera>();
    const std::shared_ptr<AudioClip> clips[] = {AudioClip::Create("Hum", 300, 1, 1000),
                                                AudioClip::Create("Wide", 300, 2, 1000)};
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 60; ++i) {
        GameObject& g = GameObject::Create("Speaker");
        g.transform().SetPosition({static_cast<float>(i % 7) * 3, 0, static_cast<float>(i)});
        AudioSource& source = g.AddComponent<AudioSource>();
        source.SetClip(clips[i % 2]);
        source.SetLoop(i % 3 != 0);
        source.SetSpatialBlend(static_cast<float>(i % 4) / 3);
        source.SetPitch(0.5f + static_cast<float>(i % 5) * 0.25f);
        source.Play();
        sources.push_back(&source);
    }
    std::vector<float> samples(2 * 800);
    auto frame = [&](int i) {
        world.Frame();
        // Sources pause, play again and move as they would in a game.
        AudioSource& s = *sources[static_cast<std::size_t>(i) % sources.size()];
        if (s.isPlaying())
            s.Pause();
        else
            s.Play();
        s.transform().SetPosition(s.transform().position() + Vector3{0.1f, 0, 0});
        output->Update();
        output->Render(samples);
    };
    for (int i = 0; i < 60; ++i) frame(i);
    const long long before = allocations.load();
    for (int i = 0; i < 120; ++i) frame(i);
    EXPECT_EQ(allocations.load() - before, 0) << "heap allocations in 120 frames of 60 sources";
    EXPECT_EQ(output->voices(), 60);
    EXPECT_EQ(output->buffers(), 2);
#endif
}

TEST_F(AllocationTest, ASteadyFrameOfTheTestDriveAllocatesNothing) {
#if !TARNWICK_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocation counting needs the plain heap";
#else
    // The car on its scripted drive, logging its speed each second. Its first 20 s pass the
    // gate, strike the wall and print the longest lines, which brings the physics' contact
    // lists and the log's buffers to their size; the next 18 s circle, reverse and stop. (Once
    // it has stood still a while it falls asleep, and Bullet moves its bounds to the tree of
    // still ones: that step is no steady one.)
    btAlignedAllocSetCustom(BulletAlloc, BulletFree);
    Content::SetRoot(TARNWICK_SOURCE_DIR "/content");
    Physics::LoadSettings();
    std::vector<GameObject*> roots = BuildScene(ParseSceneFile("levels/TestDrive.json"), 0);
    Log::onMessage.Remove(&log);
    world.Run(1200);
    long long before = allocations.load();
    world.Run(1080);
    long long during = allocations.load() - before;
    EXPECT_EQ(during, 0) << "heap allocations in 18 s of the test drive";
    GameObject* car = nullptr;
    for (GameObject* g : roots) car = g->name == "Car" ? g : car;
    ASSERT_NE(car, nullptr);
    EXPECT_GT(car->transform().position().z, 50.0f) << "it drove";
#endif
}

TEST_F(AllocationTest, ASteadyFrameOfTheTestDriveDrawnInTheWindowAllocatesNothing) {
#if !TARNWICK_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocation counting needs the plain heap";
#else
    // The window client off the screen, small so that the software rasteriser is quick: once
    // every mesh and material is on the graphics card, drawing a frame takes nothing from the
    // heap of ours (the driver's own C allocations are not counted here).
    std::string why;
    const std::unique_ptr<Client::Client> client = OffscreenClient(160, 90, why);
    if (!client) GTEST_SKIP() << why;
    // The game's own quality level, with the sun's shadows, a row of 120 crates that share a
    // mesh and a material (drawn instanced), and the debug overlay showing each frame's figures.
    btAlignedAllocSetCustom(BulletAlloc, BulletFree);
    Content::SetRoot(TARNWICK_SOURCE_DIR "/content");
    QualitySettings::LoadSettings();
    Physics::LoadSettings();
    BuildScene(ParseSceneFile("levels/TestDrive.json"), 0);
    GameObject* crate = world.Find("Boxes/Box A");
    ASSERT_NE(crate, nullptr);
    for (int i = 0; i < 120; ++i)
        Instantiate(*crate).transform().SetPosition(
            {12.0f + static_cast<float>(i % 4) * 2, 0.5f, static_cast<float>(i) * 1.5f});
    Content::SetRoot(content.path());
    LoadText(R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Log", "components": [{"type": "Text"}]},
        {"name": "FPS", "components": [{"type": "Text"}]},
        {"name": "Frame", "components": [{"type": "Text"}]}]},
      {"name": "Debug", "components": [{"type": "MnDebug", "textDebug": "Canvas/Log",
        "textFPS": "Canvas/FPS", "textFrame": "Canvas/Frame"}]}]})");
    Log::onMessage.Remove(&log);
    auto frame = [&](int i) {
        world.Frame();
        client->DrawFrame();
        FrameStats::Record(client->stats().drawCalls, 4.0f + static_cast<float>(i % 7));
    };
    for (int i = 0; i < 1200; ++i) frame(i);
    const long long before = allocations.load();
    for (int i = 0; i < 120; ++i) frame(i);
    EXPECT_EQ(allocations.load() - before, 0) << "heap allocations in 120 drawn frames";
    EXPECT_GT(client->stats().shadowDrawCalls, 0);
    // The crates in view take a call, not one each.
    EXPECT_GT(client->scene().drawn(), 40);
    EXPECT_LT(client->stats().drawCalls - client->stats().shadowDrawCalls,
              client->scene().drawn() / 2);
    EXPECT_NE(world.Find("Canvas/Frame")->GetComponent<Text>()->text().find("Draw calls: "),
              std::string::npos);
    world.Reset();
    QualitySettings::Reset();
    FrameStats::Reset();
#endif
}

TEST_F(AllocationTest, ASteadyFrameOfThreeThousandLargeGlyphsAllocatesNothing) {
#if !TARNWICK_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocation counting needs the plain heap";
#else
    // More distinct glyphs than one page of the glyph atlas holds, in one text.
    std::string why;
    const std::unique_ptr<Client::Client> client = OffscreenClient(320, 180, why);
    if (!client) GTEST_SKIP() << why;
    std::string text;
    for (char32_t cp = 0x100; cp < 0x100 + 3000; ++cp) AppendUtf8(text, cp);
    LoadText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Label", "components": [
          {"type": "RectTransform", "sizeDelta": [4000, 4000]},
          {"type": "Text", "fontSize": 60}]}]}]})");
    world.Find("Canvas/Label")->GetComponent<Text>()->SetText(text);
    Log::onMessage.Remove(&log);
    for (int i = 0; i < 3; ++i) {
        world.Frame();
        client->DrawFrame();
    }
    const long long before = allocations.load();
    for (int i = 0; i < 3; ++i) {
        world.Frame();
        client->DrawFrame();
    }
    EXPECT_EQ(allocations.load() - before, 0) << "heap allocations in 3 drawn frames";
    world.Reset();
#endif
}

TEST(HookCostTest, AHookNobodyListensToHoldsNoHeapMemory) {
#if !TARNWICK_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocation counting needs the plain heap";
#else
    long long before = allocations.load();
    {
        EventHook plain;
        BasicHook<int> typed;
        plain.Raise();
        typed.Raise(3);
        EXPECT_EQ(plain.added.Count(), 0);
    }
    EXPECT_EQ(allocations.load() - before, 0);
    // A class-wide notification keeps its built-in no-op subscriber.
    Notification<int> classWide;
    EXPECT_EQ(classWide.Count(), 1);
    before = allocations.load();
    classWide.Raise(1);
    EXPECT_EQ(allocations.load() - before, 0);
#endif
}

TEST(MessengerCostTest, BroadcastsAllocateNothing) {
#if !TARNWICK_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocation counting needs the plain heap";
#else
    using Quarn::Messenger::Messenger;
    struct Ear {
        float total = 0;
        int calls = 0;
        void Volume(float v) { total += v; }
        void Hear() { ++calls; }
    } ear;
    long long before = allocations.load();
    Messenger::Broadcast("Nobody listens");
    Messenger::Broadcast("Nobody listens", 1.5f);
    EXPECT_EQ(allocations.load() - before, 0) << "a broadcast without listeners";

    Messenger::AddListener("refMasterMusic", &ear, &Ear::Volume);
    Messenger::AddListener("ShotCoin", &ear, &Ear::Hear);
    Messenger::AddListener<>("ShotCoin", &ear, [&ear] { ++ear.calls; });
    before = allocations.load();
    for (int i = 0; i < 100; ++i) {
        Messenger::Broadcast("refMasterMusic", -80.0f);
        Messenger::Broadcast("ShotCoin");
    }
    EXPECT_EQ(allocations.load() - before, 0) << "steady broadcasts";
    EXPECT_EQ(ear.calls, 200);
    EXPECT_EQ(ear.total, -8000.0f);
    Messenger::Cleanup();
#endif
}

TEST_F(AllocationTest, ASteadyFrameOfTweenMotorsAllocatesNothing) {
#if !TARNWICK_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocation counting needs the plain heap";
#else
    // 100 panels, each with a motor that swings for ever on a curve of three keys and moves,
    // turns, fades, tints and makes louder what is on it; every leg's end plays the next
    // panel's motor through a scene event, and every tenth panel is swung by an auto-player.
    WriteContent("materials/Glow.json",
                 R"({"shader": "Standard", "colors": {"_Color": [1, 1, 1]}})");
    std::string objects = R"({"name": "Managers", "components": [{"type": "MnTime"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)";
    for (int i = 0; i < 100; ++i) {
        const std::string me = "P" + std::to_string(i), next = "P" + std::to_string((i + 1) % 100);
        objects += std::string(i ? "," : "") + R"({"name": ")" + me + R"(", "components": [
          {"type": "Image"}, {"type": "CanvasGroup"}, {"type": "AudioSource"},
          {"type": "TweenAnchoredPosition", "canWork": true, "to": [100, 0, 0]},
          {"type": "TweenLocalEulerAdd", "canWork": true, "max": [0, 0, 3]},
          {"type": "TweenCanvasAlpha", "canWork": true, "to": 1},
          {"type": "TweenGraphicColor", "canWork": true, "to": [1, 0, 0, 1], "isClamped": true},
          {"type": "TweenMaterialColor", "canWork": true, "material": "materials/Glow.json",
           "propertyName": "_Color", "to": [0, 1, 0, 1]},
          {"type": "TweenAudioVolume", "canWork": true, "to": 1},
          {"type": "TweenMotor", "duration": )" +
                   std::to_string(0.2 + 0.01 * i) +
                   R"(, "isPingPong": true, "iteration": 0, "targets": ["Canvas/)" + me + R"("],
           "curveForward": {"keys": [[0, 0], [0.6, 1.2, 0, 0], [1, 1]]},
           "onFinishForward": [{"target": "Canvas/)" +
                   next + R"(", "component": "TweenMotor", "method": "PlayForward"}]})" +
                   (i % 10 == 0 ? R"(, {"type": "TweenAuto", "forwardDelay": 0.1})" : "") + "]}";
    }
    LoadText("{\"objects\": [" + objects + "]}]}");
    world.Run(120);  // warm-up: every leg and every delayed call at its size
    long long before = allocations.load();
    world.Run(200);
    long long during = allocations.load() - before;
    EXPECT_EQ(during, 0) << "heap allocations in 200 frames of 100 motors and 600 tweens";
    GameObject& panel = *world.Find("Canvas/P7");
    EXPECT_TRUE(panel.GetComponent<Quarn::Tween::TweenMotor>()->enabled());
    EXPECT_GT(panel.GetComponent<RectTransform>()->anchoredPosition().x, 0) << "it moved";
    EXPECT_EQ(log.Count(LogType::Error), 0);
#endif
}

TEST_F(AllocationTest, ASteadyFrameOfTheDrivingHudAllocatesNothing) {
#if !TARNWICK_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocation counting needs the plain heap";
#else
    // The HUD over a car that speeds up: the countdown writes its seconds, both needles turn,
    // the left signal's lamp blinks and the keys are read each frame.
    btAlignedAllocSetCustom(BulletAlloc, BulletFree);
    Time::SetClock(std::make_unique<VirtualClock>(static_cast<double>(Time::fixedDeltaTime())));
    Content::SetRoot(TARNWICK_SOURCE_DIR "/content");
    Quarn::Tarnwick::Testing::DriveHudScene scene = Quarn::Tarnwick::Testing::BuildDriveHud(600);
    scene.car->SetInputs(0, 0.6f, 0, 0);
    scene.root->transform()
        .Find("Buttons/SignalLeft")
        ->gameObject()
        .GetComponent<Quarn::Tarnwick::ButtonSignal>()
        ->Work();
    Log::onMessage.Remove(&log);
    world.Run(120);
    const float needle = scene.root->transform().Find("Gauges/Speed/Needle")->localEulerAngles().z;
    const long long before = allocations.load();
    world.Run(240);
    EXPECT_EQ(allocations.load() - before, 0) << "heap allocations in 240 frames of the HUD";
    EXPECT_NE(scene.root->transform().Find("Gauges/Speed/Needle")->localEulerAngles().z, needle);
    EXPECT_LT(scene.mission->time, 595.0f);
    Quarn::Tarnwick::MnMission::mode = 0;
    Quarn::Tarnwick::MnMission::asset.reset();
#endif
}
}  // namespace
}  // namespace Quarn::Engine::Testing
