#pragma once
// The engine's sample scene: sprites tweening, particles, a button with a Chinese label, a
// routine and a sound, all at once. `make run` opens it; a test runs it headless.

// `still`: nothing moves until the button is pressed (for measuring an idle screen).
void RegisterSampleScene(int buildIndex, bool still = false);
