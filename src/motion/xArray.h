#pragma once
// Array operations that let save records and catalogue tables grow their arrays on demand and
// read past the end safely.
//
// Element kinds: numbers, bools and value records (Array<R>) get T{} as their fresh default,
// and their slots are never empty. Records that are shared objects are held as
// Array<std::shared_ptr<R>>: a null pointer is an empty slot, and the fresh default is a newly
// constructed R. Other handle types can join by specialising ArrayElement.
//
// Growing an array replaces it with a longer copy, so a record copy that shares the old array
// keeps it; writing inside the length changes the shared sequence.
//
// Walks are meant for byte-sized ids: arrays of at most MaxWalk entries (asserted in debug
// builds; release builds still walk every entry).
#include <cassert>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "common/Array.h"

namespace Quarn {

template <class T>
struct ArrayElement {
    static constexpr bool isRecord = false;
    static T Fresh() { return T{}; }
    static bool IsEmpty(const T&) { return false; }
};

template <class R>
struct ArrayElement<std::shared_ptr<R>> {
    static constexpr bool isRecord = true;
    static std::shared_ptr<R> Fresh() { return std::make_shared<R>(); }
    static bool IsEmpty(const std::shared_ptr<R>& item) { return item == nullptr; }
};

struct xArray {
    static constexpr int MaxWalk = 255;

    static void CheckWalk([[maybe_unused]] int length) {
        assert(length <= MaxWalk && "array walks are indexed by byte-sized ids");
    }

    // Makes target long enough to hold index; a negative index does nothing.
    template <class T>
    static void IncreaseLenght(Array<T>& target, int index, bool initialize) {
        if (index < 0) return;
        if (target.Length() <= index) {
            Array<T> grown = Array<T>::New(static_cast<std::size_t>(index) + 1);
            for (int i = 0; i < target.Length(); ++i) grown[i] = target[i];
            target = std::move(grown);
        }
        if (initialize) Initalize(target);
    }

    // An absent array becomes empty; empty record slots receive fresh records.
    template <class T>
    static void Initalize(Array<T>& target) {
        if (target.IsNull()) target = Array<T>::New(0);
        if constexpr (ArrayElement<T>::isRecord) {
            CheckWalk(target.Length());
            for (int i = 0; i < target.Length(); ++i) {
                if (ArrayElement<T>::IsEmpty(target[i])) target[i] = ArrayElement<T>::Fresh();
            }
        }
    }

    // Copies source over the front of target, or replaces a shorter target by a copy of source.
    template <class T>
    static void MergeArray(Array<T>& target, const Array<T>& source) {
        if (target.IsNull()) target = Array<T>::New(0);
        if (source.IsNull()) return;
        if (target.Length() >= source.Length()) {
            if (target.SameAs(source)) return;
            for (int i = 0; i < source.Length(); ++i) target[i] = source[i];
        } else {
            target = Array<T>(source.Items());
        }
    }

    // Grows target as needed and stores obj at index; an empty record becomes a fresh one.
    template <class T>
    static void Set(Array<T>& target, int index, std::type_identity_t<T> obj, bool initialize) {
        if (index < 0) return;
        IncreaseLenght(target, index, initialize);
        if (ArrayElement<T>::IsEmpty(obj)) obj = ArrayElement<T>::Fresh();
        target[index] = std::move(obj);
    }

    // The entry at index, or a fresh default (not stored) when there is none.
    template <class T>
    static T Get(const Array<T>& source, int index) {
        if (index >= 0 && index < source.Length()) return source[index];
        return ArrayElement<T>::Fresh();
    }

    // With setNull the entry is first replaced by a fresh default (growing the array as
    // needed), so the caller always reads back a stored entry.
    template <class T>
    static T Get(Array<T>& source, int index, bool setNull, bool initilize) {
        if (setNull) Set(source, index, ArrayElement<T>::Fresh(), initilize);
        return Get(std::as_const(source), index);
    }

    // Position of the first entry the predicate accepts; -1 when none does or either is absent.
    template <class T>
    static int FindIndex(const Array<T>& items,
                         const std::type_identity_t<std::function<bool(const T&)>>& predicate) {
        if (items.IsNull() || !predicate) return -1;
        CheckWalk(items.Length());
        for (int i = 0; i < items.Length(); ++i) {
            if (predicate(items[i])) return i;
        }
        return -1;
    }
};

}  // namespace Quarn
