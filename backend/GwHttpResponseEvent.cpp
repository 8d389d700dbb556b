#include "backend/GwHttpResponseEvent.h"

namespace Gwnet {

namespace {
template <class... Args>
engine::Event<Args...> WithOneListenerThatDoesNothing() {
  engine::Event<Args...> event;
  event.Add([](Args...) {});
  return event;
}
using Json = engine::Json;
}  // namespace

engine::Event<int> GwHttpResponseEvent::onLoginSuccess = WithOneListenerThatDoesNothing<int>();
engine::Event<> GwHttpResponseEvent::onBindWechatSuccess = WithOneListenerThatDoesNothing<>();
engine::Event<const Json&> GwHttpResponseEvent::onGetPlayerData = WithOneListenerThatDoesNothing<const Json&>();
engine::Event<int> GwHttpResponseEvent::onWithdrawSuccess = WithOneListenerThatDoesNothing<int>();
engine::Event<const Json&> GwHttpResponseEvent::onWithdrawConfig = WithOneListenerThatDoesNothing<const Json&>();
engine::Event<const Json&> GwHttpResponseEvent::onWithdrawRecord = WithOneListenerThatDoesNothing<const Json&>();
engine::Event<const Json&, const std::string&, bool> GwHttpResponseEvent::onGetRankData =
    WithOneListenerThatDoesNothing<const Json&, const std::string&, bool>();
engine::Event<const Json&> GwHttpResponseEvent::onRankWithdrawConfig = WithOneListenerThatDoesNothing<const Json&>();
engine::Event<const Json&> GwHttpResponseEvent::onRankWithdrawRecord = WithOneListenerThatDoesNothing<const Json&>();
engine::Event<const Json&> GwHttpResponseEvent::onGetRankRewardData = WithOneListenerThatDoesNothing<const Json&>();
engine::Event<> GwHttpResponseEvent::onRankWithdrawSuccess = WithOneListenerThatDoesNothing<>();
engine::Event<const Json&> GwHttpResponseEvent::onGetCustomData = WithOneListenerThatDoesNothing<const Json&>();
engine::Event<const Json&> GwHttpResponseEvent::onGetGameConfig = WithOneListenerThatDoesNothing<const Json&>();

}  // namespace Gwnet
