#pragma once
// A choice of one option from a list of texts with optional pictures. Its value is the chosen
// option's place, kept within the options (0 when there are none); setting it to another place
// shows that option in the caption and raises the value-changed event.
//
// A click (or Enter) opens its list over the screen, on a canvas above every other: one row a
// option at the dropdown's width and height, the chosen one marked, scrolling past six rows, below
// the dropdown or above it where the screen ends. A row's click (or Enter) chooses it and closes
// the list; Escape, a press outside the list or the dropdown going away closes it unchosen. While
// the list is open the keyboard's focus moves among its rows, and comes back to the dropdown.
#include <memory>
#include <string>
#include <vector>

#include "engine/image/Sprite.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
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

class Dropdown final : public Selectable, public IPointerClickHandler {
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

    void Show();
    void Hide();
    bool IsExpanded() const { return list_.Get() != nullptr; }
    // The list's root object while it is open.
    GameObject* list() const { return list_.Get(); }
    // The sort order of the list's canvas.
    static constexpr int kListSortingOrder = 30000;
    static constexpr int kVisibleOptions = 6;

    void OnPointerClick(const PointerEventData& data) override;
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Bind(TypeBuilder<Dropdown>& type);

private:
    void Set(int value, bool notify);
    int Kept(int value) const;

    std::vector<OptionData> options_;
    int value_ = 0;
    Handle<Text> captionText_;
    Handle<Image> captionImage_;
    Handle<GameObject> list_;
};

}  // namespace Quarn::Engine
