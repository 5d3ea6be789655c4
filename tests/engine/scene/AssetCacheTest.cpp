// The content caches: one load per path across threads, faults not kept, and every cache
// emptied when the content folder is set, so that two folders in one process each show their
// own files.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioMixer.h"
#include "engine/image/Sprite.h"
#include "engine/object/GameObject.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/PictureAssets.h"
#include "engine/scene/Scene.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace Quarn::Engine::Testing {
namespace {

TEST(AssetCache, TwoThreadsAskingForOnePathLoadItOnce) {
    AssetCache<int> cache;
    std::atomic<int> loads{0};
    // The promises fix the order: the first loader reports through entered that it is running,
    // then stays blocked until release, so the check for Ready surely falls in the middle of the
    // load.
    std::promise<void> entered, release;
    std::shared_future<void> released = release.get_future().share();
    auto slow = [&](std::string_view) {
        ++loads;
        entered.set_value();
        released.wait();
        return std::make_shared<int>(7);
    };
    // Needs a real thread. With a deferred launch the loader would not start before first.get(),
    // and the wait on the next line would never end.
    auto first = std::async(std::launch::async, [&] { return cache.Get("a", slow); });
    entered.get_future().wait();
    EXPECT_FALSE(cache.Ready("a"));  // under way, not loaded
    // This request may reach the cache before or after the release. Either way it must get the
    // first load's object, and its own loader, which would give 8, must not run.
    auto second = std::async(std::launch::async, [&] {
        return cache.Get("a", [&](std::string_view) {
            ++loads;
            return std::make_shared<int>(8);
        });
    });
    release.set_value();
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(cache.Ready("a"));
}

TEST(AssetCache, AFaultIsNotKeptAndAStaleAssetLoadsAgain) {
    AssetCache<int> cache;
    auto broken = [](std::string_view) -> std::shared_ptr<int> {
        throw std::runtime_error("broken");
    };
    // The exception reaches the caller and the path does not stay taken, so the next Get runs its
    // own loader.
    EXPECT_THROW(cache.Get("a", broken), std::runtime_error);
    EXPECT_FALSE(cache.Ready("a"));
    auto loaded = cache.Get("a", [](std::string_view) { return std::make_shared<int>(1); });
    EXPECT_EQ(*loaded, 1);

    // Kept while `keep` holds, loaded again in its place once it does not.
    auto two = [](std::string_view) { return std::make_shared<int>(2); };
    // The cached value is 1, so the first test holds and the loader is not run. The next one asks
    // for 2, fails on 1, and the newly loaded 2 takes the entry's place.
    EXPECT_EQ(cache.Get("a", two, [](const int& v) { return v == 1; }), loaded);
    EXPECT_EQ(*cache.Get("a", two, [](const int& v) { return v == 2; }), 2);
    EXPECT_EQ(*cache.Get("a", two), 2);
}

TEST(AssetCache, ALoadThatReachesItsOwnPathEnds) {
    AssetCache<int> cache;
    int depth = 0;
    // The loader asks the cache for the path it is loading, on the same thread; waiting for that
    // load to finish would block forever. Calls one and two go deeper, the third returns 0, and on
    // the way back 1 is added twice, which gives 2.
    std::function<std::shared_ptr<int>(std::string_view)> load = [&](std::string_view path) {
        if (++depth < 3) return std::make_shared<int>(*cache.Get(path, load) + 1);
        return std::make_shared<int>(0);
    };
    EXPECT_EQ(*cache.Get("self", load), 2);
    EXPECT_EQ(depth, 3);
    EXPECT_EQ(*cache.Get("self", load), 2);  // the outer result is the one kept
}

TEST(AssetCache, EmptiedDuringALoadItKeepsWhatTheFolderNowHolds) {
    AssetCache<int> cache;
    std::promise<void> entered, release;
    auto first = std::async(std::launch::async, [&] {
        return cache.Get("a", [&](std::string_view) -> std::shared_ptr<int> {
            entered.set_value();
            release.get_future().wait();
            throw std::runtime_error("the old folder's file is gone");
        });
    });
    entered.get_future().wait();
    // Empties this cache too, while the first load is still blocked inside it. The Get that
    // follows must start its own load: release is set only after it, so waiting for the old one
    // would hang.
    ContentCache::ClearAll();
    auto fresh = cache.Get("a", [](std::string_view) { return std::make_shared<int>(5); });
    release.set_value();
    EXPECT_THROW(first.get(), std::runtime_error);
    // The old load's fault does not drop the entry made after the caches were emptied.
    EXPECT_TRUE(cache.Ready("a"));
    // Getting the same pointer shows that the loader giving 6 never ran and that the fresh entry
    // outlived the old load's exception.
    EXPECT_EQ(cache.Get("a", [](std::string_view) { return std::make_shared<int>(6); }), fresh);
}

// One content path of every kind, written with different contents into two folders: each folder,
// once set, shows its own.
class ContentFolders : public WorldTest {
protected:
    // The folders are made first because an ofstream does not create them. The stream is a
    // temporary, so the file is flushed and closed when the statement ends.
    static void Write(const TempDir& folder, const std::string& path, const std::string& text) {
        const std::filesystem::path file = folder / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // Puts the folder's mark into each asset: the letter as a name or shader in the text files,
    // the size as the picture's width and the sound's sample count. Seen() reads these marks back.
    static void Fill(const TempDir& folder, const std::string& which, int size) {
        Write(folder, "templates/Thing.json", R"({"objects": [{"name": ")" + which + R"("}]})");
        Write(folder, "materials/Paint.json", R"({"shader": ")" + which + R"("})");
        Write(folder, "animators/Door.json", R"({"states": [{"name": ")" + which + R"("}]})");
        Write(folder, "mixers/Main.json", R"({"groups": [{"name": ")" + which + R"("}]})");
        for (const char* sub : {"pictures", "sounds"})
            std::filesystem::create_directories(folder / sub);
        Texture2D picture(size, 1);
        ASSERT_TRUE(
            FileSystem::WriteFileAtomic(folder / "pictures/Paint.png", picture.EncodeToPNG()));
        // A WAV file of `size` silent 16-bit samples, mono at 8,000 a second.
        std::vector<std::uint8_t> wav;
        auto tag = [&](const char* t) { wav.insert(wav.end(), t, t + 4); };
        // Writes the low byte first, as WAV requires: 8000 is 0x1F40, so four bytes of it come out
        // as 40 1F 00 00.
        auto put = [&](std::uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        tag("RIFF");
        put(0, 4);
        tag("WAVE");
        tag("fmt ");
        // The format chunk in order: its length of 16, PCM, one channel, 8000 samples a second,
        // 16000 bytes a second (8000 times 2), 2 bytes a frame and 16 bits a sample. A change to
        // one of the rates or widths has to be carried through the others.
        for (auto [v, bytes] :
             {std::pair{16u, 4}, {1u, 2}, {1u, 2}, {8000u, 4}, {16000u, 4}, {2u, 2}, {16u, 2}})
            put(v, bytes);
        tag("data");
        put(static_cast<std::uint32_t>(size * 2), 4);
        // Two bytes a sample, so a size of 3 adds 6 bytes; resize fills them with zeros, which is
        // silence.
        wav.resize(wav.size() + static_cast<std::size_t>(size) * 2);
        ASSERT_TRUE(FileSystem::WriteFileAtomic(folder / "sounds/Beep.wav", wav));
    }

    // What each kind shows of the folder it came from.
    static std::vector<std::string> Seen() {
        auto mixer = AudioMixer::Load("mixers/Main.json");
        // The order here has to match the lists the test compares with: four letters, then the
        // picture's width, the sprite's width and the sample count.
        return {
            Template::Load("templates/Thing.json")->Root().name,
            Material::Load("materials/Paint.json")->shader(),
            AnimatorController::Load("animators/Door.json")->states.at(0).name,
            AudioMixer::FindGroup(mixer, "A")   ? "A"
            : AudioMixer::FindGroup(mixer, "B") ? "B"
                                                : "-",
            std::to_string(LoadTexture("pictures/Paint.png")->width()),
            std::to_string(static_cast<int>(LoadSprite("pictures/Paint.png")->rect().width)),
            std::to_string(LoadAudioClip("sounds/Beep.wav")->samples()),
        };
    }

    TempDir a, b;
};

TEST_F(ContentFolders, EachFolderShowsItsOwnFiles) {
    Fill(a, "A", 3);
    Fill(b, "B", 5);
    const std::vector<std::string> inA{"A", "A", "A", "A", "3", "3", "3"};
    const std::vector<std::string> inB{"B", "B", "B", "B", "5", "5", "5"};
    // Both folders use the same paths, so an entry that outlived SetRoot would show the other
    // folder's mark. Going back to the first folder checks that the second one's assets are
    // dropped as well.
    Content::SetRoot(a.path());
    EXPECT_EQ(Seen(), inA);
    Content::SetRoot(b.path());
    EXPECT_EQ(Seen(), inB);
    Content::SetRoot(a.path());
    EXPECT_EQ(Seen(), inA);
}

}  // namespace
}  // namespace Quarn::Engine::Testing
