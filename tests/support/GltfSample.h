/*
 * Fills a binary buffer and a JSON document that points into it by offset, then packs both on
 * demand as a binary file or as text with the buffer embedded. Packing reads the public `doc` and
 * `bin` at the time of the call, so a test alters them after construction and before `Glb` or
 * `Gltf`. Offsets and lengths inside `doc` are fixed at construction and do not follow later
 * changes to `bin`.
 */
#pragma once
// A small glTF model for the loader's tests, built in memory so that each test can break one
// thing of it: a quad mesh of two parts (a painted, textured one and a see-through one) on a
// node "Body" with a child "Wheel", and a node "Lamp" placed by a matrix.
//
//   accessors: 0 positions, 1 normals, 2 texture coordinates, 3 indices (unsigned short)
//   buffer views: 0..3 for those, 4 the picture (a 2 x 2 PNG)
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/image/Texture.h"

namespace Quarn::Engine::Testing {

struct GltfSample {
    nlohmann::json doc;
    std::vector<std::uint8_t> bin;

    GltfSample() : GltfSample(1) {}

    // `copies` repeats the quad's vertices and indices that many times (a large model).
    explicit GltfSample(int copies) {
        const float positions[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
        const float normals[] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
        // V runs against y, since glTF puts the texture origin at the top left: the corner at (0,
        // 0) gets (0, 1).
        const float uv[] = {0, 1, 1, 1, 1, 0, 0, 0};
        // Two triangles share the diagonal 0-2, both counter-clockwise seen from +z, in agreement
        // with the normals.
        const std::uint16_t indices[] = {0, 1, 2, 0, 2, 3};
        // `copies` must be at least 1: `n` is unsigned, and the `n - 1` used for the largest z
        // would wrap at 0.
        const auto n = static_cast<std::size_t>(copies);
        std::vector<float> pos, nor, tex;
        std::vector<std::uint32_t> idx;
        for (std::size_t c = 0; c < n; ++c) {
            // Every third value is a z, so copy c lies in the plane z = c; three copies reach z =
            // 2.
            for (int i = 0; i < 12; ++i) pos.push_back(positions[i] + (i % 3 == 2 ? c : 0));
            nor.insert(nor.end(), std::begin(normals), std::end(normals));
            tex.insert(tex.end(), std::begin(uv), std::end(uv));
            // Each copy has four vertices of its own, so copy 2 uses 8, 9, 10, 8, 10, 11.
            for (auto i : indices) idx.push_back(static_cast<std::uint32_t>(i + 4 * c));
        }
        nlohmann::json views = nlohmann::json::array();
        // Appends a block and records its view. Padding comes before the offset is read, so each
        // view starts on a multiple of 4. The order of the calls sets the view numbers that the
        // accessors and the image name. One copy puts positions at 0, normals at 48, texture
        // coordinates at 96, indices at 128 and the picture at 140.
        auto add = [&](const void* data, std::size_t size) {
            while (bin.size() % 4) bin.push_back(0);
            views.push_back({{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", size}});
            const auto* p = static_cast<const std::uint8_t*>(data);
            bin.insert(bin.end(), p, p + size);
        };
        add(pos.data(), pos.size() * 4);
        add(nor.data(), nor.size() * 4);
        add(tex.data(), tex.size() * 4);
        std::vector<std::uint16_t> idx16(idx.begin(), idx.end());
        // Also picks the indices' `componentType` below; the two must agree or a loader misreads
        // the bytes. The 16-bit list is built either way, but its values may be cut short for many
        // copies, so it is used for a single one only.
        const bool wide = copies > 1;
        if (wide) {
            add(idx.data(), idx.size() * 4);
        } else {
            add(idx16.data(), idx16.size() * 2);
        }
        Texture2D picture(2, 2);
        picture.SetPixel32(0, 0, {255, 0, 0, 255});
        picture.SetPixel32(1, 1, {0, 0, 255, 255});
        const std::vector<std::uint8_t> png = picture.EncodeToPNG();
        add(png.data(), png.size());
        while (bin.size() % 4) bin.push_back(0);
        const std::size_t vertices = 4 * n;
        // A brace list made up of pairs that start with a string becomes a JSON object, other
        // lists become arrays, so the nesting depth matters. "Wheel" is reached through "Body",
        // not as a scene root. Its rotation has unit length (0.36 + 0.64 = 1), and the
        // column-major matrix of "Lamp" ends with its translation 4, 5, 6.
        doc = {
            {"asset", {{"version", "2.0"}}},
            {"scene", 0},
            {"scenes", {{{"nodes", {0, 2}}}}},
            {"nodes",
             {{{"name", "Body"}, {"mesh", 0}, {"children", {1}}, {"translation", {1, 2, 3}}},
              {{"name", "Wheel"},
               {"mesh", 0},
               {"rotation", {0, 0.6f, 0, 0.8f}},
               {"scale", {2, 2, 2}}},
              {{"name", "Lamp"}, {"matrix", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1}}}}},
            {"meshes",
             {{{"name", "Quad"},
               {"primitives",
                {{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}, {"TEXCOORD_0", 2}}},
                  {"indices", 3},
                  {"material", 0}},
                 {{"attributes", {{"POSITION", 0}}}, {"indices", 3}, {"material", 1}}}}}}},
            {"materials",
             {{{"name", "Paint"},
               {"pbrMetallicRoughness",
                {{"baseColorFactor", {0.8, 0.1, 0.1, 1}},
                 {"metallicFactor", 0.25},
                 {"roughnessFactor", 0.75},
                 {"baseColorTexture", {{"index", 0}}}}}},
              {{"name", "Glass"},
               {"alphaMode", "BLEND"},
               {"doubleSided", true},
               {"pbrMetallicRoughness", {{"baseColorFactor", {1, 1, 1, 0.5}}}}}}},
            {"textures", {{{"source", 0}, {"sampler", 0}}}},
            {"samplers", {nlohmann::json::object()}},
            {"images", {{{"bufferView", 4}, {"mimeType", "image/png"}, {"name", "Checker"}}}},
            {"accessors",
             {{{"bufferView", 0},
               {"componentType", 5126},
               {"count", vertices},
               {"type", "VEC3"},
               {"min", {0, 0, 0}},
               {"max", {1, 1, n - 1}}},
              {{"bufferView", 1}, {"componentType", 5126}, {"count", vertices}, {"type", "VEC3"}},
              {{"bufferView", 2}, {"componentType", 5126}, {"count", vertices}, {"type", "VEC2"}},
              {{"bufferView", 3},
               {"componentType", wide ? 5125 : 5123},
               {"count", 6 * n},
               {"type", "SCALAR"}}}},
            {"buffers", {{{"byteLength", bin.size()}}}},
        };
        doc["bufferViews"] = std::move(views);
    }

    std::vector<std::uint8_t> Glb() const {
        // Chunks must fill whole groups of 4 bytes; JSON is padded with spaces, which a parser
        // skips, where the buffer uses zeros.
        std::string json = doc.dump();
        while (json.size() % 4) json.push_back(' ');
        std::vector<std::uint8_t> out;
        // Writes the low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02
        // 01.
        auto u32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        out.insert(out.end(), {'g', 'l', 'T', 'F'});
        u32(2);
        // The total counts the 12-byte header and 8 bytes ahead of each chunk: 1000 bytes of JSON
        // and 400 of buffer give 1428.
        u32(static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
        u32(static_cast<std::uint32_t>(json.size()));
        out.insert(out.end(), {'J', 'S', 'O', 'N'});
        out.insert(out.end(), json.begin(), json.end());
        u32(static_cast<std::uint32_t>(bin.size()));
        out.insert(out.end(), {'B', 'I', 'N', 0});
        out.insert(out.end(), bin.begin(), bin.end());
        return out;
    }

    // The text form with its buffer in a data URI.
    std::string Gltf() const {
        // Works on a copy, so `doc` gets no `uri` and a later `Glb` still refers to its own binary
        // chunk.
        nlohmann::json d = doc;
        d["buffers"][0]["uri"] = "data:application/octet-stream;base64," + Base64(bin);
        return d.dump();
    }

    // Three bytes form 24 bits, written as four digits of 6 bits; a short last group is filled
    // with '='. The bytes 77, 97 give 19, 22, 4 and so "TWE=". Empty input gives an empty string.
    static std::string Base64(const std::vector<std::uint8_t>& bytes) {
        static const char* digits =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        for (std::size_t i = 0; i < bytes.size(); i += 3) {
            std::uint32_t v = static_cast<std::uint32_t>(bytes[i]) << 16;
            if (i + 1 < bytes.size()) v |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
            if (i + 2 < bytes.size()) v |= bytes[i + 2];
            out += digits[(v >> 18) & 63];
            out += digits[(v >> 12) & 63];
            out += i + 1 < bytes.size() ? digits[(v >> 6) & 63] : '=';
            out += i + 2 < bytes.size() ? digits[v & 63] : '=';
        }
        return out;
    }
};

}  // namespace Quarn::Engine::Testing
