/*
 * Checks that resource names resolve to text files below content/resources and nowhere else. SetUp
 * builds a small folder tree and makes it the content root; the tests then look names up without
 * an extension.
 */
#include <gtest/gtest.h>

#include "engine/platform/FileSystem.h"
#include "engine/scene/Resources.h"
#include "support/TempDir.h"

namespace Quarn::Engine {
namespace {

using Testing::TempDir;

class ResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        const auto content = dir / "content";
        FileSystem::CreateDirectories(content / "resources/Sub");
        FileSystem::WriteFileAtomic(content / "resources/InfoIdPlatform.xml",
                                    std::string_view("<ids/>"));
        FileSystem::WriteFileAtomic(content / "resources/Both.txt", std::string_view("text"));
        FileSystem::WriteFileAtomic(content / "resources/Both.xml", std::string_view("<xml/>"));
        FileSystem::WriteFileAtomic(content / "resources/Sub/Inner.txt", std::string_view("in"));
        // Both secret files really exist, one beside the resources folder and one above content.
        // "../secret" and "../../secret" would find them if a name could leave the folder, so a
        // refusal is not just a missing file.
        FileSystem::WriteFileAtomic(content / "secret.txt", std::string_view("outside"));
        FileSystem::WriteFileAtomic(dir / "secret.txt", std::string_view("outside"));
        Resources::SetContentRoot(content);
    }
    TempDir dir;
};

TEST_F(ResourcesTest, NamesFindTxtFirstThenXml) {
    EXPECT_EQ(Resources::LoadText("InfoIdPlatform"), "<ids/>");
    EXPECT_EQ(Resources::LoadText("Both"), "text");
    EXPECT_EQ(Resources::LoadText("Sub/Inner"), "in");
    EXPECT_FALSE(Resources::LoadText("Missing"));
    EXPECT_FALSE(Resources::LoadText("Sub"));  // a folder is no resource
}

TEST_F(ResourcesTest, NamesThatLeaveTheFolderAreRefused) {
    // The length 14 keeps the zero character and what follows it. Without it the string would end
    // at "Both", which is a real resource and would be found.
    const std::string escapes[] = {
        "../secret",
        "../../secret",
        "Sub/../../secret",
        (dir / "secret").string(),
        "/etc/hostname",
        "..\\secret",
        std::string("Both\0../secret", 14),
        "",
        "Sub/",
    };
    for (const auto& name : escapes) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Resources::LoadText(name));
        EXPECT_FALSE(Resources::Find(name));
    }
}

}  // namespace
}  // namespace Quarn::Engine
