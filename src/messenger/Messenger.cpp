#include "messenger/Messenger.h"

#include <cstring>
#include <exception>
#include <new>

#include "engine/platform/Log.h"

namespace Quarn::Messenger {

namespace {

struct Listener {
    const void* owner;
    unsigned char key[16];
    Engine::ValueKind kind;
    std::function<void(const void*)> call;
    // Cleared on removal; the handler itself goes only after the broadcast, since a handler
    // may remove its own listener while it runs.
    bool live = true;
};

// The listeners of one name. Each listener lives in a block of its own, so that one added
// while a broadcast runs moves no listener that is being called.
struct Channel {
    std::vector<std::unique_ptr<Listener>> listeners;
    int raising = 0;
    bool dirty = false;

    void Compact() {
        std::erase_if(listeners, [](const std::unique_ptr<Listener>& l) { return !l->live; });
        dirty = false;
    }
};

using Channels = std::map<std::string, Channel, std::less<>>;

// Never destroyed, so that a listener torn down as the process ends still finds it; built in
// place, so that the first broadcast allocates nothing either.
Channels& channels() {
    alignas(Channels) static unsigned char storage[sizeof(Channels)];
    static Channels* all = new (storage) Channels();
    return *all;
}

}  // namespace

bool Messenger::Key::operator==(const Key& o) const {
    return std::memcmp(bytes, o.bytes, sizeof bytes) == 0;
}

void Messenger::Add(std::string_view name, const void* owner, Key key, Engine::ValueKind kind,
                    std::function<void(const void*)> call) {
    auto& all = channels();
    auto it = all.find(name);
    if (it == all.end()) it = all.emplace(std::string(name), Channel{}).first;
    auto listener = std::make_unique<Listener>(Listener{owner, {}, kind, std::move(call), true});
    std::memcpy(listener->key, key.bytes, sizeof key.bytes);
    it->second.listeners.push_back(std::move(listener));
}

void Messenger::Remove(std::string_view name, const void* owner, Key key) {
    auto& all = channels();
    const auto it = all.find(name);
    if (it == all.end()) return;
    Channel& channel = it->second;
    for (const auto& l : channel.listeners) {
        if (l->live && l->owner == owner && std::memcmp(l->key, key.bytes, sizeof key.bytes) == 0) {
            l->live = false;
            channel.dirty = true;
            break;
        }
    }
    if (channel.raising == 0 && channel.dirty) channel.Compact();
}

void Messenger::Raise(std::string_view name, Engine::ValueKind kind, const void* argument) {
    auto& all = channels();
    const auto it = all.find(name);
    if (it == all.end()) return;
    Channel& channel = it->second;
    // Those added during the broadcast wait for the next one.
    const std::size_t count = channel.listeners.size();
    ++channel.raising;
    struct Done {
        Channel& channel;
        ~Done() {
            if (--channel.raising == 0 && channel.dirty) channel.Compact();
        }
    } done{channel};
    std::exception_ptr fault;
    for (std::size_t i = 0; i < count; ++i) {
        Listener& l = *channel.listeners[i];
        if (!l.live) continue;
        if (l.kind != kind) {
            Engine::Debug::LogError("Messenger: \"" + std::string(name) + "\" was broadcast with " +
                                    std::string(Engine::ValueKindName(kind)) +
                                    ", but a listener takes " +
                                    std::string(Engine::ValueKindName(l.kind)));
            continue;
        }
        try {
            l.call(argument);
        } catch (...) {
            if (!fault) fault = std::current_exception();
        }
    }
    if (fault) std::rethrow_exception(fault);
}

int Messenger::ListenerCount(std::string_view name) {
    const auto& all = channels();
    const auto it = all.find(name);
    if (it == all.end()) return 0;
    int n = 0;
    for (const auto& l : it->second.listeners) n += l->live ? 1 : 0;
    return n;
}

void Messenger::Cleanup() {
    channels().clear();
}

}  // namespace Quarn::Messenger
