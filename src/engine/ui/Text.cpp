/*
 * Validates and binds a text widget's settings; shaping and drawing happen elsewhere. A rule
 * returns null to accept a value, or the reason for refusing it.
 */
#include "engine/ui/Text.h"

#include <string>

#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/UiRules.h"

namespace Quarn::Engine {

namespace {
const char* AlignmentRule(const TextAnchor& a) {
    // The enum is stored as a 32-bit integer and can hold numbers without a name, such as 9, so
    // both ends are checked.
    return a >= TextAnchor::UpperLeft && a <= TextAnchor::LowerRight
               ? nullptr
               : "must be 0..8 (upper left to lower right, row by row)";
}
}  // namespace

void Text::SetFontSize(int value) {
    // The same rule guards the bound field; a refused size such as 0 leaves the old one in place.
    if (const char* broken = Rules::Positive(value)) {
        Debug::LogError("Text.fontSize on \"" + gameObject().name + "\": refused " +
                        std::to_string(value) + " (" + broken + ")");
        return;
    }
    fontSize_ = value;
}

void Text::Bind(TypeBuilder<Text>& type) {
    type.Base<Graphic>()
        .Field("text", &Text::text_)
        .Field("font", &Text::font_)
        .Field("fontSize", &Text::fontSize_, Rules::Positive)
        .Field("alignment", &Text::alignment_, AlignmentRule)
        .Field("resizeTextForBestFit", &Text::resizeTextForBestFit_);
}

namespace {
const Registered<Text> registered("Text");
}

}  // namespace Quarn::Engine
