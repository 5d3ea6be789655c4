/*
 * Looks up a part table by key and fills the grid with copies of a template. GetDB must run before
 * CreateButtons, which reads db, and Refresh comes last because it walks the handles that
 * CreateButtons stored. A missing table or template is logged and leaves the grid without buttons.
 */
#include "game/GridButtonPart.h"

#include "asset/MnAsset.h"
#include "engine/platform/Log.h"

namespace Quarn::Tarnwick {

using Engine::Debug::LogError;

namespace {
const Engine::Registered<GridButtonPart> registered("GridButtonPart");
}

void GridButtonPart::GetDB() {
    const MnAsset* assets = MnAsset::ins.Get();
    db = assets && assets->dbPart ? assets->dbPart->GetDB(key) : nullptr;
    if (!db) LogError("Grid \"" + gameObject().name + "\": no part table \"" + key + "\"");
}

void GridButtonPart::CreateButtons() {
    if (!db) return;
    if (!templ) {
        LogError("Grid \"" + gameObject().name + "\": no button template");
        return;
    }
    button = Array<Engine::Handle<ButtonPart>>::New(static_cast<std::size_t>(db->Count()));
    for (int i = 0; i < db->Count(); ++i) {
        Engine::GameObject& copy = Engine::Instantiate(*templ, &transform());
        Engine::Transform& t = copy.transform();
        // Overwrites whatever placement the template carries, so that a copy starts unturned and
        // unscaled at the grid's origin.
        t.SetLocalPosition(Engine::Vector3{});
        t.SetLocalRotation(Engine::Quaternion::identity());
        t.SetLocalScale(Engine::Vector3::one());
        auto* b = copy.GetComponent<ButtonPart>();
        if (!b) {
            LogError("Grid \"" + gameObject().name + "\": the button template " + templ->Path() +
                     " has no button component");
            // The slot is passed over, not closed up, so later buttons still sit at their table
            // index.
            continue;
        }
        button[i] = b;
        b->index = i;
        // The cast gives null for an entry of another type; the button is kept and set up all the
        // same.
        b->asset = dynamic_cast<Asset::AssetMainM*>(db->At(i));
        b->Setup();
    }
}

void GridButtonPart::Refresh() {
    for (const auto& handle : button)
        if (ButtonPart* b = handle.Get()) b->Refresh();
}

void GridButtonPart::Bind(Engine::TypeBuilder<GridButtonPart>& type) {
    type.Field("key", &GridButtonPart::key)
        .Field("template", &GridButtonPart::templ)
        .Method("Refresh", &GridButtonPart::Refresh);
}

}  // namespace Quarn::Tarnwick
