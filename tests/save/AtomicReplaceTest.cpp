// A child process saves SvPlayer and the preference store in a loop and is killed with SIGKILL
// at random moments. After every kill the record file must hold a whole stream: the one before
// the save in flight or the one after it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "save/StSerializer.h"
#include "save/SvPlayer.h"
#include "support/SaveFixture.h"

namespace Quarn::Save {
namespace {

using Serialization::Generic::StSerializer;

class AtomicReplaceTest : public Testing::SaveTest {
protected:
    // The cash of the stored record; fails the test when the file does not rebuild.
    int StoredCash() {
        const auto bytes = ReadFile("SvPlayer");
        std::shared_ptr<SvPlayer> stored;
        EXPECT_TRUE(StSerializer::TryDeserialize(stored, bytes) && stored)
            << bytes.size() << " bytes";
        return stored ? stored->cash : -1;
    }
};

// Saves cash = base + 1, base + 2, ... and reports each finished save on the pipe.
[[noreturn]] void SaveForever(int base, int reportFd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    SvPlayer player;
    for (int i = 1; i < 1000000; ++i) {
        player.cash = base + i;
        player.Save();
        Engine::PlayerPrefs::Save();
        if (::write(reportFd, &i, sizeof i) != sizeof i) break;
    }
    ::_exit(0);
}

TEST_F(AtomicReplaceTest, AKilledSaveLeavesTheOldStreamOrTheNewOne) {
    SvPlayer first;
    first.cash = 0;
    first.Save();

    // Kill moments spread over a few saves' time, so kills land inside writes.
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) first.Save();
    const auto saveTime = (std::chrono::steady_clock::now() - t0) / 20;
    std::mt19937 random(12345);
    std::uniform_int_distribution<long long> delay(
        0, 4 * std::chrono::duration_cast<std::chrono::microseconds>(saveTime).count() + 50);

    int previous = 0;
    int killedMidWay = 0;
    const int rounds = 300;
    for (int round = 1; round <= rounds; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const int base = round * 1000000;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            SaveForever(base, fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        int finished = 0, n = 0;
        for (int got; ::read(fds[0], &got, sizeof got) == sizeof got; ++n) finished = got;
        ::close(fds[0]);

        const int cash = StoredCash();
        // The last reported save is on disk, or the one after it got there unreported.
        if (n == 0) {
            EXPECT_TRUE(cash == previous || cash == base + 1)
                << "round " << round << " cash " << cash;
        } else {
            EXPECT_TRUE(cash == base + finished || cash == base + finished + 1)
                << "round " << round << " cash " << cash << " finished " << finished;
        }
        if (cash != base + finished) ++killedMidWay;
        previous = cash;
    }
    // Some kills must have landed during a save, or the test proved nothing.
    EXPECT_GT(killedMidWay, 0);
    RecordProperty("killedDuringASave", killedMidWay);

    // The next start's load clears the temporaries that the killed saves left behind, the
    // preference file's among them, and finds that file whole.
    Engine::PlayerPrefs::Reload();
    SvPlayer loaded;
    loaded.Load();
    EXPECT_EQ(loaded.cash, previous);
    EXPECT_EQ(Warnings(), 0);
    for (const auto& entry :
         std::filesystem::directory_iterator(StPlayerPrefs::FilePath("SvPlayer").parent_path())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << entry.path();
    }
}

}  // namespace
}  // namespace Quarn::Save
