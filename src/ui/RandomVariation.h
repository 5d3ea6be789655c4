#pragma once
// Random variation of a scene object: its animation controller, its sound, a material or a
// material's texture, each picked uniformly from a list set in the scene.
#include <memory>
#include <string>

#include "common/Array.h"
#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/Reflection.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/scene/PictureAssets.h"

namespace Quarn {

class RandomAnimatorContoller : public Engine::Component {
public:
    Array<std::shared_ptr<const Engine::AnimatorController>> array;
    void Work();
    static void Bind(Engine::TypeBuilder<RandomAnimatorContoller>& type);
};

// Plays a random clip when enabled and every 2 seconds after, unless one is playing.
class RandomAudioClip : public Engine::Component {
public:
    Array<std::shared_ptr<Engine::AudioClip>> audioClip;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void PlayRandom();
    static void Bind(Engine::TypeBuilder<RandomAudioClip>& type);

private:
    Engine::Handle<Engine::AudioSource> audioSource;
};

class RandomMaterial : public Engine::Component {
public:
    int index = 0;
    Array<std::shared_ptr<Engine::Material>> array;
    void Work();
    static void Bind(Engine::TypeBuilder<RandomMaterial>& type);
};

class RandomMaterialTexture : public Engine::Component {
public:
    int index = 0;
    std::string key;
    Array<std::shared_ptr<Engine::Texture2D>> array;
    void Work();
    static void Bind(Engine::TypeBuilder<RandomMaterialTexture>& type);
};

}  // namespace Quarn
