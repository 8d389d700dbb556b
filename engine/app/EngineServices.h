#pragma once
// Connects the engine's services to the frame loop: tweens after the routines, the HTTP client
// in the network phase (with its wake-up time for the idle sleep), the interface event system in
// the input phase, and audio; and large blocks of memory go back to the system when freed. Called
// once, after Engine::Init.

namespace engine {

void InstallEngineServices();
void UninstallEngineServices();

}  // namespace engine
