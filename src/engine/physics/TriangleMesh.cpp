/*
 * Checks whether the mesh data can serve a collider, and describes the first problem found in
 * words.
 */
#include "engine/physics/TriangleMesh.h"

#include <cmath>

namespace Quarn::Engine {

std::string TriangleMesh::Fault() const {
    if (indices_.empty()) return "the mesh has no triangles";
    if (indices_.size() % 3 != 0)
        return "its " + std::to_string(indices_.size()) + " indices are not a multiple of 3";
    for (std::size_t i = 0; i < indices_.size(); ++i) {
        // Indices count from 0, so with 4 vertices an index of 4 already fails. They are unsigned
        // and need no check below zero.
        if (indices_[i] >= vertices_.size())
            return "index " + std::to_string(i) + " is " + std::to_string(indices_[i]) +
                   ", past its " + std::to_string(vertices_.size()) + " vertices";
    }
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        Vector3 v = vertices_[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return "vertex " + std::to_string(i) + " is not finite";
    }
    return {};
}

}  // namespace Quarn::Engine
