/*
 * Checks and stores triangle data, derives bounds and normals from it, and builds box and cylinder
 * shapes. SetData is the one way in for new geometry: the shape builders fill plain arrays and
 * hand them over, and RecalculateNormals relies on the indices having been checked there.
 * Triangles wind clockwise seen from the front in a left-handed frame, and both the shapes and the
 * normals depend on that.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"

namespace Quarn::Engine {
namespace {

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Why the data cannot make a mesh, or empty when it can.
std::string Refusal(const std::vector<Vector3>& vertices, const std::vector<Vector3>& normals,
                    const std::vector<Vector2>& uv, const std::vector<int>& triangles) {
    const std::size_t n = vertices.size();
    // The counts are compared first because the loop below reads normals[i] and uv[i] for each
    // vertex.
    if (!normals.empty() && normals.size() != n)
        return std::to_string(normals.size()) + " normals for " + std::to_string(n) + " vertices";
    if (!uv.empty() && uv.size() != n)
        return std::to_string(uv.size()) + " texture coordinates for " + std::to_string(n) +
               " vertices";
    if (triangles.size() % 3 != 0)
        return std::to_string(triangles.size()) + " indices, not a multiple of 3";
    for (std::size_t i = 0; i < n; ++i) {
        if (!Finite(vertices[i])) return "vertex " + std::to_string(i) + " is not finite";
        if (!normals.empty() && !Finite(normals[i]))
            return "normal " + std::to_string(i) + " is not finite";
        if (!uv.empty() && !(std::isfinite(uv[i].x) && std::isfinite(uv[i].y)))
            return "texture coordinate " + std::to_string(i) + " is not finite";
    }
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        // The sign is tested before the cast, which would turn -1 into a huge number. With 3
        // vertices an index of 3 is refused as outside 0..2; with none, the signed arithmetic
        // prints 0..-1.
        if (triangles[i] < 0 || static_cast<std::size_t>(triangles[i]) >= n)
            return "index " + std::to_string(i) + " is " + std::to_string(triangles[i]) +
                   ", outside 0.." + std::to_string(static_cast<long long>(n) - 1);
    }
    return {};
}

Bounds BoundsOf(const std::vector<Vector3>& vertices) {
    if (vertices.empty()) return {};
    // Starting from the first vertex rather than from zero keeps the origin out of the box: x
    // values from 2 to 6 give a centre of 4 and an extent of 2.
    Vector3 lo = vertices.front(), hi = vertices.front();
    for (Vector3 v : vertices) {
        for (int axis = 0; axis < 3; ++axis) {
            lo[axis] = std::min(lo[axis], v[axis]);
            hi[axis] = std::max(hi[axis], v[axis]);
        }
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace

// Points on the faces count as inside.
bool Bounds::Contains(Vector3 p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Mesh::SetData(std::vector<Vector3> vertices, std::vector<Vector3> normals,
                   std::vector<Vector2> uv, std::vector<int> triangles) {
    // Everything is checked before the first member changes, so a refusal leaves the old mesh
    // whole.
    std::string why = Refusal(vertices, normals, uv, triangles);
    if (!why.empty()) {
        Debug::LogError("Mesh.SetData on \"" + name + "\": refused (" + why + ")");
        return false;
    }
    vertices_ = std::move(vertices);
    normals_ = std::move(normals);
    uv_ = std::move(uv);
    triangles_ = std::move(triangles);
    // Measured from the member, because the parameter has been moved from by now.
    bounds_ = BoundsOf(vertices_);
    return true;
}

// The name stays.
void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    triangles_.clear();
    bounds_ = {};
}

// The cross product's length is twice the triangle's area, so adding the raw products weights
// large faces more. For a (0,0,0), b (0,1,0), c (1,0,0) it is (0,0,-1), facing a viewer who looks
// along +Z. The sums go into a fresh array that replaces the old normals at the end.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> sum(vertices_.size());
    for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        const auto a = static_cast<std::size_t>(triangles_[t]);
        const auto b = static_cast<std::size_t>(triangles_[t + 1]);
        const auto c = static_cast<std::size_t>(triangles_[t + 2]);
        // Clockwise in a left-handed frame: the cross product of the two edges faces the viewer.
        Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        sum[a] += face;
        sum[b] += face;
        sum[c] += face;
    }
    for (Vector3& n : sum) n = n.Normalized();
    normals_ = std::move(sum);
}

std::shared_ptr<Mesh> Mesh::Box(Vector3 size) {
    const Vector3 h = size * 0.5f;
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    // Each face: its normal and two axes along it, with up x right along the normal.
    struct Face {
        Vector3 normal, right, up;
    };
    const Face faces[] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        // Index of this face's first vertex: the second face starts at 4 and gets the indices 4,
        // 7, 6 and 4, 6, 5.
        const int first = static_cast<int>(vertices.size());
        for (int corner = 0; corner < 4; ++corner) {
            const float u = corner == 1 || corner == 2 ? 1.0f : 0.0f;
            const float v = corner >= 2 ? 1.0f : 0.0f;
            // The normal plus or minus the two axes is a corner of a cube from -1 to 1, which
            // Scale brings to size. For size (2,4,6), corner 0 of the +X face is (1,-1,-1) and
            // becomes (1,-2,-3).
            Vector3 p = f.normal + f.right * (u * 2 - 1) + f.up * (v * 2 - 1);
            vertices.push_back(Vector3::Scale(p, h));
            normals.push_back(f.normal);
            uv.push_back({u, v});
        }
        // Corners run 0 bottom left, 1 bottom right, 2 top right, 3 top left: clockwise from
        // the front is 0, 3, 2 and 0, 2, 1.
        for (int i : {0, 3, 2, 0, 2, 1}) triangles.push_back(first + i);
    }
    auto mesh = std::make_shared<Mesh>();
    // Named before SetData so that a refusal, as for a size that is not finite, names the shape;
    // the mesh then comes back empty.
    mesh->name = "Box";
    mesh->SetData(std::move(vertices), std::move(normals), std::move(uv), std::move(triangles));
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    // Fewer than 3 segments enclose no volume, so smaller counts are raised to 3.
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    // Appends to the three arrays together, which keeps them one entry per vertex, and returns the
    // new index.
    auto add = [&](Vector3 p, Vector3 n, Vector2 t) {
        vertices.push_back(p);
        normals.push_back(n);
        uv.push_back(t);
        return static_cast<int>(vertices.size()) - 1;
    };
    // The side: a ring at each end, with the seam's vertices twice so the texture wraps once.
    for (int s = 0; s <= segments; ++s) {
        const float u = static_cast<float>(s) / static_cast<float>(segments);
        const float angle = u * 2 * Mathf::PI;
        const Vector3 out{std::cos(angle), 0, std::sin(angle)};
        add(out * radius + Vector3{0, -h, 0}, out, {u, 0});
        add(out * radius + Vector3{0, h, 0}, out, {u, 1});
    }
    for (int s = 0; s < segments; ++s) {
        // The rings were added bottom then top, so step s owns vertices 2s and 2s + 1. With 24
        // segments the last quad uses 46 to 49, the final pair being the seam's second copy.
        const int b0 = s * 2, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        for (int i : {b0, t1, b1, b0, t0, t1}) triangles.push_back(i);
    }
    // The caps: a centre and a ring each.
    for (float side : {1.0f, -1.0f}) {
        const Vector3 n{0, side, 0};
        const int centre = add(n * h, n, {0.5f, 0.5f});
        for (int s = 0; s < segments; ++s) {
            const float a0 = static_cast<float>(s) / static_cast<float>(segments) * 2 * Mathf::PI;
            const float a1 =
                static_cast<float>(s + 1) / static_cast<float>(segments) * 2 * Mathf::PI;
            // The rim gets vertices of its own because its normals point along the axis, while
            // those of the side point outwards.
            const int i0 = add({std::cos(a0) * radius, side * h, std::sin(a0) * radius}, n,
                               {0.5f + std::cos(a0) * 0.5f, 0.5f + std::sin(a0) * 0.5f});
            const int i1 = add({std::cos(a1) * radius, side * h, std::sin(a1) * radius}, n,
                               {0.5f + std::cos(a1) * 0.5f, 0.5f + std::sin(a1) * 0.5f});
            // The bottom cap is seen from below, which reverses the turn, so its two rim corners
            // swap places.
            if (side > 0) {
                for (int i : {centre, i1, i0}) triangles.push_back(i);
            } else {
                for (int i : {centre, i0, i1}) triangles.push_back(i);
            }
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Cylinder";
    mesh->SetData(std::move(vertices), std::move(normals), std::move(uv), std::move(triangles));
    return mesh;
}

}  // namespace Quarn::Engine
