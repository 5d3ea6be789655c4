#pragma once
// The controls that the publisher's activity shows or hides per installation: the customer
// service's mail label, the more-games button and the privacy-policy button. Each asks the
// activity whenever it is enabled; the activity answers later by a by-name call on the control's
// scene object, and "-1" hides the control. `TestValue` is what the activity answers when it has
// nothing of its own.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/Text.h"

namespace Quarn::Advert {

// The calls to the activity that the three controls make.
class PublisherControl : public Engine::Component {
public:
    std::string TestValue = "-1";

    void SetEmail(const std::string& name, const std::string& method, const std::string& value);
    void SetMoreGame(const std::string& name, const std::string& method, const std::string& value);
    void SetPolicy(const std::string& name, const std::string& method, const std::string& value);
    void ShowAD(const std::string& method);
    void ShowAD(const std::string& method, const std::string& objectName,
                const std::string& callback, const std::string& value);

protected:
    // "-1" hides the control; whether it did.
    bool HideOn(const std::string& value);
};

class EmailManager : public PublisherControl {
public:
    std::string domain = "@tarnwick.example";  // appended to the mail name that the activity gives

    void OnEnable() override;
    static void Bind(Engine::TypeBuilder<EmailManager>& type);

private:
    void setEmail(const std::string& value);
    Engine::Handle<Engine::Text> EmailNum;
};

// The more-games and the policy button: the same, each with its own names.
class PublisherButton : public PublisherControl {
public:
    void OnEnable() override;

protected:
    PublisherButton(const char* ask, const char* answer, const char* click)
        : ask_(ask), answer_(answer), click_(click) {}
    void Answer(const std::string& value) { HideOn(value); }

private:
    const char* ask_;     // "SetMoreGame"
    const char* answer_;  // "setMoreGame"
    const char* click_;   // "MoreGame"
    bool FirstEnable = false;
};

class MoreGameManager : public PublisherButton {
public:
    MoreGameManager() : PublisherButton("SetMoreGame", "setMoreGame", "MoreGame") {}
    static void Bind(Engine::TypeBuilder<MoreGameManager>& type);

private:
    void setMoreGame(const std::string& value) { Answer(value); }
};

class PolicyManager : public PublisherButton {
public:
    PolicyManager() : PublisherButton("SetPolicy", "setPolicy", "Policy") {}
    static void Bind(Engine::TypeBuilder<PolicyManager>& type);

private:
    void setPolicy(const std::string& value) { Answer(value); }
};

}  // namespace Quarn::Advert
