// Clip synthesis (pure) and the audio device, with SDL's dummy driver and with no device at all.
//
// Sections
//   1. helpers: peak, zero crossings, the loudest jump between samples
//   2. SynthClip: length, peak and silent edges for a table of recipes; pitch; loops; determinism;
//      recipes read from a catalogue entry
//   3. AudioMixer: loops, ends, fades, gains and clipping on a few samples
//   4. AudioDevice with the dummy driver: plays, music rules, mute and volume, what is heard, the
//      start-up hold
//   5. AudioDevice without a device: silence, still reported
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundSynth.h"
#include "engine/json/Record.h"
#include "engine/util/Log.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

// ---- 1. helpers -------------------------------------------------------------------------------

int Peak(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
  int peak = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
  return peak;
}

int ZeroCrossings(const std::vector<int16_t>& s, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < std::min(to, s.size()); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n;
}

int LargestJump(const std::vector<int16_t>& s) {
  int jump = 0;
  for (size_t i = 1; i < s.size(); ++i) jump = std::max(jump, std::abs(s[i] - s[i - 1]));
  return jump;
}

SoundRecipe Tone(Waveform wave, float from, float to, float length, float volume, Envelope env = {}) {
  SoundRecipe r;
  r.wave = wave;
  r.startPitch = from;
  r.endPitch = to;
  r.length = length;
  r.volume = volume;
  r.envelope = env;
  return r;
}

SoundRecipe Loop(float tempo, Waveform melodyWave, Waveform bassWave) {
  SoundRecipe r;
  r.tempo = tempo;
  r.volume = 0.6f;
  SoundVoice melody{{{MidiHz(72), 1}, {MidiHz(76), 0.5f}, {0, 0.5f}, {MidiHz(79), 1}, {MidiHz(84), 1}},
                    melodyWave, {0.01f, 0.08f, 0.6f, 0.06f}, 0.8f};
  SoundVoice bass{{{MidiHz(48), 2}, {MidiHz(43), 2}}, bassWave, {0.01f, 0.1f, 0.8f, 0.1f}, 0.6f};
  r.voices = {melody, bass};
  return r;
}

// ---- 2. SynthClip -----------------------------------------------------------------------------

struct ClipCase {
  const char* name;
  SoundRecipe recipe;
  float seconds;  // expected length
};

TEST(SynthClip, LengthPeakAndSilentEdgesForEveryKindOfRecipe) {
  SoundRecipe noise = Tone(Waveform::Noise, 6000, 800, 0.25f, 0.4f, {0.002f, 0.05f, 0.3f, 0.1f});
  noise.seed = 7;
  const std::vector<ClipCase> cases = {
      {"sine blip", Tone(Waveform::Sine, 660, 660, 0.12f, 0.5f), 0.12f},
      {"square sweep up", Tone(Waveform::Square, 220, 880, 0.3f, 0.35f), 0.3f},
      {"triangle fall", Tone(Waveform::Triangle, 1200, 300, 0.2f, 0.6f), 0.2f},
      {"saw", Tone(Waveform::Saw, 110, 110, 0.5f, 0.3f, {0.02f, 0.1f, 0.5f, 0.2f}), 0.5f},
      {"noise burst", noise, 0.25f},
      {"full-scale square", Tone(Waveform::Square, 440, 440, 0.2f, 1.0f, {0, 0, 1, 0}), 0.2f},
      {"shorter than its fades", Tone(Waveform::Sine, 1000, 1000, 0.003f, 0.5f, {0.1f, 0.1f, 0.5f, 0.1f}), 0.003f},
      {"loop of two voices", Loop(120, Waveform::Square, Waveform::Triangle), 2.0f},
      {"volume above 1 is full scale", Tone(Waveform::Sine, 440, 440, 0.1f, 3.0f), 0.1f},
  };
  const int rate = 44100;
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int16_t> s = SynthClip(c.recipe, rate);
    float volume = std::min(1.0f, c.recipe.volume);
    double full = 32767.0 * volume;

    EXPECT_NEAR(ClipSeconds(c.recipe), c.seconds, 1e-6);
    EXPECT_EQ(s.size(), static_cast<size_t>(std::lround(c.seconds * rate)));
    ASSERT_GT(s.size(), 2u);
    EXPECT_LE(Peak(s), full + 1) << "louder than its volume: it would clip when mixed";
    EXPECT_GE(Peak(s), 0.4 * full) << "far quieter than asked";
    // Silent edges, and a fade rather than a jump: the first and last millisecond stay low.
    EXPECT_LE(std::abs(s.front()), 1);
    EXPECT_LE(std::abs(s.back()), 1);
    if (c.seconds >= 0.05f) {
      size_t ms = rate / 1000;
      EXPECT_LE(Peak(s, 0, ms), 0.3 * full) << "clicks at the start";
      EXPECT_LE(Peak(s, s.size() - ms), 0.3 * full) << "clicks at the end";
    }
  }
}

TEST(SynthClip, EmptyWhenThereIsNothingToPlay) {
  EXPECT_TRUE(SynthClip(Tone(Waveform::Sine, 440, 440, 0, 0.5f)).empty());
  EXPECT_TRUE(SynthClip(Tone(Waveform::Sine, 440, 440, -1, 0.5f)).empty());
  EXPECT_TRUE(SynthClip(Tone(Waveform::Sine, 440, 440, 0.1f, 0.5f), 0).empty());
  std::vector<int16_t> quiet = SynthClip(Tone(Waveform::Sine, 440, 440, 0.1f, 0));
  EXPECT_EQ(Peak(quiet), 0);
  SoundRecipe rests;
  rests.voices = {SoundVoice{{{0, 2}}, Waveform::Sine, {}, 1}};
  EXPECT_EQ(ClipSeconds(rests), 1.0f);  // two beats at 120 per minute
  EXPECT_EQ(Peak(SynthClip(rests)), 0);
}

TEST(SynthClip, PitchAndSweepAreHeardAtTheRightFrequency) {
  const int rate = 44100;
  EXPECT_NEAR(MidiHz(69), 440.0f, 1e-3);
  EXPECT_NEAR(MidiHz(81), 880.0f, 1e-3);

  // A steady 440 Hz second crosses zero 880 times.
  std::vector<int16_t> a = SynthClip(Tone(Waveform::Sine, 440, 440, 1.0f, 0.5f, {0.01f, 0, 1, 0.01f}), rate);
  EXPECT_NEAR(ZeroCrossings(a, 0, a.size()), 880, 4);
  // The same tone at half the rate keeps its pitch.
  std::vector<int16_t> b = SynthClip(Tone(Waveform::Sine, 440, 440, 1.0f, 0.5f, {0.01f, 0, 1, 0.01f}), 22050);
  EXPECT_EQ(b.size(), 22050u);
  EXPECT_NEAR(ZeroCrossings(b, 0, b.size()), 880, 4);
  // A sweep from 200 to 1600 Hz: the last tenth is about eight times as high as the first.
  std::vector<int16_t> sweep = SynthClip(Tone(Waveform::Triangle, 200, 1600, 1.0f, 0.5f, {0.01f, 0, 1, 0.01f}), rate);
  size_t tenth = sweep.size() / 10;
  int low = ZeroCrossings(sweep, 0, tenth), high = ZeroCrossings(sweep, sweep.size() - tenth, sweep.size());
  EXPECT_GT(low, 30);
  EXPECT_GT(high, 5 * low);
  EXPECT_LT(high, 10 * low);
}

TEST(SynthClip, LoopNotesStartOnTheBeatWithoutClicks) {
  const int rate = 44100;
  SoundRecipe loop = Loop(120, Waveform::Sine, Waveform::Triangle);
  std::vector<int16_t> s = SynthClip(loop, rate);
  ASSERT_EQ(s.size(), static_cast<size_t>(2 * rate));
  // Every note has its own envelope: no jump between neighbouring samples (an abrupt note
  // change or a missing fade would jump by a large part of full scale).
  EXPECT_LT(LargestJump(s), 0.1 * 32767);
  // The rest (beats 1.5 to 2 of the melody, 0.75 s to 1 s) leaves only the bass sounding: there
  // the loop equals the same loop whose melody is all rests.
  SoundRecipe bassOnly = loop;
  for (SoundNote& n : bassOnly.voices[0].notes) n.pitch = 0;
  std::vector<int16_t> b = SynthClip(bassOnly, rate);
  ASSERT_EQ(b.size(), s.size());
  size_t restFrom = rate * 76 / 100, restTo = rate * 99 / 100;
  for (size_t i = restFrom; i < restTo; ++i) ASSERT_EQ(s[i], b[i]) << "the melody sounds during its rest, sample " << i;
  EXPECT_GT(Peak(s, 0, rate / 2), Peak(b, 0, rate / 2) + 1000) << "the melody is missing";
}

TEST(SynthClip, SameRecipeGivesTheSameSamplesAndTheSeedChangesTheNoise) {
  SoundRecipe n = Tone(Waveform::Noise, 8000, 8000, 0.1f, 0.5f);
  n.seed = 42;
  EXPECT_EQ(SynthClip(n), SynthClip(n));
  SoundRecipe other = n;
  other.seed = 43;
  EXPECT_NE(SynthClip(n), SynthClip(other));
  SoundRecipe loop = Loop(90, Waveform::Saw, Waveform::Noise);
  EXPECT_EQ(SynthClip(loop), SynthClip(loop));
}

TEST(SoundRecipe, ReadsFromACatalogueEntryWithWaveformNamesAndMidiNotes) {
  SoundRecipe r;
  std::string error;
  ASSERT_TRUE(FromJsonText(R"({"volume": 0.5, "tempo": 120, "voices": [
      {"wave": "square", "volume": 0.7, "envelope": {"attack": 0.01, "release": 0.05},
       "notes": [{"midi": 69, "beats": 1}, {"beats": 1}, {"pitch": 880, "beats": 2}]},
      {"wave": "noise", "notes": [{"pitch": 9000, "beats": 0.25}]}]})", r, &error)) << error;
  ASSERT_EQ(r.voices.size(), 2u);
  EXPECT_EQ(r.voices[0].wave, Waveform::Square);
  EXPECT_EQ(r.voices[1].wave, Waveform::Noise);
  EXPECT_FLOAT_EQ(r.voices[0].notes[0].Hz(), 440.0f);
  EXPECT_FLOAT_EQ(r.voices[0].notes[1].Hz(), 0.0f) << "a note without pitch is a rest";
  EXPECT_FLOAT_EQ(r.voices[0].notes[2].Hz(), 880.0f);
  EXPECT_FLOAT_EQ(r.voices[0].envelope.attack, 0.01f);
  EXPECT_FLOAT_EQ(r.voices[0].envelope.sustain, Envelope{}.sustain) << "missing members keep their defaults";
  EXPECT_FLOAT_EQ(ClipSeconds(r), 2.0f);

  // Written and read back, it makes the same clip.
  SoundRecipe again;
  ASSERT_TRUE(FromJsonText(ToJsonText(r), again, &error)) << error;
  EXPECT_NE(ToJsonText(r).find("\"square\""), std::string::npos);
  EXPECT_EQ(SynthClip(again), SynthClip(r));

  // An unknown waveform is refused with its place, and the recipe stays as it was.
  SoundRecipe kept = Tone(Waveform::Saw, 100, 100, 0.1f, 0.2f);
  EXPECT_FALSE(FromJsonText(R"({"volume": 0.9, "voices": [{"wave": "organ"}]})", kept, &error));
  EXPECT_NE(error.find("voices[0].wave"), std::string::npos) << error;
  EXPECT_FLOAT_EQ(kept.volume, 0.2f);
}

// ---- 3. AudioMixer ----------------------------------------------------------------------------

AudioSamples Samples(std::vector<int16_t> s) { return std::make_shared<const std::vector<int16_t>>(std::move(s)); }

// The first output channel of `frames` mixed frames (the second must be the same).
std::vector<int> MixFrames(AudioMixer& mixer, int frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 99);
  mixer.Mix(out.data(), frames, 2);
  std::vector<int> left;
  for (int f = 0; f < frames; ++f) {
    EXPECT_EQ(out[f * 2], out[f * 2 + 1]) << "frame " << f;
    left.push_back(out[f * 2]);
  }
  return left;
}

TEST(AudioMixer, LoopsEndsFadesAndAddsUpWithinSixteenBits) {
  AudioMixer mixer(3);
  // A loop of two samples and a one-shot of three, added; the one-shot frees its channel.
  mixer.Play(0, Samples({100, 200}), true, 1);
  mixer.Play(1, Samples({1000, 1000, 1000}), false, 0.5f);
  EXPECT_EQ(MixFrames(mixer, 5), (std::vector<int>{600, 700, 600, 200, 100}));
  EXPECT_TRUE(mixer.Playing(0));
  EXPECT_FALSE(mixer.Playing(1)) << "a one-shot that ended keeps its channel";
  EXPECT_EQ(mixer.StartedAt(1), 0u);

  // A fade-out over four frames falls linearly, then frees the channel.
  mixer.Play(0, Samples({1000}), true, 1);
  mixer.FadeOut(0, 4);
  EXPECT_EQ(MixFrames(mixer, 5), (std::vector<int>{1000, 750, 500, 250, 0}));
  EXPECT_FALSE(mixer.Playing(0));

  // Loud channels clip at full scale instead of wrapping round.
  mixer.Play(0, Samples({30000, -30000}), true, 1);
  mixer.Play(1, Samples({30000, -30000}), true, 1);
  mixer.Play(2, Samples({30000, -30000}), true, 0);
  EXPECT_EQ(MixFrames(mixer, 2), (std::vector<int>{32767, -32768}));

  // The later start is the newer; halting the samples stops every channel that plays them.
  EXPECT_GT(mixer.StartedAt(2), mixer.StartedAt(0));
  AudioSamples shared = Samples({5, 5});
  mixer.Play(0, shared, true, 1);
  mixer.Play(1, shared, true, 1);
  mixer.HaltPlaying(shared.get());
  EXPECT_FALSE(mixer.Playing(0));
  EXPECT_FALSE(mixer.Playing(1));
  EXPECT_TRUE(mixer.Playing(2));
  mixer.HaltAll();
  EXPECT_EQ(MixFrames(mixer, 2), (std::vector<int>{0, 0})) << "silence when nothing plays";
}

// ---- 4. AudioDevice with the dummy driver -----------------------------------------------------

// The loudest sample the device put out since the last Reset, read from its output tap.
struct OutputMeter {
  static inline std::atomic<int> peak{0};
  static inline std::atomic<int> callbacks{0};
  static void Hook(const int16_t* s, int count) {
    int p = 0;
    for (int i = 0; i < count; ++i) p = std::max(p, std::abs(static_cast<int>(s[i])));
    peak = std::max(peak.load(), p);
    ++callbacks;
  }
  // Waits until the mixer ran a few more times, then returns the peak of that stretch.
  static int Listen(std::chrono::milliseconds atLeast = 150ms) {
    peak = 0;
    int start = callbacks;
    auto until = std::chrono::steady_clock::now() + 3s;
    auto minimum = std::chrono::steady_clock::now() + atLeast;
    while (std::chrono::steady_clock::now() < until &&
           (callbacks - start < 4 || std::chrono::steady_clock::now() < minimum)) {
      std::this_thread::sleep_for(5ms);
    }
    return peak;
  }
};

class AudioDeviceTest : public ::testing::Test {
 protected:
  AudioDevice& audio = AudioDevice::Instance();
  std::vector<AudioPlayed> heard;

  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio.Close();
    audio.ResetCounts();
    audio.SetMusicMuted(false);
    audio.SetSoundMuted(false);
    audio.SetMusicVolume(1);
    audio.SetSoundVolume(1);
    audio.RegisterClip("kUseBomb", Tone(Waveform::Noise, 3000, 200, 0.4f, 0.5f));
    audio.RegisterClip("kRedGet", Tone(Waveform::Triangle, 880, 1320, 0.3f, 0.5f));
    audio.RegisterClip("bgm_menu", Loop(100, Waveform::Square, Waveform::Triangle));
    audio.RegisterClip("bgm_game", Loop(130, Waveform::Triangle, Waveform::Sine));
    audio.played.Add([this](const AudioPlayed& p) { heard.push_back(p); }, this);
  }
  void TearDown() override {
    audio.played.Remove(this);
    audio.SetOutputTap(nullptr);
    audio.Close();
  }
};

TEST_F(AudioDeviceTest, OpensWithTheDummyDriverAndReportsEveryPlay) {
  ASSERT_TRUE(audio.Open());
  EXPECT_TRUE(audio.IsOpen());
  EXPECT_EQ(audio.SampleRate(), 44100);
  EXPECT_TRUE(audio.Open()) << "opening twice is harmless";

  EXPECT_FALSE(audio.PlayOneShot("kNoSuchSound"));
  EXPECT_EQ(audio.PlayedCount("kNoSuchSound"), 0);
  // More overlapping one-shots than voices: each is taken (the oldest gives way).
  for (int i = 0; i < AudioDevice::kSoundVoices + 4; ++i) EXPECT_TRUE(audio.PlayOneShot(i % 2 ? "kUseBomb" : "kRedGet"));
  EXPECT_EQ(audio.PlayedCount("kUseBomb") + audio.PlayedCount("kRedGet"), AudioDevice::kSoundVoices + 4);
  ASSERT_EQ(heard.size(), static_cast<size_t>(AudioDevice::kSoundVoices + 4));
  EXPECT_EQ(heard[0].key, "kRedGet");
  EXPECT_EQ(heard[0].channel, AudioChannel::Sound);
  EXPECT_TRUE(heard[0].audible);
  EXPECT_TRUE(audio.Preload("bgm_menu"));
  EXPECT_FALSE(audio.Preload("kNoSuchSound"));
}

TEST_F(AudioDeviceTest, MusicLoopsReplacesAndIsNotRestartedByTheSameKey) {
  EXPECT_FALSE(audio.IsMusicPlaying());
  EXPECT_EQ(audio.CurrentMusic(), "");

  EXPECT_TRUE(audio.PlayMusic("bgm_menu"));
  EXPECT_TRUE(audio.IsMusicPlaying());
  EXPECT_EQ(audio.CurrentMusic(), "bgm_menu");
  EXPECT_TRUE(audio.PlayMusic("bgm_menu"));
  EXPECT_EQ(audio.PlayedCount("bgm_menu"), 1) << "the same key restarted the music";

  EXPECT_FALSE(audio.PlayMusic("bgm_none"));
  EXPECT_EQ(audio.CurrentMusic(), "bgm_menu") << "an unknown key must leave the music playing";
  EXPECT_TRUE(audio.IsMusicPlaying());

  EXPECT_TRUE(audio.PlayMusic("bgm_game"));
  EXPECT_EQ(audio.CurrentMusic(), "bgm_game");
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(audio.IsMusicPlaying());

  // A new recipe for the playing music replaces it and keeps it playing.
  audio.RegisterClip("bgm_game", Loop(140, Waveform::Sine, Waveform::Sine));
  EXPECT_TRUE(audio.IsMusicPlaying());
  EXPECT_EQ(audio.CurrentMusic(), "bgm_game");

  audio.StopMusic();
  EXPECT_FALSE(audio.IsMusicPlaying());
  EXPECT_EQ(audio.CurrentMusic(), "");
  ASSERT_GE(heard.size(), 2u);
  EXPECT_EQ(heard[0].channel, AudioChannel::Music);
}

TEST_F(AudioDeviceTest, SwitchesAndVolumesDecideWhatIsHeard) {
  ASSERT_TRUE(audio.Open());
  audio.SetOutputTap(&OutputMeter::Hook);
  EXPECT_EQ(OutputMeter::Listen(), 0) << "silence before anything plays";

  // Music: muting keeps it playing, silently; unmuting is heard again.
  audio.PlayMusic("bgm_game");
  EXPECT_GT(OutputMeter::Listen(), 1000);
  audio.SetMusicMuted(true);
  EXPECT_TRUE(audio.MusicMuted());
  EXPECT_TRUE(audio.IsMusicPlaying());
  EXPECT_EQ(OutputMeter::Listen(), 0);
  audio.SetMusicMuted(false);
  EXPECT_GT(OutputMeter::Listen(), 1000);
  audio.StopMusic();
  OutputMeter::Listen(250ms);  // the fade-out ends
  EXPECT_EQ(OutputMeter::Listen(), 0);

  // Sounds: played while muted, counted, not heard; unmuting reaches a sound still playing.
  SoundRecipe longSound = Tone(Waveform::Sine, 500, 500, 1.5f, 0.5f, {0.005f, 0, 1, 0.05f});
  audio.RegisterClip("kLong", longSound);
  audio.SetSoundMuted(true);
  heard.clear();
  EXPECT_TRUE(audio.PlayOneShot("kLong"));
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_FALSE(heard[0].audible);
  EXPECT_EQ(OutputMeter::Listen(), 0);
  audio.SetSoundMuted(false);
  EXPECT_GT(OutputMeter::Listen(), 1000) << "unmuting must reach a sound still playing";
  audio.StopSounds();

  // Volume 0 is silent too; volumes are kept within 0..1.
  audio.SetSoundVolume(0);
  heard.clear();
  audio.PlayOneShot("kLong");
  EXPECT_FALSE(heard.at(0).audible);
  EXPECT_EQ(OutputMeter::Listen(), 0);
  audio.SetSoundVolume(2);
  EXPECT_EQ(audio.SoundVolume(), 1.0f);
  audio.SetMusicVolume(-1);
  EXPECT_EQ(audio.MusicVolume(), 0.0f);
  audio.SetMusicVolume(NAN);
  EXPECT_EQ(audio.MusicVolume(), 0.0f) << "a bad value is ignored";
}

// Start-up in a window: nothing opens before the first frame, then the output opens off the frame
// loop and the music asked for meanwhile starts.
TEST_F(AudioDeviceTest, HeldUntilTheFirstFrameItOpensOffTheFrameLoopAndThenStartsTheMusic) {
  std::string error;
  EngineOptions o;
  o.device = DeviceKind::Null;
  o.manualClock = true;
  ASSERT_TRUE(Engine::Instance().Init(o, error)) << error;
  audio.HoldUntilFirstFrame();
  EXPECT_TRUE(audio.PlayMusic("bgm_menu"));
  EXPECT_FALSE(audio.IsOpen());
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_FALSE(heard[0].audible);

  auto until = std::chrono::steady_clock::now() + 5s;
  while (!audio.IsOpen() && std::chrono::steady_clock::now() < until) {
    Engine::Instance().RunFrame();
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_TRUE(audio.IsOpen());
  EXPECT_GE(Engine::Instance().FramesDrawn(), 1u);
  EXPECT_EQ(audio.CurrentMusic(), "bgm_menu");
  EXPECT_TRUE(audio.IsMusicPlaying());
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_TRUE(heard[1].audible) << "the music did not start once the output opened";
  audio.SetOutputTap(&OutputMeter::Hook);
  EXPECT_GT(OutputMeter::Listen(), 1000);
  Engine::Instance().Shutdown();
}

// ---- 5. AudioDevice without a device ----------------------------------------------------------

TEST_F(AudioDeviceTest, WithoutASoundDeviceItFallsBackToSilenceAndStillReports) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::vector<std::string> lines;
  LogSink previous = SetLogSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  EXPECT_FALSE(audio.Open());
  EXPECT_FALSE(audio.IsOpen());

  EXPECT_TRUE(audio.PlayOneShot("kUseBomb"));
  EXPECT_EQ(audio.PlayedCount("kUseBomb"), 1);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_FALSE(heard[0].audible);
  EXPECT_TRUE(audio.PlayMusic("bgm_menu"));
  EXPECT_TRUE(audio.IsMusicPlaying());
  EXPECT_EQ(audio.CurrentMusic(), "bgm_menu");
  EXPECT_TRUE(audio.PlayMusic("bgm_menu"));
  EXPECT_EQ(audio.PlayedCount("bgm_menu"), 1);
  audio.SetMusicMuted(true);
  audio.SetSoundVolume(0.5f);
  audio.StopMusic();
  EXPECT_FALSE(audio.IsMusicPlaying());
  SetLogSink(previous);
  ASSERT_EQ(lines.size(), 1u) << "one log line, however often it is played";
  EXPECT_NE(lines[0].find("no sound device"), std::string::npos) << lines[0];

  // Another Open after Close tries again, and finds the device once there is one.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_FALSE(audio.Open()) << "a failed device is not retried until Close";
  audio.Close();
  EXPECT_TRUE(audio.Open());
}

}  // namespace
