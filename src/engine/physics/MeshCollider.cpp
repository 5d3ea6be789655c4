#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"

namespace Quarn::Engine {

namespace {

static_assert(sizeof(Vector3) == 3 * sizeof(float), "vertices are handed to Bullet as floats");

// Bullet's view of a mesh's arrays, scaled; it must be made before the shape built on it.
struct MeshArrays {
    MeshArrays(std::shared_ptr<const TriangleMesh> shared, Vector3 scale)
        : mesh(std::move(shared)) {
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(mesh->triangleCount());
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices().data());
        // Indices are packed in threes of 4 bytes each, so one triangle takes 12 bytes.
        part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
        part.m_numVertices = static_cast<int>(mesh->vertices().size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices().data());
        part.m_vertexStride = sizeof(Vector3);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        arrays.addIndexedMesh(part, PHY_INTEGER);
        arrays.setScaling(btVector3(scale.x, scale.y, scale.z));
    }
    std::shared_ptr<const TriangleMesh> mesh;  // keeps the arrays alive as long as the shape
    btTriangleIndexVertexArray arrays;
};

// A triangle mesh shape that holds its mesh; its bounding volume tree is built at once, and so
// is what each triangle's edges share with its neighbours, by which the world smooths contacts
// on the seams between triangles (PhysicsWorld).
class MeshShape final : MeshArrays, public btBvhTriangleMeshShape {
public:
    MeshShape(std::shared_ptr<const TriangleMesh> shared, Vector3 scale)
        : MeshArrays(std::move(shared), scale), btBvhTriangleMeshShape(&arrays, true) {
        btGenerateInternalEdgeInfo(this, &edges_);
    }

private:
    btTriangleInfoMap edges_;
};

}  // namespace

void MeshCollider::SetMesh(std::shared_ptr<const TriangleMesh> value) {
    if (value) {
        std::string fault = value->Fault();
        if (!fault.empty()) {
            Debug::LogError("MeshCollider.mesh on \"" + gameObject().name + "\": refused (" +
                            fault + ")");
            return;
        }
    }
    // Null skips the check and clears the mesh.
    mesh_ = std::move(value);
    Changed();
}

btCollisionShape* MeshCollider::BuildShape(Vector3 scale) const {
    // An empty shape gives the caller a valid object to own even without a mesh.
    if (!mesh_) return new btEmptyShape();
    return new MeshShape(mesh_, scale);
}

bool MeshCollider::CanJoin(const Rigidbody& body) const {
    if (body.isKinematic()) return true;
    Debug::LogError("MeshCollider on \"" + gameObject().name +
                    "\": left out of the dynamic body on \"" + body.gameObject().name +
                    "\" (a mesh can only be static or part of a kinematic body)");
    return false;
}

void MeshCollider::Bind(TypeBuilder<MeshCollider>& type) {
    // Binds the inherited fields only; the mesh itself comes through SetMesh.
    type.Base<Collider>();
}

namespace {
const Registered<MeshCollider> registeredMesh("MeshCollider");
}  // namespace

}  // namespace Quarn::Engine
