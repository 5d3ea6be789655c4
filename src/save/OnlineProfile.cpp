/*
 * Stores and restores a match participant through one member table, used for both directions, so a
 * field added to Members() is read and written alike.
 */
#include "save/OnlineProfile.h"

#include "save/StSerializer.h"

namespace Quarn::Save {

using Serialization::Generic::StSerializer;
using Serialization::Generic::ValueList;

namespace {
[[maybe_unused]] const bool registered = (StSerializer::Register<OnlineProfile>(), true);
constexpr auto kMembers = OnlineProfile::Members();
}  // namespace

OnlineProfile::OnlineProfile(const ValueList& info) {
    kMembers.Read(info, *this);
}

void OnlineProfile::GetObjectData(ValueList& info) const {
    kMembers.Write(*this, info);
}

}  // namespace Quarn::Save
