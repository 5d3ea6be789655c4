// The driving game's declarations build together, and the process starts on free drive with the
// vehicle buttons' shared states at their first values.
#include <gtest/gtest.h>

#include "game/AddCash.h"
#include "game/AddExtraTime.h"
#include "game/AreaPark.h"
#include "game/ButtonCamera.h"
#include "game/ButtonLight.h"
#include "game/ButtonPause.h"
#include "game/ButtonSeatbelt.h"
#include "game/ButtonSignal.h"
#include "game/ButtonSiren.h"
#include "game/CustomCamera.h"
#include "game/DriveOutcome.h"
#include "game/MnAvatar.h"
#include "game/MnCamera.h"
#include "game/MnControlUI.h"
#include "game/MnMission.h"
#include "game/MnPlayer.h"
#include "game/MnProject.h"
#include "game/MnResultUI.h"
#include "game/MnScene.h"
#include "game/PanelRPM.h"
#include "game/PanelSpeed.h"
#include "game/RefBody.h"
#include "game/SensorPark.h"
#include "game/SensorUI.h"
#include "game/UnlockBody.h"

namespace Quarn::Tarnwick {
namespace {

// Reads the static members as the process leaves them, with no fixture and no level loaded, and
// then a default-built outcome. The statics are shared by the whole process, so the values hold
// only while no test run earlier in it has left one changed.
TEST(GameHeadersTest, TheProcessStartsOnFreeDriveWithTheButtonsAtTheirFirstStates) {
    // Mode 0, index -1 and no asset are also what the level tests put back in their destructors.
    EXPECT_EQ(MnMission::mode, 0);
    EXPECT_EQ(MnMission::indexCurrent, -1);
    EXPECT_EQ(MnMission::asset, nullptr);
    // Both are asked while the asset is null, so they have to answer without a mission to read.
    EXPECT_FALSE(MnMission::IsDemo());
    EXPECT_FALSE(MnMission::HasTimeLimit());
    EXPECT_EQ(ButtonLight::valueCurrent, 0);
    EXPECT_TRUE(ButtonSeatbelt::isActive);
    EXPECT_EQ(ButtonSignal::valueCurrent, 0);
    EXPECT_FALSE(ButtonSiren::isActive);

    const DriveOutcome outcome;
    EXPECT_TRUE(outcome.IsDriving());
    EXPECT_EQ(outcome.Cause(), FailCause::None);
    EXPECT_EQ(outcome.FailCount(), 0);
}

}  // namespace
}  // namespace Quarn::Tarnwick
