#pragma once
// A player's face in the turn-based matches: a display name and a picture. Setting either tells
// its own listeners, then the refresh listeners; an empty name or no picture changes nothing.
// The same value set again notifies again.
#include <memory>
#include <string>

#include "engine/containers/Notification.h"
#include "engine/image/Texture.h"
#include "save/ValueList.h"

namespace Quarn {

class ProfileSocial {
public:
    const Serialization::Generic::Text& Name() const { return name; }
    void SetName(const Serialization::Generic::Text& value);
    const std::shared_ptr<Engine::Texture2D>& Texture() const { return texture; }
    void SetTexture(const std::shared_ptr<Engine::Texture2D>& value);
    void OnRefresh() { onRefresh.Raise(); }

    Serialization::Generic::Text name;
    std::shared_ptr<Engine::Texture2D> texture;
    Engine::Notification<const std::string&> onName;
    Engine::Notification<const std::shared_ptr<Engine::Texture2D>&> onTexture;
    Engine::Notification<> onRefresh;
};

}  // namespace Quarn
