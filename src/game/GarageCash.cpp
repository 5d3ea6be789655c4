#include "game/GarageCash.h"

#include "engine/ui/Text.h"
#include "save/MnSave.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<GarageCash> registered("GarageCash");
}

void GarageCash::Start() {
    Save::SvPlayer::onCash.Add(this, &GarageCash::Show);
    if (const MnSave* save = MnSave::ins.Get()) Show(save->player.Cash());
}

void GarageCash::OnDestroy() {
    Save::SvPlayer::onCash.Remove(this, &GarageCash::Show);
}

void GarageCash::Show(int cash) {
    auto* text = gameObject().GetComponent<Engine::Text>();
    if (!text) return;
    std::string shown = format;
    const std::string sum = std::to_string(cash);
    for (std::size_t at = shown.find("{0}"); at != std::string::npos;
         at = shown.find("{0}", at + sum.size()))
        shown.replace(at, 3, sum);
    text->SetText(shown);
}

void GarageCash::Bind(Engine::TypeBuilder<GarageCash>& type) {
    type.Field("format", &GarageCash::format);
}

}  // namespace Quarn::Tarnwick
