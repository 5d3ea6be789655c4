#pragma once
// Models of the content folder: glTF 2.0 files, ".glb" or ".gltf" (its buffers and pictures in
// data URIs or in files beside it, inside the content folder), used as templates. A level or a
// template names one as it names any template:
//
//   {"template": "models/Car.glb", "name": "Car", "position": [0, 0, 5]}
//
// The template's root is named after the file ("Car") and holds the model scene's root nodes
// as children, so a node is reached by its path like any child ("Body/WheelFrontLeft"). A node
// without a name is called "Node<index>". A node's mesh draws through a MeshRenderer on it; a
// mesh of several parts (primitives) puts its first part there and each further one on a child
// named "<node>:<k>" (k from 1). Each material becomes one shared Material: shader "Standard",
// or "Transparent" for alpha mode BLEND; "_Color" the base colour factor, "_MainTex" the base
// colour texture, "_Metallic" the metallic factor, "_Glossiness" one less the roughness, and
// "_Cull" 0 on a double-sided material. A part without a material gets the file's default one
// (white, metallic 1, roughness 1).
//
// The file's right-handed axes become ours by mirroring X (a model faces +Z in both, and looks
// the same), and its counter-clockwise front faces are turned into our clockwise ones; texture
// rows are flipped to ours (row 0 at the bottom). Only triangles are drawn: parts of other modes
// are skipped with a warning. Every index, range and count in the file is checked: a broken or
// hostile file is a SceneError naming the file and what is wrong.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Quarn::Engine {

struct ModelPart {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
};

struct ModelNode {
    std::string name;
    int parent = -1;  // an earlier node, or -1 for a child of the model's root
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};
    std::vector<ModelPart> parts;
};

// A decoded model: plain data, made on any thread.
struct ModelData {
    std::string path;
    std::vector<ModelNode> nodes;       // each after its parent
    std::vector<std::string> warnings;  // written to the log when the model is built
};

// Decodes a model file once per content folder and shares it; any thread (a level's models are
// decoded on the level loader's worker). A SceneError naming the file when it is refused or broken.
std::shared_ptr<const ModelData> LoadModel(std::string_view contentPath);
// Decodes the bytes of a model file; contentPath names it in errors and places its external
// files.
ModelData DecodeModel(std::string_view contentPath, std::span<const std::uint8_t> bytes);
// Builds the model's object tree, unwoken; main thread.
GameObject& BuildModel(const ModelData& model);

}  // namespace Quarn::Engine
