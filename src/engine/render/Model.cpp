/*
 * Turns a glTF file, text or binary, into a ModelData of nodes, meshes, materials and textures,
 * and builds game objects from it. LoadModel reads the bytes and caches the decoded result;
 * Decoder checks the JSON, runs tinygltf with file access limited to the model's folder, then
 * walks the node tree, decoding each mesh, material and picture when it is first needed. A broken
 * file throws a SceneError, while a feature that can be left out adds a warning, which BuildModel
 * logs. Coordinates are mirrored in X on the way. The .glb and .gltf extensions are registered at
 * start-up.
 */
#include "engine/render/Model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>  // the parser's writer needs it
#include <limits>
#include <nlohmann/json.hpp>

// The glTF parser is header-only and built here, on the system's JSON library, without its own
// picture decoder (pictures go through ours) and without its file access (ours keeps to the
// content folder).
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>

#include "engine/platform/FileLimits.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/Preload.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/world/World.h"

namespace Quarn::Engine {

namespace {
// Bounds of one model, far above what the game's own models need: a hostile file that claims
// more is refused before the memory is taken.
constexpr std::size_t kAccessorElements = std::size_t{1} << 24;
// Summed over the parts decoded for one model, while kAccessorElements bounds a single accessor. A
// mesh used by many nodes is decoded once and counts once.
constexpr std::size_t kModelVertices = std::size_t{1} << 24;
// Three for each of 16,777,216 triangles, 50,331,648 in all. One accessor stops at 16,777,216
// elements, so this total is passed only across several parts.
constexpr std::size_t kModelIndices = std::size_t{3} << 24;
constexpr std::size_t kNodes = std::size_t{1} << 16;
constexpr std::size_t kPartsPerMesh = 256;
// Objects the model's tree becomes: a node each, and one for each part of a mesh after its first.
constexpr std::size_t kObjects = std::size_t{1} << 17;
// Below the scene's own bound on nesting, so that a model placed deep in a level still fits.
constexpr int kNodeDepth = 128;
// Deeper JSON than any model file needs; the parser's extras reader recurses.
constexpr int kJsonNesting = 64;
// The largest byteStride glTF allows. It also bounds the span computed in Accessor: about 4.2 GB
// for the largest count, which a 64-bit size holds easily.
constexpr std::size_t kMaxStride = 252;

// Trailing line breaks and spaces go first, so they do not turn into a trailing semicolon; a
// message of two lines becomes "first;second".
std::string OneLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    std::replace(text.begin(), text.end(), '\n', ';');
    return text;
}

// Scans the characters once without recursion, so deep text cannot exhaust the stack here.
// Brackets inside strings do not count: {"a":["["]} gives 2.
int JsonNesting(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped whatever it is, so an escaped quote does
            // not end the string and an escaped backslash does not escape the quote after it.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// Reads four bytes, lowest first, whatever the machine's own byte order: 10 02 00 00 in hex gives
// 0x210, or 528. The caller makes sure that at + 4 does not pass the end.
std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | bytes[at + static_cast<std::size_t>(i)];
    return v;
}

// A binary file is known by its first four bytes and not by its extension; shorter input counts as
// text.
bool IsBinary(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
}

// The file's own view of its external files: paths inside the content folder, from the
// model's folder down.
struct Files {
    std::string base;  // the model's folder, as a content path ("" for the top)
    std::string refused;
    std::string linkedOut;  // why a file that a symbolic link takes outside was refused
    // Bytes read so far from external files, summed over the whole parse; the model file itself is
    // not added.
    std::uintmax_t read = 0;

    // The slash after base keeps out neighbours with a longer name: for base "models/car",
    // "models/car/skin.png" leaves "skin.png" and goes on, while "models/carpet/skin.png" is
    // refused. With an empty base the whole path is checked.
    bool Allowed(const std::string& path) const {
        std::string_view rest = path;
        if (!base.empty()) {
            if (!rest.starts_with(base + "/")) return false;
            rest.remove_prefix(base.size() + 1);
        }
        return !rest.empty() && rest.front() != '/' && !rest.starts_with("./") &&
               Resources::IsInsidePath(path);
    }
    // The parser also looks beside the working folder ("./..."): never ours to offer.
    void Refuse(const std::string& path) {
        // The first refusal is the one kept, for Parse to report.
        if (refused.empty() && !path.starts_with("./")) refused = path;
    }
};

// Tells the parser whether a file is there. A refused path also answers no, but is noted in Files,
// so that Parse can fail with the real reason and not with a file that seems missing.
bool FileExists(const std::string& path, void* user) {
    auto& files = *static_cast<Files*>(user);
    if (!files.Allowed(path)) {
        files.Refuse(path);
        return false;
    }
    std::error_code ec;
    try {
        return std::filesystem::is_regular_file(Content::Resolve(path), ec);
    } catch (const SceneError& e) {
        // The exception stops here and becomes a plain no; its text waits for Parse.
        if (files.linkedOut.empty()) files.linkedOut = e.what();
        return false;
    }
}

// The path is handed back unchanged, so no variable or home folder sign in it is expanded before
// Allowed sees it.
std::string ExpandFilePath(const std::string& path, void*) {
    return path;
}

// Makes the same path check as FileExists, so it does not depend on that having been asked first,
// and turns a SceneError into the parser's form of failure: false with a message.
bool ReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& path,
                   void* user) {
    auto& files = *static_cast<Files*>(user);
    if (!files.Allowed(path)) {
        files.Refuse(path);
        *err = "not a path inside the content folder";
        return false;
    }
    try {
        std::vector<std::uint8_t> bytes = Content::ReadBytes(path, FileLimits::kModelFile);
        // Each file may fit the limit on its own, so the sum is checked too: of two files that
        // each take 60% of the limit, the second is refused.
        files.read += bytes.size();
        if (files.read > FileLimits::kModelFile) {
            *err = "the model's files pass " + std::to_string(FileLimits::kModelFile >> 20) +
                   " MiB together";
            return false;
        }
        out->assign(bytes.begin(), bytes.end());
        return true;
    } catch (const SceneError& e) {
        *err = e.what();
        return false;
    }
}

bool WriteWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&,
                    void*) {
    *err = "models are never written";
    return false;
}

// Keeps the encoded bytes of a picture named by a URI; pictures are decoded by our own
// decoder, and those in buffer views are read from their checked view later (the parser hands
// those over unchecked).
bool KeepImageBytes(tinygltf::Image* image, int, std::string*, std::string*, int, int,
                    const unsigned char* bytes, int size, void*) {
    // A negative bufferView means the picture came from a URI. The result is true even when there
    // are no bytes, which leaves it to TextureOf to refuse the picture if a material uses it.
    if (image->bufferView < 0 && size > 0) image->image.assign(bytes, bytes + size);
    return true;
}

// Serves one Decode call: the caches, warnings and running totals belong to a single model and are
// not reset. It keeps a view of the bytes, so the caller's buffer must outlive it.
class Decoder {
public:
    Decoder(std::string_view path, std::span<const std::uint8_t> bytes)
        : path_(path), bytes_(bytes) {}

    ModelData Decode() {
        Parse();
        ModelData out;
        out.path = path_;
        // One slot per mesh, material and image, sized after Parse has filled model_ and before
        // Nodes needs them. The sizes do not change afterwards, so references to slots stay valid
        // during the walk.
        parts_.resize(model_.meshes.size());
        partsDone_.resize(model_.meshes.size());
        materials_.resize(model_.materials.size());
        textures_.resize(model_.images.size());
        Nodes(out);
        // Taken last, as the walk over the nodes is what decodes meshes and materials and so
        // gathers the warnings.
        out.warnings = std::move(warnings_);
        return out;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw SceneError(path_, 0, "", "", "", what);
    }

    void Warn(const std::string& what) { warnings_.push_back(what); }

    // The JSON text: all of a .gltf file, the first chunk of a .glb.
    std::string_view JsonText() const {
        if (!IsBinary(bytes_)) {
            return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
        }
        // A binary file starts with a 12-byte header, then the first chunk's length at byte 12 and
        // its kind at 16; its data starts at 20. Too short a file gives empty text, and the parser
        // is left to judge it.
        if (bytes_.size() < 20) return {};
        const std::size_t length = ReadU32(bytes_, 12);
        // Compared with what remains after byte 20, so no sum is needed: a 100-byte file can hold
        // a first chunk of up to 80 bytes.
        if (length > bytes_.size() - 20) return {};
        return {reinterpret_cast<const char*>(bytes_.data() + 20), length};
    }

    // A value that is not an object gives nullptr, as if the member were absent, so callers need
    // no type check of their own before looking.
    static const nlohmann::json* Member(const nlohmann::json& object, const char* name) {
        if (!object.is_object()) return nullptr;
        auto it = object.find(name);
        return it == object.end() ? nullptr : &*it;
    }

    // A size or offset of the JSON: absent reads as `absent`, anything but a whole number from 0
    // is refused.
    std::uint64_t Count(const nlohmann::json& object, const char* name, const std::string& what,
                        std::uint64_t absent) const {
        const nlohmann::json* v = Member(object, name);
        if (!v) return absent;
        // The JSON library keeps negative numbers and fractions as other kinds, so -4 and 4.0 are
        // both refused.
        if (!v->is_number_unsigned()) Fail(what + " has a bad \"" + name + "\"");
        return v->get<std::uint64_t>();
    }

    // The parser reads a picture from its buffer view without checking the view against its
    // buffer; the views of pictures are checked here first, against the lengths the buffers
    // declare (which the parser holds them to).
    void CheckImageViews(std::string_view text) const {
        const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) return;  // the parser reports it
        const nlohmann::json* images = Member(doc, "images");
        const nlohmann::json* views = Member(doc, "bufferViews");
        const nlohmann::json* buffers = Member(doc, "buffers");
        if (!images || !images->is_array()) return;
        for (std::size_t i = 0; i < images->size(); ++i) {
            const std::string what = "image " + std::to_string(i);
            const nlohmann::json* view = Member((*images)[i], "bufferView");
            // A picture without a view is not stored in a buffer view, so there is nothing to
            // check here.
            if (!view) continue;
            if (!view->is_number_unsigned() || !views || !views->is_array() ||
                view->get<std::uint64_t>() >= views->size()) {
                Fail(what + " names no buffer view");
            }
            const nlohmann::json& v = (*views)[view->get<std::size_t>()];
            const std::string viewName = "buffer view " + std::to_string(view->get<std::size_t>());
            // An absent buffer reads as the largest 64-bit number, so it fails the check below
            // like an index out of range.
            const std::uint64_t buffer = Count(v, "buffer", viewName, kNoBuffer);
            if (!buffers || !buffers->is_array() || buffer >= buffers->size())
                Fail(viewName + " names no buffer");
            const std::uint64_t bufferLength =
                Count((*buffers)[buffer], "byteLength", "buffer " + std::to_string(buffer), 0);
            const std::uint64_t offset = Count(v, "byteOffset", viewName, 0);
            const std::uint64_t length = Count(v, "byteLength", viewName, 0);
            // The first test keeps the subtraction from wrapping, and subtracting avoids a sum
            // that could overflow: in a buffer of 100 bytes, offset 90 leaves 10, so a length of
            // 20 is refused.
            if (offset > bufferLength || length > bufferLength - offset)
                Fail(viewName + " lies outside buffer " + std::to_string(buffer));
        }
    }
    static constexpr std::uint64_t kNoBuffer = std::numeric_limits<std::uint64_t>::max();

    // Fills model_ or fails. The order matters: the nesting check comes before both readers of the
    // JSON, and the picture views are checked before the parser reads through them.
    void Parse() {
        if (bytes_.size() > std::numeric_limits<unsigned int>::max())
            Fail("the file is too large for a model");
        const std::string_view text = JsonText();
        if (JsonNesting(text) > kJsonNesting)
            Fail("its JSON nests deeper than " + std::to_string(kJsonNesting));
        CheckImageViews(text);

        const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
        // Written with forward slashes, as Files::Allowed compares: "models/car/Car.gltf" gives
        // "models/car", and a file at the top gives an empty base.
        files_.base = folder.generic_string();
        tinygltf::TinyGLTF parser;
        // The callbacks get a pointer to files_, so what they note there can be read after the
        // parse.
        parser.SetFsCallbacks(
            {&FileExists, &ExpandFilePath, &ReadWholeFile, &WriteWholeFile, &files_});
        parser.SetImageLoader(&KeepImageBytes, nullptr);
        std::string err, warn;
        bool ok = false;
        try {
            if (IsBinary(bytes_)) {
                ok = parser.LoadBinaryFromMemory(&model_, &err, &warn, bytes_.data(),
                                                 static_cast<unsigned int>(bytes_.size()),
                                                 files_.base);
            } else {
                ok = parser.LoadASCIIFromString(
                    &model_, &err, &warn, reinterpret_cast<const char*>(bytes_.data()),
                    static_cast<unsigned int>(bytes_.size()), files_.base);
            }
        } catch (const std::exception& e) {
            // An exception becomes the same kind of failure as a false result, so the checks below
            // report both in one form.
            err = e.what();
            ok = false;
        }
        // The callbacks' notes are looked at before ok, because the parser can go on past a
        // picture it could not open and still report success.
        if (!files_.linkedOut.empty()) Fail("refused " + files_.linkedOut);
        if (!files_.refused.empty()) {
            Fail("refused \"" + files_.refused +
                 "\": a model's files lie inside the content folder, beside or below it");
        }
        if (!ok) Fail("not a glTF 2.0 model: " + OneLine(err.empty() ? warn : err));
        // A required extension changes how the file must be read, so the model is refused rather
        // than shown wrongly. One that is listed only as used does not stop it here.
        if (!model_.extensionsRequired.empty())
            Fail("it requires the extension " + model_.extensionsRequired.front());
    }

    // ---- accessors ----

    struct Elements {
        // Points into a buffer owned by model_, so it is good only while model_ stays unchanged.
        const std::uint8_t* data = nullptr;
        std::size_t count = 0;
        // Bytes from the start of one element to the start of the next, at least the size of an
        // element.
        std::size_t stride = 0;
        int componentType = 0;
        int components = 0;
        bool normalized = false;
    };

    // Bytes in one component; the 0 for any other type is what Accessor turns into an error.
    static std::size_t ComponentSize(int type) {
        switch (type) {
            case TINYGLTF_COMPONENT_TYPE_BYTE:
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return 1;
            case TINYGLTF_COMPONENT_TYPE_SHORT:
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                return 2;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                return 4;
            default:
                return 0;
        }
    }

    // The checked elements of an accessor of `components` per element (1 for a scalar).
    Elements Accessor(int index, int components, const std::string& what) const {
        const std::string name = what + " (accessor " + std::to_string(index) + ")";
        if (index < 0 || static_cast<std::size_t>(index) >= model_.accessors.size())
            Fail(what + " names accessor " + std::to_string(index) + ", which does not exist");
        const tinygltf::Accessor& a = model_.accessors[static_cast<std::size_t>(index)];
        if (a.sparse.isSparse) Fail(name + " is sparse, which models here may not be");
        // The parser numbers its vector types by their length, VEC2 as 2 up to VEC4 as 4, so the
        // component count serves as the type; a scalar needs its own constant.
        const int wantType = components == 1 ? TINYGLTF_TYPE_SCALAR : components;
        if (a.type != wantType)
            Fail(name + " is of type " + std::to_string(a.type) + ", not " +
                 (components == 1 ? std::string("SCALAR") : "VEC" + std::to_string(components)));
        const std::size_t size = ComponentSize(a.componentType);
        if (size == 0) Fail(name + " has an unknown component type");
        // From here on there is at least one element; a count of 0 would wrap in the count - 1
        // below.
        if (a.count == 0) Fail(name + " is empty");
        if (a.count > kAccessorElements)
            Fail(name + " claims " + std::to_string(a.count) + " elements, more than " +
                 std::to_string(kAccessorElements));
        if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= model_.bufferViews.size())
            Fail(name + " names buffer view " + std::to_string(a.bufferView) +
                 ", which does not exist");
        const tinygltf::BufferView& v = model_.bufferViews[static_cast<std::size_t>(a.bufferView)];
        const std::string viewName = "buffer view " + std::to_string(a.bufferView);
        if (v.buffer < 0 || static_cast<std::size_t>(v.buffer) >= model_.buffers.size())
            Fail(viewName + " names buffer " + std::to_string(v.buffer) + ", which does not exist");
        const std::vector<unsigned char>& buffer =
            model_.buffers[static_cast<std::size_t>(v.buffer)].data;
        if (v.byteOffset > buffer.size() || v.byteLength > buffer.size() - v.byteOffset)
            Fail(viewName + " lies outside buffer " + std::to_string(v.buffer));
        const std::size_t element = size * static_cast<std::size_t>(components);
        // A stride of 0 means tightly packed: elements of three floats then lie 12 bytes apart.
        const std::size_t stride = v.byteStride == 0 ? element : v.byteStride;
        if (stride < element || stride > kMaxStride)
            Fail(viewName + " has a stride of " + std::to_string(v.byteStride) + " bytes for " +
                 std::to_string(element) + "-byte elements");
        // count and stride are bounded above, so this cannot overflow.
        const std::size_t span = (a.count - 1) * stride + element;
        // The last element needs its own size and not a full stride: 3 elements of 12 bytes at
        // stride 16 span 2 * 16 + 12 = 44 bytes.
        if (a.byteOffset > v.byteLength || span > v.byteLength - a.byteOffset)
            Fail(name + " lies outside " + viewName);
        Elements e;
        e.data = buffer.data() + v.byteOffset + a.byteOffset;
        e.count = a.count;
        e.stride = stride;
        e.componentType = a.componentType;
        e.components = components;
        e.normalized = a.normalized;
        return e;
    }

    // Reads one number as a double, which holds every 32-bit integer and float exactly. Accessor
    // has checked the bounds, so i and c must lie below count and components. The copies go
    // through memcpy because an offset in the file need not be aligned for the type.
    static double Component(const Elements& e, std::size_t i, int c) {
        const std::uint8_t* p =
            e.data + i * e.stride + static_cast<std::size_t>(c) * ComponentSize(e.componentType);
        switch (e.componentType) {
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                std::int8_t v;
                std::memcpy(&v, p, 1);
                // Signed types reach one further below zero than above it: -128 / 127 is about
                // -1.008, which is raised to -1.
                return e.normalized ? std::max(v / 127.0, -1.0) : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return e.normalized ? *p / 255.0 : *p;
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                std::int16_t v;
                std::memcpy(&v, p, 2);
                return e.normalized ? std::max(v / 32767.0, -1.0) : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, p, 2);
                return e.normalized ? v / 65535.0 : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                std::uint32_t v;
                std::memcpy(&v, p, 4);
                return v;
            }
            // Floats are what is left, since Accessor refused the types that have no size.
            default: {
                float v;
                std::memcpy(&v, p, 4);
                return static_cast<double>(v);
            }
        }
    }

    // Floats of an attribute: float components, or normalised integers where `normalizedOk`.
    std::vector<float> Floats(int index, int components, const std::string& what,
                              bool normalizedOk) const {
        const Elements e = Accessor(index, components, what);
        // Unsigned 32-bit integers are left out even when normalised, as Component does not scale
        // them.
        if (e.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT &&
            !(normalizedOk && e.normalized &&
              e.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
            Fail(what + " (accessor " + std::to_string(index) + ") must hold floats");
        std::vector<float> out(e.count * static_cast<std::size_t>(components));
        for (std::size_t i = 0; i < e.count; ++i) {
            for (int c = 0; c < components; ++c) {
                const double v = Component(e, i, c);
                if (!std::isfinite(v))
                    Fail(what + " (accessor " + std::to_string(index) + ") element " +
                         std::to_string(i) + " is not finite");
                // Elements follow one another without gaps: component 1 of element 2 of a VEC3
                // goes to 2 * 3 + 1 = 7.
                out[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] =
                    static_cast<float>(v);
            }
        }
        return out;
    }

    // ---- meshes ----

    int Attribute(const tinygltf::Primitive& p, const char* name) const {
        auto it = p.attributes.find(name);
        // Absent is -2 and not -1, so that a -1 given as the accessor still reaches Accessor and
        // is refused there.
        return it == p.attributes.end() ? -2 : it->second;
    }

    // Builds one mesh from one primitive. Positions are read first, because their count n is what
    // the normals, texture coordinates and indices are checked against.
    std::shared_ptr<Mesh> Primitive(const tinygltf::Primitive& p, const std::string& what) {
        const int positionAt = Attribute(p, "POSITION");
        if (positionAt == -2) Fail(what + " has no POSITION");
        const std::vector<float> positions = Floats(positionAt, 3, what + " POSITION", false);
        const std::size_t n = positions.size() / 3;
        vertices_ += n;
        if (vertices_ > kModelVertices)
            Fail("the model has more than " + std::to_string(kModelVertices) + " vertices");
        std::vector<Vector3> vertices(n), normals;
        std::vector<Vector2> uv;
        // X is negated to go from glTF's right-handed axes to left-handed ones. The normals below
        // get the same change, or they would no longer fit the surface.
        for (std::size_t i = 0; i < n; ++i)
            vertices[i] = {-positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]};
        if (const int at = Attribute(p, "NORMAL"); at != -2) {
            const std::vector<float> f = Floats(at, 3, what + " NORMAL", false);
            if (f.size() / 3 != n)
                Fail(what + " has " + std::to_string(f.size() / 3) + " normals for " +
                     std::to_string(n) + " vertices");
            normals.resize(n);
            for (std::size_t i = 0; i < n; ++i)
                normals[i] = {-f[3 * i], f[3 * i + 1], f[3 * i + 2]};
        }
        if (const int at = Attribute(p, "TEXCOORD_0"); at != -2) {
            const std::vector<float> f = Floats(at, 2, what + " TEXCOORD_0", true);
            if (f.size() / 2 != n)
                Fail(what + " has " + std::to_string(f.size() / 2) + " texture coordinates for " +
                     std::to_string(n) + " vertices");
            uv.resize(n);
            // V is turned over, as glTF counts it from the top of the picture: 0.25 becomes 0.75.
            for (std::size_t i = 0; i < n; ++i) uv[i] = {f[2 * i], 1 - f[2 * i + 1]};
        }
        std::vector<int> triangles;
        // Only -1 means drawn without indices; a lower number goes on to Accessor, which refuses
        // it.
        if (p.indices >= 0 || p.indices < -1) {
            const Elements e = Accessor(p.indices, 1, what + " indices");
            if (e.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                e.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                e.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
                Fail(what + " indices (accessor " + std::to_string(p.indices) +
                     ") must be unsigned integers");
            triangles.resize(e.count);
            for (std::size_t i = 0; i < e.count; ++i) {
                const double v = Component(e, i, 0);
                // The types let through above are unsigned, so only the upper end needs a test. n
                // is at most 16,777,216, so an index below it fits in an int.
                if (v >= static_cast<double>(n))
                    Fail(what + " index " + std::to_string(i) + " is " +
                         std::to_string(static_cast<std::uint64_t>(v)) + ", outside its " +
                         std::to_string(n) + " vertices");
                triangles[i] = static_cast<int>(v);
            }
        } else {
            triangles.resize(n);
            // Without indices the vertices are taken in order, three to a triangle: 0 1 2, then 3
            // 4 5.
            for (std::size_t i = 0; i < n; ++i) triangles[i] = static_cast<int>(i);
        }
        if (triangles.size() % 3 != 0)
            Fail(what + " has " + std::to_string(triangles.size()) +
                 " indices, not whole triangles");
        // Counter-clockwise fronts, seen as they were before the mirroring, become our clockwise
        // ones.
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
            std::swap(triangles[i + 1], triangles[i + 2]);
        indices_ += triangles.size();
        if (indices_ > kModelIndices)
            Fail("the model has more than " + std::to_string(kModelIndices) + " indices");
        // Asked before the move below, which leaves normals in a state that no longer tells.
        const bool hasNormals = !normals.empty();
        auto mesh = std::make_shared<Mesh>();
        if (!mesh->SetData(std::move(vertices), std::move(normals), std::move(uv),
                           std::move(triangles)))
            Fail(what + " is not a mesh");
        // Comes after SetData, as it works from the stored triangles, whose corners are by then in
        // our order.
        if (!hasNormals) mesh->RecalculateNormals();
        return mesh;
    }

    // Gives a mesh's parts, decoded at the first call, so that nodes naming the same mesh share
    // its Mesh objects. The caller has checked meshIndex.
    const std::vector<ModelPart>& Parts(int meshIndex) {
        const auto m = static_cast<std::size_t>(meshIndex);
        // The flag is kept apart from the list because a mesh whose parts were all skipped has an
        // empty list, and would otherwise be decoded and warned about again for each node.
        if (partsDone_[m]) return parts_[m];
        // Setting this before the work does no harm: a failure below throws out of the whole
        // decode, so a half-filled list is not read again.
        partsDone_[m] = true;
        const tinygltf::Mesh& mesh = model_.meshes[m];
        const std::string meshName = "mesh " + std::to_string(meshIndex) +
                                     (mesh.name.empty() ? "" : " \"" + mesh.name + "\"");
        if (mesh.primitives.size() > kPartsPerMesh)
            Fail(meshName + " has more than " + std::to_string(kPartsPerMesh) + " parts");
        for (std::size_t k = 0; k < mesh.primitives.size(); ++k) {
            const tinygltf::Primitive& p = mesh.primitives[k];
            const std::string what = meshName + " part " + std::to_string(k);
            if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
                Warn(what + " is drawn in mode " + std::to_string(p.mode) +
                     ", not as triangles: skipped");
                continue;
            }
            ModelPart part;
            part.mesh = Primitive(p, what);
            // All parts of a mesh take the mesh's name; the objects made in BuildModel are named
            // after the node.
            part.mesh->name = mesh.name.empty() ? "Mesh" + std::to_string(meshIndex) : mesh.name;
            part.material = MaterialOf(p.material, what);
            parts_[m].push_back(std::move(part));
        }
        return parts_[m];
    }

    // ---- materials and textures ----

    float Factor(double v, const std::string& what) const {
        if (!std::isfinite(v)) Fail(what + " is not finite");
        return static_cast<float>(v);
    }

    std::shared_ptr<Material> MaterialOf(int index, const std::string& user) {
        // Parts without a material share one default, made at first need from glTF's default
        // values. Their roughness of 1 becomes a glossiness of 0.
        if (index == -1) {
            if (!defaultMaterial_) {
                defaultMaterial_ = std::make_shared<Material>("Standard");
                defaultMaterial_->name = "Default";
                defaultMaterial_->SetColor(Color::white());
                defaultMaterial_->SetFloat("_Metallic", 1);
                defaultMaterial_->SetFloat("_Glossiness", 0);
            }
            return defaultMaterial_;
        }
        if (index < 0 || static_cast<std::size_t>(index) >= model_.materials.size())
            Fail(user + " names material " + std::to_string(index) + ", which does not exist");
        // A reference into the cache, filled at the end of the method, so that parts naming the
        // same material get the same object.
        auto& slot = materials_[static_cast<std::size_t>(index)];
        if (slot) return slot;
        const tinygltf::Material& m = model_.materials[static_cast<std::size_t>(index)];
        const std::string what = "material " + std::to_string(index);
        const tinygltf::PbrMetallicRoughness& pbr = m.pbrMetallicRoughness;
        auto material =
            std::make_shared<Material>(m.alphaMode == "BLEND" ? "Transparent" : "Standard");
        material->name = m.name.empty() ? "Material" + std::to_string(index) : m.name;
        Color color = Color::white();
        if (!pbr.baseColorFactor.empty()) {
            if (pbr.baseColorFactor.size() != 4) Fail(what + " base colour needs 4 factors");
            color = {Factor(pbr.baseColorFactor[0], what + " base colour"),
                     Factor(pbr.baseColorFactor[1], what + " base colour"),
                     Factor(pbr.baseColorFactor[2], what + " base colour"),
                     Factor(pbr.baseColorFactor[3], what + " base colour")};
        }
        material->SetColor(color);
        // Factor comes first because clamp would let a NaN through.
        material->SetFloat(
            "_Metallic",
            std::clamp(Factor(pbr.metallicFactor, what + " metallic factor"), 0.0f, 1.0f));
        // Glossiness is roughness turned round: 0.25 gives 0.75, while 1.5 is first cut to 1 and
        // gives 0.
        material->SetFloat(
            "_Glossiness",
            1 - std::clamp(Factor(pbr.roughnessFactor, what + " roughness factor"), 0.0f, 1.0f));
        // Written for double-sided materials alone, so on the others HasProperty("_Cull") is
        // false.
        if (m.doubleSided) material->SetFloat("_Cull", 0);
        if (m.alphaMode == "MASK") Warn(what + " is cut out by alpha, which is drawn opaque here");
        if (pbr.baseColorTexture.index != -1) {
            if (pbr.baseColorTexture.texCoord != 0)
                Warn(what + " reads its texture through texture coordinates " +
                     std::to_string(pbr.baseColorTexture.texCoord) + "; set 0 is used");
            // For a texture without a readable kind of picture the result is null, and _MainTex is
            // then not added at all.
            if (auto texture = TextureOf(pbr.baseColorTexture.index, what))
                material->SetMainTexture(std::move(texture));
        }
        slot = material;
        return material;
    }

    // Cached by image and not by texture, so two textures that name the same picture share one
    // Texture2D.
    std::shared_ptr<Texture2D> TextureOf(int index, const std::string& user) {
        if (index < 0 || static_cast<std::size_t>(index) >= model_.textures.size())
            Fail(user + " names texture " + std::to_string(index) + ", which does not exist");
        const tinygltf::Texture& t = model_.textures[static_cast<std::size_t>(index)];
        const std::string what = "texture " + std::to_string(index);
        if (t.sampler < -1 ||
            (t.sampler >= 0 && static_cast<std::size_t>(t.sampler) >= model_.samplers.size()))
            Fail(what + " names sampler " + std::to_string(t.sampler) + ", which does not exist");
        if (t.source == -1) {
            Warn(what + " has no picture of a kind read here");
            return nullptr;
        }
        if (t.source < 0 || static_cast<std::size_t>(t.source) >= model_.images.size())
            Fail(what + " names image " + std::to_string(t.source) + ", which does not exist");
        auto& slot = textures_[static_cast<std::size_t>(t.source)];
        if (slot) return slot;
        const tinygltf::Image& image = model_.images[static_cast<std::size_t>(t.source)];
        const std::string imageName = "image " + std::to_string(t.source);
        // A picture from a URI has its bytes here, put there by KeepImageBytes; one in a buffer
        // view is taken from the buffer below. Either way this is a view of memory that model_
        // owns.
        std::span<const std::uint8_t> encoded = image.image;
        if (image.bufferView >= 0) {
            // Checked against its buffer's declared length before parsing; checked again here
            // against the bytes the buffer holds.
            if (static_cast<std::size_t>(image.bufferView) >= model_.bufferViews.size())
                Fail(imageName + " names no buffer view");
            const tinygltf::BufferView& v =
                model_.bufferViews[static_cast<std::size_t>(image.bufferView)];
            if (v.buffer < 0 || static_cast<std::size_t>(v.buffer) >= model_.buffers.size())
                Fail(imageName + " names no buffer");
            const auto& buffer = model_.buffers[static_cast<std::size_t>(v.buffer)].data;
            if (v.byteOffset > buffer.size() || v.byteLength > buffer.size() - v.byteOffset)
                Fail(imageName + " lies outside its buffer");
            encoded = std::span<const std::uint8_t>(buffer).subspan(v.byteOffset, v.byteLength);
        }
        // Reached, for one, when the file that the URI names could not be opened.
        if (encoded.empty())
            Fail(imageName + (image.uri.empty() ? "" : " (\"" + image.uri + "\")") +
                 " cannot be read");
        auto texture = std::make_shared<Texture2D>(1, 1);
        if (!texture->LoadImage(encoded))
            Fail(imageName + " is not a whole PNG or JPEG picture within the pixel budget");
        // Falls back in steps: the picture's own name, then the file name of its URI
        // ("skins/Red.png" gives "Red"), then the model's name with the image number ("Car-2"). A
        // colon marks a URI with a scheme, such as embedded data, which has no file name to take.
        texture->name =
            !image.name.empty() ? image.name
            : !image.uri.empty() && image.uri.find(':') == std::string::npos
                ? std::filesystem::path(image.uri).stem().string()
                : std::filesystem::path(path_).stem().string() + "-" + std::to_string(t.source);
        slot = texture;
        return texture;
    }

    // ---- nodes ----

    void Pose(const tinygltf::Node& node, ModelNode& out, const std::string& what) const {
        // True when the node gives the values; for absent ones it is false and out keeps its
        // defaults. Given values must have the right count and be finite.
        auto finite = [&](const std::vector<double>& values, std::size_t size, const char* name) {
            if (!values.empty() && values.size() != size)
                Fail(what + " needs " + std::to_string(size) + " numbers in its " + name);
            for (double v : values) {
                if (!std::isfinite(v)) Fail(what + " has a " + name + " that is not finite");
            }
            return !values.empty();
        };
        // A matrix takes precedence: once it is split into position, scale and rotation, the
        // node's separate values are not looked at.
        if (finite(node.matrix, 16, "matrix")) {
            // Mirrored in X on both sides; column-major.
            auto at = [&](int row, int col) {
                // An entry changes sign when exactly one of its row and column is X. The X
                // translation, at(0, 3), reads matrix[12] and is negated, while at(0, 0) keeps its
                // sign.
                const double sign = (row == 0) != (col == 0) ? -1 : 1;
                return static_cast<float>(sign * node.matrix[(static_cast<std::size_t>(col) * 4) +
                                                             static_cast<std::size_t>(row)]);
            };
            Vector3 axes[3];
            for (int c = 0; c < 3; ++c) axes[c] = {at(0, c), at(1, c), at(2, c)};
            out.position = {at(0, 3), at(1, 3), at(2, 3)};
            Vector3 scale{axes[0].Magnitude(), axes[1].Magnitude(), axes[2].Magnitude()};
            // Lengths lose the sign, so a mirroring matrix shows only in its determinant, and the
            // minus is put on X. Axes (2,0,0), (0,3,0) and (0,0,-4) give -24 and a scale of (-2,
            // 3, 4); a half turn about Y then restores all three.
            if (Vector3::Dot(Vector3::Cross(axes[0], axes[1]), axes[2]) < 0) scale.x = -scale.x;
            out.scale = scale;
            // An axis scaled to nothing has no direction to divide out, so the rotation then keeps
            // its default. The X axis is not needed, as forward and up settle the rotation.
            if (std::abs(scale.x) > 1e-12f && std::abs(scale.y) > 1e-12f &&
                std::abs(scale.z) > 1e-12f)
                out.rotation = Quaternion::LookRotation(axes[2] / scale.z, axes[1] / scale.y);
            return;
        }
        if (finite(node.translation, 3, "translation"))
            out.position = {static_cast<float>(-node.translation[0]),
                            static_cast<float>(node.translation[1]),
                            static_cast<float>(node.translation[2])};
        // Mirroring X reverses turns about Y and Z and leaves those about X alone, so y and z
        // change sign. The scale below needs no change.
        if (finite(node.rotation, 4, "rotation")) {
            const Quaternion q{
                static_cast<float>(node.rotation[0]), static_cast<float>(-node.rotation[1]),
                static_cast<float>(-node.rotation[2]), static_cast<float>(node.rotation[3])};
            // This is the squared length, so the quaternion must be longer than about 0.000001 to
            // be normalised.
            if (!(Quaternion::Dot(q, q) > 1e-12f)) Fail(what + " has a rotation of length 0");
            out.rotation = q.Normalized();
        }
        if (finite(node.scale, 3, "scale"))
            out.scale = {static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                         static_cast<float>(node.scale[2])};
    }

    // Writes the chosen scene's nodes to out as a flat list in which each parent comes before its
    // children. The links are checked first, then the tree is walked from its roots.
    void Nodes(ModelData& out) {
        const auto& nodes = model_.nodes;
        if (nodes.size() > kNodes)
            Fail("the model has " + std::to_string(nodes.size()) + " nodes, more than " +
                 std::to_string(kNodes));
        // The node that names each one as its child, or -1. All nodes are checked, even those the
        // chosen scene does not reach.
        std::vector<int> parent(nodes.size(), -1);
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            for (int c : nodes[i].children) {
                if (c < 0 || static_cast<std::size_t>(c) >= nodes.size())
                    Fail("node " + std::to_string(i) + " names child node " + std::to_string(c) +
                         ", which does not exist");
                auto& p = parent[static_cast<std::size_t>(c)];
                // With one parent at most per node, and roots that have none, the walk below
                // cannot enter a ring of nodes. A node that names itself is refused at once.
                if (p != -1 || static_cast<std::size_t>(c) == i)
                    Fail("node " + std::to_string(c) + " has more than one parent");
                p = static_cast<int>(i);
            }
        }
        std::vector<int> roots;
        if (model_.defaultScene < -1 ||
            (model_.defaultScene >= 0 &&
             static_cast<std::size_t>(model_.defaultScene) >= model_.scenes.size()))
            Fail("the default scene " + std::to_string(model_.defaultScene) + " does not exist");
        // A default scene of -1, for none named, falls to scene 0. A file without scenes shows
        // each node that is nobody's child.
        if (!model_.scenes.empty()) {
            roots = model_.scenes[static_cast<std::size_t>(std::max(model_.defaultScene, 0))].nodes;
        } else {
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                if (parent[i] == -1) roots.push_back(static_cast<int>(i));
            }
        }
        std::vector<bool> placed(nodes.size(), false);
        // Depth first without recursion, children in their order: (node, parent's output index,
        // depth).
        struct Step {
            int node, parent, depth;
        };
        std::vector<Step> stack;
        std::size_t objects = 0;
        // Pushed last to first, because the stack gives back the latest: roots 4 and 7 go in as 7,
        // 4 and come out as 4, 7.
        for (auto r = roots.rbegin(); r != roots.rend(); ++r) {
            if (*r < 0 || static_cast<std::size_t>(*r) >= nodes.size())
                Fail("the scene names node " + std::to_string(*r) + ", which does not exist");
            if (parent[static_cast<std::size_t>(*r)] != -1)
                Fail("the scene's root node " + std::to_string(*r) + " is a child of node " +
                     std::to_string(parent[static_cast<std::size_t>(*r)]));
            stack.push_back({*r, -1, 1});
        }
        while (!stack.empty()) {
            const Step s = stack.back();
            stack.pop_back();
            const auto i = static_cast<std::size_t>(s.node);
            // A child has a single parent, so what this catches is a root that the scene lists
            // twice.
            if (placed[i]) Fail("node " + std::to_string(i) + " is placed twice");
            placed[i] = true;
            if (s.depth > kNodeDepth)
                Fail("nodes nest more than " + std::to_string(kNodeDepth) + " deep");
            const tinygltf::Node& node = nodes[i];
            const std::string what = "node " + std::to_string(i);
            ModelNode n;
            n.name = node.name.empty() ? "Node" + std::to_string(i) : node.name;
            n.parent = s.parent;
            Pose(node, n, what);
            if (node.mesh != -1) {
                if (node.mesh < 0 || static_cast<std::size_t>(node.mesh) >= model_.meshes.size())
                    Fail(what + " names mesh " + std::to_string(node.mesh) +
                         ", which does not exist");
                // The list is copied, but the meshes and materials it points to stay shared among
                // the nodes that use them.
                n.parts = Parts(node.mesh);
            }
            // A node is an object even without parts, and its first part sits on it: no parts
            // count as 1, three parts as 3.
            objects += std::max<std::size_t>(n.parts.size(), 1);
            if (objects > kObjects)
                Fail("the model's tree has more than " + std::to_string(kObjects) + " objects");
            // The index this node is about to get, taken before the push; its children carry it as
            // their parent.
            const int at = static_cast<int>(out.nodes.size());
            out.nodes.push_back(std::move(n));
            for (auto c = node.children.rbegin(); c != node.children.rend(); ++c)
                stack.push_back({*c, at, s.depth + 1});
        }
    }

    std::string path_;
    std::span<const std::uint8_t> bytes_;
    Files files_;
    // Owns the buffers and picture bytes that the accessors and encoded pictures are read from.
    tinygltf::Model model_;
    std::vector<std::vector<ModelPart>> parts_;
    std::vector<bool> partsDone_;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<std::shared_ptr<Texture2D>> textures_;
    std::shared_ptr<Material> defaultMaterial_;
    std::vector<std::string> warnings_;
    // Running totals over the parts decoded so far, held against kModelVertices and kModelIndices.
    std::size_t vertices_ = 0, indices_ = 0;
};

// A static inside a function is built at the first call, so the cache is ready even if start-up
// code elsewhere asks for a model early.
AssetCache<const ModelData>& Models() {
    static AssetCache<const ModelData> cache;
    return cache;
}

// The pointer from LoadModel lives to the end of the full expression, so the model outlasts the
// BuildModel call.
GameObject& BuildTemplate(std::string_view contentPath) {
    return BuildModel(*LoadModel(contentPath));
}

// The returned pointer is let go; the call is made for the entry it leaves in the cache.
void PreloadModel(std::string_view contentPath) {
    LoadModel(contentPath);
}

// Runs while the program's statics are set up, and the constant exists for that effect. Both
// extensions lead to the same functions, as Decoder tells text from binary by the bytes.
const bool registered = [] {
    for (const char* ext : {".glb", ".gltf"}) {
        RegisterTemplateFiles(ext, BuildTemplate);
        Preload::Register(ext, PreloadModel);
    }
    return true;
}();
}  // namespace

// Decodes bytes already in memory and bypasses the cache. External files that the model names are
// still read through Content, so contentPath must be the model's real place.
ModelData DecodeModel(std::string_view contentPath, std::span<const std::uint8_t> bytes) {
    return Decoder(contentPath, bytes).Decode();
}

// The lambda reads and decodes when the cache calls for it. The result is const because callers
// share it.
std::shared_ptr<const ModelData> LoadModel(std::string_view contentPath) {
    return Models().Get(contentPath, [](std::string_view path) {
        const std::vector<std::uint8_t> bytes = Content::ReadBytes(path, FileLimits::kModelFile);
        return std::make_shared<const ModelData>(DecodeModel(path, bytes));
    });
}

// Makes a new tree on each call, while meshes and materials stay those of the model, so trees
// built from one model share them.
GameObject& BuildModel(const ModelData& model) {
    // Logged at each build and not while decoding, so a cached model repeats its warnings.
    for (const std::string& w : model.warnings) Debug::LogWarning(model.path + ": " + w);
    GameObject& root = GameObject::Create(std::filesystem::path(model.path).stem().string());
    try {
        // Objects by node index. A parent's entry must be set before its child asks for it, so
        // model.nodes has to list parents first, as Decoder does.
        std::vector<GameObject*> made(model.nodes.size());
        for (std::size_t i = 0; i < model.nodes.size(); ++i) {
            const ModelNode& n = model.nodes[i];
            GameObject& g = GameObject::Create(n.name);
            Transform& parent = n.parent < 0
                                    ? root.transform()
                                    : made[static_cast<std::size_t>(n.parent)]->transform();
            g.transform().SetParent(&parent, false);
            // Set after the parent, since these values are relative to it.
            g.transform().SetLocalPosition(n.position);
            g.transform().SetLocalRotation(n.rotation);
            g.transform().SetLocalScale(n.scale);
            for (std::size_t k = 0; k < n.parts.size(); ++k) {
                GameObject* holder = &g;
                // Part 0 goes on the node's own object; each later part gets a child object
                // without a pose of its own, named like "Door:1".
                if (k > 0) {
                    holder = &GameObject::Create(n.name + ":" + std::to_string(k));
                    holder->transform().SetParent(&g.transform(), false);
                }
                auto& renderer = holder->AddComponent<MeshRenderer>();
                renderer.SetMesh(n.parts[k].mesh);
                renderer.SetSharedMaterial(n.parts[k].material);
            }
            made[i] = &g;
        }
    } catch (...) {
        // A failure part-way destroys the root, under which the finished nodes hang, and passes
        // the same exception on.
        DestroyImmediate(root);
        throw;
    }
    return root;
}

}  // namespace Quarn::Engine
