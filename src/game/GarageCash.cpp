/*
 * Writes a translated cash line into a Text. Start subscribes to cash and language changes and
 * draws once; a cash change hands its sum straight to Show, while a language change goes through
 * Refresh, which reads the sum from the save.
 */
#include "game/GarageCash.h"

#include "engine/ui/Text.h"
#include "save/MnSave.h"
#include "services/MnLocalize.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<GarageCash> registered("GarageCash");
}

void GarageCash::Start() {
    Save::SvPlayer::onCash.Add(this, &GarageCash::Show);
    MnLocalize::onLocalize.Add(this, &GarageCash::Refresh);
    Refresh();
}

void GarageCash::OnDestroy() {
    Save::SvPlayer::onCash.Remove(this, &GarageCash::Show);
    MnLocalize::onLocalize.Remove(this, &GarageCash::Refresh);
}

void GarageCash::Refresh() {
    if (const MnSave* save = MnSave::ins.Get()) Show(save->player.Cash());
}

void GarageCash::Show(int cash) {
    auto* text = gameObject().GetComponent<Engine::Text>();
    if (!text) return;
    std::string shown = MnLocalize::Get(term);
    const std::string sum = std::to_string(cash);
    // The search resumes behind the inserted sum, so each placeholder is replaced once: "{0} /
    // {0}" with 50 becomes "50 / 50".
    for (std::size_t at = shown.find("{0}"); at != std::string::npos;
         at = shown.find("{0}", at + sum.size()))
        shown.replace(at, 3, sum);
    text->SetText(shown);
}

void GarageCash::Bind(Engine::TypeBuilder<GarageCash>& type) {
    type.Field("term", &GarageCash::term);
}

}  // namespace Quarn::Tarnwick
