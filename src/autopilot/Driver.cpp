#include "autopilot/Driver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/input/Input.h"
#include "engine/object/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/world/Time.h"
#include "engine/world/World.h"
#include "game/AreaPark.h"
#include "game/AreaWait.h"
#include "game/MnAvatar.h"
#include "game/MnGPS.h"
#include "game/MnMission.h"
#include "game/TrafficLightGroup.h"
#include "save/MnSave.h"

namespace Quarn::Autopilot {

using Engine::Vector3;
namespace Debug = Engine::Debug;

namespace {
constexpr const char* kStopLine = "triggerLightRed";
constexpr const char* kLanes = "Lanes";
constexpr float kFar = std::numeric_limits<float>::infinity();
constexpr double kForever = std::numeric_limits<double>::infinity();
// Within this of its stop, slow enough, the car is held there by the handbrake.
constexpr float kStopReach = 0.35f;
constexpr float kStandingSpeed = 0.6f;  // m/s
constexpr float kCreepSpeed = 0.9f;     // m/s, the last metre to a stop
// How far ahead the car looks for stop lines, zones and cars, and how far to the side of its
// path they may lie and still be on it.
constexpr float kLookAhead = 80;
constexpr float kOnPath = 4.5f;
constexpr float kCarRadius = 1.0f;
constexpr float kPenaltyDot = -0.25f;  // a stop line facing this much against the car counts
constexpr float kBayRunIn = 8;         // metres straight into the bay along its length
constexpr float kHalfLength = 2.1f;    // a small car's, when its body tells nothing
constexpr float kFullBraking = 7.5f;   // m/s², about what the small car's full brake gives
constexpr float kLineGap = 1;          // metres left between the front and a stop line
constexpr float kClearMargin = 1;      // metres past a stop line that count as clear of it
constexpr double kLightMargin = 1.5;   // seconds to spare when passing a light before its red
constexpr float kPullAway = 1.5f;      // m/s², how the car gathers speed, for that reckoning

// Seconds the car takes to drive `distance` from `speed`, gathering speed as it pulls away.
float TimeToClear(float distance, float speed) {
    const float v = std::max(speed, 0.0f);
    return (std::sqrt(v * v + 2 * kPullAway * distance) - v) / kPullAway;
}

float Flat(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// The speed from which the car brakes to a halt within `distance` at `braking`.
float StopSpeed(float distance, float braking) {
    if (distance <= kStopReach * 0.5f) return 0;
    const float v = std::sqrt(2 * braking * distance);
    return distance > 1 ? std::max(v, kCreepSpeed) : std::min(v, kCreepSpeed);
}

// Half of a box collider's depth along a flat direction, in the world.
float HalfDepth(const Engine::Collider& collider, Vector3 direction) {
    const auto* box = dynamic_cast<const Engine::BoxCollider*>(&collider);
    if (!box) return 0.5f;
    const Engine::Transform& t = collider.gameObject().transform();
    const Vector3 size = box->size(), scale = t.lossyScale();
    return 0.5f * (std::fabs(Vector3::Dot(direction, t.right())) * size.x * std::fabs(scale.x) +
                   std::fabs(Vector3::Dot(direction, t.forward())) * size.z * std::fabs(scale.z));
}
}  // namespace

void Driver::Install() {
    // After a script's events, if there is one: the script plays the screens, the autopilot
    // writes the driving axes while it drives.
    auto& step = Engine::World::Get().inputSteps[Engine::World::kScriptInput];
    step = [this, before = std::move(step)] {
        if (before) before();
        Frame();
    };
}

void Driver::Axes(float steering, float pedal, float handbrake) {
    Engine::Input::InjectAxis("Horizontal", steering);
    Engine::Input::InjectAxis("Vertical", pedal);
    Engine::Input::InjectAxis("Jump", handbrake);
}

void Driver::Hold() {
    speed_.Reset();
    Axes(0, 0, 1);
}

void Driver::Halted(bool halted) {
    if (halted == halted_) return;
    halted_ = halted;
    if (!halted) {
        Debug::Log("Autopilot: drives on");
        return;
    }
    const char* why = "";
    switch (stop_) {
        case Stop::Bay:
            why = "in the bay";
            break;
        case Stop::RedLight:
            why = "at a red light";
            break;
        case Stop::Wait:
            why = "in a waiting zone";
            break;
        case Stop::CarAhead:
            why = "behind a car";
            break;
        case Stop::None:
            break;
    }
    Debug::Log(std::string("Autopilot: stops ") + why);
}

void Driver::Discover(Vehicle::Vehicle& car) {
    // A new car (a retried drive brings one): everything is looked at afresh.
    car_ = &car;
    halted_ = ended_ = false;
    speed_.Reset();
    const Engine::World& world = Engine::World::Get();
    std::vector<xCommon::AreaPark*> parks;
    world.FindObjectsOfType(parks);
    bays_.clear();
    for (xCommon::AreaPark* park : parks) bays_.emplace_back(&park->gameObject());
    std::vector<xCommon::TrafficLightGroup*> groups;
    world.FindObjectsOfType(groups, true);
    lights_.clear();
    for (xCommon::TrafficLightGroup* group : groups) lights_.push_back({group, {}});
    std::vector<Engine::Collider*> colliders;
    world.FindObjectsOfType(colliders, true);
    stopLines_.clear();
    for (Engine::Collider* c : colliders) {
        if (!c->isTrigger() || c->gameObject().name != kStopLine) continue;
        StopLine line{c, -1, -1};
        // The light state it belongs to, if a light group switches it.
        for (std::size_t l = 0; l < lights_.size() && line.group < 0; ++l) {
            const auto& refs = lights_[l].group->refs;
            for (int k = 0; k < refs.Length(); ++k) {
                const Engine::GameObject* state = refs[k].Get();
                if (state && c->transform().IsChildOf(state->transform())) {
                    line = {c, static_cast<int>(l), k};
                    break;
                }
            }
        }
        stopLines_.push_back(line);
    }
    std::vector<Tarnwick::AreaWait*> zones;
    world.FindObjectsOfType(zones, true);
    zones_.assign(zones.begin(), zones.end());
    lanes_.Clear();
    if (Engine::GameObject* lanes = world.FindByName(kLanes)) lanes_.Read(lanes->transform());
    vehicleMask_ = 0;
    for (const char* layer : {"Vehicle", "Traffic"})
        if (const int l = Engine::LayerMask::NameToLayer(layer); l >= 0) vehicleMask_ |= 1 << l;
    // How far the car's body reaches ahead of its centre, from its solid boxes.
    halfLength_ = 0;
    std::vector<Engine::BoxCollider*> boxes;
    car.gameObject().GetComponentsInChildren(boxes);
    const Engine::Transform& frame = car.gameObject().transform();
    for (const Engine::BoxCollider* box : boxes) {
        if (box->isTrigger()) continue;
        const Vector3 front =
            box->transform().TransformPoint(box->center() + Vector3{0, 0, box->size().z * 0.5f});
        halfLength_ = std::max(halfLength_, frame.InverseTransformPoint(front).z);
    }
    if (halfLength_ <= 0.5f) halfLength_ = kHalfLength;
    routeAt_ = -1;
    path_.Clear();
    if (bays_.empty()) {
        problem_ = "the mission has no parking bay to drive to";
        Debug::LogError("Autopilot: the mission has no parking bay (AreaPark) to drive to");
        Engine::Application::Quit();
        return;
    }
    // The axes are the keyboard's: a signed pedal, which the "Hardware" control mode turns into
    // the drive's pedal and gear.
    if (const MnSave* save = MnSave::ins.Get(); save && save->settings.Control() != 3)
        Debug::LogWarning("Autopilot: the saved control mode is " +
                          std::to_string(save->settings.Control()) +
                          ", not 3 (Hardware), whose pedal the autopilot's axes work");
    char line[160];
    std::snprintf(line, sizeof line, "Autopilot: drives %s (%d lanes, %d stop lines)",
                  car.gameObject().name.c_str(), lanes_.LaneCount(),
                  static_cast<int>(stopLines_.size()));
    Debug::Log(line);
}

void Driver::Plan(Vector3 from) {
    path_.Clear();
    path_.Add(from);
    Vector3 at = from;
    // Through the route points still to reach, in order.
    if (const MnGPS* gps = MnGPS::ins.Get()) {
        routeAt_ = gps->PointNo();
        for (int i = std::max(routeAt_, 0); i < gps->points.Length(); ++i) {
            const Engine::Transform* point = gps->points[i].Get();
            if (!point) continue;
            lanes_.Route(at, point->position(), path_);
            at = point->position();
        }
    }
    // The bay nearest to where the route ends.
    const Engine::GameObject* bay = nullptr;
    float nearest = kFar;
    for (const auto& b : bays_) {
        const Engine::GameObject* g = b.Get();
        if (!g || !g->activeInHierarchy()) continue;
        const float d = Flat(g->transform().position(), at);
        if (d < nearest) {
            nearest = d;
            bay = g;
        }
    }
    bay_ = const_cast<Engine::GameObject*>(bay);
    if (!bay) return;
    // Into the bay along its length, from the end that faces the way in.
    const Engine::Transform& t = bay->transform();
    const Vector3 centre = t.position();
    Vector3 axis = t.forward();
    if (const auto* box = bay->GetComponent<Engine::BoxCollider>();
        box && box->size().x > box->size().z)
        axis = t.right();
    axis = Vector3{axis.x, 0, axis.z}.Normalized();
    if (Vector3::Dot(centre - at, axis) < 0) axis = axis * -1.0f;
    const Vector3 runIn = centre - axis * kBayRunIn;
    if (Flat(runIn, at) > 1 && Vector3::Dot(runIn - at, axis) > 0) {
        lanes_.Route(at, runIn, path_);
        at = runIn;
    }
    path_.Add(centre);
}

void Driver::WatchLights() {
    const double now = Engine::Time::time();
    for (Light& light : lights_) {
        const xCommon::TrafficLightGroup* group = light.group.Get();
        if (!group) continue;
        const int states = group->refs.Length();
        for (int k = 0; k < states; ++k) {
            const Engine::GameObject* state = group->refs[k].Get();
            if (state && state->activeSelf()) {
                light.cycle.See(k, states, now);
                break;
            }
        }
    }
}

float Driver::CarAhead(float along, Vector3 position) const {
    if (!vehicleMask_) return kFar;
    // A sphere the car's width swept along the path ahead, piece by piece, from just past the
    // front bumper (so that it never starts inside the car itself).
    const float start = along + halfLength_ + kCarRadius + 0.2f;
    const float end = std::min(along + kLookAhead * 0.5f, path_.Length());
    float from = start;
    const float height = position.y;
    while (from < end) {
        const Vector3 dir = path_.DirectionAt(from);
        // To the end of this piece of the path, or the end of the look.
        float to = end;
        for (std::size_t i = 0; i < path_.Points().size(); ++i) {
            const float a = path_.AlongAt(static_cast<int>(i));
            if (a > from + 0.01f) {
                to = std::min(to, a);
                break;
            }
        }
        Vector3 origin = path_.PointAt(from);
        origin.y = height;
        Engine::RaycastHit hit;
        if (Engine::Physics::SphereCast(origin, kCarRadius, dir, hit, to - from, vehicleMask_))
            return from + hit.distance - along;
        from = to;
    }
    return kFar;
}

float Driver::NextStop(float along, float speed, Vector3 position) {
    stop_ = Stop::Bay;
    float nearest = path_.Length() - along;
    const auto consider = [&](float distance, Stop why) {
        if (distance < nearest) {
            nearest = distance;
            stop_ = why;
        }
    };
    // Red lights whose stop line faces against the car: halt before it, unless it turned red
    // too late to stop (the car is then better through than braking on the line). A line whose
    // red comes on before the car would be past it counts as red already, as an amber light
    // does.
    const double now = Engine::Time::time();
    for (const StopLine& s : stopLines_) {
        const Engine::Collider* line = s.line.Get();
        if (!line || !line->enabled()) continue;
        const Engine::GameObject& g = line->gameObject();
        const Vector3 p = g.transform().position();
        const Path::Place place = path_.Project(p);
        const float ahead = place.along - along;
        if (std::fabs(place.side) > kOnPath || ahead < 0 || ahead > kLookAhead) continue;
        const Vector3 dir = path_.DirectionAt(place.along);
        if (Vector3::Dot(g.transform().forward(), dir) > kPenaltyDot) continue;
        const float depth = HalfDepth(*line, dir);
        if (!g.activeInHierarchy()) {
            // Only a light that is in the level switches its lines on (not another mission's).
            if (s.group < 0) continue;
            const Light& light = lights_[static_cast<std::size_t>(s.group)];
            const xCommon::TrafficLightGroup* group = light.group.Get();
            if (!group || !group->gameObject().activeInHierarchy()) continue;
            const LightCycle& cycle = light.cycle;
            double red = cycle.Until(s.state, now);
            // A light of three states or more shows one before its red, as amber does: until
            // its length is known, that one counts as red already.
            if (red == kForever && cycle.States() >= 3 &&
                (cycle.Current() + 1) % cycle.States() == s.state)
                red = 0;
            if (static_cast<double>(
                    TimeToClear(ahead + depth + halfLength_ + kClearMargin, speed)) +
                    kLightMargin <
                red)
                continue;
        }
        const float before = ahead - depth - halfLength_ - kLineGap;
        // The front over the line already: on, rather than stop in the junction.
        if (before < -kLineGap) continue;
        if (speed * speed > 2 * hardBraking * std::max(before, 0.0f) + kCreepSpeed) continue;
        consider(std::max(before, 0.0f), Stop::RedLight);
    }
    // Waiting zones still to wait out: halt in the middle of one until its wait is done.
    for (const auto& handle : zones_) {
        const Tarnwick::AreaWait* zone = handle.Get();
        if (!zone || !zone->enabled() || !zone->gameObject().activeInHierarchy() ||
            zone->waitTime <= 0)
            continue;
        const Path::Place place = path_.Project(zone->gameObject().transform().position());
        const float ahead = place.along - along;
        if (std::fabs(place.side) > kOnPath || ahead < -kStopReach || ahead > kLookAhead) continue;
        consider(std::max(ahead, 0.0f), Stop::Wait);
    }
    consider(CarAhead(along, position) - halfLength_ - followGap, Stop::CarAhead);
    return nearest;
}

void Driver::Frame() {
    if (!problem_.empty()) return;
    Tarnwick::MnAvatar* avatar = Tarnwick::MnAvatar::ins.Get();
    Vehicle::Vehicle* car = fixedCar_ ? fixedCar_.Get()
                            : avatar  ? avatar->controller.Get()
                                      : nullptr;
    if (!car) return;
    if (car_.Get() != car) {
        Discover(*car);
        if (!problem_.empty()) return;
    }
    // The clock stands while a window pauses the drive; a drive with its result is done.
    const float dt = Engine::Time::deltaTime();
    if (dt <= 0) return;
    const Tarnwick::MnMission* mission = Tarnwick::MnMission::ins.Get();
    if (mission && !mission->IsDriving()) {
        if (!ended_) {
            ended_ = true;
            Debug::Log("Autopilot: the drive ended at frame " +
                       std::to_string(Engine::Time::frameCount()));
        }
        Hold();
        return;
    }
    ended_ = false;

    const Engine::Transform& t = car->gameObject().transform();
    const Vector3 position = t.position();
    WatchLights();
    const MnGPS* gps = MnGPS::ins.Get();
    if (path_.Empty() || !bay_ || !bay_->activeInHierarchy() || (gps && gps->PointNo() != routeAt_))
        Plan(position);
    if (path_.Empty()) {
        Hold();
        return;
    }
    const float speed = car->speedKmh() / 3.6f;
    const float along = path_.Project(position).along;

    // Steering: the angle pure pursuit asks for, as a share of the lock the car has at this
    // speed (which it shows whenever it steers).
    if (std::fabs(car->steering()) > 0.05f)
        lock_ = std::fabs(car->steeringAngle() / car->steering());
    const float angle = pursuit_.SteeringAngle(path_, along, position, t.forward(), speed);
    const float steering = std::clamp(angle / std::max(lock_, 1.0f), -1.0f, 1.0f);

    // Speed: under the limit, slower into corners, and down to the next stop.
    float target = speedLimitKmh * cruiseShare / 3.6f;
    float cornerAt = 0;
    const float turn = path_.SharpestTurn(along, along + kLookAhead, cornerAt);
    if (turn > 0.05f) {
        const float corner =
            std::max(cornerSpeedMin, target * (1 - std::min(turn, 1.6f) / 1.6f * 0.75f));
        target = std::min(target, std::sqrt(corner * corner +
                                            2 * comfortBraking * std::max(0.0f, cornerAt - along)));
    }
    const float toStop = NextStop(along, speed, position);
    target = std::min(target, StopSpeed(toStop, comfortBraking));

    if (target <= 0 && std::fabs(speed) < kStandingSpeed) {
        Halted(true);
        speed_.Reset();
        Axes(steering, 0, 1);
        return;
    }
    if (target > kCreepSpeed) Halted(false);
    float pedal = speed_.Pedal(target, speed, dt);
    // Short of a stop the brake takes at least the share of its force that the stop needs, so
    // the car does not run past the plan while the controller catches up with it.
    if (speed > target && toStop < kFar) {
        const float needed = speed * speed / (2 * std::max(toStop, 0.1f));
        if (needed > comfortBraking * 0.8f) pedal = std::min(pedal, -needed / kFullBraking);
    }
    // The brake at a standstill would back the car: it stops on the handbrake instead.
    float handbrake = 0;
    if (pedal < 0 && speed < kStandingSpeed) {
        pedal = 0;
        handbrake = 1;
    }
    Axes(steering, pedal, handbrake);
}

}  // namespace Quarn::Autopilot
