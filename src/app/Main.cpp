#include "app/Main.h"

// The command-line library's string splitting trips a false null-dereference warning when
// inlined at our optimisation level.
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <climits>
#include <csignal>
#include <iostream>
#include <limits>
#include <optional>
#include <random>

#include "app/InputScript.h"
#include "app/SaveTool.h"
#include "asset/AssetMission.h"
#include "asset/DB.h"
#include "autopilot/Driver.h"
#include "client/Client.h"
#include "core/MnLoader.h"
#include "engine/input/Input.h"
#include "engine/input/InputSettings.h"
#include "engine/math/Random.h"
#include "engine/net/Download.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Storage.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/Levels.h"
#include "engine/scene/Scene.h"
#include "engine/world/Time.h"
#include "engine/world/World.h"
#include "game/MnMission.h"
#include "game/MnResultUI.h"
#include "localization/Translations.h"
#include "publisher/Activity.h"

#ifndef TARNWICK_VERSION
#error "the build gives the version (the project version in CMakeLists.txt)"
#endif
#ifndef TARNWICK_INSTALLED_CONTENT
#error "the build gives the installed content folder, relative to the installed executable"
#endif

namespace Quarn::App {

Engine::AppIdentity GameIdentity() {
    // The --data-dir help text repeats the name of the data folder variable, so the two have to
    // stay the same.
    return {.identifier = "com.quarn.tarnwick",
            .version = TARNWICK_VERSION,
            .productName = "Tarnwick",
            .companyName = "Quarn",
            .dataFolderName = "tarnwick",
            .dataDirVariable = "TARNWICK_DATA_DIR"};
}

namespace {
using namespace Engine;
namespace fs = std::filesystem;

// Atomic because the signal handler writes it while the frame loop reads it. The headless loop
// tests it before each frame, and the windowed run gets it as an argument.
std::atomic<bool> stopRequested{false};

// The frames a benchmark draws unless --frames says otherwise: ten seconds of the drive.
constexpr long long kBenchmarkFrames = 600;

// Only sets the flag: saving or printing is not allowed inside a signal handler, so that work
// waits until the frame loop has ended.
void OnSignal(int) {
    stopRequested = true;
}

struct Options {
    bool headless = false;
    std::optional<long long> frames;
    fs::path content;
    std::string dataDir;
    std::optional<int> seed;
    bool noRewards = false;
    std::string level;    // a level's name in the build list; the first level when empty
    std::string quality;  // a quality level's name; the content's default when empty
    std::optional<InputScript> script;
    // The window's.
    Client::ClientOptions window;
    bool virtualClock = false;
    std::string mission;  // "free", a mission's place in the table, or empty
    bool untilResult = false;
    bool autopilot = false;
};

// The driving level's place in the build list.
constexpr int kDrivingLevel = 4;
// The mission table of the catalogue, as the driving level's MnAsset loads it.
constexpr const char* kAssets = "catalogue/Assets.json";
constexpr const char* kMissionTable = "Mission";

// The width --help keeps to, so that no line of it breaks in a terminal.
constexpr std::size_t kHelpWidth = 80;

// The script's syntax, as --help shows it.
const char* const kScriptHelp =
    R"(Input scripts (--script FILE): one event a line; blank lines and lines starting
with # are skipped. Each line is a moment and an action:

  at frame N ...        on the Nth frame (the first frame is 1)
  at time S ...         on the first frame whose game time is S seconds or more

  click TARGET          press and release the mouse there
  press TARGET          press the mouse there
  release TARGET        release the mouse there
  drag TARGET TARGET    press at the first, move over four frames, release at
                        the second
  key down NAME         press a key: A-Z, 0-9, UpArrow, Space, Return, Escape,
                        LeftShift, RightControl, LeftAlt, Tab, Backspace,
                        F1-F12, ... (any case)
  key up NAME           release a key
  axis NAME VALUE       set an axis ("Horizontal", "Vertical", "Jump", "Gear");
                        it keeps the value until the next axis event for it

A TARGET is a screen point in pixels, X Y, or the path of a UI object from its
root (in double quotes when it holds spaces), hit at the centre of its
rectangle. For example:

  at frame 10 click Canvas/Popup/OK
  at time 1.5 drag 100 200 "Canvas/Drop Zone"
  at frame 20 key down Space
  at frame 20 axis Horizontal -0.5

A malformed line or an unknown key or axis stops the run before its first frame
(exit status 2); an object path that names nothing when its event is due is an
error line, and the run goes on.
)";

// The window's controls, as --help shows them.
const char* const kControlsHelp =
    R"(Driving in the window (keyboard; game pad):
  drive; brake, then reverse  up / down arrow, W / S; right / left trigger
  steer                       left / right arrow, A / D; left stick
  handbrake                   space; B
  screenshot                  F12, into the data folder
  end the game                Ctrl+Q, or close the window

On a mission's HUD (keyboard; game pad):
  lights                      L; Y
  seatbelt                    B; d-pad down
  signal left / right         Q / E; left / right stick press
  siren                       H; d-pad up
  camera                      C; Back
  pause                       Escape; Start

In the pause and result windows (keyboard; game pad):
  resume, take the offer, next mission        Enter; A
  retry, the same mission again               R; X
  leave                                       Backspace; B
)";

// The text folded into lines of at most `width` columns; every line after the first starts
// with `indent` blanks. A word longer than a line stands alone on its own.
std::string Wrap(std::string_view text, std::size_t width, std::size_t indent,
                 std::size_t firstColumn) {
    std::string out;
    std::size_t column = firstColumn;
    bool lineEmpty = true;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ') ++i;
        if (start == i) break;
        const std::string_view word = text.substr(start, i - start);
        if (!lineEmpty && column + 1 + word.size() > width) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        lineEmpty = false;
    }
    return out;
}

// The whole number that is all of the text, when it is one within the type's range.
template <typename Number>
std::optional<Number> WholeNumber(const std::string& text) {
    // Signed types take a leading minus, but from_chars accepts neither a plus sign nor leading
    // spaces.
    Number n{};
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, n);
    // from_chars stops quietly at the first character that does not fit, so the end is compared
    // too: "12x" reads 12, stops at the x and is refused. For an int, "3000000000" fails with an
    // out-of-range error instead of wrapping.
    if (text.empty() || error != std::errc() || at != end) return std::nullopt;
    return n;
}

// Where the content folder is looked for when neither --content nor $TARNWICK_CONTENT names
// one, in order: "content" beside the executable (the build folder links the source tree's
// content there) and, for an installed prefix, TARNWICK_INSTALLED_CONTENT from the
// executable's folder (PREFIX/bin/tarnwick finds PREFIX/share/tarnwick/content).
std::vector<fs::path> ContentCandidates() {
    // The link names the running executable itself, so the search depends neither on the working
    // directory nor on how the program was called.
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // An empty list makes FindContent find nothing, and Main words its message for this case.
    if (ec) return {};
    const fs::path dir = self.parent_path();
    // Normalising folds the ".." steps by text alone, so that the folder reads plainly in
    // messages: PREFIX/bin/../share becomes PREFIX/share.
    return {dir / "content", (dir / TARNWICK_INSTALLED_CONTENT).lexically_normal()};
}

std::optional<fs::path> FindContent(const std::vector<fs::path>& candidates) {
    for (const fs::path& dir : candidates) {
        std::error_code ec;
        // The overload with an error code does not throw, so a missing or unreadable candidate
        // just passes the turn to the next one.
        if (fs::is_directory(dir, ec)) return dir;
    }
    return std::nullopt;
}

// A seed for a run that names none, from outside the program; shown so the run can be repeated.
int ChooseSeed() {
    std::random_device device;
    // The mask clears the top bit, so the seed runs from 0 to INT_MAX: 0x80000005 becomes 5. The
    // number printed is therefore one that --seed takes back.
    return static_cast<int>(device() & INT_MAX);
}

// The data folders are checked before the game starts, so that one which cannot take the saves
// is known at once, with its cause.
bool CheckDataFolders() {
    // A problem is reported but does not stop the run: RunGame keeps the result and SaveStatus
    // turns it into exit status 3 at the end.
    if (const auto problem = Storage::CheckFolders()) {
        std::cerr << "tarnwick: " << *problem << "\n";
        return false;
    }
    return true;
}

// The exit status of a run that ended normally: 0 when the saves could be kept, else 3.
int SaveStatus(bool foldersUsable) {
    const Storage::SaveFailures failed = Storage::FailedSaves();
    if (failed.count > 0) {
        // The log goes to standard output, which is buffered, so it is flushed first to keep the
        // messages in order when both streams share a terminal or file.
        std::cout.flush();
        std::cerr << "tarnwick: " << failed.count << (failed.count == 1 ? " save" : " saves")
                  << " failed, progress is not kept: " << failed.first << "\n";
    }
    // Folders found unusable at the start give 3 even when no save was tried and failed during the
    // run.
    return foldersUsable && failed.count == 0 ? 0 : 3;
}

int UsageError(const std::string& message) {
    // Status 2 stands for a run that never reached its first frame, whether the options, the
    // script, the window or the content stopped it.
    std::cerr << "tarnwick: " << message << "\nRun tarnwick --help for the options.\n";
    return 2;
}

// A level's name: its file's name in the build list without the folder and extension
// ("levels/TestDrive.json" is "TestDrive").
std::string LevelName(int index) {
    // Only the last extension is dropped, so "levels/Night.v2.json" gives "Night.v2".
    return fs::path(Levels::Path(index)).stem().string();
}

std::optional<int> FindLevel(const std::string& name) {
    // The match is exact, case included. When two folders hold a level file of the same name, the
    // one earlier in the build list is found.
    for (int i = 0; i < Levels::Count(); ++i) {
        if (LevelName(i) == name) return i;
    }
    return std::nullopt;
}

// The data folder is held by one copy of the game at a time; a second copy would overwrite the
// first one's saves and screenshots. False when another copy holds it.
bool LockDataFolder(FolderLock& lock, bool foldersUsable) {
    if (!foldersUsable) return true;  // nothing of this run's will be kept there anyway
    const fs::path dir = Storage::DataDir();
    const FolderLock::Result r =
        lock.TryLock(dir, Application::Identity().dataFolderName + ".lock");
    if (r.outcome == FolderLock::Outcome::InUse) {
        std::cout.flush();
        std::cerr << "tarnwick: the data folder " << dir.string()
                  << " is in use by another copy of the game; close that one, or give this one "
                     "another folder with --data-dir\n";
        return false;
    }
    if (r.outcome == FolderLock::Outcome::Failed) {
        std::cout.flush();
        std::cerr << "tarnwick: cannot lock the data folder " << dir.string() << " (" << r.cause
                  << "); another copy of the game could overwrite its saves\n";
    }
    return true;
}

std::string LevelNames() {
    std::string names;
    for (int i = 0; i < Levels::Count(); ++i) names += (i ? ", " : "") + LevelName(i);
    return names;
}

// The missions of the catalogue's table, "0 Demo, 1 FirstDelivery, ...".
std::string MissionNames(const Asset::DBM0& table) {
    std::string names;
    for (int i = 0; i < table.Count(); ++i) {
        const auto* m = dynamic_cast<const Tarnwick::AssetMission*>(table.At(i));
        names += (i ? ", " : "") + std::to_string(i) + " " + (m ? m->assetName : "?");
    }
    return names;
}

// Sets the selection as a mission button does: free drive, or the table's entry at the place
// given. The usage error's status when the value names no mission.
std::optional<int> SelectMission(const std::string& value) {
    using Tarnwick::MnMission;
    if (value == "free") {
        MnMission::mode = 0;
        MnMission::indexCurrent = -1;
        MnMission::asset = nullptr;
        return std::nullopt;
    }
    const std::shared_ptr<Asset::DBM1> tables = Asset::DBM1::Load(kAssets);
    Asset::DBM0* table = tables->GetDB(kMissionTable);
    if (!table || table->Count() == 0)
        throw SceneError(kAssets, 0, "", "", "", "the catalogue has no mission table");
    const std::optional<int> n = WholeNumber<int>(value);
    auto* entry = n && *n >= 0 && *n < table->Count()
                      ? dynamic_cast<Tarnwick::AssetMission*>(table->At(*n))
                      : nullptr;
    if (!entry) {
        std::cout.flush();
        return UsageError("--mission expects free or a mission's number, not \"" + value +
                          "\"; the missions are " + MissionNames(*table));
    }
    MnMission::mode = 1;
    MnMission::indexCurrent = *n;
    // The catalogue keeps its tables for the run; the selection only points at the entry.
    MnMission::asset = std::shared_ptr<Tarnwick::AssetMission>(tables, entry);
    return std::nullopt;
}

// Reads the settings and the build list and checks the options that name something of the
// content, all before a window or a device opens. A SceneError for broken content; the usage
// error's status when an option names nothing.
std::optional<int> PrepareContent(const Options& o, int& firstLevel) {
    Physics::LoadSettings();
    InputSettings::Load();
    QualitySettings::LoadSettings();
    if (!o.quality.empty()) {
        const int q = QualitySettings::Find(o.quality);
        if (q < 0) {
            std::string names;
            for (const std::string& n : QualitySettings::names())
                names += (names.empty() ? "" : ", ") + n;
            std::cout.flush();
            return UsageError("--quality: there is no quality level \"" + o.quality +
                              "\"; the levels are " + names);
        }
        QualitySettings::SetQualityLevel(q);
        QualitySettings::SetChosenAtStart(q);
    }
    Levels::LoadBuildList();
    if (Levels::Count() == 0)
        throw SceneError("build.json", 0, "", "", "", "the build list names no level");
    firstLevel = 0;
    if (!o.level.empty()) {
        const std::optional<int> found = FindLevel(o.level);
        if (!found) {
            std::cout.flush();
            return UsageError("--level: the build list names no level \"" + o.level +
                              "\"; its levels are " + LevelNames());
        }
        firstLevel = *found;
    }
    if (!o.mission.empty()) {
        if (const auto status = SelectMission(o.mission)) return status;
        if (Levels::Count() <= kDrivingLevel)
            throw SceneError("build.json", 0, "", "", "",
                             "the build list has no driving level (index 4)");
        firstLevel = kDrivingLevel;
    }
    // A broken translation is a fault of the content, found before the first frame.
    std::error_code none;
    if (fs::exists(Content::Resolve(Localization::Translations::kListPath), none))
        Localization::Translations::Load();
    return std::nullopt;
}

int ContentError(const SceneError& e) {
    std::cout.flush();
    std::cerr << "tarnwick: cannot load the content in " << Content::Root().string() << ": "
              << e.what() << "\n";
    return 2;
}

// Runs the game: the content's first level (or the one asked for), then frame after frame.
int RunGame(Options& o) {
    Content::SetRoot(o.content);
    if (!o.dataDir.empty()) Storage::SetDataDir(o.dataDir);
    const int seed = o.seed ? *o.seed : ChooseSeed();
    Random::InitState(seed);
    Publisher::Activity::Current().SetRewards(!o.noRewards);
    if (!o.seed) {
        std::cout << "tarnwick: seed " << seed << " (--seed " << seed << " repeats this run)\n";
        std::cout.flush();
    }
    Log::SetSink(Log::StdoutSink());
    const bool foldersUsable = CheckDataFolders();
    FolderLock dataFolderLock;
    if (!LockDataFolder(dataFolderLock, foldersUsable)) return 3;
    // From here on an interrupt or a termination ends the run cleanly, even one that comes while
    // the content still loads: the frames stop at once and the saves are written.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    int first = 0;
    try {
        if (const auto status = PrepareContent(o, first)) return *status;
    } catch (const SceneError& e) {
        return ContentError(e);
    }

    // The window opens before the level loads, so that a machine without a display is told
    // at once.
    std::unique_ptr<Client::Client> client;
    if (!o.headless) {
        try {
            o.window.frames = o.frames;
            client = std::make_unique<Client::Client>(o.window);
        } catch (const Client::WindowError& e) {
            std::cout.flush();
            std::cerr << "tarnwick: " << e.what()
                      << "; run with --headless to play without a window\n";
            return 2;
        }
        if (client->window().softwareRasteriser()) {
            QualitySettings::SetAutomaticCeiling(QualitySettings::softwareDefault());
            if (o.quality.empty())
                QualitySettings::SetQualityLevel(QualitySettings::softwareDefault());
        }
    }
    if (o.headless || o.virtualClock)
        Time::SetClock(std::make_unique<VirtualClock>());
    else
        Time::SetClock(std::make_unique<WallClock>());

    // The devices are read from the first frame on; a script plays into them first.
    Input::Install();
    if (o.script) InstallInputStep(*o.script);
    Autopilot::Driver autopilot;
    if (o.autopilot) autopilot.Install();
    // One line per outcome; with --until-result the first one ends the run after its frame.
    std::optional<bool> result;
    Tarnwick::MnResultUI::onResultLine = [&](std::string_view line) {
        std::cout << line << "\n";
        std::cout.flush();
        if (o.untilResult && !result) {
            result = line.starts_with("result: success");
            Application::Quit();
        }
    };
    // The level the run starts at is the loaded one, as if the loader had brought it in: the
    // driving level's vehicle sets its cameras up only there.
    MnLoader::loadedLevel = first;
    try {
        Levels::LoadNow(first);
    } catch (const SceneError& e) {
        return ContentError(e);
    }

    World& world = World::Get();
    bool screenshotWritten = true;
    if (client) {
        screenshotWritten = client->Run(stopRequested);
    } else {
        for (long long i = 0;
             !stopRequested && !Application::QuitRequested() && (!o.frames || i < *o.frames); ++i)
            world.Frame();
    }
    PlayerPrefs::Save();
    world.Reset();
    client.reset();
    // Downloads still under way are cancelled, not waited for.
    Download::Shutdown();
    Tarnwick::MnResultUI::onResultLine = nullptr;
    std::cout.flush();
    const int status = SaveStatus(foldersUsable);
    if (status != 0) return status;
    if (!autopilot.problem().empty()) {
        std::cerr << "tarnwick: --autopilot cannot drive "
                  << (o.mission.empty() ? "this drive" : "mission " + o.mission) << ": "
                  << autopilot.problem() << "\n";
        return 2;
    }
    if (o.untilResult && !result) {
        std::cerr << "tarnwick: the run ended before the drive had a result\n";
        return 1;
    }
    if (o.untilResult && !*result) return 1;
    return !screenshotWritten ? 1 : 0;
}

// The options' part of --help: each option with its value's kind, its description folded
// beside it.
std::string OptionsHelp(const CLI::App& app) {
    constexpr std::size_t kDescriptionColumn = 24;
    std::string out = "Options:\n";
    for (const CLI::Option* option : app.get_options()) {
        std::string name = "  " + option->get_name(false, true);
        if (!option->get_type_name().empty() && option->get_type_name() != "FLAG" &&
            option->get_expected_max() != 0)
            name += " " + option->get_type_name();
        if (name.size() + 2 > kDescriptionColumn) {
            out += name + "\n" + std::string(kDescriptionColumn, ' ');
        } else {
            out += name + std::string(kDescriptionColumn - name.size(), ' ');
        }
        out += Wrap(option->get_description(), kHelpWidth, kDescriptionColumn, kDescriptionColumn) +
               "\n";
    }
    return out;
}

// The levels --level takes, from the content's build list; one line saying why when it cannot
// be read.
std::string LevelsHelp(const std::optional<fs::path>& content, const std::string& problem) {
    const std::string title = "Levels (--level NAME)";
    if (!content) return title + ": cannot be listed, " + problem + "\n";
    Content::SetRoot(*content);
    try {
        Levels::LoadBuildList();
    } catch (const SceneError& e) {
        return title + ": cannot be listed, the content in " + content->string() +
               " cannot be read: " + e.what() + "\n";
    }
    const std::string names = LevelNames();
    return title + ", from the build list of the content in\n  " + content->string() + ":\n  " +
           Wrap(names.empty() ? "(none)" : names, kHelpWidth, 2, 2) + "\n";
}

std::string HelpText(const CLI::App& app, const std::optional<fs::path>& content,
                     const std::string& contentProblem) {
    return "Tarnwick: a city-driving game.\n\n"
           "  tarnwick [options]            runs the game\n"
           "  tarnwick save dump FILE       prints a save record as JSON (- reads stdin)\n"
           "  tarnwick save pack FILE.json OUT.dat\n"
           "                                writes such JSON back as a save record\n"
           "  tarnwick save --help          the save tool's usage\n\n" +
           OptionsHelp(app) + "\n" + kControlsHelp + "\n" + LevelsHelp(content, contentProblem) +
           "\n" + kScriptHelp;
}

// The edit distance between two words, a swap of neighbours counting as one edit.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

// The usage error for what the command line holds beyond the options: the first unknown
// option, with the known one nearest to it when one is near, else the first stray argument.
int UnexpectedArguments(const CLI::App& app, const std::vector<std::string>& extras) {
    const auto option = std::find_if(extras.begin(), extras.end(), [](const std::string& a) {
        return a.size() > 1 && a.front() == '-';
    });
    if (option == extras.end())
        return UsageError("unexpected argument \"" + extras.front() +
                          "\" (every option starts with --)");
    const std::string unknown = option->substr(0, option->find('='));
    const std::string_view word = std::string_view(unknown).substr(unknown.find_first_not_of('-'));
    std::string nearest;
    std::size_t best = std::numeric_limits<std::size_t>::max();
    for (const CLI::Option* known : app.get_options()) {
        for (const std::string& name : known->get_lnames()) {
            const std::size_t d = EditDistance(word, name);
            if (d < best) {
                best = d;
                nearest = "--" + name;
            }
        }
    }
    // Near enough to be a slip of the fingers, not another word.
    const bool near = best <= 2 && best < word.size() && best * 3 <= word.size() + 1;
    return UsageError("unknown option " + unknown +
                      (near ? " (did you mean " + nearest + "?)" : std::string()));
}

// The content folder: --content, else $TARNWICK_CONTENT, else the first of the places beside
// the executable that exists. Nothing, with why in `problem`, when none is found.
std::optional<fs::path> ChooseContent(const std::string& option, std::string& problem) {
    if (!option.empty()) return fs::path(option);
    if (const char* fromEnvironment = std::getenv("TARNWICK_CONTENT");
        fromEnvironment && *fromEnvironment)
        return fs::path(fromEnvironment);
    const std::vector<fs::path> candidates = ContentCandidates();
    if (std::optional<fs::path> found = FindContent(candidates)) return found;
    // Without its own path the executable has nowhere beside it to look.
    std::string looked = candidates.empty() ? "nowhere: /proc/self/exe is unreadable" : "";
    for (const fs::path& dir : candidates) looked += (looked.empty() ? "in " : ", ") + dir.string();
    problem = "found no content folder (looked " + looked +
              "); name one with --content DIR or $TARNWICK_CONTENT";
    return std::nullopt;
}
}  // namespace

int Main(int argc, char** argv) {
    if (argc >= 2 && std::string_view(argv[1]) == "save") {
        return RunSaveTool(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
    }

    CLI::App app{"Tarnwick: a city-driving game.", "tarnwick"};
    // --help lists the content's levels, so it is answered once the content folder is known.
    app.set_help_flag();
    bool help = false;
    app.add_flag("-h,--help", help, "print this help and exit");
    // Unknown options are named by us, with the nearest known one.
    app.allow_extras();
    Options o;
    std::optional<std::string> frames, seed;
    std::string content, script;
    app.add_flag("--no-rewards", o.noRewards,
                 "rewarded videos fail as if closed early: no reward is given");
    app.add_flag("--headless", o.headless,
                 "run without a window on the virtual clock (1/60 s a frame, as fast as the "
                 "machine goes); without it the game opens a window");
    app.add_option("--frames", frames, "stop after N frames (default: run until interrupted)")
        ->type_name("N");
    app.add_option("--content", content,
                   "the content folder (default: $TARNWICK_CONTENT, else content/ beside the "
                   "executable, else ../share/tarnwick/content from the executable's folder)")
        ->type_name("DIR");
    app.add_option("--data-dir", o.dataDir,
                   "the folder for save files and preferences (default: $TARNWICK_DATA_DIR, else "
                   "the XDG folders)")
        ->type_name("DIR");
    app.add_option("--seed", seed,
                   "seed of the random generator (default: a random seed, which the run prints)")
        ->type_name("N");
    app.add_option("--level", o.level,
                   "start at the level of this name in the build list (its file name without "
                   "the extension, such as TestDrive; default: the first level)")
        ->type_name("NAME");
    app.add_option("--mission", o.mission,
                   "start a drive in the driving level: free for free drive, or a mission's "
                   "number in the catalogue (0 is the demo); a wrong one lists them")
        ->type_name("N|free");
    app.add_flag("--until-result", o.untilResult,
                 "end the run once the drive has its result: status 0 on success, 1 on failure");
    app.add_flag("--autopilot", o.autopilot,
                 "the car drives each mission by itself to its bay, as a careful player would, "
                 "through the driving axes (beside --script, which can play the screens)");
    app.add_option("--script", script,
                   "play the timed input events of FILE (clicks, drags, keys, axes; see below)")
        ->type_name("FILE");
    app.add_option("--quality", o.quality,
                   "the graphics quality level by its name in the content's quality.json, such "
                   "as Fast or Good (default: the file's default level, or its level for a "
                   "rasteriser in software where one draws)")
        ->type_name("NAME");
    std::string size, vsync, fpsCap;
    app.add_option("--size", size, "the window's size in pixels (default: 1280x720)")
        ->type_name("WxH");
    app.add_flag("--fullscreen", o.window.window.fullscreen, "fill the screen");
    app.add_option("--vsync", vsync, "wait for the display's refresh (default: on)")
        ->type_name("on|off");
    app.add_option("--fps-cap", fpsCap, "draw at most N frames a second (default: no cap)")
        ->type_name("N");
    std::string screenshot;
    app.add_option("--screenshot", screenshot,
                   "write the last frame drawn as a PNG picture when the run ends")
        ->type_name("FILE");
    app.add_flag("--virtual-clock", o.virtualClock,
                 "run the window on the virtual clock (1/60 s a frame), so that a run with the "
                 "same input draws the same frames");
    app.add_flag("--benchmark", o.window.benchmark,
                 "drive the test drive in the window for a number of frames (600, or --frames) "
                 "without vsync or a frame cap, on the virtual clock so that each run draws the "
                 "same frames; then print frames a second, frame-time percentiles and draw calls");
    app.set_version_flag("--version", Application::Version(), "print the version and exit");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return UsageError(e.what());
    }
    if (help) {
        std::string problem;
        const std::optional<fs::path> found = ChooseContent(content, problem);
        std::cout << HelpText(app, found, problem);
        return 0;
    }
    if (!app.remaining().empty()) return UnexpectedArguments(app, app.remaining());
    if (frames) {
        o.frames = WholeNumber<long long>(*frames);
        if (!o.frames || *o.frames < 0)
            return UsageError("--frames expects a whole number of frames, not \"" + *frames + "\"");
    }
    if (!size.empty()) {
        const std::size_t x = size.find('x');
        const auto w = x == std::string::npos ? std::nullopt : WholeNumber<int>(size.substr(0, x));
        const auto h = x == std::string::npos ? std::nullopt : WholeNumber<int>(size.substr(x + 1));
        if (!w || !h || *w < 1 || *h < 1 || *w > 16384 || *h > 16384)
            return UsageError(
                "--size expects a width and height in pixels such as 1280x720, "
                "not \"" +
                size + "\"");
        o.window.window.width = *w;
        o.window.window.height = *h;
    }
    if (!vsync.empty()) {
        if (vsync != "on" && vsync != "off")
            return UsageError("--vsync expects on or off, not \"" + vsync + "\"");
        o.window.window.vsync = vsync == "on";
    }
    if (!fpsCap.empty()) {
        const auto cap = WholeNumber<int>(fpsCap);
        if (!cap || *cap < 1 || *cap > 1000)
            return UsageError("--fps-cap expects frames a second from 1 to 1000, not \"" + fpsCap +
                              "\"");
        o.window.fpsCap = *cap;
    }
    if (!screenshot.empty()) {
        if (o.headless) return UsageError("--screenshot draws a frame: it needs the window");
        o.window.screenshot = screenshot;
    }
    if (o.window.benchmark) {
        if (o.headless) return UsageError("--benchmark measures the drawing: it needs the window");
        if (!fpsCap.empty()) return UsageError("--benchmark runs without a frame cap");
        if (o.level.empty()) o.level = "TestDrive";
        if (!o.frames) o.frames = kBenchmarkFrames;
        o.window.window.vsync = false;
        o.virtualClock = true;
    }
    if (o.untilResult && o.mission.empty())
        return UsageError("--until-result waits for a drive's result: it needs --mission");
    if (o.autopilot && o.mission == "free")
        return UsageError("--autopilot drives a mission to its bay: free drive has none");
    if (seed) {
        o.seed = WholeNumber<int>(*seed);
        if (!o.seed)
            return UsageError("--seed expects a whole number from " + std::to_string(INT_MIN) +
                              " to " + std::to_string(INT_MAX) + ", not \"" + *seed + "\"");
    }
    if (!script.empty()) {
        try {
            o.script = InputScript::Load(script);
        } catch (const InputScriptError& e) {
            std::cerr << "tarnwick: " << e.what() << "\n";
            return 2;
        }
    }
    std::string problem;
    const std::optional<fs::path> found = ChooseContent(content, problem);
    if (!found) {
        std::cerr << "tarnwick: " << problem << "\n";
        return 2;
    }
    o.content = *found;
    return RunGame(o);
}

}  // namespace Quarn::App
