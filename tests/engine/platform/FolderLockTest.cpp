#include <gtest/gtest.h>

#include "engine/platform/FolderLock.h"
#include "support/TempDir.h"

namespace Quarn::Engine {
namespace {

using Testing::TempDir;
using Outcome = FolderLock::Outcome;

// Each lock opens the file afresh, so two in one process stand for two processes.
TEST(FolderLock, OneHolderAtATimeAndTheFolderFreeOnceItLetsGo) {
    TempDir dir;
    FolderLock first, second;
    EXPECT_EQ(first.TryLock(dir.path(), "game.lock").outcome, Outcome::Held);
    EXPECT_TRUE(first.Held());
    EXPECT_EQ(second.TryLock(dir.path(), "game.lock").outcome, Outcome::InUse);
    EXPECT_FALSE(second.Held());

    FolderLock moved = std::move(first);  // the lock goes with it
    EXPECT_EQ(second.TryLock(dir.path(), "game.lock").outcome, Outcome::InUse);
    moved.Release();
    EXPECT_EQ(second.TryLock(dir.path(), "game.lock").outcome, Outcome::Held);

    const FolderLock::Result missing = FolderLock().TryLock(dir / "none", "game.lock");
    EXPECT_EQ(missing.outcome, Outcome::Failed);
    EXPECT_EQ(missing.cause, "No such file or directory");
}

}  // namespace
}  // namespace Quarn::Engine
