#pragma once
// Relays of the save records: the player's cash and level, the profile's name and picture.
// Each raises the record's current value as soon as it subscribes, so the scene shows it
// without waiting for a change; the save manager must be awake before them.
#include "core/OnEventBase.h"
#include "core/xEvent.h"

namespace Quarn::Tool::EventEngine {

// Raises eventInt with the number, then eventString with it in decimal.
class OnPlayerNumber : public OnEventBase {
public:
    xEvent::EventInt eventInt;
    xEvent::EventString eventString;
    static void Bind(Engine::TypeBuilder<OnPlayerNumber>& type);

protected:
    void Relay(int value);
};

class OnPlayerCash : public OnPlayerNumber {
public:
    static void Bind(Engine::TypeBuilder<OnPlayerCash>& type);

protected:
    void Register(bool value) override;
};

class OnPlayerLevel : public OnPlayerNumber {
public:
    static void Bind(Engine::TypeBuilder<OnPlayerLevel>& type);

protected:
    void Register(bool value) override;
};

class OnProfileName : public OnEventBase {
public:
    xEvent::EventString onCondition;
    static void Bind(Engine::TypeBuilder<OnProfileName>& type);

protected:
    void Register(bool value) override;
};

class OnProfileSprite : public OnEventBase {
public:
    xEvent::EventSprite onCondition;
    static void Bind(Engine::TypeBuilder<OnProfileSprite>& type);

protected:
    void Register(bool value) override;
};

}  // namespace Quarn::Tool::EventEngine
