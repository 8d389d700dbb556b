/*
 * Keeps the shared list of enabled colliders that world presses search; each collider is listed
 * once, and disabling it removes it.
 */
#include "engine/ui/Collider2D.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Collider2D*>& List() {
  static std::vector<Collider2D*> list;
  return list;
}
}  // namespace

void Collider2D::OnEnable() {
  if (std::find(List().begin(), List().end(), this) == List().end()) List().push_back(this);
}

void Collider2D::OnDisable() { std::erase(List(), this); }

const std::vector<Collider2D*>& Collider2D::Enabled() { return List(); }

}  // namespace engine
