/*
 * Keeps a chosen index within a list of options, shows it in a caption and builds the open list on
 * demand. A click leads to Show, which creates a separate root with its own canvas: a blocker over
 * the screen, and a panel whose scrolling content has one row per option. Rows and blocker reach
 * the dropdown through a handle; a row sets the value and then hides the list, the blocker just
 * hides it. list_ records whether a list is open, and Hide empties it.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Transform.h"
#include "engine/scene/PictureAssets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigation.h"
#include "engine/ui/UiScreen.h"
#include "engine/world/World.h"

namespace Quarn::Engine {

namespace {
constexpr Color kListColor{0.11f, 0.12f, 0.15f, 0.98f};
constexpr Color kRowColor{0.2f, 0.22f, 0.27f, 1};
constexpr Color kChosenRowColor{0.22f, 0.38f, 0.62f, 1};
constexpr Color kRowTextColor{0.95f, 0.95f, 0.97f, 1};

// A row of the open list: its click chooses its option.
class DropdownRow final : public Selectable, public IPointerClickHandler {
public:
    Handle<Dropdown> owner;
    int index = 0;
    void OnPointerClick(const PointerEventData&) override {
        Dropdown* d = owner.Get();
        if (!d || !IsInteractable()) return;
        onPress.Raise(*this);
        // The value is set before the list closes, and nothing of the row is touched after Hide,
        // which destroys the list the row belongs to. Choosing the row already chosen raises no
        // value event but still closes the list.
        d->SetValue(index);
        d->Hide();
    }
};

// Covers the screen below the list: a press there closes it.
class DropdownBlocker final : public Component, public IPointerDownHandler {
public:
    Handle<Dropdown> owner;
    void OnPointerDown(const PointerEventData&) override {
        if (Dropdown* d = owner.Get()) d->Hide();
    }
};

GameObject& Child(GameObject& parent, const char* name) {
    GameObject& g = GameObject::Create(name);
    g.transform().SetParent(&parent.transform(), false);
    return g;
}

RectTransform& Place(GameObject& g, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                     Vector2 position, Vector2 size) {
    auto* r = g.GetComponent<RectTransform>();
    if (!r) r = &g.AddComponent<RectTransform>();
    r->SetAnchorMin(anchorMin);
    r->SetAnchorMax(anchorMax);
    r->SetPivot(pivot);
    r->SetAnchoredPosition(position);
    r->SetSizeDelta(size);
    return *r;
}
}  // namespace

void OptionData::Bind(TypeBuilder<OptionData>& type) {
    type.Field("text", &OptionData::text).Field("image", &OptionData::image);
}

int Dropdown::Kept(int value) const {
    // With 3 options, 7 becomes 2 and -1 becomes 0. The empty case is split off because the upper
    // bound would be -1, and std::clamp needs a low bound not above the high one.
    return options_.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::Set(int value, bool notify) {
    int kept = Kept(value);
    if (kept == value_) return;
    value_ = kept;
    RefreshShownValue();
    if (notify) onValueChanged.Raise(value_);
}

void Dropdown::SetOptions(std::vector<OptionData> value) {
    options_ = std::move(value);
    // Set() would not do here: the caption must follow the new texts even when the index stays the
    // same, and no event is raised.
    value_ = Kept(value_);
    RefreshShownValue();
}

Text* Dropdown::captionText() const {
    return captionText_.Get();
}
void Dropdown::SetCaptionText(Text* value) {
    captionText_ = value;
}
Image* Dropdown::captionImage() const {
    return captionImage_.Get();
}
void Dropdown::SetCaptionImage(Image* value) {
    captionImage_ = value;
}

// Indexes with value_ unchecked, so code that shrinks the options puts value_ back in range first,
// as SetOptions and ClearOptions do.
void Dropdown::RefreshShownValue() {
    const OptionData* shown =
        options_.empty() ? nullptr : &options_[static_cast<std::size_t>(value_)];
    if (Text* t = captionText_.Get()) t->SetText(shown ? shown->text : std::string());
    if (Image* i = captionImage_.Get()) i->SetSprite(shown ? shown->image : nullptr);
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options_.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& added) {
    options_.insert(options_.end(), added.begin(), added.end());
    RefreshShownValue();
}

void Dropdown::Show() {
    if (IsExpanded() || !IsInteractable() || options_.empty()) return;
    const auto* own = gameObject().GetComponent<RectTransform>();
    if (!own) return;
    const Rect r = own->ScreenRect();
    const float k = std::abs(own->PixelsPerUnit().y);
    // Written as !(k > 0) so that a NaN scale is turned away as well; k divides the pixel sizes
    // below.
    if (r.width <= 0 || r.height <= 0 || !(k > 0)) return;

    // One unit a unit of the dropdown's own canvas, placed in screen pixels.
    GameObject& root = GameObject::Create("Dropdown List");
    list_ = &root;
    auto& canvas = root.AddComponent<Canvas>();
    canvas.SetScaleFactor(k);
    canvas.SetSortingOrder(kListSortingOrder);
    root.AddComponent<UiScreen>().onBack.AddListener(this, &Dropdown::Hide);

    GameObject& blocker = Child(root, "Blocker");
    Place(blocker, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    // Fully transparent, yet needed: pointer hits land on graphics, and the blocker hears a press
    // through this one. As the panel's sibling it does not hear presses on the rows, because
    // events climb to ancestors.
    blocker.AddComponent<Image>().SetColor({0, 0, 0, 0});
    blocker.AddComponent<DropdownBlocker>().owner = this;

    const auto count = static_cast<int>(options_.size());
    const float width = r.width / k, row = r.height / k;
    const float height = row * static_cast<float>(std::min(count, kVisibleOptions));
    // For a dropdown 40 pixels high at y 300, with k = 2 and 10 options, a row is 20 units and the
    // panel 6 * 20 = 120, or 240 pixels. 300 - 240 is not below 0, so the panel hangs by its top
    // edge from 300 / 2 = 150. At y 200 it would reach -40, so it stands on (200 + 40) / 2 = 120
    // instead.
    const bool below = r.y - height * k >= 0;
    GameObject& panel = Child(root, "Panel");
    Place(panel, {0, 0}, {0, 0}, {0, below ? 1.0f : 0.0f},
          {r.x / k, (below ? r.y : r.y + r.height) / k}, {width, height});
    panel.AddComponent<Image>().SetColor(kListColor);
    auto& view = panel.AddComponent<ScrollView>();
    GameObject& content = Child(panel, "Content");
    view.SetContent(
        &Place(content, {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, row * static_cast<float>(count)}));

    const Text* caption = captionText_.Get();
    const int fontSize = caption ? caption->fontSize() : std::max(1, static_cast<int>(row / 2));
    DropdownRow* chosen = nullptr;
    for (int i = 0; i < count; ++i) {
        GameObject& item = Child(content, "Option");
        RectTransform& itemRect =
            Place(item, {0, 1}, {1, 1}, {0.5f, 1}, {0, -row * static_cast<float>(i)}, {0, row});
        item.AddComponent<Image>().SetColor(i == value_ ? kChosenRowColor : kRowColor);
        auto& option = item.AddComponent<DropdownRow>();
        option.owner = this;
        option.index = i;
        if (i == value_) {
            chosen = &option;
            GameObject& mark = Child(item, "Mark");
            Place(mark, {0, 0}, {0, 1}, {0, 0.5f}, {}, {row, 0});
            auto& check = mark.AddComponent<Text>();
            check.SetText("\u2713");
            check.SetFontSize(fontSize);
            check.SetAlignment(TextAnchor::MiddleCenter);
            check.SetColor(kRowTextColor);
            check.SetRaycastTarget(false);
        }
        GameObject& label = Child(item, "Label");
        // The left end, as wide as the row is high, is kept free for the mark: in a row of 100 by
        // 20 units the label is 80 wide, from 20 to 100.
        Place(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {row / 2, 0}, {-row, 0});
        auto& text = label.AddComponent<Text>();
        text.SetText(options_[static_cast<std::size_t>(i)].text);
        if (caption) text.SetFont(caption->font());
        text.SetFontSize(fontSize);
        text.SetAlignment(TextAnchor::MiddleLeft);
        text.SetColor(kRowTextColor);
        text.SetRaycastTarget(false);
        if (i == value_) view.ScrollIntoView(itemRect);
    }
    // The focus goes to the chosen row, shown if it was.
    UiNavigation::Select(chosen, false);
}

void Dropdown::Hide() {
    GameObject* list = list_.Get();
    if (!list) return;
    // Emptied first, so a nested or repeated call (OnDisable followed by OnDestroy) returns at
    // once.
    list_ = nullptr;
    // A world being torn down takes the list with it.
    if (World::Get().Resetting()) return;
    list->SetActive(false);
    Destroy(*list);
    if (isActiveAndEnabled()) UiNavigation::Select(this, false);
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onPress.Raise(*this);
    Show();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnDestroy() {
    Hide();
}

void Dropdown::Awake() {
    // The value field is bound without a rule, so loaded data can hold an index outside the
    // options.
    value_ = Kept(value_);
}

void Dropdown::Start() {
    RefreshShownValue();
}

void Dropdown::Bind(TypeBuilder<Dropdown>& type) {
    type.Base<Selectable>()
        .Field("options", &Dropdown::options_)
        .Field("value", &Dropdown::value_)
        .Field("captionText", &Dropdown::captionText_)
        .Field("captionImage", &Dropdown::captionImage_)
        .Field("onValueChanged", &Dropdown::onValueChanged);
}

namespace {
const Registered<Dropdown> registered("Dropdown");
}

}  // namespace Quarn::Engine
