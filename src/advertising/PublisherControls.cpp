/*
 * Asks the publisher's activity, through ADManager, whether and how a control should appear, and
 * applies the answer. Each request carries the scene object's name, the method to call back and a
 * default value. EmailManager fills a label from the answer, while the two buttons only stay or
 * hide and send a second request when clicked.
 */
#include "advertising/PublisherControls.h"

#include "advert/ADManager.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"

namespace Quarn::Advert {

void PublisherControl::ShowAD(const std::string& method) {
    ADManager::Instance().ShowAD(method);
}

void PublisherControl::ShowAD(const std::string& method, const std::string& objectName,
                              const std::string& callback, const std::string& value) {
    ADManager::Instance().ShowAD(method, objectName, callback, value);
}

void PublisherControl::SetEmail(const std::string& name, const std::string& method,
                                const std::string& value) {
    ShowAD("SetEmail", name, method, value);
}

void PublisherControl::SetMoreGame(const std::string& name, const std::string& method,
                                   const std::string& value) {
    ShowAD("SetMoreGame", name, method, value);
}

void PublisherControl::SetPolicy(const std::string& name, const std::string& method,
                                 const std::string& value) {
    ShowAD("SetPolicy", name, method, value);
}

bool PublisherControl::HideOn(const std::string& value) {
    // Only the exact text "-1" hides; an empty or any other answer leaves the control visible.
    if (value != "-1") return false;
    Engine::Debug::Log("隐藏" + gameObject().name);
    gameObject().SetActive(false);
    return true;
}

void EmailManager::OnEnable() {
    // Looks for a label only when the scene has not set one, and does so before asking, so that
    // the label is known by the time setEmail runs.
    if (!EmailNum) EmailNum = gameObject().GetComponentInChildren<Engine::Text>(true);
    SetEmail(gameObject().name, "setEmail", TestValue);
    // The label is not clickable.
    if (auto* button = gameObject().GetComponent<Engine::Button>()) button->SetEnabled(false);
}

void EmailManager::setEmail(const std::string& value) {
    // Must come first, or "-1" would be shown as a mail name.
    if (HideOn(value)) return;
    Engine::Text* label = EmailNum.Get();
    if (!label) {
        Engine::Debug::LogError("EmailManager on \"" + gameObject().name +
                                "\": no label (Text) to show the mail address in");
        return;
    }
    // The answer is only the part before the domain: "help" becomes the Chinese prefix for the
    // service mailbox, then "help", then domain.
    label->SetText("客服邮箱：" + value + domain);
}

void EmailManager::Bind(Engine::TypeBuilder<EmailManager>& type) {
    type.Field("TestValue", &EmailManager::TestValue)
        .Field("domain", &EmailManager::domain)
        .Field("EmailNum", &EmailManager::EmailNum)
        .Method("setEmail", &EmailManager::setEmail);
}

void PublisherButton::OnEnable() {
    ShowAD(ask_, gameObject().name, answer_, TestValue);
    // The question above is repeated on each enable, but the click listener is added once;
    // otherwise one click would send as many requests as there had been enables. The flag is set
    // before the button is looked up, so a missing button is reported once and not searched for
    // again.
    if (FirstEnable) return;
    FirstEnable = true;
    auto* button = gameObject().GetComponent<Engine::Button>();
    if (!button) {
        // Skips the three letters of "Set" to build the type's name for the log: "SetPolicy" gives
        // "PolicyManager". A new subclass must therefore pass an ask_ that starts with a
        // three-letter prefix.
        Engine::Debug::LogError(std::string(ask_ + 3) + "Manager on \"" + gameObject().name +
                                "\": no button to click");
        return;
    }
    button->onClick.AddListener(this, [this] { ShowAD(click_); });
}

// The bound method name has to equal the answer_ given to the constructor, because the activity's
// answer is delivered by that name. The same holds for PolicyManager.
void MoreGameManager::Bind(Engine::TypeBuilder<MoreGameManager>& type) {
    type.Field("TestValue", &MoreGameManager::TestValue)
        .Method("setMoreGame", &MoreGameManager::setMoreGame);
}

void PolicyManager::Bind(Engine::TypeBuilder<PolicyManager>& type) {
    type.Field("TestValue", &PolicyManager::TestValue)
        .Method("setPolicy", &PolicyManager::setPolicy);
}

namespace {
const Engine::Registered<EmailManager> email("EmailManager");
const Engine::Registered<MoreGameManager> moreGame("MoreGameManager");
const Engine::Registered<PolicyManager> policy("PolicyManager");
}  // namespace

}  // namespace Quarn::Advert
