/*
 * Defines the static events that carry backend answers to the rest of the game, each built with
 * its do-nothing listener already in place. JSON payloads are passed by reference, so a listener
 * that needs one after the call must copy it.
 */
#include "backend/GwHttpResponseEvent.h"

namespace Gwnet {

namespace {
using Json = engine::Json;
}  // namespace

// These objects are initialized at program start, in no fixed order relative to other source
// files; a static initializer elsewhere must not subscribe to them or raise them.
engine::Event<int> GwHttpResponseEvent::onLoginSuccess = engine::Event<int>::WithOneListenerThatDoesNothing();
engine::Event<> GwHttpResponseEvent::onBindWechatSuccess = engine::Event<>::WithOneListenerThatDoesNothing();
engine::Event<const Json&> GwHttpResponseEvent::onGetPlayerData = engine::Event<const Json&>::WithOneListenerThatDoesNothing();
engine::Event<int> GwHttpResponseEvent::onWithdrawSuccess = engine::Event<int>::WithOneListenerThatDoesNothing();
engine::Event<const Json&> GwHttpResponseEvent::onWithdrawConfig = engine::Event<const Json&>::WithOneListenerThatDoesNothing();
engine::Event<const Json&> GwHttpResponseEvent::onWithdrawRecord = engine::Event<const Json&>::WithOneListenerThatDoesNothing();
// The rank name and the flag come from the request, so a listener can tell which board, and
// whether just the player's entry, was asked for.
engine::Event<const Json&, const std::string&, bool> GwHttpResponseEvent::onGetRankData =
    engine::Event<const Json&, const std::string&, bool>::WithOneListenerThatDoesNothing();
engine::Event<const Json&> GwHttpResponseEvent::onRankWithdrawConfig = engine::Event<const Json&>::WithOneListenerThatDoesNothing();
engine::Event<const Json&> GwHttpResponseEvent::onRankWithdrawRecord = engine::Event<const Json&>::WithOneListenerThatDoesNothing();
engine::Event<const Json&> GwHttpResponseEvent::onGetRankRewardData = engine::Event<const Json&>::WithOneListenerThatDoesNothing();
engine::Event<> GwHttpResponseEvent::onRankWithdrawSuccess = engine::Event<>::WithOneListenerThatDoesNothing();
engine::Event<const Json&> GwHttpResponseEvent::onGetCustomData = engine::Event<const Json&>::WithOneListenerThatDoesNothing();
engine::Event<const Json&> GwHttpResponseEvent::onGetGameConfig = engine::Event<const Json&>::WithOneListenerThatDoesNothing();

}  // namespace Gwnet
