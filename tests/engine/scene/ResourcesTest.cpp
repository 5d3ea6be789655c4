/*
 * Checks how a resource name without its extension becomes a file under content/resources, and
 * which names and links are refused. The fixture builds a small content folder, with files of the
 * same name inside and outside it as bait, and sets it as the root. That one call also serves
 * Content::Resolve, which some tests run on the same paths. Where Resources gives an empty result,
 * Resolve throws a SceneError.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/FileLimits.h"
#include "engine/platform/FileSystem.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace Quarn::Engine {
namespace {

using Testing::TempDir;

class ResourcesTest : public testing::Test {
protected:
    // The two secret.txt files lie one and two levels above resources. They can be read, so a name
    // that got out would return "outside" and fail its test, where a missing file would hide the
    // escape.
    void SetUp() override {
        const auto content = dir / "content";
        FileSystem::CreateDirectories(content / "resources/Sub");
        FileSystem::WriteFileAtomic(content / "resources/InfoIdPlatform.xml",
                                    std::string_view("<ids/>"));
        FileSystem::WriteFileAtomic(content / "resources/Both.txt", std::string_view("text"));
        FileSystem::WriteFileAtomic(content / "resources/Both.xml", std::string_view("<xml/>"));
        FileSystem::WriteFileAtomic(content / "resources/Sub/Inner.txt", std::string_view("in"));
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
    // The name with a zero byte needs its length of 14 spelled out, 4 for "Both", 1 for the zero
    // and 9 for the rest; without it the string would end at the zero and be the valid name
    // "Both".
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

// The path's text stays inside, but a symbolic link on its way leads out.
TEST_F(ResourcesTest, LinksOutOfTheContentFolderAreRefusedAndLinksWithinItFollowed) {
    namespace fs = std::filesystem;
    const fs::path content = dir / "content";
    // Out leads to a file beyond the content folder, and Away to the whole folder above it, so
    // "Away/secret" crosses a link in the middle of its path.
    fs::create_symlink(dir / "secret.txt", content / "resources/Out.txt");
    fs::create_symlink(dir.path(), content / "resources/Away");
    // A relative link starts from the folder it lies in, so this one reaches content/secret.txt.
    // That is outside resources but inside content, and for links the content folder is the
    // border, although the name "../secret" is refused.
    fs::create_symlink("../secret.txt", content / "resources/In.txt");
    fs::create_symlink("Sub", content / "resources/Alias");
    Testing::LogCapture log;
    for (const char* name : {"Out", "Away/secret"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Resources::LoadText(name));
        EXPECT_THROW(Content::Resolve(std::string("resources/") + name + ".txt"), SceneError);
    }
    EXPECT_TRUE(log.Has(LogType::Error, "Resources: refused " +
                                            (content / "resources/Out.txt").string() +
                                            ": a symbolic link takes it outside the content "
                                            "folder, to " +
                                            (dir / "secret.txt").string()));
    // The loop above already proved that this path throws; this part checks the exact wording.
    try {
        Content::Resolve("resources/Out.txt");
    } catch (const SceneError& e) {
        EXPECT_EQ(std::string(e.what()), "resources/Out.txt: a symbolic link takes " +
                                             (content / "resources/Out.txt").string() +
                                             " outside the content folder, to " +
                                             (dir / "secret.txt").string());
    }
    EXPECT_EQ(Resources::LoadText("In"), "outside");  // content/secret.txt, inside after all
    EXPECT_EQ(Resources::LoadText("Alias/Inner"), "in");
    // The path comes back as it was asked for, through Alias, and not as the link's target.
    EXPECT_EQ(Content::Resolve("resources/Alias/Inner.txt"), content / "resources/Alias/Inner.txt");
    // A file yet to be made is judged by the part of its path that exists.
    EXPECT_NO_THROW(Content::Resolve("resources/Alias/New.txt"));
    // New.txt does not exist, but Away does and leads out, which is enough to refuse it.
    EXPECT_THROW(Content::Resolve("resources/Away/New.txt"), SceneError);

    // A content folder reached through a link of its own is no way out.
    fs::create_symlink(content, dir / "linked");
    // The root is now itself a link, so root and file have to be compared after links are followed
    // in both; otherwise even Sub/Inner would seem to lie outside.
    Resources::SetContentRoot(dir / "linked");
    EXPECT_EQ(Resources::LoadText("Sub/Inner"), "in");
    EXPECT_FALSE(Resources::LoadText("Out"));
    // Nor is a folder beside it whose name starts the same.
    fs::create_directories(dir / "content2");
    std::ofstream(dir / "content2/x.txt") << "beside";
    // The target's path begins with the text of the content folder's path, so a plain prefix
    // comparison would let it in; folder names have to be compared whole.
    fs::create_symlink(dir / "content2/x.txt", content / "resources/Beside.txt");
    EXPECT_FALSE(Resources::LoadText("Beside"));
}

TEST_F(ResourcesTest, AResourceOverTheLimitIsRefusedFromItsSizeWithAnErrorLine) {
    const std::filesystem::path big = dir / "content/resources/Big.xml";
    std::ofstream(big) << "<a/>";
    // 3 shifted by 30 is 3 GiB, too much for a 32-bit int, hence the wider type.
    std::filesystem::resize_file(big, std::uintmax_t{3} << 30);  // sparse: costs no disk
    Testing::LogCapture log;
    EXPECT_FALSE(Resources::LoadText("Big"));
    EXPECT_TRUE(log.Has(LogType::Error, "Resources: cannot read " + big.string() +
                                            ": 3 GiB, over the limit of 4 MiB"));
    // A file of exactly the limit is still read, so the limit itself is allowed.
    std::filesystem::resize_file(big, FileLimits::kTextResource);
    EXPECT_TRUE(Resources::LoadText("Big"));
}

}  // namespace
}  // namespace Quarn::Engine
