/*
 * Looks up the chosen colour in the catalogue and writes it into one material slot of the renderer
 * on the same object. It follows the BuilderPart pattern: TryBuild reads the id from the part
 * choice above, then Build applies it.
 */
#include "asset/BuilderColor.h"

#include "asset/AssetParts.h"
#include "asset/MnAsset.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"

namespace Quarn::Tarnwick {

void BuilderColor::TryBuild() {
    if (Builder::ReadPartChoice(*this)) Build();
}

void BuilderColor::Build() {
    if (!MnAsset::ins || !MnAsset::ins->dbPart) {
        Engine::Debug::LogError("BuilderColor \"" + key + "\" on \"" + gameObject().name +
                                "\": no catalogue (MnAsset with a dbPart) is registered");
        return;
    }
    // The cast gives null both for a missing entry and for one of another kind.
    const auto* entry = dynamic_cast<const AssetColor*>(MnAsset::ins->dbPart->GetByID(key, value));
    auto* renderer = gameObject().GetComponent<Engine::Renderer>();
    // The slot is checked against the shared list first, so the renderer's own copies are
    // requested just when there is something to paint.
    if (!entry || !renderer || materialNo >= renderer->sharedMaterials().size()) return;
    const auto& material = renderer->materials()[materialNo];
    if (material) material->SetColor(propertyName, entry->color);
}

void BuilderColor::Bind(Engine::TypeBuilder<BuilderColor>& type) {
    type.Base<Builder::BuilderBase>()
        .Field("key", &BuilderColor::key)
        .Field("materialNo", &BuilderColor::materialNo)
        .Field("propertyName", &BuilderColor::propertyName)
        .Method("Build", &BuilderColor::Build);
}

namespace {
const Engine::Registered<BuilderColor> registered("BuilderColor");
}

}  // namespace Quarn::Tarnwick
