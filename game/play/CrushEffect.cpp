/*
 * Maps a block colour to a pooled particle burst and plays it at a given place. Five small
 * builders share BuildCrush and differ in the colour they pass; registration ties each one to a
 * numbered template name. At play time the name is rebuilt from the colour's numeric value and
 * handed to the pool.
 */
#include "game/play/CrushEffect.h"

#include "engine/effects/ParticlePresets.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "framework/res/PoolManager.h"
#include "framework/res/PoolObject.h"
#include "framework/res/TemplateRegistration.h"
#include "game/board/Block.h"
#include "game/board/GameField.h"

namespace NimboBlocks {

namespace {

// A burst of chips in the block's colour that goes back to the pool when it has played.
void BuildCrush(engine::SceneObject& root, BlockColor color) {
  auto* pooled = root.AddComponent<NimboFramework::PoolObject>();
  pooled->autoRecycle = true;
  pooled->duration = CrushEffect::kLifetime;
  root.AddComponent<engine::ParticleSystem>(engine::ParticlePresets::Crush(Block::Tint(color)));
}

void BuildCrush0(engine::SceneObject& root) { BuildCrush(root, BlockColor::BLUE); }
void BuildCrush1(engine::SceneObject& root) { BuildCrush(root, BlockColor::GREEN); }
void BuildCrush2(engine::SceneObject& root) { BuildCrush(root, BlockColor::ORANGE); }
void BuildCrush3(engine::SceneObject& root) { BuildCrush(root, BlockColor::RED); }
void BuildCrush4(engine::SceneObject& root) { BuildCrush(root, BlockColor::PURPLE); }

}  // namespace

// The digit in a registered name has to equal the numeric value of the builder's colour, because
// TemplateName builds the name from that value: value 3 asks for "PS_BlockCrush_3", which
// BuildCrush3 fills with the red burst.
NIMBO_TEMPLATE(PS_BlockCrush_0, BuildCrush0);
NIMBO_TEMPLATE(PS_BlockCrush_1, BuildCrush1);
NIMBO_TEMPLATE(PS_BlockCrush_2, BuildCrush2);
NIMBO_TEMPLATE(PS_BlockCrush_3, BuildCrush3);
NIMBO_TEMPLATE(PS_BlockCrush_4, BuildCrush4);

std::string CrushEffect::TemplateName(BlockColor color) {
  return "PS_BlockCrush_" + std::to_string(static_cast<int>(color));
}

void CrushEffect::Play(BlockColor color, engine::Vec3 worldPos) {
  GameField* field = GameField::Instance();
  engine::SceneObject* parent = field != nullptr ? field->Object() : nullptr;
  engine::SceneObject* effect = NimboFramework::PoolManager::Instance().CreateObject(TemplateName(color), true, parent);
  if (effect == nullptr) return;
  // Placed before it plays, so that the burst starts at the crushed block.
  effect->SetPosition(worldPos);
  if (auto* particles = effect->GetComponent<engine::ParticleSystem>()) particles->Play();
}

}  // namespace NimboBlocks
