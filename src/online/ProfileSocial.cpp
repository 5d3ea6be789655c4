/*
 * Stores a new name or picture before raising the notifications, so a listener that reads it back
 * sees the new value.
 */
#include "online/ProfileSocial.h"

namespace Quarn {

void ProfileSocial::SetName(const Serialization::Generic::Text& value) {
    if (!value || value->empty()) return;
    name = value;
    onName.Raise(*name);
    onRefresh.Raise();
}

void ProfileSocial::SetTexture(const std::shared_ptr<Engine::Texture2D>& value) {
    if (!value) return;
    texture = value;
    onTexture.Raise(texture);
    onRefresh.Raise();
}

}  // namespace Quarn
