#include "app/Main.h"

// The command-line library's string splitting trips a false null-dereference warning when
// inlined at our optimisation level.
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <CLI/CLI.hpp>
#include <atomic>
#include <csignal>
#include <iostream>
#include <optional>
#include <thread>

#include "app/SaveTool.h"
#include "engine/platform/Application.h"
#include "engine/scene/Levels.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/math/Random.h"
#include "engine/scene/Scene.h"
#include "engine/platform/Storage.h"
#include "engine/world/Time.h"
#include "engine/world/World.h"

namespace Quarn::App {

namespace {
using namespace Engine;

std::atomic<bool> stopRequested{false};

void OnSignal(int) {
    stopRequested = true;
}

struct Options {
    bool headless = false;
    std::optional<long long> frames;
    std::string content;
    std::string dataDir;
    std::optional<std::uint64_t> seed;
};

// Runs the game: the content's first level, then frame after frame.
int RunGame(const Options& o) {
    if (!o.content.empty()) Content::SetRoot(o.content);
    if (!o.dataDir.empty()) Storage::SetDataDir(o.dataDir);
    if (o.seed) Random::InitState(*o.seed);
    Log::SetSink(Log::StdoutSink());

    if (o.headless)
        Time::SetClock(std::make_unique<VirtualClock>());
    else
        Time::SetClock(std::make_unique<WallClock>());

    try {
        Levels::LoadBuildList();
        if (Levels::Count() == 0)
            throw SceneError("build.json", 0, "", "", "", "the build list names no level");
        Levels::LoadNow(0);
    } catch (const SceneError& e) {
        std::cout.flush();
        std::cerr << "tarnwick: cannot load the content in " << Content::Root().string() << ": "
                  << e.what() << "\n";
        return 2;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    World& world = World::Get();
    const auto frameLength = std::chrono::microseconds(16667);
    auto next = std::chrono::steady_clock::now();
    for (long long i = 0; !stopRequested && (!o.frames || i < *o.frames); ++i) {
        world.Frame();
        if (!o.headless) {
            // The wall-clock run keeps to about 60 frames a second.
            next += frameLength;
            std::this_thread::sleep_until(next);
        }
    }
    PlayerPrefs::Save();
    world.Reset();
    std::cout.flush();
    return 0;
}
}  // namespace

int Main(int argc, char** argv) {
    if (argc >= 2 && std::string_view(argv[1]) == "save") {
        return RunSaveTool(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
    }

    CLI::App app{
        "Tarnwick: a city-driving game.\n\n"
        "  tarnwick [options]                   runs the game\n"
        "  tarnwick save dump FILE              prints a save record as JSON\n"
        "  tarnwick save pack FILE.json OUT.dat writes such JSON back as a save record\n",
        "tarnwick"};
    Options o;
    app.add_flag(
        "--headless", o.headless,
        "run without a window on the virtual clock (1/60 s a frame, as fast as the machine goes)");
    app.add_option("--frames", o.frames, "stop after N frames (default: run until interrupted)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--content", o.content,
                   "the content folder (default: $TARNWICK_CONTENT, else " TARNWICK_CONTENT_DIR
                   ")");
    app.add_option("--data-dir", o.dataDir,
                   "the folder for save files and preferences (default: $TARNWICK_DATA_DIR, else "
                   "the XDG folders)");
    app.add_option("--seed", o.seed, "seed of the random generator (default: a random seed)");
    app.set_version_flag("--version", Application::Version());
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "tarnwick: " << e.what() << "\nRun tarnwick --help for the options.\n";
        return 2;
    }
    if (o.content.empty()) {
        const char* fromEnvironment = std::getenv("TARNWICK_CONTENT");
        o.content = fromEnvironment ? fromEnvironment : TARNWICK_CONTENT_DIR;
    }
    return RunGame(o);
}

}  // namespace Quarn::App
