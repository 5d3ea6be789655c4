#include "save/ValueList.h"

namespace Quarn::Serialization::Generic {

void ValueList::Clear(std::string_view className) {
    entries_.clear();
    className_.assign(className);
    failed_ = false;
    failReason_.clear();
}

Entry* ValueList::Append(std::string_view name, std::string_view className) {
    if (name.empty() || Find(name)) {
        MarkFailed("duplicate or empty member name: " + std::string(name));
        return nullptr;
    }
    Entry& e = entries_.emplace_back();
    e.name.assign(name);
    e.className.assign(className);
    return &e;
}

void ValueList::Add(std::string_view name, Value value, std::string_view className) {
    if (Entry* e = Append(name, className)) e->value = std::move(value);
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
