#pragma once
// A target for the hooks of the core tests: every bindable method writes a line to one trace.
#include <memory>
#include <string>
#include <vector>

#include "engine/image/Sprite.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Testing {

struct CoreSink : Engine::Component {
    static inline std::vector<std::string> trace;

    void Say(std::string text) { trace.push_back(text); }
    void Ping() { trace.push_back("ping"); }
    void Flag(bool value) { trace.push_back(std::string("flag ") + (value ? "true" : "false")); }
    void Number(int value) { trace.push_back("number " + std::to_string(value)); }
    void Take(Engine::Handle<Engine::Object> o) {
        auto* g = dynamic_cast<Engine::GameObject*>(o.Get());
        trace.push_back("take " + (g ? g->name : std::string("none")));
    }
    void TakeSprite(std::shared_ptr<Engine::Sprite> s) {
        trace.push_back("sprite " + (s ? s->name : "none"));
    }
    void Vec3(Engine::Vector3 v) {
        trace.push_back("vector " + std::to_string(int(v.x)) + " " + std::to_string(int(v.y)) +
                        " " + std::to_string(int(v.z)));
    }

    static void Bind(Engine::TypeBuilder<CoreSink>& t) {
        t.Method("Say", &CoreSink::Say)
            .Method("Ping", &CoreSink::Ping)
            .Method("Flag", &CoreSink::Flag)
            .Method("Number", &CoreSink::Number)
            .Method("Take", &CoreSink::Take)
            .Method("TakeSprite", &CoreSink::TakeSprite)
            .Method("Vec3", &CoreSink::Vec3);
    }
};
inline const Engine::Registered<CoreSink> coreSinkRegistered("CoreSink");

// A hook call of scene data on the sink, with an optional fixed argument written as JSON.
inline std::string SinkCall(const std::string& method, const std::string& argument = "") {
    std::string call = R"({"target": "Sink", "component": "CoreSink", "method": ")" + method + "\"";
    if (!argument.empty()) call += ", \"argument\": " + argument;
    return call + "}";
}

}  // namespace Quarn::Testing
