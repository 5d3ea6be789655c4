// Models from glTF files as templates: what a file becomes, the forms it may come in, and the
// broken and hostile files that must be load errors.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <future>

#include "engine/platform/FileSystem.h"
#include "engine/render/Model.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Preload.h"
#include "support/GltfSample.h"
#include "support/WorldFixture.h"

namespace Quarn::Engine::Testing {
namespace {

using Json = nlohmann::json;

// Adds the steps that the tests share: put bytes in the content folder, load a level that holds
// one model, and reach a renderer by its path.
class ModelTest : public WorldTest {
protected:
    // Parent folders are made first, so a path may name a new one. A failed ASSERT leaves only
    // this helper, not the test that called it.
    void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        std::filesystem::create_directories((content / path).parent_path());
        ASSERT_TRUE(FileSystem::WriteFileAtomic(content / path, bytes));
    }

    // The path is pasted into the JSON as it is, so it must need no escaping. The name and
    // position come from the level and apply to the model's root object.
    GameObject& LoadModelLevel(const std::string& model) {
        auto roots = LoadText(R"({"objects": [{"template": ")" + model +
                              R"(", "name": "Car", "position": [0, 0, 5]}]})");
        return *roots.at(0);
    }

    // For paths that must exist and have a renderer: the result is a reference, so there is no way
    // to answer "none". Tests for something absent call Find or GetComponent themselves.
    static MeshRenderer& RendererAt(GameObject& root, const std::string& path) {
        Transform* t = root.transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        auto* r = t->gameObject().GetComponent<MeshRenderer>();
        EXPECT_NE(r, nullptr) << path;
        return *r;
    }
};

// Compares axis by axis, so a failure shows which one is off.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST_F(ModelTest, AGlbBecomesATemplateOfNodesMeshesAndMaterials) {
    WriteBytes("models/Car.glb", GltfSample().Glb());
    GameObject& car = LoadModelLevel("models/Car.glb");
    EXPECT_EQ(car.name, "Car");
    ExpectNear(car.transform().localPosition(), {0, 0, 5});

    // Mirrored in X into our left-handed axes.
    Transform* body = car.transform().Find("Body");
    ASSERT_NE(body, nullptr);
    ExpectNear(body->localPosition(), {-1, 2, 3});
    Transform* wheel = car.transform().Find("Body/Wheel");
    ASSERT_NE(wheel, nullptr);
    const Quaternion r = wheel->localRotation();
    // Mirroring in X reverses a turn about Y, so y changes sign and w keeps its own. The values
    // form a unit quaternion: 0.36 + 0.64 = 1.
    EXPECT_NEAR(r.y, -0.6f, 1e-5f);
    EXPECT_NEAR(r.w, 0.8f, 1e-5f);
    ExpectNear(wheel->localScale(), {2, 2, 2});
    Transform* lamp = car.transform().Find("Lamp");
    ASSERT_NE(lamp, nullptr);
    ExpectNear(lamp->localPosition(), {-4, 5, 6});
    // A node without a mesh still becomes an object, so that its place in the tree is kept, but it
    // gets no renderer.
    EXPECT_EQ(lamp->gameObject().GetComponent<MeshRenderer>(), nullptr);

    MeshRenderer& paint = RendererAt(car, "Body");
    const auto& mesh = *paint.mesh();
    ASSERT_EQ(mesh.vertexCount(), 4);
    ExpectNear(mesh.vertices()[1], {-1, 0, 0});
    ExpectNear(mesh.normals()[1], {0, 0, 1});
    EXPECT_FLOAT_EQ(mesh.uv()[0].y, 0);  // rows flipped: the file's top is our bottom
    EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 2, 1, 0, 3, 2}));  // clockwise fronts
    const auto& material = *paint.sharedMaterial();
    EXPECT_EQ(material.name, "Paint");
    EXPECT_EQ(material.shader(), "Standard");
    EXPECT_NEAR(material.color().r, 0.8f, 1e-6f);
    EXPECT_FLOAT_EQ(material.GetFloat("_Metallic"), 0.25f);
    EXPECT_FLOAT_EQ(material.GetFloat("_Glossiness"), 0.25f);
    EXPECT_FALSE(material.HasProperty("_Cull"));
    ASSERT_TRUE(material.mainTexture());
    EXPECT_EQ(material.mainTexture()->name, "Checker");
    EXPECT_EQ(material.mainTexture()->width(), 2);

    // The mesh's second part on a child; a part without normals gets them from its faces.
    MeshRenderer& glass = RendererAt(car, "Body/Body:1");
    // Part 0 sits on the node's own object. Part 1 goes on a child named after the node and the
    // part's number, hence "Body:1".
    EXPECT_EQ(glass.sharedMaterial()->shader(), "Transparent");
    EXPECT_FLOAT_EQ(glass.sharedMaterial()->GetFloat("_Cull"), 0);
    ASSERT_EQ(glass.mesh()->normals().size(), 4u);
    ExpectNear(glass.mesh()->normals()[0], {0, 0, 1});

    // Nodes of one mesh share it, and every instance shares the template's.
    EXPECT_EQ(RendererAt(car, "Body/Wheel").mesh(), paint.mesh());
    GameObject& second = LoadModelLevel("models/Car.glb");
    // These compare identity, not content: a second decode of the same file would give equal data
    // in other objects and fail here.
    EXPECT_EQ(RendererAt(second, "Body").mesh(), paint.mesh());
    EXPECT_EQ(RendererAt(second, "Body").sharedMaterial(), paint.sharedMaterial());
}

TEST_F(ModelTest, TextFilesCarryTheirBuffersAndPicturesInDataUrisOrBesideThem) {
    GltfSample sample;
    WriteContent("models/Inline.gltf", sample.Gltf());

    // A deep copy, so the changes below leave the sample as it was.
    Json beside = sample.doc;
    // The URI is relative to the model's own folder, so this one leads to models/parts/Car.bin.
    beside["buffers"][0]["uri"] = "parts/Car.bin";
    WriteBytes("models/parts/Car.bin", sample.bin);
    // Three pixels wide, where the picture inside the sample is two, so the width checked at the
    // end tells which of them was read.
    Texture2D picture(3, 1);
    WriteBytes("models/Checker.png", picture.EncodeToPNG());
    // Replaces the whole image entry, so nothing of the embedded picture's description is left
    // beside the URI.
    beside["images"][0] = {{"uri", "Checker.png"}};
    WriteContent("models/Beside.gltf", beside.dump());

    for (const char* path : {"models/Inline.gltf", "models/Beside.gltf"}) {
        SCOPED_TRACE(path);
        GameObject& car = LoadModelLevel(path);
        EXPECT_EQ(RendererAt(car, "Body/Wheel").mesh()->vertexCount(), 4);
        EXPECT_TRUE(RendererAt(car, "Body").sharedMaterial()->mainTexture());
    }
    EXPECT_EQ(LoadModel("models/Beside.gltf")->nodes[0].parts[0].material->mainTexture()->width(),
              3);
}

TEST_F(ModelTest, PartsThatAreNotTrianglesAreSkippedWithAWarning) {
    GltfSample sample;
    // Only part 1 changes. Part 0 must still load, which shows that a skip costs the one part and
    // not the mesh or the file.
    sample.doc["meshes"][0]["primitives"][1]["mode"] = 1;  // lines
    WriteBytes("models/Lines.glb", sample.Glb());
    GameObject& car = LoadModelLevel("models/Lines.glb");
    EXPECT_EQ(car.transform().Find("Body/Body:1"), nullptr);
    EXPECT_NE(RendererAt(car, "Body").mesh(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "models/Lines.glb: mesh 0 \"Quad\" part 1 is drawn in mode 1"));
}

// The sample's text with its buffer (else carried as data) and its picture in the files named.
std::string WithFiles(const GltfSample& sample, const char* buffer, const char* image) {
    Json doc = sample.doc;
    // Without a buffer name the bytes travel inside the text, and without an image name the
    // sample's own picture stays. Each case can thus put a single outside reference to the test.
    doc["buffers"][0]["uri"] =
        buffer ? buffer : "data:application/octet-stream;base64," + GltfSample::Base64(sample.bin);
    if (image) doc["images"][0] = {{"uri", image}};
    return doc.dump();
}

TEST_F(ModelTest, FilesOutsideTheContentFolderAreRefused) {
    GltfSample sample;
    std::filesystem::create_directories(content / "secret");
    // A good buffer lies where the first two cases point, so they cannot fail merely because the
    // file is missing.
    WriteBytes("secret/Car.bin", sample.bin);
    // The refused text is the URI joined to the model's folder after percent decoding:
    // %2e%2e/secret/Car.bin gives models/../secret/Car.bin. That path would end up inside the
    // content folder and is refused even so. A leading slash is joined like any other name, giving
    // models//etc/hostname.
    const struct {
        const char* buffer;
        const char* image;
        const char* refused;
    } cases[] = {
        {"../secret/Car.bin", nullptr, "models/../secret/Car.bin"},
        {"%2e%2e/secret/Car.bin", nullptr, "models/../secret/Car.bin"},
        {nullptr, "/etc/hostname", "models//etc/hostname"},
        {nullptr, "../../outside.png", "models/../../outside.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        const std::string text = WithFiles(sample, c.buffer, c.image);
        try {
            // No models/Car.gltf exists on disk. The name serves for messages and as the base for
            // relative URIs, while the content comes from the bytes given.
            DecodeModel("models/Car.gltf",
                        {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
            ADD_FAILURE() << "loaded";
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find("models/Car.gltf: refused \"" +
                                                 std::string(c.refused) + "\""),
                      std::string::npos)
                << e.what();
        }
    }
}

// A symbolic link in the content folder is followed only while it stays inside.
TEST_F(ModelTest, LinksThatLeadOutOfTheContentFolderAreRefused) {
    GltfSample sample;
    TempDir outside;
    // The files outside are sound ones, so a load that followed the links would succeed and be
    // reported as a failure.
    ASSERT_TRUE(FileSystem::WriteFileAtomic(outside / "Car.bin", sample.bin));
    ASSERT_TRUE(
        FileSystem::WriteFileAtomic(outside / "Checker.png", Texture2D(2, 2, false).EncodeToPNG()));
    WriteBytes("secret/Car.bin", sample.bin);
    std::filesystem::create_directories(content / "models");
    std::filesystem::create_symlink(outside / "Car.bin", content / "models/Out.bin");
    std::filesystem::create_symlink(outside / "Checker.png", content / "models/Out.png");
    std::filesystem::create_symlink(outside.path(), content / "models/away");
    // A link's relative target counts from the folder that holds the link, so this leads to
    // secret/Car.bin in the content folder. A ".." is allowed here in the link's target, though
    // not in a URI.
    std::filesystem::create_symlink("../secret/Car.bin", content / "models/In.bin");
    // In away/Car.bin the file itself is an ordinary one and the link is a folder on the way to
    // it, so checking the last name alone would not be enough.
    const struct {
        const char* buffer;
        const char* image;
        const char* refused;  // nothing: it loads
    } cases[] = {
        {"Out.bin", nullptr, "models/Out.bin"},
        {"away/Car.bin", nullptr, "models/away/Car.bin"},
        {nullptr, "Out.png", "models/Out.png"},
        {"In.bin", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buffer ? c.buffer : c.image);
        const std::string text = WithFiles(sample, c.buffer, c.image);
        const std::span<const std::uint8_t> bytes{
            reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
        if (!c.refused) {
            EXPECT_NO_THROW(DecodeModel("models/Car.gltf", bytes));
            continue;
        }
        try {
            DecodeModel("models/Car.gltf", bytes);
            ADD_FAILURE() << "loaded";
        } catch (const SceneError& e) {
            const std::string what = e.what();
            // Position 0 means that the message opens with the model's name and the refused path.
            EXPECT_EQ(what.find("models/Car.gltf: refused " + std::string(c.refused)), 0u) << what;
            EXPECT_NE(what.find("outside the content folder"), std::string::npos) << what;
        }
    }
}

TEST_F(ModelTest, BrokenFilesAreLoadErrorsNamingTheFileAndTheFault) {
    using Mutation = std::function<void(Json&, std::vector<std::uint8_t>&)>;
    const auto nan = std::nanf("");
    // Some numbers are chosen to overflow 32-bit sums. An offset of 4294967292 is 2^32 - 4, so
    // adding the 48 bytes of four positions would wrap to 44 and seem to fit. A count of 2^30
    // times 12 bytes is 3 * 2^32, which would wrap to 0.
    const struct {
        const char* message;
        // Edits the JSON or the binary data before they are packed. The vertex data fills 48 * 2 +
        // 32 = 128 bytes and the indices after it take two bytes each, so the byte at 128 + 4 is
        // the low one of index 2. A position takes 12 bytes, so byte 12 begins element 1.
        Mutation mutate;
    } cases[] = {
        {"POSITION (accessor 0) lies outside buffer view 0",
         [](Json& d, auto&) { d["accessors"][0]["count"] = 5; }},
        {"POSITION (accessor 0) lies outside buffer view 0",
         [](Json& d, auto&) { d["accessors"][0]["byteOffset"] = 4294967292u; }},
        {"POSITION (accessor 0) claims 1073741824 elements",
         [](Json& d, auto&) { d["accessors"][0]["count"] = 1u << 30; }},
        {"POSITION (accessor 0) is of type 2, not VEC3",
         [](Json& d, auto&) { d["accessors"][0]["type"] = "VEC2"; }},
        {"POSITION (accessor 0) must hold floats",
         [](Json& d, auto&) { d["accessors"][0]["componentType"] = 5121; }},
        {"buffer view 0 has a stride of 8 bytes for 12-byte elements",
         [](Json& d, auto&) { d["bufferViews"][0]["byteStride"] = 8; }},
        {"buffer view 0 lies outside buffer 0",
         [](Json& d, auto&) { d["bufferViews"][0]["byteOffset"] = 1u << 20; }},
        {"buffer view 0 names buffer 7", [](Json& d, auto&) { d["bufferViews"][0]["buffer"] = 7; }},
        {"part 0 indices (accessor 3) must be unsigned integers",
         [](Json& d, auto&) { d["accessors"][3]["componentType"] = 5122; }},
        {"part 0 has 5 indices, not whole triangles",
         [](Json& d, auto&) { d["accessors"][3]["count"] = 5; }},
        {"part 0 index 2 is 9, outside its 4 vertices",
         [](Json&, auto& bin) { bin[48 * 2 + 32 + 4] = 9; }},
        {"POSITION (accessor 0) element 1 is not finite",
         [nan](Json&, auto& bin) { std::memcpy(&bin[12], &nan, 4); }},
        {"part 0 POSITION names accessor 42, which does not exist",
         [](Json& d, auto&) { d["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 42; }},
        {"part 1 has no POSITION",
         [](Json& d, auto&) { d["meshes"][0]["primitives"][1]["attributes"].erase("POSITION"); }},
        {"node 0 names mesh 9, which does not exist",
         [](Json& d, auto&) { d["nodes"][0]["mesh"] = 9; }},
        {"node 0 names child node 99", [](Json& d, auto&) { d["nodes"][0]["children"] = {99}; }},
        {"node 0 has more than one parent",
         [](Json& d, auto&) { d["nodes"][0]["children"] = {0}; }},
        {"node 1 has more than one parent",
         [](Json& d, auto&) { d["nodes"][2]["children"] = {1}; }},
        {"the scene's root node 0 is a child of node 1",
         [](Json& d, auto&) { d["nodes"][1]["children"] = {0}; }},
        {"the scene names node 5, which does not exist",
         [](Json& d, auto&) {
             // Node 0 is a valid root and comes first, so the fault is found only if the whole
             // list is checked.
             d["scenes"][0]["nodes"] = {0, 5};
         }},
        {"node 0 has a rotation of length 0",
         [](Json& d, auto&) {
             // Such a rotation cannot be brought to unit length: dividing by 0 would spread NaN
             // through the transforms.
             d["nodes"][0]["rotation"] = {0, 0, 0, 0};
         }},
        {"part 0 names material 5, which does not exist",
         [](Json& d, auto&) { d["meshes"][0]["primitives"][0]["material"] = 5; }},
        {"material 0 names texture 4, which does not exist",
         [](Json& d, auto&) {
             d["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"]["index"] = 4;
         }},
        {"texture 0 names image 3, which does not exist",
         [](Json& d, auto&) { d["textures"][0]["source"] = 3; }},
        {"texture 0 names sampler 2, which does not exist",
         [](Json& d, auto&) { d["textures"][0]["sampler"] = 2; }},
        {"image 0 names no buffer view", [](Json& d, auto&) { d["images"][0]["bufferView"] = 9; }},
        {"buffer view 4 lies outside buffer 0",
         [](Json& d, auto&) { d["bufferViews"][4]["byteLength"] = 1u << 20; }},
        {"image 0 is not a whole PNG or JPEG picture",
         [](Json& d, auto&) { d["images"][0]["bufferView"] = 0; }},
        {"its JSON nests deeper than 64",
         [](Json& d, auto&) {
             // Wraps a number in 100 arrays, past the limit of 64. It hangs under "extras", which
             // glTF leaves to applications, so the limit has to hold for the whole text and not
             // just for the parts a model uses.
             Json deep = 0;
             for (int i = 0; i < 100; ++i) deep = Json::array({std::move(deep)});
             d["extras"] = std::move(deep);
         }},
        {"the default scene 3 does not exist", [](Json& d, auto&) { d["scene"] = 3; }},
        {"nodes nest more than 128 deep",
         [](Json& d, auto&) {
             // A chain in which node i has the single child i + 1 and node 200 ends it, 201 levels
             // in all. Every child exists and has one parent, so depth is the only fault.
             d["nodes"] = Json::array();
             for (int i = 0; i < 200; ++i) d["nodes"].push_back({{"children", {i + 1}}});
             d["nodes"].push_back(Json::object());
             d["scenes"][0]["nodes"] = {0};
         }},
        {"the model's tree has more than 131072 objects",
         [](Json& d, auto&) {
             // Copied before the list is emptied on the next line, since the part is taken from
             // that list.
             const Json part = d["meshes"][0]["primitives"][1];
             d["meshes"][0]["primitives"] = Json::array();
             for (int i = 0; i < 256; ++i) d["meshes"][0]["primitives"].push_back(part);
             d["nodes"] = d["scenes"][0]["nodes"] = Json::array();
             // Each node makes 256 objects, its own and 255 children for the other parts, so 600
             // nodes make 153600, over the limit of 131072. All of them use one mesh, so a small
             // file asks for a huge tree.
             for (int i = 0; i < 600; ++i) {
                 d["nodes"].push_back({{"mesh", 0}});
                 d["scenes"][0]["nodes"].push_back(i);
             }
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // A new sample each round, so that no case inherits the damage of the one before.
        GltfSample sample;
        // Packing follows the change, so the container is built around the altered content and the
        // fault lies within it.
        c.mutate(sample.doc, sample.bin);
        const std::vector<std::uint8_t> glb = sample.Glb();
        try {
            DecodeModel("models/Broken.glb", glb);
            ADD_FAILURE() << "loaded";
        } catch (const SceneError& e) {
            EXPECT_EQ(e.file, "models/Broken.glb");
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(ModelTest, DamagedContainersAreLoadErrorsAndALevelNamesTheModel) {
    const std::vector<std::uint8_t> glb = GltfSample().Glb();
    // In turn: nothing at all, a file cut soon after its 12-byte header and the 8-byte head of its
    // first chunk, one that lacks its last 8 bytes, and text that starts like JSON and breaks off.
    const std::vector<std::vector<std::uint8_t>> damaged = {
        {},
        {glb.begin(), glb.begin() + 30},
        {glb.begin(), glb.end() - 8},
        {'{', '"', 'a'},
    };
    for (const auto& bytes : damaged) {
        EXPECT_THROW(DecodeModel("models/Broken.glb", bytes), SceneError);
    }
    // This time the bytes go to disk, because a level finds its model by path.
    WriteBytes("models/Broken.glb", damaged[1]);
    WriteContent("levels/Test.json", R"({"objects": [
  {"template": "models/Broken.glb", "name": "Car"}]})");
    try {
        BuildScene(ParseSceneFile("levels/Test.json"), 0);
        ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_EQ(e.file, "levels/Test.json");
        EXPECT_EQ(e.line, 2);
        EXPECT_NE(std::string(e.what()).find("broken template reference: models/Broken.glb: "),
                  std::string::npos)
            << e.what();
    }
    // A failed load must leave no half-built objects in the world.
    EXPECT_TRUE(world.Roots().empty());
}

// Holds the level loader's worker at a text naming a ".gate" file until the test opens it.
std::promise<void> reached, opened;
// Runs on the worker. A promise can be set just once and hands out its future just once, so the
// level may contain only one text that leads here.
void WaitAtGate(std::string_view) {
    reached.set_value();
    opened.get_future().wait();
}

TEST_F(ModelTest, ALevelsModelsAndPicturesDecodeOnTheWorkerWhileFramesRun) {
    Preload::Register(".gate", WaitAtGate);
    Time::SetClock(std::make_unique<WallClock>());
    WriteBytes("models/Big.glb", GltfSample(20000).Glb());
    Texture2D picture(4, 4);
    WriteBytes("pictures/Paint.png", picture.EncodeToPNG());
    // The level names this material and only the material names the picture, so the worker must
    // follow references from file to file to decode it in time.
    WriteContent("materials/Paint.json",
                 R"({"shader": "Standard", "textures": {"_MainTex": "pictures/Paint.png"}})");
    WriteContent("build.json", R"({"levels": ["levels/Big.json"]})");
    // The gate must stay last. The worker takes the texts in order, so placed earlier it would
    // stop before the model or the picture was decoded, and removing the files would then break
    // the load.
    WriteContent("levels/Big.json", R"({"objects": [
  {"template": "models/Big.glb", "name": "Big"},
  {"name": "Sign", "components": [
    {"type": "MeshRenderer", "mesh": {"box": [1, 1, 1]}, "materials": ["materials/Paint.json"]}]},
  {"name": "Gate.gate"}]})");
    // Gives the number 0 passed to LoadAsync its meaning: the first level in build.json.
    Levels::LoadBuildList();

    auto op = Levels::LoadAsync(0);
    const std::int64_t start = Time::frameCount();
    // These frames must pass while the load is pending. The worker cannot finish before the gate
    // opens, so isDone has to be false after them, however fast the machine.
    for (int i = 0; i < 5; ++i) world.Frame();
    EXPECT_EQ(Time::frameCount(), start + 5);
    EXPECT_FALSE(op->isDone);
    // The worker, at the gate, is past the model and the picture: the level is built without
    // their files.
    ASSERT_EQ(reached.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_FALSE(op->isDone);
    std::filesystem::remove(content / "models/Big.glb");
    std::filesystem::remove(content / "pictures/Paint.png");
    // Lets the worker go on. The frames below must keep running, since the level is finished in
    // the course of them.
    opened.set_value();
    // A load that hangs ends the loop after 60 seconds and fails the next check, rather than
    // holding up the run for good.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!op->isDone && std::chrono::steady_clock::now() < deadline) world.Frame();
    ASSERT_TRUE(op->isDone);
    ASSERT_FALSE(op->failed) << op->error;

    GameObject* big = world.Find("Big");
    ASSERT_NE(big, nullptr);
    const auto& mesh = *RendererAt(*big, "Body/Wheel").mesh();
    // Four vertices for each of the 20000 asked for: 4 * 20000 = 80000.
    EXPECT_EQ(mesh.vertexCount(), 80000);
    // The last vertex shows that the data was read to its end. Near 19999 neighbouring floats lie
    // about 0.002 apart, so with a tolerance of 1e-5 the value has to be exact.
    ExpectNear(mesh.vertices().back(), {0, 1, 19999});
    auto* sign = world.Find("Sign")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(sign->sharedMaterial()->mainTexture());
    // Four is the width of the picture written above, so the texture came from that file, by then
    // deleted.
    EXPECT_EQ(sign->sharedMaterial()->mainTexture()->width(), 4);
}

}  // namespace
}  // namespace Quarn::Engine::Testing
