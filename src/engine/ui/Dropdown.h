#pragma once
// A choice of one option from a list of texts with optional pictures. Its value is the chosen
// option's place, kept within the options (0 when there are none); setting it to another place
// shows that option in the caption and raises the value-changed event.
#include <memory>
#include <string>
#include <vector>

#include "engine/image/Sprite.h"
#include "engine/reflect/EventHook.h"
#include "engine/ui/Selectable.h"

namespace Quarn::Engine {

class Image;
class Text;

struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;
    static void Bind(TypeBuilder<OptionData>& type);
};

class Dropdown final : public Selectable {
public:
    BasicHook<int> onValueChanged;

    const std::vector<OptionData>& options() const { return options_; }
    void SetOptions(std::vector<OptionData> value);
    int value() const { return value_; }
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }

    Text* captionText() const;
    void SetCaptionText(Text* value);
    Image* captionImage() const;
    void SetCaptionImage(Image* value);

    // The caption shows the chosen option's text and picture.
    void RefreshShownValue();
    // No options and value 0, without the value-changed event.
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& added);

    void Awake() override;
    void Start() override;
    static void Bind(TypeBuilder<Dropdown>& type);

private:
    void Set(int value, bool notify);
    int Kept(int value) const;

    std::vector<OptionData> options_;
    int value_ = 0;
    Handle<Text> captionText_;
    Handle<Image> captionImage_;
};

}  // namespace Quarn::Engine
