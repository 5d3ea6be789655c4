/*
 * Applies random picks to components of the same scene object. Each type finds its target, draws
 * from its list through Pick, and changes nothing when the target is missing or the list is empty.
 * The two material types also have their slot checked by RendererWithSlot, which logs a warning on
 * failure. The audio type keeps itself going with a repeating call while enabled; the others act
 * when Work is called.
 */
#include "ui/RandomVariation.h"

#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"

namespace Quarn {

namespace {
// A uniform pick of the list; nothing from an empty one.
template <class T>
const T* Pick(const Array<T>& array) {
    if (array.Length() == 0) return nullptr;
    // The pointer refers into the list itself, so it must be used before the list changes.
    return &array[Engine::Random::Range(0, array.Length())];
}

// The slot of the renderer's own material list, or nothing (and a warning) without it.
Engine::Renderer* RendererWithSlot(Engine::Component& c, int index, const char* who) {
    auto* r = c.gameObject().GetComponent<Engine::Renderer>();
    if (!r) {
        Engine::Debug::LogWarning(std::string(who) + ": no renderer on " + c.gameObject().name);
        return nullptr;
    }
    // With 2 materials, slots 0 and 1 pass while -1 and 2 are refused, which is why the callers
    // index without a check of their own.
    if (index < 0 || index >= static_cast<int>(r->sharedMaterials().size())) {
        Engine::Debug::LogWarning(std::string(who) + ": the renderer of " + c.gameObject().name +
                                  " has no material slot " + std::to_string(index));
        return nullptr;
    }
    return r;
}
}  // namespace

void RandomAnimatorContoller::Work() {
    auto* animator = gameObject().GetComponent<Engine::Animator>();
    if (!animator) return;
    if (const auto* controller = Pick(array)) animator->SetRuntimeAnimatorController(*controller);
}

void RandomAnimatorContoller::Bind(Engine::TypeBuilder<RandomAnimatorContoller>& type) {
    type.Field("array", &RandomAnimatorContoller::array)
        .Method("Work", &RandomAnimatorContoller::Work);
}

void RandomAudioClip::Awake() {
    // OnEnable plays at once and needs this handle, so the lookup is done on waking.
    audioSource = gameObject().GetComponent<Engine::AudioSource>();
}

void RandomAudioClip::OnEnable() {
    PlayRandom();
    // The repeats begin after 2 seconds, hence the direct call above for the first clip. OnDisable
    // cancels by the same name, so the two strings must match.
    InvokeRepeating("PlayRandom", 2, 2);
}

void RandomAudioClip::OnDisable() {
    CancelInvoke("PlayRandom");
}

void RandomAudioClip::PlayRandom() {
    // A busy source is left alone: a 5-second clip started at 0 makes the calls at 2 and 4 do
    // nothing, and the next clip starts at 6.
    if (!audioSource || !audioSource->enabled() || audioSource->isPlaying()) return;
    const auto* clip = Pick(audioClip);
    if (!clip) return;
    audioSource->SetClip(*clip);
    audioSource->Play();
}

void RandomAudioClip::Bind(Engine::TypeBuilder<RandomAudioClip>& type) {
    type.Field("audioClip", &RandomAudioClip::audioClip)
        .Method("PlayRandom", &RandomAudioClip::PlayRandom);
}

void RandomMaterial::Work() {
    Engine::Renderer* r = RendererWithSlot(*this, index, "RandomMaterial");
    const auto* material = Pick(array);
    if (!r || !material) return;
    Engine::Renderer::MaterialList list = r->materials();
    // Only this slot of the copied list changes; the whole list is then handed back, so the other
    // slots keep their materials.
    list[static_cast<std::size_t>(index)] = *material;
    r->SetMaterials(std::move(list));
}

void RandomMaterial::Bind(Engine::TypeBuilder<RandomMaterial>& type) {
    type.Field("index", &RandomMaterial::index)
        .Field("array", &RandomMaterial::array)
        .Method("Work", &RandomMaterial::Work);
}

void RandomMaterialTexture::Work() {
    Engine::Renderer* r = RendererWithSlot(*this, index, "RandomMaterialTexture");
    const auto* texture = Pick(array);
    if (!r || !texture) return;
    // Alters the material already in the slot instead of replacing it, setting the texture under
    // the name in key.
    r->materials()[static_cast<std::size_t>(index)]->SetTexture(key, *texture);
}

void RandomMaterialTexture::Bind(Engine::TypeBuilder<RandomMaterialTexture>& type) {
    type.Field("index", &RandomMaterialTexture::index)
        .Field("key", &RandomMaterialTexture::key)
        .Field("array", &RandomMaterialTexture::array)
        .Method("Work", &RandomMaterialTexture::Work);
}

namespace {
const Engine::Registered<RandomAnimatorContoller> animator("RandomAnimatorContoller");
const Engine::Registered<RandomAudioClip> audio("RandomAudioClip");
const Engine::Registered<RandomMaterial> material("RandomMaterial");
const Engine::Registered<RandomMaterialTexture> texture("RandomMaterialTexture");
}  // namespace

}  // namespace Quarn
