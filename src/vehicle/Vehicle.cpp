#include "vehicle/Vehicle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBullet.h"
#include "engine/platform/Log.h"
#include "engine/reflect/FieldRules.h"
#include "vehicle/SolidRay.h"
#include "vehicle/WheelRig.h"

namespace Quarn::Vehicle {

using namespace Engine;
namespace Bt = Engine::PhysicsBullet;

namespace {
constexpr float kKmh = 3.6f;
// Under this speed (m/s) the pedals may change direction: the brake starts reversing, the
// throttle drives forward again.
constexpr float kStandstill = 0.3f;
// Faster than this (m/s), a car is moving, and is kept from falling asleep.
constexpr float kStill = 0.05f;
// The last share of the top speed over which the engine's drive fades out.
constexpr float kTopSpeedFade = 0.04f;
// A suspension force cap well above anything but a hard landing, so that one wheel's ray
// meeting a kerb's edge cannot fling the car.
constexpr float kMostLoadInWeights = 6;
constexpr float kDegrees = 57.29578f;
constexpr float kTurn = 6.2831853f;

// The lists a car cannot run without.
const char* TorqueCurveRule(const std::vector<float>& curve) {
    if (curve.empty()) return "must list at least one torque";
    for (float torque : curve) {
        if (Rules::NotNegative(torque)) return "every torque must be finite, not below 0";
    }
    return nullptr;
}
const char* GearRatiosRule(const std::vector<float>& ratios) {
    if (ratios.empty()) return "must list at least one gear";
    for (float ratio : ratios) {
        if (Rules::Positive(ratio)) return "every ratio must be finite, above 0";
    }
    return nullptr;
}

const Registered<Vehicle> registered("Vehicle");
}  // namespace

// The Bullet side: the wheel rig on the body's live Bullet body, stepped inside each physics
// step. The body is built again whenever its colliders change; the rig follows.
struct Vehicle::Rig final : Bt::Action, btVehicleRaycaster {
    explicit Rig(Vehicle& owner_) : owner(owner_) {}
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;
    ~Rig() = default;

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        const btDiscreteDynamicsWorld* world = Bt::World();
        SolidHit hit;
        if (!world || !CastSolidRay(*world, chassis, from, to, hit, owner.gameObject().layer))
            return nullptr;
        result.m_hitPointInWorld = hit.point;
        result.m_hitNormalInWorld = hit.normal;
        result.m_distFraction = hit.fraction;
        return const_cast<btCollisionObject*>(hit.object);  // NOLINT: Bullet's interface
    }

    void StepAction(float seconds) override {
        Rigidbody* body = owner.body_.Get();
        btRigidBody* live = body ? Bt::BodyOf(*body) : nullptr;
        if (!live || live->getInvMass() == 0) return;
        if (live != chassis) Build(*live, body->centerOfMass());
        // A car left standing falls asleep as other bodies do, and costs nothing until a
        // driver's input or a blow wakes it. Bullet would also put one to sleep that creeps
        // off down a gentle slope: one that moves at all stays awake.
        if (!live->isActive()) {
            if (!owner.HasInput()) {
                owner.KeepWheelSteps();
                return;
            }
            live->activate(true);
        }
        const btVector3 forward = live->getWorldTransform().getBasis().getColumn(2);
        const float speed = live->getLinearVelocity().dot(forward);
        owner.Drive(seconds, speed);
        if (owner.HasInput() || std::fabs(speed) > kStill) live->activate();
    }

    // The wheels' places are measured from the object's origin, Bullet's body from the centre
    // of mass.
    void Build(btRigidBody& live, Vector3 centreOfMass) {
        chassis = &live;
        const Vehicle& v = owner;
        btRaycastVehicle::btVehicleTuning tuning;
        // Bullet's suspension settings are per kilogram of the body.
        const float stiffness = v.suspensionStiffness_ * live.getInvMass();
        const float damping = v.suspensionDamping_ * live.getInvMass();
        tuning.m_suspensionStiffness = stiffness;
        tuning.m_suspensionCompression = damping;
        tuning.m_suspensionDamping = damping;
        tuning.m_maxSuspensionTravelCm = v.suspensionLength_ * 100;
        tuning.m_frictionSlip = v.frictionSlip_;
        tuning.m_maxSuspensionForce = 9.81f * kMostLoadInWeights / live.getInvMass();
        rig = std::make_unique<WheelRig>(tuning, &live, this);
        rig->rollingResistance = v.rollingResistance_;
        for (Wheel& w : wheels) {
            w.counted = 0;  // a new rig counts from nought
            Vector3 hardPoint = w.place - centreOfMass + Vector3{0, v.suspensionLength_, 0};
            btWheelInfo& wheel =
                rig->addWheel(Bt::ToBt(hardPoint), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                              v.suspensionLength_, v.wheelRadius_, tuning, w.steered);
            wheel.m_rollInfluence = v.rollInfluence_;
            // Bullet leaves these to its first step; ours reads them before.
            wheel.m_wheelsSuspensionForce = 0;
            wheel.m_skidInfo = 1;
        }
    }

    Vehicle& owner;
    // The wheels that have a place, placed in the body's space.
    struct Wheel {
        Vector3 place;
        bool steered;
        bool driven;
        bool handbrake;
        Handle<GameObject> object;
        // What is drawn of it, and the pose its template gave that.
        ObjectId drawn{};
        Vector3 restPosition{};
        Quaternion restRotation{};
        // The last two steps' steering (radians, right positive), the roll (radians, forward
        // positive) in the last step and before it, and how far the suspension lifted the
        // wheel from its rest (m).
        float steerFrom = 0;
        float steerTo = 0;
        float rollFrom = 0;
        float rolled = 0;
        float counted = 0;  // the rig's turn count after the last step
        float liftFrom = 0;
        float liftTo = 0;
    };
    std::vector<Wheel> wheels;
    btRigidBody* chassis = nullptr;
    std::unique_ptr<WheelRig> rig;
};

void WheelSettings::Bind(TypeBuilder<WheelSettings>& type) {
    type.Field("place", &WheelSettings::place)
        .Field("steered", &WheelSettings::steered)
        .Field("driven", &WheelSettings::driven)
        .Field("handbrake", &WheelSettings::handbrake);
}

Vehicle::Vehicle() = default;
Vehicle::~Vehicle() = default;

bool Vehicle::CheckInput(float value, const char* name) const {
    if (std::isfinite(value)) return true;
    Debug::LogError(std::string("Vehicle.") + name + " on \"" + gameObject().name +
                    "\": refused a non-finite input");
    return false;
}

void Vehicle::SetSteering(float value) {
    if (CheckInput(value, "steering")) steering_ = Mathf::Clamp(value, -1.0f, 1.0f);
}
void Vehicle::SetThrottle(float value) {
    if (CheckInput(value, "throttle")) throttle_ = Mathf::Clamp01(value);
}
void Vehicle::SetBrake(float value) {
    if (CheckInput(value, "brake")) brake_ = Mathf::Clamp01(value);
}
void Vehicle::SetHandbrake(float value) {
    if (CheckInput(value, "handbrake")) handbrake_ = Mathf::Clamp01(value);
}
void Vehicle::SetInputs(float steering, float throttle, float brake, float handbrake) {
    SetSteering(steering);
    SetThrottle(throttle);
    SetBrake(brake);
    SetHandbrake(handbrake);
}

void Vehicle::SetIndicator(Indicator value) {
    if (value == indicator_) return;
    indicator_ = value;
    blinkPhase_ = 0;
}

bool Vehicle::indicatorLit(Indicator side) const {
    if (indicator_ == Indicator::Off || blinkPhase_ >= 0.5f) return false;
    return indicator_ == Indicator::Hazard || indicator_ == side;
}

bool Vehicle::HasInput() const {
    return steering_ != 0 || throttle_ != 0 || brake_ != 0;
}

float Vehicle::peakTorque() const {
    return torqueCurve_.empty() ? 0.0f
                                : *std::max_element(torqueCurve_.begin(), torqueCurve_.end());
}

bool Vehicle::grounded() const {
    return std::any_of(state_.begin(), state_.end(), [](const WheelState& w) { return w.contact; });
}

void Vehicle::OnEnable() {
    body_ = gameObject().GetComponent<Rigidbody>();
    if (!body_) {
        Debug::LogError("Vehicle on \"" + gameObject().name +
                        "\": needs a Rigidbody on its own object; it stays parked");
        return;
    }
    if (!(idleRpm_ < maxRpm_) || !(downshiftRpm_ < upshiftRpm_)) {
        Debug::LogError("Vehicle on \"" + gameObject().name +
                        "\": needs idleRpm below maxRpm and downshiftRpm below upshiftRpm; the "
                        "default engine speeds are used");
        idleRpm_ = 900;
        maxRpm_ = 6500;
        upshiftRpm_ = 6000;
        downshiftRpm_ = 2600;
    }
    body_->SetMass(mass_);
    rig_ = std::make_unique<Rig>(*this);
    const Transform& self = transform();
    for (const WheelSettings& w : wheels_) {
        GameObject* place = w.place.Get();
        if (!place || static_cast<int>(rig_->wheels.size()) == kMaxWheels) {
            Debug::LogError("Vehicle on \"" + gameObject().name + "\": " +
                            (place ? "more wheels than " + std::to_string(kMaxWheels)
                                   : std::string("a wheel has no place")) +
                            "; the wheel is left off");
            continue;
        }
        rig_->wheels.push_back({.place = self.InverseTransformPoint(place->transform().position()),
                                .steered = w.steered,
                                .driven = w.driven,
                                .handbrake = w.handbrake,
                                .object = w.place});
    }
    state_.assign(rig_->wheels.size(), WheelState{});
    gearbox_.Reset();
    reversing_ = false;
    struckCount_ = 0;
    Bt::AddAction(*rig_);
}

void Vehicle::OnDisable() {
    if (rig_) {
        Bt::RemoveAction(*rig_);
        // The drawn wheels go back to where the template put them, for the next start.
        for (const Rig::Wheel& w : rig_->wheels) {
            const GameObject* place = w.object.Get();
            if (!place || place->transform().Children().empty()) continue;
            Transform& drawn = *place->transform().Children().front();
            if (drawn.gameObject().Id() != w.drawn) continue;
            drawn.SetLocalPosition(w.restPosition);
            drawn.SetLocalRotation(w.restRotation);
        }
    }
    rig_.reset();
}

void Vehicle::Drive(float seconds, float forwardSpeed) {
    WheelRig& wheels = *rig_->rig;
    const float radius = wheelRadius_;
    const float top = maxSpeed_ / kKmh;

    // The pedals: at a standstill the brake reverses and the throttle drives forward.
    if (!reversing_ && brake_ > 0 && throttle_ == 0 && forwardSpeed < kStandstill)
        reversing_ = true;
    else if (reversing_ && throttle_ > 0 && forwardSpeed > -kStandstill)
        reversing_ = false;
    const float pedal = reversing_ ? brake_ : throttle_;
    const float braking = reversing_ ? throttle_ : brake_;
    brakeLights_ = braking > 0;

    // The engine turns with the wheels; below idle the clutch slips.
    const float wheelRpm = WheelRpm(forwardSpeed, radius);
    const int gears = static_cast<int>(gearRatios_.size());
    auto ratio = [this](int g) {
        return gearRatios_[static_cast<std::size_t>(g - 1)] * finalDrive_;
    };
    float total;
    if (reversing_) {
        gear_ = -1;
        gearbox_.Reset();
        total = reverseRatio_ * finalDrive_;
    } else {
        gearbox_.Update(gears, upshiftRpm_, downshiftRpm_, seconds,
                        [&](int g) { return wheelRpm * ratio(g); });
        gear_ = gearbox_.gear();
        total = ratio(gear_);
    }
    engineRpm_ = std::max<float>(idleRpm_, wheelRpm * total);
    const float limit = reversing_ ? maxReverseSpeed_ / kKmh : top;
    const float fade = Mathf::Clamp01((limit - std::fabs(forwardSpeed)) / (kTopSpeedFade * limit));
    engineTorque_ = TorqueAt(torqueCurve_, idleRpm_, maxRpm_, engineRpm_) * pedal * fade;
    float drive = engineTorque_ * total / radius * (reversing_ ? -1.0f : 1.0f);

    // Steering: less lock at speed.
    const float lock =
        Mathf::Lerp(steeringLock_, steeringLockAtTopSpeed_, std::fabs(forwardSpeed) / top);
    steeringAngle_ = steering_ * lock;

    const std::vector<Rig::Wheel>& settings = rig_->wheels;
    const auto driven = std::count_if(settings.begin(), settings.end(),
                                      [](const Rig::Wheel& w) { return w.driven; });
    for (int i = 0; i < wheels.getNumWheels(); ++i) {
        const Rig::Wheel& w = settings[static_cast<std::size_t>(i)];
        btWheelInfo& info = wheels.getWheelInfo(i);
        wheels.setSteeringValue(w.steered ? steeringAngle_ / kDegrees : 0, i);
        info.m_engineForce = w.driven && driven > 0 ? drive / static_cast<float>(driven) : 0;
        info.m_brake = braking * brakeTorque_ / radius +
                       (w.handbrake ? handbrake_ * handbrakeTorque_ / radius : 0);
    }

    // Air drag against the body's motion.
    btRigidBody& chassis = *rig_->chassis;
    btVector3 velocity = chassis.getLinearVelocity();
    chassis.applyCentralImpulse(-velocity * (velocity.length() * airDrag_ * seconds));

    wheels.updateVehicle(seconds);

    for (int i = 0; i < wheels.getNumWheels(); ++i) {
        const btWheelInfo& info = wheels.getWheelInfo(i);
        WheelState& s = state_[static_cast<std::size_t>(i)];
        s.contact = info.m_raycastInfo.m_isInContact;
        s.slip = s.contact ? wheels.slip(i) : 0;
        s.point = s.contact ? Bt::FromBt(info.m_raycastInfo.m_contactPointWS) : Vector3{};
    }
    KeepWheelSteps();
    speedKmh_ = forwardSpeed * kKmh;
    blinkPhase_ = indicator_ == Indicator::Off ? 0 : std::fmod(blinkPhase_ + seconds, 1.0f);
}

void Vehicle::KeepWheelSteps() {
    WheelRig* rig = rig_ ? rig_->rig.get() : nullptr;
    if (!rig) return;
    for (int i = 0; i < rig->getNumWheels(); ++i) {
        btWheelInfo& info = rig->getWheelInfo(i);
        Rig::Wheel& w = rig_->wheels[static_cast<std::size_t>(i)];
        w.steerFrom = w.steerTo;
        w.steerTo = info.m_steering;
        w.rollFrom = std::remainder(w.rollFrom + w.rolled, kTurn);
        // The rig counts the turns without end; only the last step's share is news. Keeping
        // its count within a turn keeps that share exact on a long drive (it is only drawn).
        w.rolled = info.m_rotation - w.counted;
        info.m_rotation = std::remainder(info.m_rotation, kTurn);
        w.counted = info.m_rotation;
        w.liftFrom = w.liftTo;
        w.liftTo = suspensionLength_ - info.m_raycastInfo.m_suspensionLength;
    }
}

void Vehicle::Update() {
    if (!rig_) return;
    const Rigidbody* body = body_.Get();
    const float share = body ? body->RenderFraction() : 1;
    for (Rig::Wheel& w : rig_->wheels) {
        GameObject* place = w.object.Get();
        if (!place || place->transform().Children().empty()) continue;
        Transform& drawn = *place->transform().Children().front();
        if (drawn.gameObject().Id() != w.drawn) {
            w.drawn = drawn.gameObject().Id();
            w.restPosition = drawn.localPosition();
            w.restRotation = drawn.localRotation();
        }
        const float steer = Mathf::Lerp(w.steerFrom, w.steerTo, share) * kDegrees;
        const float roll = (w.rollFrom + w.rolled * share) * kDegrees;
        const float lift = Mathf::Lerp(w.liftFrom, w.liftTo, share);
        drawn.SetLocalPosition(w.restPosition + Vector3::up() * lift);
        drawn.SetLocalRotation(Quaternion::AngleAxis(steer, Vector3::up()) *
                               Quaternion::AngleAxis(roll, Vector3::right()) * w.restRotation);
    }
}

void Vehicle::Struck(const Collision& collision) {
    Collider* other = collision.collider;
    if (!other || other->isTrigger() || (groundLayers_ & (1 << other->gameObject().layer)) != 0)
        return;
    float impulse = collision.impulse.Magnitude();
    if (impulse < impactThreshold_) return;
    ObjectId id = other->Id();
    for (int i = 0; i < struckCount_; ++i) {
        if (struck_[static_cast<std::size_t>(i)] == id) return;
    }
    if (struckCount_ < kMaxStruck) struck_[static_cast<std::size_t>(struckCount_++)] = id;
    lastImpact_.other = other;
    lastImpact_.impulse = impulse;
    lastImpact_.point =
        collision.contactCount > 0 ? collision.contacts[0].point : transform().position();
    onImpact.Raise(impulse);
}

void Vehicle::OnCollisionEnter(const Collision& collision) {
    Struck(collision);
}
void Vehicle::OnCollisionStay(const Collision& collision) {
    Struck(collision);
}
void Vehicle::OnCollisionExit(const Collision& collision) {
    if (!collision.collider) return;
    ObjectId id = collision.collider->Id();
    for (int i = 0; i < struckCount_; ++i) {
        if (struck_[static_cast<std::size_t>(i)] == id) {
            struck_[static_cast<std::size_t>(i)] =
                struck_[static_cast<std::size_t>(--struckCount_)];
            return;
        }
    }
}

void Vehicle::Bind(TypeBuilder<Vehicle>& type) {
    type.Field("wheels", &Vehicle::wheels_)
        .Field("wheelRadius", &Vehicle::wheelRadius_, Rules::Positive)
        .Field("suspensionLength", &Vehicle::suspensionLength_, Rules::Positive)
        .Field("suspensionStiffness", &Vehicle::suspensionStiffness_, Rules::Positive)
        .Field("suspensionDamping", &Vehicle::suspensionDamping_, Rules::NotNegative)
        .Field("frictionSlip", &Vehicle::frictionSlip_, Rules::NotNegative)
        .Field("rollInfluence", &Vehicle::rollInfluence_, Rules::NotNegative)
        .Field("mass", &Vehicle::mass_, Rules::Positive)
        .Field("torqueCurve", &Vehicle::torqueCurve_, TorqueCurveRule)
        .Field("idleRpm", &Vehicle::idleRpm_, Rules::Positive)
        .Field("maxRpm", &Vehicle::maxRpm_, Rules::Positive)
        .Field("upshiftRpm", &Vehicle::upshiftRpm_, Rules::Positive)
        .Field("downshiftRpm", &Vehicle::downshiftRpm_, Rules::Positive)
        .Field("gearRatios", &Vehicle::gearRatios_, GearRatiosRule)
        .Field("reverseRatio", &Vehicle::reverseRatio_, Rules::Positive)
        .Field("finalDrive", &Vehicle::finalDrive_, Rules::Positive)
        .Field("maxSpeed", &Vehicle::maxSpeed_, Rules::Positive)
        .Field("maxReverseSpeed", &Vehicle::maxReverseSpeed_, Rules::Positive)
        .Field("airDrag", &Vehicle::airDrag_, Rules::NotNegative)
        .Field("rollingResistance", &Vehicle::rollingResistance_, Rules::NotNegative)
        .Field("brakeTorque", &Vehicle::brakeTorque_, Rules::NotNegative)
        .Field("handbrakeTorque", &Vehicle::handbrakeTorque_, Rules::NotNegative)
        .Field("steeringLock", &Vehicle::steeringLock_, Rules::NotNegative)
        .Field("steeringLockAtTopSpeed", &Vehicle::steeringLockAtTopSpeed_, Rules::NotNegative)
        .Field("impactThreshold", &Vehicle::impactThreshold_, Rules::NotNegative)
        .Field("groundLayers", &Vehicle::groundLayers_)
        .Field("onImpact", &Vehicle::onImpact)
        .Method("SetLowBeam", &Vehicle::SetLowBeam)
        .Method("SetHighBeam", &Vehicle::SetHighBeam);
}

}  // namespace Quarn::Vehicle
