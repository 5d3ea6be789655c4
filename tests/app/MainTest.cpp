// The tarnwick executable, run as a real process.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "BuildPaths.h"
#include "support/RunTarnwick.h"
#include "support/TempDir.h"

namespace Quarn::App {
namespace {

namespace fs = std::filesystem;

using Testing::ExpectInOrder;
using Testing::RunShell;
using Testing::RunTarnwick;
using Result = Testing::RunResult;

// The virtual clock moves 1/60 s a frame, so frame 1 stands at 0.017 s and frame 241 at 4.017 s.
// The 300 frames make five seconds, enough to see the pause of three seconds begin and end and the
// game clock step by 0.0167 s again.
TEST(Main, AHeadlessRunShowsTheClocksManagersAtWork) {
    Engine::Testing::TempDir data;
    Result r = RunTarnwick(
        "--headless --level PauseDemo --frames 300 --seed 3 --content " TARNWICK_SOURCE_DIR
        "/content --data-dir " +
        data.path().string());
    ASSERT_EQ(r.code, 0) << r.err;
    // An entry that holds a line break in its middle ties two log lines together: the pause or
    // resume must be logged directly after the line that announces it.
    ExpectInOrder(
        r.out,
        {
            "Log: Deleting: Duplicate Managers\n",
            "Log: Interval: frame 1, virtual time 0.017 s since start, game clock 0.0000 s a "
            "frame\n",
            "Log: OnLateStarted: pausing the game clock\nLog: Pause: True\n",
            "game clock 0.0000 s a frame (paused)\n",
            "Log: OnWaited: three seconds of real time, resuming the game clock\nLog: Pause: "
            "False\n",
            "Log: Interval: frame 241, virtual time 4.017 s since start, game clock 0.0167 s a "
            "frame\n",
        });
    EXPECT_EQ(r.out.find("seed"), std::string::npos) << "a given seed is not shown";
    // The virtual clock makes every run the same; without --content the build folder's link
    // to the content serves.
    EXPECT_EQ(RunTarnwick("--headless --level PauseDemo --frames 300 --seed 3 --data-dir " +
                          data.path().string())
                  .out,
              r.out);
}

TEST(Main, TheTestDriveLevelDrivesTheCarThroughTheGateAndIntoTheWall) {
    Engine::Testing::TempDir data;
    // At 60 frames a second, 1200 frames are 20 s, which is why the last line awaited is the car's
    // report for 20 s. Fewer frames would cut it off.
    const std::string args =
        "--headless --level TestDrive --frames 1200 --seed 1 --data-dir " + data.path().string();
    Result r = RunTarnwick(args);
    ASSERT_EQ(r.code, 0) << r.err;
    ExpectInOrder(r.out, {"Log: Car: 1 s, ", "Log: Gate: Car passed at ", "Log: Car: 6 s, ",
                          "gear -1\n", "Log: Car: struck Wall, impulse ", "Log: Car: 20 s, "});
    EXPECT_EQ(r.out.find("struck Ground"), std::string::npos);
    EXPECT_EQ(r.out.find("Deleting: Duplicate Managers"), std::string::npos) << "not Boot";
    // The second run uses the same data folder as the first, so what the first may have left there
    // must not change a line of the output either.
    EXPECT_EQ(RunTarnwick(args).out, r.out) << "the same run every time";

    Result unknown =
        RunTarnwick("--headless --level Nowhere --frames 1 --data-dir " + data.path().string());
    EXPECT_EQ(unknown.code, 2);
    // The level names are spelt out here, in the help test and in the test of names checked before
    // the window opens. A level added to the build list, renamed or moved in it changes all three.
    EXPECT_NE(unknown.err.find("tarnwick: --level: the build list names no level \"Nowhere\"; "
                               "its levels are Boot, Menu, Map, Garage, Drive, TestDrive, "
                               "TestScreen, SaveReset, TweenDemo, PauseDemo, District\n"),
              std::string::npos)
        << unknown.err;
}

// A player who takes the test drive's car and drives it flat out at the edge of the ground is
// stopped by the barrier: the speed once a second stays below the top speed and the log goes
// on to the end, where a car off the edge would fall for good, its speed climbing past 500 km/h.
TEST(Main, TheTestDrivesBarrierStopsACarDrivenAtTheEdgeOfTheGround) {
    Engine::Testing::TempDir data;
    // Up the road, then right into the cross street between the city's blocks, out to the edge.
    std::ofstream(data / "edge.txt") << "at frame 10 key down UpArrow\n"
                                        "at frame 120 key down RightArrow\n"
                                        "at frame 200 key up RightArrow\n";
    // The up arrow is never released, so the car is still being driven at the barrier when the run
    // ends; the right arrow is held for 80 frames only, for the turn. 2400 frames are 40 s.
    Result r = RunTarnwick("--headless --level TestDrive --frames 2400 --seed 1 --data-dir " +
                           data.path().string() + " --script " + (data / "edge.txt").string());
    ASSERT_EQ(r.code, 0) << r.err;
    ExpectInOrder(r.out, {"Log: PlayerDriver: the player drives Car from ", "Log: Car: 5 s, ",
                          "Log: Car: struck Barrier East, impulse ", "Log: Car: 40 s, "});
    EXPECT_EQ(r.out.find("struck Ground"), std::string::npos) << r.out;
    int seconds = 0;
    // The search also stops at lines such as "Log: Car: struck Barrier East", from which sscanf
    // cannot read a second and a speed. Those are skipped, and only the once-a-second reports are
    // counted and checked.
    for (std::size_t at = r.out.find("Log: Car: "); at != std::string::npos;
         at = r.out.find("Log: Car: ", at + 1)) {
        int second = 0;
        double kmh = 0;
        if (std::sscanf(r.out.c_str() + at, "Log: Car: %d s, %lf km/h", &second, &kmh) != 2)
            continue;
        ++seconds;
        // The absolute value holds the limit in both directions, should the speed be printed with
        // a minus sign.
        EXPECT_LT(std::abs(kmh), 170) << "at " << second << " s in\n" << r.out;
    }
    // Without this count the loop would pass having checked nothing, for instance after a change
    // to the wording of the report that sscanf no longer matches.
    EXPECT_EQ(seconds, 40) << "one line a second of the 40 s run";
}

// The test screen's popups open and close at a player's clicks, and its content loads clean:
// every picture, the mixer, the atlas and every term it shows.
TEST(Main, TheTestScreenOpensAndClosesItsPopups) {
    Engine::Testing::TempDir data;
    // The unnamed stream is destroyed at the end of the statement, which closes the file before
    // the executable reads it. Paths with a space need their quotes. A drag lasts six frames, here
    // 11 to 16, so the click in frame 20 comes after its release.
    std::ofstream(data / "play.txt") << "at frame 3 click \"Canvas/Show Window\"\n"
                                        "at frame 4 click Canvas/Window/Accept\n"
                                        "at frame 5 click Canvas/Window/Close\n"
                                        "at frame 7 click \"Canvas/Show Bar\"\n"
                                        "at frame 9 click Canvas/Bar/OK\n"
                                        "at frame 11 drag Canvas/Volume \"Canvas/Music On\"\n"
                                        "at frame 20 click \"Canvas/Music On\"\n";
    Result r = RunTarnwick("--headless --level TestScreen --frames 30 --seed 1 --data-dir " +
                           data.path().string() + " --script " + (data / "play.txt").string());
    ASSERT_EQ(r.code, 0) << r.err;
    ExpectInOrder(
        r.out, {"Log: SetDebug: True\n", "Log: Test screen: the window is shown\n",
                "Log: Test screen: the window is closed\n", "Log: Test screen: the bar is shown\n",
                "Log: Test screen: the bar is closed\n"});
    EXPECT_EQ(r.out.find("Warning: "), std::string::npos) << r.out;
    // A click on an object that is not there is logged as an error, so this also shows that each
    // path in the script found its object.
    EXPECT_EQ(r.out.find("Error: "), std::string::npos) << r.out;
}

TEST(Main, ARunWithoutASeedShowsTheOneItChoseAndThatSeedRepeatsIt) {
    Engine::Testing::TempDir data;
    // No seed is given here, which is what makes the program choose one and print it. The second
    // run adds only the seed to these same arguments.
    const std::string args = "--headless --frames 200 --data-dir " + data.path().string();
    Result first = RunTarnwick(args);
    ASSERT_EQ(first.code, 0) << first.err;
    const std::string prefix = "tarnwick: seed ";
    // Searching backwards from position 0 can match only at the very start, so this asks that the
    // output begins with the seed line. The cutting below counts on it.
    ASSERT_EQ(first.out.rfind(prefix, 0), 0u) << first.out;
    const std::string seedLine = first.out.substr(0, first.out.find('\n') + 1);
    // The seed is the text between the prefix and the next space: "tarnwick: seed 42 (--seed 42
    // repeats this run)" gives "42". The line is then rebuilt from it, so both places must show
    // the same number.
    const std::string seed =
        seedLine.substr(prefix.size(), seedLine.find(' ', prefix.size()) - prefix.size());
    EXPECT_EQ(seedLine, prefix + seed + " (--seed " + seed + " repeats this run)\n");

    Result again = RunTarnwick(args + " --seed " + seed);
    ASSERT_EQ(again.code, 0) << again.err;
    // A run with a given seed prints no seed line, so the first run's line is put in front before
    // the two outputs are compared.
    EXPECT_EQ(seedLine + again.out, first.out);
}

TEST(Main, BadCommandLinesNameTheirFaultAndEndWithExitCodeTwo) {
    // The values sit at the edges of what is accepted: 2147483648 is one more than the largest
    // 32-bit number, and the frame count of twenty nines does not fit in 64 bits. The last three
    // cases only ask that the message names the argument.
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"--frames abc", "tarnwick: --frames expects a whole number of frames, not \"abc\"\n"},
        {"--frames -1", "tarnwick: --frames expects a whole number of frames, not \"-1\"\n"},
        {"--frames 2.5", "tarnwick: --frames expects a whole number of frames, not \"2.5\"\n"},
        {"--frames 99999999999999999999",
         "tarnwick: --frames expects a whole number of frames, not \"99999999999999999999\"\n"},
        {"--seed x7",
         "tarnwick: --seed expects a whole number from -2147483648 to 2147483647, "
         "not \"x7\"\n"},
        {"--seed 2147483648",
         "tarnwick: --seed expects a whole number from -2147483648 to "
         "2147483647, not \"2147483648\"\n"},
        {"--frame 3", "--frame"},
        {"--frames", "--frames"},
        {"stray", "stray"},
    };
    for (const auto& c : cases) {
        Result r = RunTarnwick(std::string("--headless ") + c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find("Run tarnwick --help for the options.\n"), std::string::npos)
            << c.args;
        // Nothing on standard output, not even the line with the chosen seed: the arguments are
        // refused before a run begins.
        EXPECT_EQ(r.out, "") << c.args;
    }
}

TEST(Main, BadContentEndsWithExitCodeTwoAndHelpNamesEveryOption) {
    Engine::Testing::TempDir content;
    // The smallest content that loads is a build list and one level. The steps below put one fault
    // at a time into this folder and take it out again, so each run can fail only for the reason
    // being tested.
    fs::create_directories(content / "levels");
    std::ofstream(content / "build.json") << R"({"levels": ["levels/A.json"]})";
    std::ofstream(content / "levels/A.json")
        << "{\"objects\": [{\"name\": \"A\",\n \"components\": [{\"type\": \"MnUpdate\", "
           "\"interval\": \"x\"}]}]}";

    Result broken = RunTarnwick("--headless --frames 1 --content " + content.path().string());
    EXPECT_EQ(broken.code, 2);
    EXPECT_NE(broken.err.find("levels/A.json:2: object \"A\", component \"MnUpdate\", field "
                              "\"interval\": expected a number"),
              std::string::npos)
        << broken.err;

    // A broken translation is found at start, not on first use.
    fs::create_directories(content / "i18n");
    // The level is overwritten with a sound one, otherwise its own fault could be reported in
    // place of the translation's.
    std::ofstream(content / "levels/A.json") << R"({"objects": []})";
    std::ofstream(content / "i18n/languages.json")
        << R"({"languages": [{"name": "ENGLISH", "displayName": "English", "file": "en.po"}]})";
    // The closing quote of the second line is left out, hence the position en.po:2.
    std::ofstream(content / "i18n/en.po") << "msgid \"Warning\"\nmsgstr \"Warn\n";
    Result badText = RunTarnwick("--headless --frames 1 --content " + content.path().string());
    EXPECT_EQ(badText.code, 2);
    EXPECT_NE(badText.err.find("i18n/en.po:2"), std::string::npos) << badText.err;
    // Removed so that the next run meets the input settings as its only fault.
    fs::remove_all(content / "i18n");

    // So is a key the input settings do not know.
    std::ofstream(content / "input.json")
        << "{\"axes\": [\n{\"name\": \"Jump\",\n \"positive\": [\"Spacebar\"]}]}";
    Result badKey = RunTarnwick("--headless --frames 1 --content " + content.path().string());
    EXPECT_EQ(badKey.code, 2);
    EXPECT_NE(badKey.err.find("input.json:3"), std::string::npos) << badKey.err;
    EXPECT_NE(badKey.err.find("no key is named \"Spacebar\""), std::string::npos) << badKey.err;
    fs::remove(content / "input.json");

    // A folder that does not exist is reported through the first file wanted from it, the build
    // list.
    Result missing = RunTarnwick("--headless --frames 1 --content " + (content / "none").string());
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("build.json"), std::string::npos);

    // The variable names the content when --content does not.
    Result fromVariable = RunShell("TARNWICK_CONTENT=" + (content / "none").string() + " " +
                                   TARNWICK_BINARY + " --headless --frames 1");
    // No --content is given in this run, so the folder can appear in the message only if the
    // variable was read.
    EXPECT_EQ(fromVariable.code, 2);
    EXPECT_NE(fromVariable.err.find((content / "none").string()), std::string::npos)
        << fromVariable.err;

    Result help = RunTarnwick("--help");
    EXPECT_EQ(help.code, 0);
    // A text missing here means an option or command that a player cannot learn of from the help.
    // The list is kept by hand, so a new option has to be added to it.
    for (const char* option :
         {"--headless", "--frames", "--content", "--data-dir", "--seed", "--no-rewards", "--script",
          "at frame N", "key down NAME", "save dump", "save pack"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
}

TEST(Main, HelpKeepsEveryLineWholeAndListsTheControlsAndTheLevels) {
    const Result help = RunTarnwick("--help");
    ASSERT_EQ(help.code, 0) << help.err;
    // The help is asked for without --content, so the folder it names is the one beside the
    // executable. Its path depends on where the build lies and may be longer than 80 characters,
    // which is why that single line is let off below.
    const std::string content = (fs::path(TARNWICK_BINARY).parent_path() / "content").string();
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) {
        // A folder's name is never broken.
        if (line != "  " + content + ":") {
            EXPECT_LE(line.size(), 80u) << line;
        }
    }
    // Most of these end with a line break and carry the spaces between the columns, so they check
    // the layout and not only the words. The level list is checked with the place where it wraps.
    for (const char* text :
         {"it keeps the value until the next axis event for it\n",
          "  drive; brake, then reverse  up / down arrow, W / S; right / left trigger\n",
          "  steer                       left / right arrow, A / D; left stick\n",
          "  handbrake                   space; B\n",
          "  screenshot                  F12, into the data folder\n",
          "  end the game                Ctrl+Q, or close the window\n",
          "Levels (--level NAME), from the build list of the content in\n",
          "\n  Boot, Menu, Map, Garage, Drive, TestDrive, TestScreen, SaveReset, TweenDemo,\n"
          "  PauseDemo, District\n"}) {
        EXPECT_NE(help.out.find(text), std::string::npos) << text << help.out;
    }
    // Content that cannot be read costs the list one line, not the help.
    const Result without = RunTarnwick("--content /nonexistent --help");
    // Help still succeeds with unreadable content: the level list gives way to the reason, and the
    // options are printed all the same.
    EXPECT_EQ(without.code, 0);
    EXPECT_NE(without.out.find("\nLevels (--level NAME): cannot be listed, the content in "
                               "/nonexistent cannot be read: build.json: cannot read "
                               "/nonexistent/build.json: No such file or directory\n\n"),
              std::string::npos)
        << without.out;
    EXPECT_NE(without.out.find("--data-dir DIR"), std::string::npos);
}

TEST(Main, AnUnknownOptionIsNamedWithTheNearestKnownOne) {
    // The cases also fix how an argument is read: what follows "=" is left out of the name,
    // capitals count as a mistake, and an unknown option is reported ahead of a stray word that
    // stands before it. A name close to no option gets no suggestion.
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"--levle TestDrive", "tarnwick: unknown option --levle (did you mean --level?)\n"},
        {"--levle=TestDrive", "tarnwick: unknown option --levle (did you mean --level?)\n"},
        {"--headles --frames 1", "tarnwick: unknown option --headles (did you mean --headless?)\n"},
        {"--Seed 3", "tarnwick: unknown option --Seed (did you mean --seed?)\n"},
        {"--datadir x", "tarnwick: unknown option --datadir (did you mean --data-dir?)\n"},
        {"TestDrive --frame 3", "tarnwick: unknown option --frame (did you mean --frames?)\n"},
        {"--xyzzy", "tarnwick: unknown option --xyzzy\n"},
        {"-q", "tarnwick: unknown option -q\n"},
        {"TestDrive",
         "tarnwick: unexpected argument \"TestDrive\" (every option starts with --)\n"},
    };
    for (const auto& c : cases) {
        const Result r = RunTarnwick(std::string("--headless ") + c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        // The whole of standard error is compared, so a second complaint about the same command
        // line would fail the case.
        EXPECT_EQ(r.err, std::string(c.message) + "Run tarnwick --help for the options.\n")
            << c.args;
        EXPECT_EQ(r.out, "") << c.args;
    }
}

// Options that name something of the content are checked before a window opens: here there is
// no display to open one on, and the name is what is refused.
TEST(Main, ContentNamesAreCheckedBeforeTheWindowOpens) {
    Engine::Testing::TempDir data;
    // Run without --headless, so a window is wanted, and with both display variables unset, so
    // none can open. Were the window tried first, the message would be about the display and not
    // about the name.
    const std::string run = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(TARNWICK_BINARY) +
                            " --frames 1 --seed 1 --data-dir " + data.path().string();
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"--level Foo",
         "tarnwick: --level: the build list names no level \"Foo\"; its levels are Boot, "
         "Menu, Map, Garage, Drive, TestDrive, TestScreen, SaveReset, TweenDemo, PauseDemo, "
         "District\n"},
        {"--quality Ugly",
         "tarnwick: --quality: there is no quality level \"Ugly\"; the levels are Fastest, "
         "Fast, Simple, Good, Beautiful, Fantastic\n"},
    };
    for (const auto& c : cases) {
        const Result r = RunShell(run + " " + c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_EQ(r.err, std::string(c.message) + "Run tarnwick --help for the options.\n")
            << c.args;
    }
    // A good name reaches the window, which is what is missing.
    const Result r = RunShell(run + " --level TestDrive");
    // This is the counterpart of the cases above: it shows that the display really is missing
    // here, without which their messages would prove nothing about the order of the checks.
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
}

// A copy of the content with one of its files or folders swapped for a symbolic link.
TEST(Main, LinksThatLeadOutOfTheContentFolderAreLoadErrorsNamingThePath) {
    Engine::Testing::TempDir dir;
    const fs::path content = dir / "content";
    const fs::path outside = dir / "outside";
    fs::create_directories(outside);
    // The files are moved about below, so the test works on a copy and leaves the source tree
    // alone.
    fs::copy(TARNWICK_SOURCE_DIR "/content", content, fs::copy_options::recursive);
    const std::string run = "--headless --seed 1 --content " + content.string() + " --data-dir " +
                            (dir / "data").string();
    // Each path is paired with a level whose loading meets it. For a folder the link is found on a
    // file below it, so the name to look for ends with a slash and leaves the file open.
    const struct {
        const char* path;  // moved out, a link left in its place
        const char* level;
        const char* named;  // the file the link is found on
    } cases[] = {
        {"levels/TestScreen.json", "TestScreen", "levels/TestScreen.json"},
        {"templates/city", "TestDrive", "templates/city/"},
        {"pictures/Panel.png", "TestScreen", "pictures/Panel.png"},
        {"i18n/de.po", "Boot", "i18n/de.po"},
        {"models/Wheel.glb", "TestDrive", "models/Wheel.glb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const fs::path inside = content / c.path;
        const fs::path away = outside / inside.filename();
        // Both folders lie in the same temporary folder, because a rename cannot move a file to
        // another file system.
        fs::rename(inside, away);
        fs::create_symlink(away, inside);
        const Result r = RunTarnwick(run + " --frames 1 --level " + c.level);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("tarnwick: cannot load the content in " + content.string() + ": "),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        // For the linked folder the target named may go on to a file inside it; the search needs
        // only the beginning of that path.
        EXPECT_NE(r.err.find(" outside the content folder, to " + away.string()), std::string::npos)
            << r.err;
        // Removing the link leaves its target alone. The original then goes back to its place, so
        // the next case starts from whole content and has one link only.
        fs::remove(inside);
        fs::rename(away, inside);
    }
    // A link that stays inside the content folder is followed.
    fs::rename(content / "levels/TestScreen.json", content / "TestScreen.json");
    // A relative link is resolved from the folder it lies in, so "../TestScreen.json" in levels is
    // the file just moved to the top of the content folder.
    fs::create_symlink("../TestScreen.json", content / "levels/TestScreen.json");
    const Result r = RunTarnwick(run + " --level TestScreen --frames 5");
    EXPECT_EQ(r.code, 0) << r.err;
}

TEST(Main, AScriptThatIsNotARegularFileEndsTheRunAtOnce) {
    Engine::Testing::TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    // The time-out ends a run that waits for a writer.
    const Result r = RunShell("timeout 20 " + std::string(TARNWICK_BINARY) +
                              " --headless --frames 1 --script " + (dir / "pipe").string());
    // The timeout command ends with code 124 when it has to stop a run, so code 2 shows that the
    // executable ended by itself.
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "tarnwick: " + (dir / "pipe").string() +
                         ": cannot read the input script: it is a named pipe, not a regular "
                         "file\n");
}

// The publisher's "Exit" ends the run cleanly after the frame that asked for it.
TEST(Main, ExitingTheGameEndsTheRunWithStatusZero) {
    Engine::Testing::TempDir content, data;
    fs::create_directories(content / "levels");
    // The one object asks for its own end: when OnStarted fires, it calls ExitGame on the
    // ADManager beside it by the names given in the data. No script or key is involved.
    std::ofstream(content / "build.json") << R"({"levels": ["levels/A.json"]})";
    std::ofstream(content / "levels/A.json") << R"({"objects": [{"name": "Ads", "components": [
        {"type": "ADManager"}, {"type": "MnTime"}, {"type": "MnUpdate", "interval": 0},
        {"type": "HeadlessTrace"},
        {"type": "OnStarted", "onCondition": [
          {"target": "Ads", "component": "ADManager", "method": "ExitGame"}]}]}]})";
    Result r = RunTarnwick("--headless --frames 1000 --seed 1 --content " +
                           content.path().string() + " --data-dir " + data.path().string());
    ASSERT_EQ(r.code, 0) << r.err;
    ExpectInOrder(r.out,
                  {"Log: Exit\n", "Log: Publisher activity: Exit()\n", "Log: 退出游戏调用成功\n"});
    // The run is allowed 1000 frames, so a report for frame 10 would mean that the exit was logged
    // but not obeyed.
    EXPECT_EQ(r.out.find("Interval: frame 10,"), std::string::npos) << "ran on: " << r.out;
}

// A script drives the real executable as a person would: a click on a button that scene data
// wires to the publisher, a key and an axis that the headless trace shows.
TEST(Main, AScriptClicksButtonsAndPressesKeys) {
    Engine::Testing::TempDir content, data;
    fs::create_directories(content / "levels");
    std::ofstream(content / "build.json") << R"({"levels": ["levels/A.json"]})";
    // The button is 100 by 50 around the point (200, 100), well clear of the click at (10, 10) in
    // the script's last line.
    std::ofstream(content / "levels/A.json") << R"({"objects": [
  {"name": "Ads", "components": [{"type": "ADManager"}, {"type": "HeadlessTrace"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play Button", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
       "anchoredPosition": [200, 100], "sizeDelta": [100, 50]},
      {"type": "Image"},
      {"type": "Button", "onClick": [
        {"target": "Ads", "component": "ADManager", "method": "ShowYS"}]}]}]}]})";
    // The key falls due at 0.1 s, about frame 6, after the click on the button and before the
    // click beside it. The last check uses it to tell the two clicks apart.
    std::ofstream(content / "play.txt") << "# a player at the controls\n"
                                           "at frame 2 click \"Canvas/Play Button\"\n"
                                           "at frame 3 click Canvas/Gone\n"
                                           "at time 0.1 key down return\n"
                                           "at frame 9 axis Horizontal -0.5\n"
                                           "at frame 10 click 10 10\n";
    const std::string args = "--headless --frames 20 --seed 1 --content " +
                             content.path().string() + " --data-dir " + data.path().string() +
                             " --script ";
    Result r = RunTarnwick(args + (content / "play.txt").string());
    // The line that names a missing object does not change the exit code: it is logged, and the
    // run goes on to its end.
    ASSERT_EQ(r.code, 0) << r.err;
    ExpectInOrder(
        r.out, {"Log: ShowYS\n", "Log: 原生调用成功\n",
                "Error: " + (content / "play.txt").string() + ":3: no object at \"Canvas/Gone\"\n",
                "Log: Key down: Return\n", "Log: Axis Horizontal: -0.5\n"});
    // The search begins at the key's line. The success logged for the first click lies before it,
    // so one found after it could come only from the click in frame 10.
    EXPECT_EQ(r.out.find("原生调用成功", r.out.find("Key down")), std::string::npos)
        << "a click beside the button reaches nothing";

    // A fault the script's reading finds stops the run before its first frame.
    std::ofstream(content / "bad.txt") << "at frame 1 key down Return\nat frame 2 axis Steer 1\n";
    // The first line of this script is sound, but nothing of it is played: the script is read to
    // its end before the run starts, so standard output stays empty.
    Result bad = RunTarnwick(args + (content / "bad.txt").string());
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.err,
              "tarnwick: " + (content / "bad.txt").string() + ":2: no axis is named \"Steer\"\n");
    EXPECT_EQ(bad.out, "");
    // A script that is not there also ends the run with code 2, naming the file, instead of
    // playing without input.
    Result missing = RunTarnwick(args + (content / "none.txt").string());
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("none.txt: cannot read the input script"), std::string::npos)
        << missing.err;
}

// An installed prefix holds the executable and its content and runs from anywhere.
TEST(Main, AnInstalledPrefixRuns) {
    Engine::Testing::TempDir prefix, elsewhere;
    const fs::path build = fs::path(TARNWICK_BINARY).parent_path();
    // Installs from the build folder the tested executable lies in, so the installed copy comes
    // from the same build as the other tests use.
    Result install = RunShell(std::string(TARNWICK_CMAKE) + " --install " + build.string() +
                              " --prefix " + prefix.path().string());
    ASSERT_EQ(install.code, 0) << install.out << install.err;
    const fs::path content = prefix / "share/tarnwick/content";
    ASSERT_TRUE(fs::is_regular_file(content / "build.json"));
    // In the build folder the content is a link to the source. Installed like that, the game would
    // work only while the source tree stayed in its place.
    EXPECT_FALSE(fs::is_symlink(content)) << "the prefix must not lean on the source tree";

    const std::string tarnwick = (prefix / "bin/tarnwick").string();
    // The run starts in an empty folder and keeps its data there. No --content is given, so the
    // executable has to find the content from its own place in the prefix.
    const std::string inElsewhere = "cd " + elsewhere.path().string() +
                                    " && TARNWICK_DATA_DIR=" + (elsewhere / "data").string() + " ";
    Result run = RunShell(inElsewhere + tarnwick + " --headless --frames 10");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("Log: LevelLoadFinish: 1\n"), std::string::npos) << run.out;

    // With the installed content gone the executable must say so and list where it looked, first
    // beside itself and then under share. Had it fallen back on the build or source folder, this
    // run would succeed.
    fs::remove_all(prefix / "share");
    Result lost = RunShell(inElsewhere + tarnwick + " --headless --frames 10");
    EXPECT_EQ(lost.code, 2);
    EXPECT_NE(lost.err.find("tarnwick: found no content folder (looked in " +
                            (prefix / "bin/content").string() + ", " + content.string() +
                            "); name one with --content DIR or $TARNWICK_CONTENT\n"),
              std::string::npos)
        << lost.err;
}

}  // namespace
}  // namespace Quarn::App
