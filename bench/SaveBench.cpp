#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"
#include "save/StSerializer.h"
#include "save/SvMission.h"
#include "save/SvPlayer.h"
#include "save/SvProfile.h"
#include "save/SvSettings.h"

namespace {
using namespace Quarn;
using Serialization::Generic::StSerializer;

// The records measured here match the ones the Mono peer measures in serializer_ratio.sh.
Save::SvPlayer Player() {
    Save::SvPlayer p;
    p.nick = "Driver";
    p.cash = 123456;
    return p;
}
Save::SvMission Mission255() {
    Save::SvMission m;
    m.max = 255;
    m.unlocked = Array<bool>::New(255);
    m.score = Array<int>::New(255);
    for (int i = 0; i < 255; ++i) {
        m.unlocked[i] = i % 3 != 1;
        m.score[i] = i * 1000 - 70000;
    }
    return m;
}
Save::SvSettings Settings() {
    Save::SvSettings s;
    s.music = 0.5f;
    return s;
}

template <class MakeRecord>
void Serialize(benchmark::State& state, MakeRecord make) {
    const auto record = make();
    for (auto _ : state) {
        auto bytes = StSerializer::Serialize(record);
        benchmark::DoNotOptimize(bytes);
    }
}
template <class MakeRecord>
void Deserialize(benchmark::State& state, MakeRecord make) {
    const auto bytes = StSerializer::Serialize(make()).value();
    for (auto _ : state) {
        auto record = StSerializer::Deserialize(bytes);
        benchmark::DoNotOptimize(record);
    }
}

void BM_SerializeSvPlayer(benchmark::State& s) {
    Serialize(s, Player);
}
void BM_DeserializeSvPlayer(benchmark::State& s) {
    Deserialize(s, Player);
}
void BM_SerializeSvMission255(benchmark::State& s) {
    Serialize(s, Mission255);
}
void BM_DeserializeSvMission255(benchmark::State& s) {
    Deserialize(s, Mission255);
}
void BM_SerializeSvSettings(benchmark::State& s) {
    Serialize(s, Settings);
}
void BM_DeserializeSvSettings(benchmark::State& s) {
    Deserialize(s, Settings);
}
BENCHMARK(BM_SerializeSvPlayer);
BENCHMARK(BM_DeserializeSvPlayer);
BENCHMARK(BM_SerializeSvMission255);
BENCHMARK(BM_DeserializeSvMission255);
BENCHMARK(BM_SerializeSvSettings);
BENCHMARK(BM_DeserializeSvSettings);

// A data folder of its own under the system's temporary folder, quiet log.
class SaveFolder {
public:
    SaveFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarnwick-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
        Engine::Storage::SetDataDir(path_);
        sink_ = Engine::Log::SetSink({});
    }
    ~SaveFolder() {
        Engine::Log::SetSink(std::move(sink_));
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    Engine::Log::Sink sink_;
};

// The whole cost of a change of Cash: notification, log line, stream, file and preference copy.
void BM_CashChange(benchmark::State& state) {
    SaveFolder folder;
    Save::SvPlayer player = Player();
    int cash = 0;
    for (auto _ : state) player.SetCash(++cash);
}
BENCHMARK(BM_CashChange)->UseRealTime();

// The atomic file write alone, of the same bytes.
void BM_BareWriteFileAtomic(benchmark::State& state) {
    SaveFolder folder;
    const auto bytes = StSerializer::Serialize(Player()).value();
    const auto path = folder.path() / "SvPlayer.dat";
    for (auto _ : state) benchmark::DoNotOptimize(Engine::FileSystem::WriteFileAtomic(path, bytes));
}
BENCHMARK(BM_BareWriteFileAtomic)->UseRealTime();

// A profile with a picture, as the Mono peer writes it: a 3 x 2 picture and a name outside
// ASCII. The picture is the costly part of the stream.
Save::SvProfile ProfileWithPicture() {
    Save::SvProfile p;
    p.name = "Zoë 東京 🚗";
    auto texture = std::make_shared<Engine::Texture2D>(3, 2);
    texture->SetPixel32(2, 1, {200, 100, 50, 255});
    p.SetTexture(texture);
    return p;
}
void BM_SerializeSvProfilePicture(benchmark::State& s) {
    SaveFolder folder;  // SetTexture saves once
    Serialize(s, ProfileWithPicture);
}
BENCHMARK(BM_SerializeSvProfilePicture);

}  // namespace
