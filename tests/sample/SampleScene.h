#pragma once
// The engine's sample scene: sprites tweening, particles, a button with a Chinese label, a
// routine and a sound, all at once. `make run` opens it; a test runs it headless.

void RegisterSampleScene(int buildIndex);
