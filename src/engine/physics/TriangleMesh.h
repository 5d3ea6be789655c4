#pragma once
// A triangle mesh for colliders: vertices and, three to a triangle, indices into them. It never
// changes once made, so the colliders (and later the models) that use it share one copy.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace Quarn::Engine {

class TriangleMesh {
public:
    TriangleMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices)
        : vertices_(std::move(vertices)), indices_(std::move(indices)) {}

    static std::shared_ptr<const TriangleMesh> Create(std::vector<Vector3> vertices,
                                                      std::vector<std::uint32_t> indices) {
        return std::make_shared<const TriangleMesh>(std::move(vertices), std::move(indices));
    }

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    std::size_t triangleCount() const { return indices_.size() / 3; }

    // What makes the mesh unfit for a collider, or an empty string when it is fit: no
    // triangles, an index count not a multiple of 3, an index past the vertices or a
    // non-finite vertex.
    std::string Fault() const;

private:
    std::vector<Vector3> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace Quarn::Engine
