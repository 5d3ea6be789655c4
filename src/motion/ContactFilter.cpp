/*
 * Compares another object's name and tag with two lists and raises the enter or exit event on a
 * match.
 */
#include "motion/ContactFilter.h"

namespace Quarn {

namespace {
bool Listed(const Engine::Array<std::string>& list, const std::string& value) {
    for (int i = 0; i < list.Length(); ++i) {
        if (list[i] == value) return true;
    }
    return false;
}
}  // namespace

bool ContactFilter::IsValid(const Engine::GameObject& other) const {
    if (otherName.Length() == 0 && otherTag.Length() == 0) return true;
    // One match in either list is enough. If only tags are listed, the empty name list matches
    // nothing and the tag decides.
    return Listed(otherName, other.name) || Listed(otherTag, other.tag);
}

void ContactFilter::Fire(const Engine::GameObject& other, bool begun) {
    if (!IsValid(other)) return;
    if (begun)
        onEnter.Raise();
    else
        onExit.Raise();
}

}  // namespace Quarn
