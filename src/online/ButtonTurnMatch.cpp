/*
 * Exposes the three turn-match controls to scene data by name, each with the fields and the method
 * that the data can set or wire.
 */
#include "online/ButtonTurnMatch.h"

namespace Quarn {

namespace {
const Engine::Registered<ButtonTurnMatch> turnMatch("ButtonTurnMatch");
const Engine::Registered<ButtonInbox> inbox("ButtonInbox");
const Engine::Registered<xTurnMatch> leave("xTurnMatch");
}  // namespace

void ButtonTurnMatch::Bind(Engine::TypeBuilder<ButtonTurnMatch>& type) {
    // OnClick has an empty body, so values set through these fields do not alter what a click
    // does.
    type.Field("variant", &ButtonTurnMatch::variant)
        .Field("minOpponent", &ButtonTurnMatch::minOpponent)
        .Field("maxOpponent", &ButtonTurnMatch::maxOpponent)
        .Method("OnClick", &ButtonTurnMatch::OnClick);
}

void ButtonInbox::Bind(Engine::TypeBuilder<ButtonInbox>& type) {
    type.Method("OnClick", &ButtonInbox::OnClick);
}

void xTurnMatch::Bind(Engine::TypeBuilder<xTurnMatch>& type) {
    type.Method("LeaveMatch", &xTurnMatch::LeaveMatch);
}

}  // namespace Quarn
