/*
 * The three default vectors are the shared state here: SetDefault writes them, and ResetToDefault
 * and the Offset methods read them. Offset calls do not build up, since each starts from the same
 * stored pose, while Add calls do, since each starts from what the transform holds now.
 * Single-axis offsets replace one component of the present vector, and single-axis adds go through
 * the whole-vector add with zeros elsewhere. SetDefault must have run before an Offset or a reset
 * means anything, and Awake sees to that.
 */
#include "motion/xTransform.h"

#include "engine/object/Transform.h"

namespace Quarn {

namespace {
const Engine::Registered<xTransform> registered("xTransform");

// Works on its own copy of v, so the caller's vector is unchanged. The axis is 0, 1 or 2 for x, y
// or z and is not checked here.
Vector3 WithAxis(Vector3 v, int axis, float value) {
    v[axis] = value;
    return v;
}
// Reads the whole vector, replaces one component and writes it all back, so the other two axes
// keep their present values, not the default ones.
void SetPositionAxis(Engine::Transform& t, int axis, float value) {
    t.SetLocalPosition(WithAxis(t.localPosition(), axis, value));
}
void SetScaleAxis(Engine::Transform& t, int axis, float value) {
    t.SetLocalScale(WithAxis(t.localScale(), axis, value));
}
}  // namespace

// The names are plain text: renaming a C++ method does not change them, and scene controls that
// bind by these names depend on them.
void xTransform::Bind(Engine::TypeBuilder<xTransform>& type) {
    type.Field("defaultLocalPosition", &xTransform::defaultLocalPosition)
        .Field("defaultLocalEuler", &xTransform::defaultLocalEuler)
        .Field("defaultLocalScale", &xTransform::defaultLocalScale)
        .Method("SetDefault", &xTransform::SetDefault)
        .Method("ResetToDefault", &xTransform::ResetToDefault)
        .Method("LocalPositionOffset", &xTransform::LocalPositionOffset)
        .Method("LocalPositionAdd", &xTransform::LocalPositionAdd)
        .Method("LocalPositionOffsetX", &xTransform::LocalPositionOffsetX)
        .Method("LocalPositionOffsetY", &xTransform::LocalPositionOffsetY)
        .Method("LocalPositionOffsetZ", &xTransform::LocalPositionOffsetZ)
        .Method("LocalPositionAddX", &xTransform::LocalPositionAddX)
        .Method("LocalPositionAddY", &xTransform::LocalPositionAddY)
        .Method("LocalPositionAddZ", &xTransform::LocalPositionAddZ)
        .Method("LocalEulerOffset", &xTransform::LocalEulerOffset)
        .Method("LocalEulerAdd", &xTransform::LocalEulerAdd)
        .Method("LocalEulerOffsetX", &xTransform::LocalEulerOffsetX)
        .Method("LocalEulerOffsetY", &xTransform::LocalEulerOffsetY)
        .Method("LocalEulerOffsetZ", &xTransform::LocalEulerOffsetZ)
        .Method("LocalEulerAddX", &xTransform::LocalEulerAddX)
        .Method("LocalEulerAddY", &xTransform::LocalEulerAddY)
        .Method("LocalEulerAddZ", &xTransform::LocalEulerAddZ)
        .Method("LocalScaleOffset", &xTransform::LocalScaleOffset)
        .Method("LocalScaleAdd", &xTransform::LocalScaleAdd)
        .Method("LocalScaleOffsetX", &xTransform::LocalScaleOffsetX)
        .Method("LocalScaleOffsetY", &xTransform::LocalScaleOffsetY)
        .Method("LocalScaleOffsetZ", &xTransform::LocalScaleOffsetZ)
        .Method("LocalScaleAddX", &xTransform::LocalScaleAddX)
        .Method("LocalScaleAddY", &xTransform::LocalScaleAddY)
        .Method("LocalScaleAddZ", &xTransform::LocalScaleAddZ);
}

void xTransform::Awake() {
    SetDefault();
}

// Calling this again later moves the base of all Offset methods: after LocalPositionAddX(1) and
// then SetDefault, an offset of 0 keeps the moved place.
void xTransform::SetDefault() {
    Engine::Transform& t = transform();
    defaultLocalPosition = t.localPosition();
    defaultLocalEuler = t.localEulerAngles();
    defaultLocalScale = t.localScale();
}

// Drops whatever the Add and Offset calls have done to position, angles and scale, but leaves the
// stored pose as it is.
void xTransform::ResetToDefault() {
    Engine::Transform& t = transform();
    t.SetLocalPosition(defaultLocalPosition);
    t.SetLocalEulerAngles(defaultLocalEuler);
    t.SetLocalScale(defaultLocalScale);
}

// With a default x of 2, calling this twice with 0.5 on x gives 2.5 both times; LocalPositionAdd
// called twice from 2 gives 3.
void xTransform::LocalPositionOffset(Vector3 value) {
    transform().SetLocalPosition(defaultLocalPosition + value);
}
void xTransform::LocalPositionAdd(Vector3 value) {
    transform().SetLocalPosition(transform().localPosition() + value);
}
// With default (1, 2, 3) and present (5, 6, 7), a value of 1 gives (2, 6, 7): x is counted from
// the default, y and z stay.
void xTransform::LocalPositionOffsetX(float value) {
    SetPositionAxis(transform(), 0, defaultLocalPosition.x + value);
}
void xTransform::LocalPositionOffsetY(float value) {
    SetPositionAxis(transform(), 1, defaultLocalPosition.y + value);
}
void xTransform::LocalPositionOffsetZ(float value) {
    SetPositionAxis(transform(), 2, defaultLocalPosition.z + value);
}
void xTransform::LocalPositionAddX(float value) {
    LocalPositionAdd({value, 0, 0});
}
void xTransform::LocalPositionAddY(float value) {
    LocalPositionAdd({0, value, 0});
}
void xTransform::LocalPositionAddZ(float value) {
    LocalPositionAdd({0, 0, value});
}

// Angles are summed component by component; this does not compose two rotations.
void xTransform::LocalEulerOffset(Vector3 value) {
    transform().SetLocalEulerAngles(defaultLocalEuler + value);
}
void xTransform::LocalEulerAdd(Vector3 value) {
    transform().SetLocalEulerAngles(transform().localEulerAngles() + value);
}
// The y and z angles written back are those the transform reports at this moment, so the result
// rests on that reading as well as on the default x.
void xTransform::LocalEulerOffsetX(float value) {
    transform().SetLocalEulerAngles(
        WithAxis(transform().localEulerAngles(), 0, defaultLocalEuler.x + value));
}
void xTransform::LocalEulerOffsetY(float value) {
    transform().SetLocalEulerAngles(
        WithAxis(transform().localEulerAngles(), 1, defaultLocalEuler.y + value));
}
void xTransform::LocalEulerOffsetZ(float value) {
    transform().SetLocalEulerAngles(
        WithAxis(transform().localEulerAngles(), 2, defaultLocalEuler.z + value));
}
void xTransform::LocalEulerAddX(float value) {
    LocalEulerAdd({value, 0, 0});
}
void xTransform::LocalEulerAddY(float value) {
    LocalEulerAdd({0, value, 0});
}
void xTransform::LocalEulerAddZ(float value) {
    LocalEulerAdd({0, 0, value});
}

// The value is added, not multiplied: a default of 2 with 0.5 gives 2.5, and 0 rather than 1 is
// the value that leaves the default scale.
void xTransform::LocalScaleOffset(Vector3 value) {
    transform().SetLocalScale(defaultLocalScale + value);
}
// Repeated calls build up: 0.1 added three times to a scale of 1 gives about 1.3.
void xTransform::LocalScaleAdd(Vector3 value) {
    transform().SetLocalScale(transform().localScale() + value);
}
void xTransform::LocalScaleOffsetX(float value) {
    SetScaleAxis(transform(), 0, defaultLocalScale.x + value);
}
void xTransform::LocalScaleOffsetY(float value) {
    SetScaleAxis(transform(), 1, defaultLocalScale.y + value);
}
void xTransform::LocalScaleOffsetZ(float value) {
    SetScaleAxis(transform(), 2, defaultLocalScale.z + value);
}
void xTransform::LocalScaleAddX(float value) {
    LocalScaleAdd({value, 0, 0});
}
void xTransform::LocalScaleAddY(float value) {
    LocalScaleAdd({0, value, 0});
}
void xTransform::LocalScaleAddZ(float value) {
    LocalScaleAdd({0, 0, value});
}

}  // namespace Quarn
