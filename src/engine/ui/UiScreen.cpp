/*
 * Raises a screen's back event and exposes its members to reflection by name.
 */
#include "engine/ui/UiScreen.h"

namespace Quarn::Engine {

void UiScreen::Back() {
    onBack.Raise();
}

void UiScreen::Bind(TypeBuilder<UiScreen>& type) {
    // Only a member or friend can take the address of private firstSelected_.
    type.Field("firstSelected", &UiScreen::firstSelected_)
        .Field("onBack", &UiScreen::onBack)
        .Method("Back", &UiScreen::Back);
}

namespace {
const Registered<UiScreen> registered("UiScreen");
}

}  // namespace Quarn::Engine
