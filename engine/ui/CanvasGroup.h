#pragma once
// CanvasGroup: opacity and input switches for a subtree of interface elements.
//  alpha multiplies the opacity of every graphic below (groups multiply down the tree);
//  interactable false makes every control below non-interactable (drawn in its disabled tint);
//  blocksRaycasts false lets presses pass through the whole subtree.
#include "engine/core/ColorTarget.h"
#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup : public Component, public ColorTarget {
 public:
  float Alpha() const { return alpha_; }
  void SetAlpha(float a);
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on);
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }

  // ColorTarget: opacity only (the colour part reads white and is ignored when set).
  Color GetColor() const override { return {1, 1, 1, alpha_}; }
  void SetColor(Color c) override { SetAlpha(c.a); }

  // False when any enabled group at or above `object` has interactable false.
  static bool AllowsInteraction(const SceneObject* object);
  // False when any enabled group at or above `object` has blocksRaycasts false.
  static bool AllowsRaycasts(const SceneObject* object);
  // The product of the enabled groups' alphas at and above `object`.
  static float InheritedAlpha(const SceneObject* object);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void RefreshControls();

  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
};

}  // namespace engine
