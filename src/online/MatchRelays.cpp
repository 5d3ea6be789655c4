/*
 * Registers the relay types under their own names; all share the fields and method bound by
 * BindRelay.
 */
#include "online/MatchRelays.h"

namespace Quarn::SceneEvents {

namespace {
using Engine::Registered;
// A further relay needs its own class derived from MatchRelayOf of itself, plus a line here.
const Registered<OnInvitationAccept> invitationAccept("OnInvitationAccept");
const Registered<OnMatchStart> matchStart("OnMatchStart");
const Registered<OnMatchFinish> matchFinish("OnMatchFinish");
const Registered<OnMatchLeave> matchLeave("OnMatchLeave");
const Registered<OnMatchClear> matchClear("OnMatchClear");
const Registered<OnTurnStart> turnStart("OnTurnStart");
const Registered<OnTurnYour> turnYour("OnTurnYour");
const Registered<OnTurnOther> turnOther("OnTurnOther");
const Registered<OnTurnEnd> turnEnd("OnTurnEnd");
}  // namespace

}  // namespace Quarn::SceneEvents
