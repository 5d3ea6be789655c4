#pragma once
// Assets of the content folder by path, loaded once per run and shared, from any thread: the
// level loader's worker decodes what a level names ahead of it, the main thread takes what is
// there. A load under way on one thread is waited for by another that asks for the same path,
// never done twice. A failed load is not kept: each caller meets its fault, and the next one
// tries again (so the main thread reports a fault that the worker met first).
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace Quarn::Engine {

template <class T>
class AssetCache {
public:
    template <class Load>
    std::shared_ptr<T> Get(std::string_view path, Load load) {
        std::promise<std::shared_ptr<T>> promise;
        {
            std::unique_lock lock(mutex_);
            if (auto it = entries_.find(path); it != entries_.end()) {
                std::shared_future<std::shared_ptr<T>> entry = it->second;
                lock.unlock();
                return entry.get();
            }
            entries_.emplace(std::string(path), promise.get_future().share());
        }
        try {
            std::shared_ptr<T> loaded = load(path);
            promise.set_value(loaded);
            return loaded;
        } catch (...) {
            {
                std::lock_guard lock(mutex_);
                entries_.erase(entries_.find(path));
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
               it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_future<std::shared_ptr<T>>, std::less<>> entries_;
};

}  // namespace Quarn::Engine
