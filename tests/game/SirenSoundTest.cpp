// The siren on the missions' own vehicle sounds while the siren button is on, from the start of
// a drive that finds it left on, and stops when it is switched off.
#include <gtest/gtest.h>

#include <memory>

#include "asset/AssetMission.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"
#include "game/ButtonSiren.h"
#include "game/MnMission.h"
#include "vehicle/CarFixture.h"

namespace Quarn::Tarnwick {
namespace {

using namespace Engine;

class SirenSoundTest : public Vehicle::Testing::CarTest {
protected:
    SirenSoundTest() {
        MnMission::asset = std::make_shared<AssetMission>();
        MnMission::asset->mode = 1;
        Ground();
    }
    ~SirenSoundTest() override { MnMission::asset.reset(); }

    static AudioSource& Siren(GameObject& car) {
        Transform* t = car.transform().Find("Siren");
        EXPECT_NE(t, nullptr);
        return *t->gameObject().GetComponent<AudioSource>();
    }
};

TEST_F(SirenSoundTest, SoundsWhileTheButtonIsOnAcrossDrives) {
    GameObject& car = Instantiate(*Template::Load("templates/AvatarCustom.json"));
    ButtonSiren& button = GameObject::Create("SirenButton").AddComponent<ButtonSiren>();
    AudioSource& siren = Siren(car);
    ASSERT_TRUE(siren.clip());
    EXPECT_EQ(siren.clip()->name, "Siren");
    world.Run(2);
    EXPECT_FALSE(siren.isPlaying());

    button.OnPointerClick({});
    world.Frame();
    EXPECT_TRUE(siren.isPlaying() && siren.loop());

    // The next drive's vehicle, with the siren still on.
    DestroyImmediate(car);
    GameObject& next = Instantiate(*Template::Load("templates/AvatarCustom.json"));
    world.Frame();
    EXPECT_TRUE(Siren(next).isPlaying());
    button.Work();
    world.Frame();
    EXPECT_FALSE(Siren(next).isPlaying());
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

}  // namespace
}  // namespace Quarn::Tarnwick
