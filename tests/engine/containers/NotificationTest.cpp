// Callback lists changed from inside their own handlers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/containers/Notification.h"

namespace Quarn::Engine {
namespace {

TEST(Notification, AHandlerMayRemoveItselfOrAddOthersAndStillUseWhatItHolds) {
    CallbackList<int> list;
    std::vector<std::string> heard;
    const int owner = 0;
    const int others = 0;
    // Long enough that the text lives outside the handler's own storage.
    const std::string name = "a handler with a name too long for any small buffer";
    list.Add(&owner, [&list, &heard, &owner, &others, name](int n) {
        list.Remove(&owner);
        // Enough new handlers to make the list grow while this one runs.
        for (int i = 0; i < 64; ++i) list.Add(&others, [&heard](int) { heard.push_back("new"); });
        heard.push_back(name + " " + std::to_string(n));
    });
    list.Raise(1);
    EXPECT_EQ(heard, std::vector<std::string>{name + " 1"});
    heard.clear();
    list.Raise(2);
    EXPECT_EQ(heard.size(), 64u);
    EXPECT_EQ(list.Count(), 64);
}

TEST(Notification, AClassWideOneKeepsItsBuiltInSubscriber) {
    Notification<> classWide;
    int calls = 0;
    const int owner = 0;
    classWide.Add(&owner, [&calls] { ++calls; });
    EXPECT_EQ(classWide.Count(), 2);
    classWide.Raise();
    classWide.Remove(&owner);
    classWide.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(classWide.Count(), 1);
    EXPECT_TRUE(classWide.Empty());
}

}  // namespace
}  // namespace Quarn::Engine
