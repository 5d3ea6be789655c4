// Weak stand-ins for the HUD's, the cameras' and the parking sensor's calls that the mission run
// makes, so the game links while their own sources are not in this tree. Each real definition
// overrides its stand-in; delete this file once all three are in.
#include "game/MnCamera.h"
#include "game/MnControlUI.h"
#include "game/SensorPark.h"

namespace Quarn::Tarnwick {

[[gnu::weak]] void MnControlUI::Setup() {}
[[gnu::weak]] void MnControlUI::SetConsole(int /*value*/) {}
[[gnu::weak]] void MnControlUI::OnImpact() {}
[[gnu::weak]] void MnCamera::Setup() {}

}  // namespace Quarn::Tarnwick

namespace Quarn::xCommon {

[[gnu::weak]] void SensorPark::Work() {}

}  // namespace Quarn::xCommon
