#include "save/ValueList.h"

namespace Quarn::Serialization::Generic {

void ValueList::Add(std::string_view name, Value value, std::string className) {
    if (name.empty() || Find(name)) {
        MarkFailed("duplicate or empty member name: " + std::string(name));
        return;
    }
    // Braced, not emplaced: clang 14 (the fuzz build) lacks aggregate construction by parentheses.
    entries_.push_back(Entry{std::string(name), std::move(value), std::move(className)});
}

const Entry* ValueList::Find(std::string_view name) const {
    for (const Entry& e : entries_) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

void ValueList::MarkFailed(std::string reason) {
    if (!failed_) failReason_ = std::move(reason);
    failed_ = true;
}

}  // namespace Quarn::Serialization::Generic
