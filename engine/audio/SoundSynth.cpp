#include "engine/audio/SoundSynth.h"

// Sections
//   1. oscillators (band-limited edges for square and saw, sample-and-hold noise)
//   2. envelope
//   3. one tone, added into a mix buffer
//   4. the clip: a tone, or voices of notes

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// ---- 1. oscillators ---------------------------------------------------------------------------

// Smooths the jump of a square or saw edge over one sample, which takes away most of the
// aliasing that makes naive square waves sound harsh.
double PolyBlep(double phase, double step) {
  if (phase < step) {
    double x = phase / step;
    return x + x - x * x - 1.0;
  }
  if (phase > 1.0 - step) {
    double x = (phase - 1.0) / step;
    return x * x + x + x + 1.0;
  }
  return 0.0;
}

struct Noise {
  uint32_t state;
  explicit Noise(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
  double Next() {  // xorshift32, mapped to -1..1
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483647.5 - 1.0;
  }
};

class Oscillator {
 public:
  Oscillator(Waveform wave, uint32_t seed) : wave_(wave), noise_(seed), held_(0) {}

  // One sample at the current phase, then the phase moves on by `step` (pitch / rate).
  double Next(double step) {
    step = std::clamp(step, 0.0, 1.0);
    double p = phase_, v = 0;
    switch (wave_) {
      case Waveform::Sine: v = std::sin(kTwoPi * p); break;
      case Waveform::Square:
        v = (p < 0.5 ? 1.0 : -1.0) + PolyBlep(p, step) - PolyBlep(std::fmod(p + 0.5, 1.0), step);
        break;
      case Waveform::Triangle: v = 1.0 - 4.0 * std::fabs(std::fmod(p + 0.25, 1.0) - 0.5); break;
      case Waveform::Saw: v = 2.0 * p - 1.0 - PolyBlep(p, step); break;
      case Waveform::Noise:
        // A new random level each period: the pitch colours the noise (high hiss, low rumble).
        if (first_ || p + step >= 1.0 || step >= 1.0) held_ = noise_.Next();
        v = held_;
        break;
    }
    first_ = false;
    phase_ += step;
    phase_ -= std::floor(phase_);
    return std::clamp(v, -1.0, 1.0);
  }

 private:
  Waveform wave_;
  Noise noise_;
  double held_;
  double phase_ = 0;
  bool first_ = true;
};

// ---- 2. envelope ------------------------------------------------------------------------------

struct Shape {
  double attack, decay, sustain, release;  // in samples, level 0..1
};

// Fits the envelope into `count` samples: attack and release at least the edge fade, all three
// timed stages shortened in proportion when they do not fit.
Shape FitEnvelope(const Envelope& e, size_t count, int rate) {
  double n = static_cast<double>(count);
  double edge = kClipEdgeFadeSeconds * rate;
  Shape s{std::max<double>(e.attack * rate, edge), std::max<double>(e.decay * rate, 0),
          std::clamp<double>(e.sustain, 0, 1), std::max<double>(e.release * rate, edge)};
  double total = s.attack + s.decay + s.release;
  if (total > n) {
    double k = n / total;
    s.attack *= k;
    s.decay *= k;
    s.release *= k;
  }
  return s;
}

// Level at sample i of n: rises from 0 at the first sample, falls to 0 at the last.
double Level(const Shape& s, size_t i, size_t n) {
  double t = static_cast<double>(i);
  double ads;
  if (t < s.attack) ads = t / s.attack;
  else if (t < s.attack + s.decay) ads = 1.0 - (1.0 - s.sustain) * (t - s.attack) / s.decay;
  else ads = s.sustain;
  double left = static_cast<double>(n - 1 - i);  // samples until the last one
  double tail = s.release > 0 ? std::min(1.0, left / s.release) : 1.0;
  return ads * tail;
}

// ---- 3. one tone ------------------------------------------------------------------------------

size_t SamplesOf(double seconds, int rate) {
  return static_cast<size_t>(std::lround(std::clamp<double>(seconds, 0, kMaxClipSeconds) * rate));
}

// Adds a tone of `count` samples at `out[start]`, scaled by `gain`.
void AddTone(std::vector<double>& out, size_t start, size_t count, Waveform wave, double fromHz,
             double toHz, const Envelope& envelope, double gain, uint32_t seed, int rate) {
  count = std::min(count, out.size() - std::min(start, out.size()));
  if (count < 2) return;
  Shape shape = FitEnvelope(envelope, count, rate);
  Oscillator osc(wave, seed);
  bool sweep = fromHz > 0 && toHz > 0 && fromHz != toHz;
  double ratio = sweep ? toHz / fromHz : 1.0;
  for (size_t i = 0; i < count; ++i) {
    double along = static_cast<double>(i) / static_cast<double>(count - 1);
    double hz = sweep ? fromHz * std::pow(ratio, along) : std::max(fromHz, 0.0);
    out[start + i] += gain * Level(shape, i, count) * osc.Next(hz / rate);
  }
}

double VoiceSeconds(const SoundVoice& v, double beatSeconds) {
  double beats = 0;
  for (const SoundNote& n : v.notes) beats += std::max(0.0f, n.beats);
  return beats * beatSeconds;
}

double BeatSeconds(const SoundRecipe& r) { return 60.0 / std::max(1.0f, r.tempo); }

}  // namespace

// ---- 4. the clip ------------------------------------------------------------------------------

float ClipSeconds(const SoundRecipe& recipe) {
  double seconds = recipe.length;
  if (!recipe.voices.empty()) {
    seconds = 0;
    for (const SoundVoice& v : recipe.voices) seconds = std::max(seconds, VoiceSeconds(v, BeatSeconds(recipe)));
  }
  return static_cast<float>(std::clamp<double>(seconds, 0, kMaxClipSeconds));
}

std::vector<int16_t> SynthClip(const SoundRecipe& recipe, int sampleRate) {
  if (sampleRate <= 0) return {};
  // 1. Mix in floating point.
  std::vector<double> mix(SamplesOf(ClipSeconds(recipe), sampleRate), 0.0);
  double volume = std::clamp<double>(recipe.volume, 0, 1);
  if (recipe.voices.empty()) {
    AddTone(mix, 0, mix.size(), recipe.wave, recipe.startPitch, recipe.endPitch, recipe.envelope,
            volume, recipe.seed, sampleRate);
  } else {
    // 2. Voices: weights are normalised so that all voices at their peaks together reach `volume`.
    double weights = 0;
    for (const SoundVoice& v : recipe.voices) weights += std::clamp<double>(v.volume, 0, 1);
    double norm = volume / std::max(1.0, weights);
    double beat = BeatSeconds(recipe);
    uint32_t seed = recipe.seed;
    for (const SoundVoice& v : recipe.voices) {
      double at = 0;  // seconds; rounded per note so that long loops do not drift
      for (const SoundNote& n : v.notes) {
        double len = std::max(0.0f, n.beats) * beat;
        size_t start = SamplesOf(at, sampleRate), end = SamplesOf(at + len, sampleRate);
        if (n.Hz() > 0) {
          AddTone(mix, start, end - start, v.wave, n.Hz(), n.Hz(), v.envelope,
                  norm * std::clamp<double>(v.volume, 0, 1), seed, sampleRate);
        }
        seed = seed * 1664525u + 1013904223u;  // each note its own noise
        at += len;
      }
    }
  }
  // 3. To 16 bits; the mix is already within the volume, the clamp only guards rounding.
  std::vector<int16_t> out(mix.size());
  for (size_t i = 0; i < mix.size(); ++i) {
    out[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i], -1.0, 1.0) * 32767.0));
  }
  return out;
}

}  // namespace engine
