#pragma once
// UIWithdrawItem: one withdrawal tier in the withdrawal popup: its amount, a bar of the rewarded
// videos watched towards it (counted from the previous tier's limit), and its button: withdraw
// (status 1), locked (-1) or done (0).
//   amountLabel    cash / 100 with "元" ("0.3元", "10元")
//   progressLabel  the bar's fraction as a whole percentage ("45%")
//   adSlider       that fraction, 0..1
//   withdrawBtn, withdrawGrayBtn, completeTag  exactly one shown, by the tier's status
//   _config, _index  the tier and its position (-1 until Init)
// Refreshed every second while enabled. When this tier's limit equals the previous tier's there
// are no videos left to count: the bar stands full.
//
// A tap, checked in this order (each refusal one toast, nothing sent):
//   1. status 1 and videoNum >= videoNumLimit:
//      1. loginDay < loginDayLimit: "登录天数不足{0}天";
//      2. bestScore >= levelLimit: with a WeChat login the withdrawal of the tier's id is sent
//         (a repeated tap sends nothing until that withdrawal's answer has arrived, or for
//         kResendAfter seconds); without one the WeChat login starts;
//      3. otherwise "最高分未达到{0}分";
//   2. otherwise "观看红包视频次数不够".
#include <string>

#include "backend/GwWithdrawConfig.h"
#include "engine/scene/Component.h"

namespace engine {
class SceneObject;
class Slider;
class Text;
}  // namespace engine

namespace NimboBlocks {

class UIWithdrawItem : public engine::Component {
 public:
  static constexpr const char* kTemplate = "UIWithdrawItem";
  // Real seconds after which a withdrawal that got no answer may be sent again (the backend
  // client's time-out).
  static constexpr double kResendAfter = 10;

  engine::Text* amountLabel = nullptr;
  engine::Text* progressLabel = nullptr;
  engine::Slider* adSlider = nullptr;
  engine::SceneObject* withdrawBtn = nullptr;
  engine::SceneObject* withdrawGrayBtn = nullptr;
  engine::SceneObject* completeTag = nullptr;

  void Init(int id);
  void RefreshButton();
  void RefreshSlider();
  void OnClickGet();
  void OnWithdrawSuccess(int id);
  // Any request of the backend client has ended: a withdrawal's end allows the next tap.
  void OnRequestEnd(const std::string& text);

  int Index() const { return _index; }
  const Gwnet::GwWithdrawConfig& Config() const { return _config; }
  // The bar's fraction for `videoNum` between the previous tier's limit and this one's.
  static float Fraction(int videoNum, int previousLimit, int limit);
  // "0.##" of a tier's cash with "元".
  static std::string AmountText(int cash);

  void OnEnable() override;
  void OnDisable() override;

 private:
  Gwnet::GwWithdrawConfig _config;
  int _index = -1;
  double _sentAt = -1;  // real time of the withdrawal waiting for its answer; -1 for none
};

}  // namespace NimboBlocks
