#pragma once
// StandInOverlay: the layer the stand-in plugin draws on, over the game and every one of its
// popups, as a phone's plugin views sit over the game's whole view.
//
// It is the root object "StandInOverlay", kept across scene loads, with an overlay canvas at
// sorting order 32767 (above the game's ad mask at 32765) scaled from 720 x 1280 (expand).
// Stacking, bottom to top: the banner, the other panels in the order they opened, the toasts.
#include <vector>

#include "engine/scene/Component.h"

namespace standin {

class StandInPanel;
class ToastLayer;

class StandInOverlay : public engine::Component {
 public:
  static constexpr int kSortingOrder = 32767;
  static constexpr const char* kObjectName = "StandInOverlay";

  // The overlay, made on first use.
  static StandInOverlay& Get();
  // The overlay when it exists, else null.
  static StandInOverlay* Find() { return current_; }

  // Puts a panel built under Object() at its place in the stacking.
  void Place(StandInPanel* panel);
  // The open panels in drawing order, the topmost last.
  std::vector<StandInPanel*> OpenPanels() const;
  // The topmost open panel of class T (and of `kind`, when given), or null.
  template <class T>
  T* Top(const char* kind = nullptr) const {
    auto open = OpenPanels();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
      if (auto* t = dynamic_cast<T*>(*it); t && (!kind || Matches(*it, kind))) return t;
    return nullptr;
  }
  ToastLayer& Toasts() { return *toasts_; }

  std::string TypeName() const override { return "StandInOverlay"; }
  void OnDestroy() override;

 private:
  static bool Matches(const StandInPanel* panel, const char* kind);
  static inline StandInOverlay* current_ = nullptr;
  ToastLayer* toasts_ = nullptr;
};

}  // namespace standin
