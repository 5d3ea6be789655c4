#pragma once
// The player's cash in the Text on the same object, kept up to date as it changes and as the
// language does: the translation of `term` with "{0}" replaced by the sum.
#include <string>

#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Tarnwick {

class GarageCash : public Engine::Component {
public:
    std::string term = "GarageCash0";

    void Start() override;
    void OnDestroy() override;
    void Show(int cash);
    void Refresh();

    static void Bind(Engine::TypeBuilder<GarageCash>& type);
};

}  // namespace Quarn::Tarnwick
