/*
 * Builds the log line for an exception thrown by game code, naming the step and, if it still
 * exists, the target.
 */
#include "engine/object/GameCall.h"

#include <exception>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Engine {

void ReportGameFault(ObjectId target, std::string_view step) {
    std::string what;
    try {
        // Rethrows the exception in flight to sort it by type; with none in flight this would
        // terminate the process.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "an exception that is not a std::exception";
    }
    std::string who;
    Object* o = Object::Find(target);
    if (auto* c = dynamic_cast<Component*>(o)) {
        who = c->Type().name + "." + std::string(step) + " on '" + c->name() + "'";
    } else if (auto* g = dynamic_cast<GameObject*>(o)) {
        who = "GameObject." + std::string(step) + " on '" + g->name + "'";
    } else {
        // Find gave null, which both casts pass on as null.
        who = std::string(step) + " on an object it destroyed";
    }
    Debug::LogException(who + ": " + what);
}

}  // namespace Quarn::Engine
