#pragma once
// ParticlePresets: the game's particle effects, written as settings. Colours come from the
// caller (the engine knows nothing of block colours).
#include "engine/effects/ParticleSettings.h"

namespace engine {

class ParticlePresets {
 public:
  // A block breaking: a burst of about 30 chips with short trails, flung out and falling.
  static ParticleSettings Crush(Color color);
  // The bomb's blast: a larger, hotter burst over the 3 x 3 square.
  static ParticleSettings Bomb();
  // A block taking a new colour: a ring of sparkles in the new colour.
  static ParticleSettings ColorChange(Color color);
  // A glowing point with a trail behind it, emitting while it flies (the bonus carried to the
  // score bar); stop it when it arrives.
  static ParticleSettings ScoreTrail(Color color);
  // A short flash of sparkles (the target marker lighting up, the board refresh).
  static ParticleSettings Sparkle(Color color);
};

}  // namespace engine
