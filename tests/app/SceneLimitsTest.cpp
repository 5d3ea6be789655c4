// The tarnwick executable on content whose templates include one another without end.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/scene/Scene.h"
#include "support/RunTarnwick.h"
#include "support/TempDir.h"

namespace Quarn::App {
namespace {

// Runs the real executable on generated content: one level whose object pulls in T0.json, which
// pulls in T1.json, and so on. The run must report a load error and exit with code 2 instead of
// overflowing the stack on the way down.
TEST(SceneLimits, ATemplateChainOfThousandsOfFilesIsALoadError) {
    Engine::Testing::TempDir content;
    std::filesystem::create_directories(content / "levels");
    std::filesystem::create_directories(content / "templates");
    std::ofstream(content / "build.json") << R"({"levels": ["levels/Chain.json"]})";
    std::ofstream(content / "levels/Chain.json")
        << R"({"objects": [{"name": "Start", "children": [{"template": "templates/T0.json"}]}]})";
    // Must stay well above kTemplateNesting; the last file has no children, so the chain is finite
    // and only its depth can fail the load.
    const int files = 6000;
    for (int i = 0; i < files; ++i) {
        std::ofstream(content / ("templates/T" + std::to_string(i) + ".json"))
            << "{\"objects\": [{\"name\": \"T" << i << "\", \"children\": ["
            << (i + 1 < files ? "{\"template\": \"templates/T" + std::to_string(i + 1) + ".json\"}"
                              : "")
            << "]}]}";
    }
    const Testing::RunResult r =
        Testing::RunTarnwick("--headless --frames 1 --content " + content.path().string());
    ASSERT_NE(r.code, -1) << "the run ended by a signal";
    EXPECT_EQ(r.code, 2);
    const std::string& err = r.err;
    // Files count from T0, so the one that breaks a limit of N is T<N>: with a limit of 10, T10 is
    // the eleventh file.
    const std::string deepest = std::to_string(Engine::SceneLimits::kTemplateNesting);
    EXPECT_NE(err.find("levels/Chain.json: templates nest more than " + deepest +
                       " files deep (from templates/T0.json to templates/T" + deepest + ".json)"),
              std::string::npos)
        << err;
}

}  // namespace
}  // namespace Quarn::App
