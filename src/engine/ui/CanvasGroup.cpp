/*
 * Works out how faded and how interactive a UI object is by walking from its own transform up to
 * the root and combining the enabled groups met on the way. Both static queries share that walk
 * and differ only in what they accumulate, so changing its rules changes both. Each query reads
 * the groups' current values.
 */
#include "engine/ui/CanvasGroup.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Log.h"
#include "engine/reflect/FieldRules.h"
#include "engine/ui/UiLayout.h"

namespace Quarn::Engine {

CanvasGroup::CanvasGroup() {
    UiLayout::StructureChanged();
}

CanvasGroup::~CanvasGroup() {
    UiLayout::StructureChanged();
}

void CanvasGroup::SetAlpha(float value) {
    if (std::isnan(value)) {
        Debug::LogError("CanvasGroup.alpha on \"" + gameObject().name + "\": refused NaN");
        return;
    }
    alpha_ = Mathf::Clamp01(value);
}

namespace {
// Calls `visit` with each enabled group that counts for the object, nearest first.
template <class F>
void ForGroups(const GameObject& object, F visit) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const auto* group = t->gameObject().GetComponent<CanvasGroup>();
        // A disabled group is passed over whole, so its ignoreParentGroups does not stop the walk
        // either.
        if (!group || !group->isActiveAndEnabled()) continue;
        visit(*group);
        // Tested after the visit, so the group that cuts off its parents still counts itself.
        if (group->ignoreParentGroups()) return;
    }
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool allowed = true;
    ForGroups(object, [&allowed](const CanvasGroup& g) { allowed = allowed && g.interactable(); });
    return allowed;
}

float CanvasGroup::AlphaOf(const GameObject& object) {
    float alpha = 1;
    // Two groups at 0.5 give 0.25; with no group the result stays 1.
    ForGroups(object, [&alpha](const CanvasGroup& g) { alpha *= g.alpha(); });
    return alpha;
}

void CanvasGroup::Bind(TypeBuilder<CanvasGroup>& type) {
    type.Field("alpha", &CanvasGroup::alpha_, Rules::Fraction)
        .Field("interactable", &CanvasGroup::interactable_)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
}

namespace {
const Registered<CanvasGroup> registered("CanvasGroup");
}

}  // namespace Quarn::Engine
