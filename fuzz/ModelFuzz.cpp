// Model files: any bytes, as a .glb or a .gltf (the loader tells them apart by their first
// bytes), either decode into a model whose every mesh is whole or give a load error. The content
// folder is one that does not exist, so the files a model names are never found.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/render/Model.h"
#include "engine/scene/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Quarn::Engine;
    static const bool ready = [] {
        Content::SetRoot("/nonexistent/tarnwick-fuzz-content");
        return true;
    }();
    (void)ready;
    try {
        const ModelData model = DecodeModel("models/Fuzz.glb", std::span(data, size));
        for (const ModelNode& node : model.nodes) {
            if (node.parent >= static_cast<int>(&node - model.nodes.data())) __builtin_trap();
            for (const ModelPart& part : node.parts) {
                for (int index : part.mesh->triangles()) {
                    if (index < 0 || index >= part.mesh->vertexCount()) __builtin_trap();
                }
            }
        }
    } catch (const SceneError&) {
    }
    return 0;
}
