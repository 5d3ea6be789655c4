// The test and benchmark programs stand in for the game's executable: like it, they hand the
// engine the game's identity at start-up, so the data folder, its variable and the device id are
// the game's.
#include "app/Main.h"

namespace {
[[maybe_unused]] const bool identified =
    (Quarn::Engine::Application::SetIdentity(Quarn::App::GameIdentity()), true);
}
