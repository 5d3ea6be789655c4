/*
 * Numbers the content's level files and replaces the world's objects when one is loaded. LoadNow
 * parses and completes in one call; LoadAsync parses and preloads on a worker and queues the
 * result, which Poll later hands to the same Complete step. The build list must be read before a
 * load, since indices are checked against it. The list, the active index and the queue share one
 * static state.
 */
#include "engine/scene/Levels.h"

#include <chrono>
#include <unordered_set>

#include "engine/platform/Log.h"
#include "engine/scene/Preload.h"
#include "engine/scene/Scene.h"
#include "engine/world/Time.h"
#include "engine/world/World.h"

namespace Quarn::Engine {

namespace {
struct Pending {
    std::shared_ptr<LoadOperation> op;
    std::future<ParsedScene> parse;
};

struct State {
    std::vector<std::string> paths;
    int active = -1;
    std::vector<Pending> pending;
};

State& S() {
    static State s;
    return s;
}

// Valid indices run from 0 to Count() - 1, so before a build list is loaded every index is
// refused.
void CheckIndex(int index) {
    if (index < 0 || index >= Levels::Count()) {
        throw SceneError("build.json", 0, "", "", "",
                         "no level with build index " + std::to_string(index) +
                             " (the build list has " + std::to_string(Levels::Count()) + ")");
    }
}
}  // namespace

void Levels::LoadBuildList() {
    ParsedScene parsed = ParseSceneFile("build.json");
    const SceneValue& root = parsed.root;
    const SceneValue* levels = root.IsObject() ? root.Get("levels") : nullptr;
    if (!levels || !levels->IsArray()) {
        throw SceneError("build.json", root.line(), "", "", "",
                         "expected {\"levels\": [level paths...]}");
    }
    // Gathered apart from the state, so a bad entry leaves the previous build list in place.
    std::vector<std::string> paths;
    for (const SceneValue& n : levels->Items()) {
        if (!n.IsString())
            throw SceneError("build.json", n.line(), "", "", "", "a level path must be a text");
        Content::Resolve(n.AsString());
        paths.push_back(n.AsString());
    }
    S().paths = std::move(paths);
}

int Levels::Count() {
    return static_cast<int>(S().paths.size());
}

const std::string& Levels::Path(int index) {
    return S().paths.at(static_cast<std::size_t>(index));
}

int Levels::Active() {
    return S().active;
}

void Levels::Reset() {
    for (Pending& p : S().pending) {
        // Waits so that no worker is still running when the state goes. The results are dropped
        // unread, parse errors included.
        if (p.parse.valid()) p.parse.wait();
    }
    S() = State{};
}

void Levels::Complete(int index, const ParsedScene& parsed) {
    World& w = World::Get();
    // Build the new level first, unwoken, so that a bad file changes nothing.
    w.BeginConstruction();
    std::vector<GameObject*> roots;
    try {
        roots = BuildScene(parsed, index, false);
    } catch (...) {
        // Construction has to be closed on failure too; the empty list hands over no roots.
        w.EndConstruction({});
        throw;
    }
    const std::unordered_set<const GameObject*> built(roots.begin(), roots.end());
    // By handle: a destruction step may destroy other doomed roots.
    std::vector<Handle<GameObject>> doomed;
    // The new roots are already in the world at this point, so they must be told apart from the
    // old ones. Doomed roots are collected first because destroying them would change the list
    // being walked.
    for (Transform* r : w.Roots()) {
        GameObject& g = r->gameObject();
        if (!g.KeptOnLoad() && !built.contains(&g)) doomed.emplace_back(&g);
    }
    for (const Handle<GameObject>& g : doomed) {
        if (g) DestroyImmediate(*g);
    }
    // Set before construction ends, so anything that runs in EndConstruction already reads the new
    // index.
    S().active = index;
    w.EndConstruction(roots);
}

// Parsing finishes before Complete starts, so a parse error never opens construction. Loads
// already queued stay queued and will replace this level when their turn comes.
void Levels::LoadNow(int index) {
    CheckIndex(index);
    Complete(index, ParseSceneFile(Path(index)));
}

std::shared_ptr<LoadOperation> Levels::LoadAsync(int index) {
    auto op = std::make_shared<LoadOperation>();
    op->level = index;
    try {
        CheckIndex(index);
    } catch (const SceneError& e) {
        // A bad index is reported through the operation, already done and failed, rather than
        // thrown at the caller.
        op->failed = op->isDone = true;
        op->error = e.what();
        Debug::LogError(op->error);
        return op;
    }
    std::string path = Path(index);
    // The path is captured by value, so the worker does not read the build list, which the main
    // thread may replace meanwhile.
    S().pending.push_back(Pending{op, std::async(std::launch::async, [path] {
                                      ParsedScene parsed = ParseSceneFile(path);
                                      Preload::SceneAssets(parsed);
                                      return parsed;
                                  })});
    World::Get().levelCompletion = &Levels::Poll;
    return op;
}

void Levels::Poll() {
    auto& pending = S().pending;
    // Loads complete in the order they were asked for, one per frame at most.
    if (pending.empty()) return;
    Pending& p = pending.front();
    // On the virtual clock a load always completes at the end of the frame it was asked in.
    if (!Time::Clock().Deterministic() &&
        p.parse.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return;
    }
    p.op->progress = 0.9f;
    // Moved out and removed before Complete runs, because erasing invalidates p and the queue may
    // change during completion.
    Pending done = std::move(p);
    pending.erase(pending.begin());
    try {
        // get() rethrows whatever the worker threw, so parse and build errors both end in the
        // handler below, with progress left at 0.9.
        Complete(done.op->level, done.parse.get());
        done.op->progress = 1;
    } catch (const std::exception& e) {
        done.op->failed = true;
        done.op->error = e.what();
        Debug::LogError(done.op->error);
    }
    done.op->isDone = true;
}

}  // namespace Quarn::Engine
