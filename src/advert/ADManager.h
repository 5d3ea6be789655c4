#pragma once
// The bridge to the publisher's activity: advert and exit requests, each a call of an activity
// method by name. The operations keep no state; rewards come back later as by-name calls on
// scene objects, made by the activity.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Advert {

class ADManager : public Engine::Component {
public:
    // The bridge: the live one, or a new one on an object of its own kept across level loads.
    static ADManager& Instance();
    static inline Engine::Handle<ADManager> ins;

    // Keeps its object across level loads and becomes the bridge if there is none yet.
    void Awake() override;

    // Logs the method name and calls it on the current activity.
    void ShowAD(const std::string& method);
    void ShowAD(const std::string& method, const std::string& arg);
    // Asks the activity for an answer: it calls `callback` with its value on the scene object
    // named `objectName`, later; `value` is what it answers when it has nothing of its own.
    void ShowAD(const std::string& method, const std::string& objectName,
                const std::string& callback, const std::string& value);

    void ShowYS();
    void ShowCtrl();
    void ShowPause();
    void ShowStartGame();
    void ShowDie();
    // `str` (the object to reward) and `str1` (its method) are not passed on: the activity
    // knows them for each video name.
    void ShowVideo(const std::string& name, const std::string& str, const std::string& str1);
    void ShowVideo(const std::string& name, const std::string& str, const std::string& str1,
                   const std::string& arg);
    void ExitGame();

    static void Bind(Engine::TypeBuilder<ADManager>& type);
};

}  // namespace Quarn::Advert
