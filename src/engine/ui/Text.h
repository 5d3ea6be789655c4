#pragma once
// A text widget: its content, font, size, alignment in its rectangle and colour. The window
// client shapes and draws it; best fit (shrinking the text to fit) is off unless set.
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace Quarn::Engine {

enum class TextAnchor : std::int32_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text final : public Graphic {
public:
    const std::string& text() const { return text_; }
    // Reuses the text's storage: setting a text no longer than the longest so far allocates
    // nothing.
    void SetText(std::string_view value) { text_.assign(value); }
    const std::string& font() const { return font_; }
    void SetFont(std::string value) { font_ = std::move(value); }
    // Above 0; else refused with an error line.
    int fontSize() const { return fontSize_; }
    void SetFontSize(int value);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor value) { alignment_ = value; }
    bool resizeTextForBestFit() const { return resizeTextForBestFit_; }
    void SetResizeTextForBestFit(bool value) { resizeTextForBestFit_ = value; }

    static void Bind(TypeBuilder<Text>& type);

private:
    std::string text_;
    std::string font_ = "DejaVuSans";
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool resizeTextForBestFit_ = false;
};

}  // namespace Quarn::Engine
