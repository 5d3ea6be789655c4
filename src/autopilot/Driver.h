#pragma once
// The autopilot: drives the player's car through a whole mission as a careful player would,
// and only through the input axes that a player's keys or pad write ("Horizontal", "Vertical",
// "Jump"), never the car itself. It reads what a player sees: the route points still to drive,
// the parking bay, the road's lanes (see LaneGraph), the stop lines of red lights, waiting
// zones still to wait out, the cars ahead, and its own car's speed and place.
//
// Once a frame, in the input step, it plans a path over the lanes through the route points to
// the bay (again whenever the route moves on), steers along it by pure pursuit and holds the
// speed that the road, the path's corners and the next stop allow with a PI controller on the
// pedal: below the road's limit, slower into corners, braking for a car ahead, to a halt before
// a red light until it turns green (and before one whose red, by the cycle the car has seen,
// or an amber, would come on before the car is past it), inside a waiting zone until its wait
// is done, and in the middle of the bay, where it holds the handbrake until the game's parking
// area declares the drive won. It runs on game time alone, so a run with the same seed repeats
// exactly.
#include <string>
#include <vector>

#include "autopilot/LaneGraph.h"
#include "autopilot/LightCycle.h"
#include "autopilot/Path.h"
#include "autopilot/PurePursuit.h"
#include "autopilot/SpeedControl.h"
#include "engine/math/Math.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/physics/Collider.h"
#include "game/AreaWait.h"
#include "game/TrafficLightGroup.h"
#include "vehicle/Vehicle.h"

namespace Quarn::Autopilot {

// Why the car slows or stands: what its next stop is.
enum class Stop { None, Bay, RedLight, Wait, CarAhead };

class Driver {
public:
    float speedLimitKmh = 50;     // the city's roads
    float cruiseShare = 0.85f;    // of the limit, so that it stays under it
    float comfortBraking = 2.5f;  // m/s², what the speed plan asks for
    float hardBraking = 6;        // m/s², the most a light that turns is worth
    float cornerSpeedMin = 3;     // m/s, through the sharpest corner
    float followGap = 4;          // metres kept to a car ahead, bumper to bumper

    // Plays into the world's first input stage, after a script installed there before it.
    void Install();
    // Drives this car rather than the player's of the drive (tests drive a bare car).
    void SetCar(Vehicle::Vehicle* car) { fixedCar_ = car; }
    // One frame's look, plan and axes.
    void Frame();

    // Why the autopilot cannot drive this drive (the mission has no bay to park in); empty
    // while it can. Once set, the run is asked to end.
    const std::string& problem() const { return problem_; }
    Stop stop() const { return stop_; }
    const Path& path() const { return path_; }

private:
    void Discover(Vehicle::Vehicle& car);
    void Plan(Engine::Vector3 from);
    // The nearest stop ahead along the path, as a distance from the car along it.
    float NextStop(float along, float speed, Engine::Vector3 position);
    float CarAhead(float along, Engine::Vector3 position) const;
    void Hold();
    void Axes(float steering, float pedal, float handbrake);
    // Logs when the car comes to a halt at a stop, and when it drives on.
    void Halted(bool halted);

    struct Light {
        Engine::Handle<xCommon::TrafficLightGroup> group;
        LightCycle cycle;
    };
    struct StopLine {
        Engine::Handle<Engine::Collider> line;
        int group = -1;  // in lights_, when a light group switches it
        int state = -1;  // the group's state it belongs to
    };
    // Sees which state each light is in.
    void WatchLights();

    Engine::Handle<Vehicle::Vehicle> car_;
    Engine::Handle<Vehicle::Vehicle> fixedCar_;
    std::vector<Engine::Handle<Engine::GameObject>> bays_;
    std::vector<StopLine> stopLines_;
    std::vector<Light> lights_;
    std::vector<Engine::Handle<Tarnwick::AreaWait>> zones_;
    Engine::Handle<Engine::GameObject> bay_;
    LaneGraph lanes_;
    Path path_;
    PurePursuit pursuit_;
    SpeedControl speed_;
    std::string problem_;
    Stop stop_ = Stop::None;
    bool halted_ = false;
    bool ended_ = false;       // the drive has its result
    float lock_ = 35;          // degrees of wheel at full steering, as the car last showed
    float halfLength_ = 2.1f;  // how far the car's body reaches ahead of its centre
    int routeAt_ = -1;         // the route point the path was planned from
    int vehicleMask_ = 0;
};

}  // namespace Quarn::Autopilot
