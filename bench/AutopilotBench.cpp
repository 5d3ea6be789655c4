// A whole headless run of a test course mission played by the autopilot, from the command line
// to its result line, as CI runs it: the wall time of the run (start-up and the level's load
// included) and its real-time factor, the game seconds driven per wall second. Mission 1 is the
// route across the junction with its light and the ten cars of the cross street; mission 2 a
// plain drive to its bay. `drive_factor` leaves out the start-up (a run of the same mission that
// ends after its first frame), so it is the factor of the frames alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// The frames the drive took, from the autopilot's last line; 0 when the run had no result.
long long EndFrame(const std::string& out) {
    const std::string key = "Autopilot: the drive ended at frame ";
    const std::size_t at = out.find(key);
    return at == std::string::npos ? 0 : std::stoll(out.substr(at + key.size()));
}

// Runs the command on a fresh data folder: its exit status (-1 when it cannot start), what it
// wrote and its wall seconds.
int Run(const std::string& command, const std::filesystem::path& data, std::string& out,
        double& wall) {
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    const auto start = std::chrono::steady_clock::now();
    FILE* run = popen(command.c_str(), "r");
    if (!run) return -1;
    out.clear();
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), run)) > 0;)
        out.append(buffer.data(), n);
    const int status = pclose(run);
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return status;
}

void BM_AutopilotMission(benchmark::State& state) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("tarnwick-bench-" + std::to_string(getpid()));
    const std::string run = std::string(TARNWICK_BINARY) + " --headless --seed 7 --mission " +
                            std::to_string(state.range(0)) + " --data-dir " + data.string();
    const std::string drive = run + " --autopilot --until-result --frames 100000 2>&1";
    const std::string startUp = run + " --frames 1 2>&1";
    double gameSeconds = 0, wallSeconds = 0, startSeconds = 0;
    std::string out;
    for (auto _ : state) {
        double wall = 0, start = 0;
        const int status = Run(drive, data, out, wall);
        const long long frames = EndFrame(out);
        const int started = Run(startUp, data, out, start);
        if (status != 0 || frames == 0 || started != 0) {
            state.SkipWithError("the autopilot did not win the mission");
            break;
        }
        state.SetIterationTime(wall);
        gameSeconds += static_cast<double>(frames) / 60;  // the headless clock's frame
        wallSeconds += wall;
        startSeconds += start;
    }
    std::filesystem::remove_all(data);
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["realtime_factor"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["drive_factor"] =
        wallSeconds > startSeconds ? gameSeconds / (wallSeconds - startSeconds) : 0;
}
BENCHMARK(BM_AutopilotMission)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
