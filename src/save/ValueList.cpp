/*
 * Resets a value list, appends entries to it and records why it cannot be written. Entries hold
 * views, so Add first copies names into blocks that the list keeps. A refused name adds no entry
 * but marks the list failed until Clear.
 */
#include "save/ValueList.h"

#include <cstring>

namespace Quarn::Serialization::Generic {

void ValueList::Clear(std::string_view className) {
    entries_.clear();
    if (className_ != className) className_.assign(className);  // mostly the same record again
    failed_ = false;
    failReason_.clear();
    kept_.clear();
}

std::string_view ValueList::KeepText(std::string_view text) {
    if (text.empty()) return {};
    auto block = std::make_shared<char[]>(text.size());
    std::memcpy(block.get(), text.data(), text.size());
    const std::string_view kept(block.get(), text.size());
    // Moving the pointer does not move the characters, so the view stays valid.
    kept_.push_back(std::move(block));
    return kept;
}

void ValueList::RefuseName(std::string_view name) {
    MarkFailed("duplicate or empty member name: " + std::string(name));
}

void ValueList::Add(std::string_view name, Value value, std::string_view className) {
    if (!MayAdd(name)) return;
    Entry& e = entries_.emplace_back();
    e.name = KeepText(name);
    e.value = std::move(value);
    e.className = KeepText(className);
}

void ValueList::MarkFailed(std::string reason) {
    // The first reason stays; later failures do not replace it.
    if (!failed_) failReason_ = std::move(reason);
    failed_ = true;
}

}  // namespace Quarn::Serialization::Generic
