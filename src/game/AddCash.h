#pragma once
// The watch-a-video-for-cash button, on a scene object named "buttonVideo": a watched video of
// the rewarded advert group pays 500. Without an advert manager the publisher's activity shows
// the video, and its call-back GiftCash pays, once for each video the button asked for (a
// GiftCash nobody asked for pays nothing).
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class AddCash : public Engine::Component {
public:
    bool isPopup = true;
    float delay = 0;  // real seconds before the cash arrives

    // Asks for the rewarded video; value is not used: the reward is always 500.
    void Add(int value);
    void GiftCash();

    static void Bind(Engine::TypeBuilder<AddCash>& type);

private:
    void Pay();
    int videosAsked_ = 0;  // asked for and not yet rewarded
};

}  // namespace Quarn
