#pragma once
// AudioType: whether an AudioPlayer plays its key as music or as a sound.

namespace NimboFramework {

enum class AudioType { Music = 0, Sound = 1 };

}  // namespace NimboFramework
