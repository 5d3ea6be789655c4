#pragma once
// Assets of the content folder by path, loaded once and shared, from any thread: the level
// loader's worker decodes what a level names ahead of it, the main thread takes what is there.
// A load under way on one thread is waited for by another that asks for the same path, never
// done twice. A failed load is not kept: each caller meets its fault, and the next one tries
// again (so the main thread reports a fault that the worker met first).
//
// Every cache lives as long as the content folder it was filled from: setting the content
// folder (Content::SetRoot) empties them all, so a second folder in one process, or a test
// with files of its own, sees its own files and never another folder's.
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace Quarn::Engine {

// What the caches of the content folder share: a list of them all, to empty together.
class ContentCache {
public:
    // Empties every cache of the process. A load under way keeps its result for the callers
    // already waiting for it; the next caller loads from the current folder.
    static void ClearAll();

    ContentCache(const ContentCache&) = delete;
    ContentCache& operator=(const ContentCache&) = delete;

protected:
    ContentCache();
    ~ContentCache();
    virtual void Clear() = 0;
};

template <class T>
class AssetCache final : public ContentCache {
public:
    AssetCache() = default;
    ~AssetCache() = default;

    template <class Load>
    std::shared_ptr<T> Get(std::string_view path, Load load) {
        return Get(path, load, [](const T&) { return true; });
    }

    // As Get, where a kept asset may go out of date (an object it stands on destroyed): an
    // asset that `keep` refuses is loaded again in its place.
    template <class Load, class Keep>
    std::shared_ptr<T> Get(std::string_view path, Load load, Keep keep) {
        std::promise<std::shared_ptr<T>> promise;
        std::uint64_t serial = 0;
        {
            std::unique_lock lock(mutex_);
            if (auto it = entries_.find(path); it != entries_.end()) {
                const Entry entry = it->second;
                const bool ready =
                    entry.result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
                if (!ready && entry.loader == std::this_thread::get_id()) {
                    // The load reached its own path (a file naming itself, in a round of
                    // files): waiting would never end. It loads once more, uncached, and its
                    // own checks decide.
                    lock.unlock();
                    return load(path);
                }
                if (!ready) {
                    lock.unlock();
                    return entry.result.get();
                }
                std::shared_ptr<T> kept = entry.result.get();
                if (!kept || keep(*kept)) return kept;
            }
            serial = ++serials_;
            entries_.insert_or_assign(std::string(path), Entry{promise.get_future().share(),
                                                               std::this_thread::get_id(), serial});
        }
        try {
            std::shared_ptr<T> loaded = load(path);
            promise.set_value(loaded);
            return loaded;
        } catch (...) {
            {
                std::lock_guard lock(mutex_);
                // Only its own entry: the caches may have been emptied, and the path asked
                // for again, while it loaded.
                if (auto it = entries_.find(path);
                    it != entries_.end() && it->second.serial == serial)
                    entries_.erase(it);
            }
            promise.set_exception(std::current_exception());
            throw;
        }
    }

    // Whether the asset of the path is loaded (not merely under way).
    bool Ready(std::string_view path) const {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(path);
        return it != entries_.end() &&
               it->second.result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

private:
    struct Entry {
        std::shared_future<std::shared_ptr<T>> result;
        std::thread::id loader;
        std::uint64_t serial = 0;
    };

    void Clear() override {
        std::map<std::string, Entry, std::less<>> dropped;
        std::lock_guard lock(mutex_);
        dropped.swap(entries_);
    }

    mutable std::mutex mutex_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::uint64_t serials_ = 0;
};

}  // namespace Quarn::Engine
