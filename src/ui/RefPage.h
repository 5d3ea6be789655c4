#pragma once
// Pages through a list of pages, showing the previous and next buttons only where there is a
// page to go to.
#include "common/Array.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class RefPage : public Engine::Component {
public:
    Engine::Handle<Engine::GameObject> buttonPrev;
    Engine::Handle<Engine::GameObject> buttonNext;
    Array<Engine::Handle<Engine::GameObject>> page;

    // Moves `value` pages. There is no clamping: the buttons hide at the ends, so a move by one
    // from a shown button stays in range; a move past the ends is refused with an error line.
    void AddPage(int value);
    int curPage() const { return curPage_; }

    static void Bind(Engine::TypeBuilder<RefPage>& type);

private:
    int curPage_ = 0;
};

}  // namespace Quarn
