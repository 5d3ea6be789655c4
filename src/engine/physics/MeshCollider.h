#pragma once
// A collider made of triangles, for roads, ramps and the other fixed parts of a level. It is
// static, or part of a kinematic body: Bullet cannot move a triangle mesh as part of a dynamic
// body, so there it is left out of the body with an error line. The mesh is scaled by the
// object's scale; triangles are hit from either side.
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/TriangleMesh.h"

namespace Quarn::Engine {

class MeshCollider final : public Collider {
public:
    // The mesh, or null until code gives one (a collider without a mesh meets nothing).
    const std::shared_ptr<const TriangleMesh>& mesh() const { return mesh_; }
    // Refuses an unfit mesh (see TriangleMesh::Fault) with an error line and keeps the old one;
    // null takes the mesh away.
    void SetMesh(std::shared_ptr<const TriangleMesh> value);

    static void Bind(TypeBuilder<MeshCollider>& type);

private:
    btCollisionShape* BuildShape(Vector3 scale) const override;
    bool CanJoin(const Rigidbody& body) const override;

    std::shared_ptr<const TriangleMesh> mesh_;
};

}  // namespace Quarn::Engine
