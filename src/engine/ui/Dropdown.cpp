/*
 * Keeps a chosen index inside a changing option list and mirrors that option into a caption text
 * and picture. Changes to the index or the list end in RefreshShownValue, which indexes the list
 * directly and so needs the index clamped first. Only Set can raise the event; replacing, clearing
 * or extending the options is silent.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/scene/PictureAssets.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quarn::Engine {

void OptionData::Bind(TypeBuilder<OptionData>& type) {
    type.Field("text", &OptionData::text).Field("image", &OptionData::image);
}

int Dropdown::Kept(int value) const {
    // The empty list is handled apart because std::clamp needs its upper bound not below the lower
    // one, and here it would be -1.
    return options_.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::Set(int value, bool notify) {
    int kept = Kept(value);
    // Compared after clamping: with three options and value 2, asking for 9 gives 2 again, so
    // nothing is raised.
    if (kept == value_) return;
    value_ = kept;
    RefreshShownValue();
    // Raised last, so handlers find the new value and caption in place.
    if (notify) onValueChanged.Raise(value_);
}

void Dropdown::SetOptions(std::vector<OptionData> value) {
    options_ = std::move(value);
    // The index is kept, not the chosen text: value 4 with three new options becomes 2.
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

void Dropdown::Awake() {
    // Loaded data fills value_ without passing Set, so it is clamped here before Start uses it as
    // an index.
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
