/*
 * Checks the requested page first, then hides the current page, shows the new one and sets both
 * buttons for the new position.
 */
#include "ui/RefPage.h"

#include <string>

#include "engine/platform/Log.h"

namespace Quarn {

void RefPage::AddPage(int value) {
    const int count = page ? page.Length() : 0;
    const int next = curPage_ + value;
    // With 3 pages and index 2 showing, a move of 1 asks for index 3 and is refused before
    // anything changes.
    if (next < 0 || next >= count) {
        Engine::Debug::LogError("RefPage.AddPage on \"" + gameObject().name + "\": page " +
                                std::to_string(next) + " is not one of its " +
                                std::to_string(count));
        return;
    }
    // A move of 0 hides and reshows the same page, which also brings the buttons up to date.
    if (curPage_ >= 0 && curPage_ < count && page[curPage_]) page[curPage_]->SetActive(false);
    curPage_ = next;
    if (page[curPage_]) page[curPage_]->SetActive(true);
    if (buttonPrev) buttonPrev->SetActive(curPage_ > 0);
    if (buttonNext) buttonNext->SetActive(curPage_ + 1 < count);
}

void RefPage::Bind(Engine::TypeBuilder<RefPage>& type) {
    type.Field("buttonPrev", &RefPage::buttonPrev)
        .Field("buttonNext", &RefPage::buttonNext)
        .Field("page", &RefPage::page)
        .Method("AddPage", &RefPage::AddPage);
}

namespace {
const Engine::Registered<RefPage> registered("RefPage");
}

}  // namespace Quarn
