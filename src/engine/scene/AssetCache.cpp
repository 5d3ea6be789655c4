/*
 * Keeps a process-wide list of content caches behind one lock; a cache enters it when constructed
 * and leaves it when destroyed, so that ClearAll can empty them together.
 */
#include "engine/scene/AssetCache.h"

#include <algorithm>
#include <vector>

namespace Quarn::Engine {
namespace {

struct Caches {
    std::mutex mutex;
    std::vector<ContentCache*> all;
};

// Built before the first cache registers, so it outlives every cache.
Caches& TheCaches() {
    static Caches caches;
    return caches;
}

}  // namespace

ContentCache::ContentCache() {
    Caches& c = TheCaches();
    std::lock_guard lock(c.mutex);
    c.all.push_back(this);
}

ContentCache::~ContentCache() {
    Caches& c = TheCaches();
    std::lock_guard lock(c.mutex);
    c.all.erase(std::remove(c.all.begin(), c.all.end(), this), c.all.end());
}

void ContentCache::ClearAll() {
    Caches& c = TheCaches();
    std::lock_guard lock(c.mutex);
    // The list's lock is held throughout, so a Clear must not create or destroy a cache.
    for (ContentCache* cache : c.all) cache->Clear();
}

}  // namespace Quarn::Engine
