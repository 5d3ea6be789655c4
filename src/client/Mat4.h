#pragma once
// A 4×4 matrix for the renderer, column-major as OpenGL takes it. The world is left-handed with
// +Z forward; the projection maps the camera's +Z view into OpenGL's clip space.
#include <array>
#include <cmath>

#include "engine/math/Math.h"

namespace Quarn::Client {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[Index(row, col)]; }
    float at(int row, int col) const { return m[Index(row, col)]; }
    static std::size_t Index(int row, int col) {
        return static_cast<std::size_t>(col) * 4 + static_cast<std::size_t>(row);
    }

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
                r.at(row, c) = s;
            }
        return r;
    }
    Engine::Vector3 TransformPoint(Engine::Vector3 p) const {
        return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
    }

    // Translation, rotation, then scale (applied to a point in that order from the right).
    static Mat4 TRS(Engine::Vector3 t, Engine::Quaternion q, Engine::Vector3 s) {
        Mat4 r;
        const Engine::Vector3 x = q * Engine::Vector3{s.x, 0, 0};
        const Engine::Vector3 y = q * Engine::Vector3{0, s.y, 0};
        const Engine::Vector3 z = q * Engine::Vector3{0, 0, s.z};
        r.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, t.x, t.y, t.z, 1};
        return r;
    }
    // The inverse of a pose without scale: from world to the camera's own axes.
    static Mat4 View(Engine::Vector3 position, Engine::Quaternion rotation) {
        const Engine::Quaternion inv = Engine::Quaternion::Inverse(rotation);
        const Engine::Vector3 x = inv * Engine::Vector3{1, 0, 0};
        const Engine::Vector3 y = inv * Engine::Vector3{0, 1, 0};
        const Engine::Vector3 z = inv * Engine::Vector3{0, 0, 1};
        const Engine::Vector3 t = inv * (position * -1.0f);
        Mat4 r;
        r.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, t.x, t.y, t.z, 1};
        return r;
    }
    // Looks along +Z of view space; depth runs -1 at the near plane to 1 at the far one.
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
        const float f = 1.0f / std::tan(fovYDegrees * 0.5f * 3.14159265f / 180.0f);
        Mat4 r;
        r.m = {};
        r.at(0, 0) = f / aspect;
        r.at(1, 1) = f;
        r.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
        r.at(2, 3) = -2 * farPlane * nearPlane / (farPlane - nearPlane);
        r.at(3, 2) = 1;
        return r;
    }
    // A box of view space to clip space, straight on: x and y from -1 to 1 over their ranges,
    // depth -1 at nearPlane to 1 at farPlane.
    static Mat4 OrthoBox(float left, float right, float bottom, float top, float nearPlane,
                         float farPlane) {
        Mat4 r;
        r.at(0, 0) = 2 / (right - left);
        r.at(1, 1) = 2 / (top - bottom);
        r.at(2, 2) = 2 / (farPlane - nearPlane);
        r.at(0, 3) = -(right + left) / (right - left);
        r.at(1, 3) = -(top + bottom) / (top - bottom);
        r.at(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
        return r;
    }
    // Screen pixels with the origin at the bottom left to clip space; depth unused.
    static Mat4 Ortho(float width, float height) {
        Mat4 r;
        r.at(0, 0) = 2 / width;
        r.at(1, 1) = 2 / height;
        r.at(0, 3) = -1;
        r.at(1, 3) = -1;
        return r;
    }
};

}  // namespace Quarn::Client
