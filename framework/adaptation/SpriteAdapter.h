#pragma once
// SpriteAdapter: on a camera object, scales background sprites to the camera's view once, on wake.
//
// For each member, in list order, with the view's height = 2 x orthographic size and its width =
// height x aspect:
//   ShowAll    fits the height when view ratio >= sprite ratio, else the width (all of it shows)
//   Full       fits the width when view ratio >= sprite ratio, else the height (the view is covered)
//   WithHeight always the height;  WithWidth always the width
// Fitting multiplies the renderer's local scale (all axes) by view height / its world height (or
// the widths). The sprite ratio is that of its texture when it has one, else of its drawn size.
// `TickType` has no effect: nothing happens after the wake.
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace NimboFramework {

enum class EUpdateType { UpdateOnAwake = 0, UpdateOnViewportChanged = 1 };
enum class EFillModel { ShowAll = 0, Full = 1, WithHeight = 2, WithWidth = 3 };

struct SpriteInfo {
  engine::SpriteRenderer* Value = nullptr;
  EFillModel Model = EFillModel::ShowAll;
};

class SpriteAdapter : public engine::Component {
 public:
  EUpdateType TickType = EUpdateType::UpdateOnAwake;
  std::vector<SpriteInfo> Members;
  engine::Camera* Viewport = nullptr;
  float ScreenRatio = 0;  // the camera's aspect when last adapted

  void Awake() override;

 private:
  void Adapt(const SpriteInfo& member);
};

}  // namespace NimboFramework
