#pragma once
// A garage grid: one button for every entry of a part table of the catalogue, in table order,
// built before the grid's first frame from a button template. Refresh shows each button's lock
// and selection; before the buttons exist it does nothing.
#include <memory>
#include <string>

#include "asset/DB.h"
#include "common/Array.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "engine/scene/Scene.h"
#include "game/ButtonPart.h"

namespace Quarn::Tarnwick {

class GridButtonPart : public Engine::Component {
public:
    std::string key;  // the part table of the catalogue
    std::shared_ptr<const Engine::Template> templ;
    Asset::DBM0* db = nullptr;
    Array<Engine::Handle<ButtonPart>> button;

    void Start() override {
        GetDB();
        CreateButtons();
        Refresh();
    }
    void GetDB();
    void CreateButtons();
    void Refresh();

    static void Bind(Engine::TypeBuilder<GridButtonPart>& type);
};

}  // namespace Quarn::Tarnwick
