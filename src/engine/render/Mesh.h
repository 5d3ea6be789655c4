#pragma once
// A triangle mesh as a model: vertices with optional normals and texture coordinates, three
// indices a triangle, and the box that bounds them. Meshes are built in code (Box and Cylinder
// make the placeholder shapes) and shared through std::shared_ptr<Mesh>.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace Quarn::Engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size

    Vector3 size() const { return extents * 2; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    bool Contains(Vector3 p) const;
    bool operator==(const Bounds&) const = default;
};

class Mesh {
public:
    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<int>& triangles() const { return triangles_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    // The smallest box holding every vertex; empty at the origin for a mesh without any.
    Bounds bounds() const { return bounds_; }

    // Replaces the whole mesh. Normals and texture coordinates are empty or one per vertex;
    // the indices come in threes, each naming a vertex; every vertex and normal is finite.
    // Anything else is refused with one error line and the mesh keeps what it had.
    bool SetData(std::vector<Vector3> vertices, std::vector<Vector3> normals,
                 std::vector<Vector2> uv, std::vector<int> triangles);
    // Empties the mesh.
    void Clear();
    // Normals from the triangles: each vertex gets the normalised sum of the faces it is part
    // of, weighted by their area (clockwise seen from the front, as the renderer draws them).
    void RecalculateNormals();

    // A box of this size about the origin, with its own vertices per face so that its edges
    // stay sharp.
    static std::shared_ptr<Mesh> Box(Vector3 size);
    // An upright cylinder about the origin with capped ends; segments (3 or more) around.
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 24);

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<int> triangles_;
    Bounds bounds_;
};

}  // namespace Quarn::Engine
