#pragma once
// The route of a mission: its points in driving order, one of them current and shown at a time.
// Each point's object carries what the player sees of it and its "triggerGPS" trigger, so only
// the current point's trigger can advance the route. A route with no points has no current
// point: the arrow and the HUD's read-out hide.
#include <cstdint>

#include "common/Array.h"
#include "core/Singleton.h"
#include "engine/object/Handle.h"
#include "engine/object/Transform.h"
#include "engine/reflect/Reflection.h"

class MnGPS : public Quarn::Singleton<MnGPS> {
public:
    Quarn::Array<Quarn::Engine::Handle<Quarn::Engine::Transform>> points;
    Quarn::Engine::Handle<Quarn::Engine::Transform> pointCurrent;  // null while there is none
    Quarn::Engine::Handle<Quarn::Engine::Transform> arrowGps;      // the player vehicle's arrow

    // Hides every point, then shows the first.
    void Start() override;

    // pointCurrent = the point at pointNo, shown.
    void UpdateCurPoint();
    // The next point becomes current; at the last one nothing happens.
    void NextPoint();
    std::int32_t PointNo() const { return pointNo; }

    static void Bind(Quarn::Engine::TypeBuilder<MnGPS>& type);

private:
    std::int32_t pointNo = 0;
    bool warnedEmpty_ = false;
};
