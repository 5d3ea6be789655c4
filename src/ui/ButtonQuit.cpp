/*
 * Binds Quit by name for scene data to call and passes the request on to ADManager.
 */
#include "ui/ButtonQuit.h"

#include "advert/ADManager.h"

namespace Quarn {

namespace {
const Engine::Registered<ButtonQuit> registered("ButtonQuit");
}

void ButtonQuit::Quit() {
    Advert::ADManager::Instance().ExitGame();
}

void ButtonQuit::Bind(Engine::TypeBuilder<ButtonQuit>& type) {
    type.Method("Quit", &ButtonQuit::Quit);
}

}  // namespace Quarn
