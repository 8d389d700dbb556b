#include "engine/audio/AudioDevice.h"

// Sections
//   1. channel layout and helpers
//   2. device
//   3. clips
//   4. playing
//   5. switches and volumes
//   6. what was played

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundSynth.h"
#include "engine/util/Log.h"
#include "engine/util/StartupTimeline.h"

namespace engine {

namespace {

// ---- 1. channel layout and helpers ------------------------------------------------------------

// Two music channels take turns, so that a new music can start while the old one fades out; the
// one-shot voices follow them.
constexpr int kMusicChannels = 2;
constexpr int kFirstVoice = kMusicChannels;
constexpr int kMusicFadeOutMs = 150;
constexpr int kWantedRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBlockFrames = 1024;

float Level(float volume) { return std::clamp(volume, 0.0f, 1.0f); }

struct Clip {
  SoundRecipe recipe;
  AudioSamples samples;  // mono, made when first played on an open device
};

}  // namespace

struct AudioDevice::Impl {
  bool attempted = false;  // Open() ran (and failed or succeeded) since the last Close()
  bool open = false;
  SDL_AudioDeviceID device = 0;
  int rate = kWantedRate;
  AudioMixer mixer{kMusicChannels + kSoundVoices};
  std::atomic<OutputTap> tap{nullptr};
  std::unordered_map<std::string, Clip> clips;
  std::unordered_map<std::string, int> counts;
  std::string music;
  int musicChannel = 0;
  bool musicMuted = false, soundMuted = false;
  bool paused = false;
  float musicVolume = 1, soundVolume = 1;
  float voiceScale[kSoundVoices] = {1, 1, 1, 1, 1, 1, 1, 1};

  // The output opened on a thread of its own after the first frame (finding no sound card can
  // take a tenth of a second): its outcome, taken on the frame loop once `openerDone`.
  struct Output {
    SDL_AudioDeviceID device = 0;
    int rate = kWantedRate;
    std::string error;  // why there is none
  };
  SDL_Thread* opener = nullptr;  // SDL's own thread: SDL frees its per-thread state at the end
  std::atomic<bool> openerDone{false};
  Output opened;
  Output OpenOutput();
  bool Adopt(const Output& out);

  float MusicLevel() const { return musicMuted ? 0 : Level(musicVolume); }
  float VoiceLevel(int voice) const { return soundMuted ? 0 : Level(soundVolume * voiceScale[voice]); }

  // The sound thread: one block of output.
  static void Fill(void* self, Uint8* stream, int bytes) {
    auto& m = *static_cast<Impl*>(self);
    auto* out = reinterpret_cast<int16_t*>(stream);
    const int frames = bytes / static_cast<int>(sizeof(int16_t) * kOutputChannels);
    m.mixer.Mix(out, frames, kOutputChannels);
    if (OutputTap tap = m.tap.load()) tap(out, frames * kOutputChannels);
  }

  // The mixer is shared with the sound thread: every change of it holds the device's lock.
  struct Lock {
    explicit Lock(const Impl& m) : device(m.open ? m.device : 0) {
      if (device) SDL_LockAudioDevice(device);
    }
    ~Lock() {
      if (device) SDL_UnlockAudioDevice(device);
    }
    SDL_AudioDeviceID device;
  };

  // The clip's samples, synthesised on first use; null while silent.
  AudioSamples SamplesOf(Clip& clip) {
    if (!open) return nullptr;
    if (!clip.samples) {
      std::vector<int16_t> mono = SynthClip(clip.recipe, rate);
      if (mono.empty()) return nullptr;
      clip.samples = std::make_shared<const std::vector<int16_t>>(std::move(mono));
    }
    return clip.samples;
  }

  // Frees the samples; every channel that plays them stops first.
  void FreeSamples(Clip& clip) {
    if (clip.samples) {
      Lock lock(*this);
      mixer.HaltPlaying(clip.samples.get());
    }
    clip.samples.reset();
  }

  void SetVoiceLevels() {
    Lock lock(*this);
    for (int v = 0; v < kSoundVoices; ++v) mixer.SetGain(kFirstVoice + v, VoiceLevel(v));
  }

  void Report(AudioDevice& device, const std::string& key, AudioChannel channel, bool audible) {
    ++counts[key];
    device.played.Raise(AudioPlayed{key, channel, audible});
  }
};

AudioDevice& AudioDevice::Instance() {
  // Never destroyed: the mixer's thread may still read the clips while the program exits.
  static AudioDevice* instance = new AudioDevice();
  return *instance;
}

AudioDevice::AudioDevice() : impl_(std::make_unique<Impl>()) {}
AudioDevice::~AudioDevice() { Close(); }

// ---- 2. device --------------------------------------------------------------------------------

// Steps 1 and 2 of opening, on any thread: the audio subsystem (fails for an unknown
// SDL_AUDIODRIVER), then the output exactly in the format the mixer writes (SDL converts for the
// hardware if it must). The device starts paused, so the sound thread waits for step 3.
AudioDevice::Impl::Output AudioDevice::Impl::OpenOutput() {
  Output out;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    out.error = SDL_GetError();
    return out;
  }
  SDL_AudioSpec want{};
  want.freq = kWantedRate;
  want.format = AUDIO_S16SYS;
  want.channels = kOutputChannels;
  want.samples = kBlockFrames;
  want.callback = &Impl::Fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  out.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (out.device == 0) {
    out.error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return out;
  }
  out.rate = have.freq;
  return out;
}

// Step 3, on the frame loop: the levels as they were set while silent, then the sound thread
// starts. False, with one log line, when there is no output.
bool AudioDevice::Impl::Adopt(const Output& out) {
  if (out.device == 0) {
    LogWarn("audio: no sound device (" + out.error + "); playing silence");
    return false;
  }
  device = out.device;
  rate = out.rate;
  open = true;
  {
    Lock lock(*this);
    mixer.HaltAll();
    for (int c = 0; c < kMusicChannels; ++c) mixer.SetGain(c, MusicLevel());
  }
  SetVoiceLevels();
  SDL_PauseAudioDevice(device, paused ? 1 : 0);
  return true;
}

void AudioDevice::HoldUntilFirstFrame() {
  Impl& m = *impl_;
  if (held_ || m.open || m.attempted) return;
  held_ = true;
  Engine& e = Engine::Instance();
  // After the first frame the output opens on its own thread; each frame then looks whether it
  // is done (the loop wakes for it), and the music asked for meanwhile starts.
  holdHook_ = e.AddHook(FramePhase::AfterRender, [this] {
    Impl& m = *impl_;
    if (Engine::Instance().FramesDrawn() == 0) return;
    if (!m.opener) {
      m.openerDone = false;
      m.opener = SDL_CreateThread(
          [](void* impl) {
            auto& self = *static_cast<Impl*>(impl);
            self.opened = self.OpenOutput();
            self.openerDone = true;
            return 0;
          },
          "nimbo-audio-open", &m);
      if (!m.opener) TakeOpened();  // no thread: opened here, as without the hold
      return;
    }
    if (!m.openerDone) return;
    TakeOpened();
  });
  holdIdle_ = e.AddIdleQuery([] { return 0.01; });
}

void AudioDevice::TakeOpened() {
  Impl& m = *impl_;
  if (m.opener) SDL_WaitThread(m.opener, nullptr);
  else m.opened = m.OpenOutput();
  m.opener = nullptr;
  Engine& e = Engine::Instance();
  e.RemoveHook(holdHook_);
  e.RemoveIdleQuery(holdIdle_);
  holdHook_ = holdIdle_ = 0;
  held_ = false;
  m.attempted = true;
  const bool opened = m.Adopt(m.opened);
  StartupTimeline::Mark(opened ? "sound device open" : "no sound device");
  if (opened && !m.music.empty()) {
    const std::string music = std::exchange(m.music, "");
    PlayMusic(music);
  }
}

bool AudioDevice::Open() {
  Impl& m = *impl_;
  if (held_) return false;
  if (m.attempted) return m.open;
  m.attempted = true;
  return m.Adopt(m.OpenOutput());
}

void AudioDevice::Close() {
  Impl& m = *impl_;
  if (m.opener) TakeOpened();  // an output still opening is waited for
  if (leaveOpen_) return;
  if (m.open) {
    SDL_CloseAudioDevice(m.device);  // waits for the sound thread
    m.device = 0;
    m.mixer.HaltAll();
    for (auto& [key, clip] : m.clips) clip.samples.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  m.open = false;
  m.attempted = false;
  m.rate = kWantedRate;
  m.music.clear();
}

bool AudioDevice::IsOpen() const { return impl_->open; }
int AudioDevice::SampleRate() const { return impl_->rate; }

// ---- 3. clips ---------------------------------------------------------------------------------

void AudioDevice::RegisterClip(const std::string& key, SoundRecipe recipe) {
  Impl& m = *impl_;
  auto it = m.clips.find(key);
  if (it == m.clips.end()) {
    m.clips[key].recipe = std::move(recipe);
    return;
  }
  // A replaced clip that is the current music plays on with its new samples.
  bool wasMusic = m.music == key;
  m.FreeSamples(it->second);
  it->second.recipe = std::move(recipe);
  if (wasMusic) {
    m.music.clear();
    PlayMusic(key);
  }
}

bool AudioDevice::HasClip(const std::string& key) const { return impl_->clips.count(key) != 0; }

bool AudioDevice::Preload(const std::string& key) {
  Impl& m = *impl_;
  auto it = m.clips.find(key);
  if (it == m.clips.end()) return false;
  Open();
  return m.SamplesOf(it->second) != nullptr;
}

// ---- 4. playing -------------------------------------------------------------------------------

bool AudioDevice::PlayOneShot(const std::string& key, float volumeScale) {
  Impl& m = *impl_;
  // 1. Find the clip; an unknown key plays nothing.
  auto it = m.clips.find(key);
  if (it == m.clips.end()) return false;
  Open();
  volumeScale = std::clamp(volumeScale, 0.0f, 1.0f);
  // 2. Take a free voice, else the oldest; its level is set as it starts.
  bool audible = false;
  if (AudioSamples samples = m.SamplesOf(it->second)) {
    Impl::Lock lock(m);
    int voice = 0;
    for (int v = 0; v < kSoundVoices; ++v) {
      if (!m.mixer.Playing(kFirstVoice + v)) {
        voice = v;
        break;
      }
      if (m.mixer.StartedAt(kFirstVoice + v) < m.mixer.StartedAt(kFirstVoice + voice)) voice = v;
    }
    m.voiceScale[voice] = volumeScale;
    m.mixer.Play(kFirstVoice + voice, std::move(samples), false, m.VoiceLevel(voice));
    audible = m.VoiceLevel(voice) > 0;
  }
  // 3. Report it, heard or not.
  m.Report(*this, key, AudioChannel::Sound, audible);
  return true;
}

bool AudioDevice::PlayMusic(const std::string& key) {
  Impl& m = *impl_;
  // 1. An unknown key leaves the current music playing; the key already playing goes on as is.
  auto it = m.clips.find(key);
  if (it == m.clips.end()) return false;
  if (key == m.music && IsMusicPlaying()) return true;
  Open();
  // 2. The old music fades out on its channel; the new one starts on the other (its own attack
  //    fades it in, so it does not click).
  bool audible = false;
  if (AudioSamples samples = m.SamplesOf(it->second)) {
    Impl::Lock lock(m);
    m.mixer.FadeOut(m.musicChannel, kMusicFadeOutMs * m.rate / 1000);
    m.musicChannel = (m.musicChannel + 1) % kMusicChannels;
    m.mixer.Play(m.musicChannel, std::move(samples), true, m.MusicLevel());
    audible = m.MusicLevel() > 0;
  }
  m.music = key;
  m.Report(*this, key, AudioChannel::Music, audible);
  return true;
}

void AudioDevice::StopMusic() {
  Impl& m = *impl_;
  if (m.open) {
    Impl::Lock lock(m);
    m.mixer.FadeOut(m.musicChannel, kMusicFadeOutMs * m.rate / 1000);
  }
  m.music.clear();
}

void AudioDevice::StopSounds() {
  Impl& m = *impl_;
  if (!m.open) return;
  Impl::Lock lock(m);
  for (int v = 0; v < kSoundVoices; ++v) m.mixer.Halt(kFirstVoice + v);
}

void AudioDevice::SetPaused(bool paused) {
  Impl& m = *impl_;
  m.paused = paused;
  if (m.open) SDL_PauseAudioDevice(m.device, paused ? 1 : 0);  // every channel holds its place
}

bool AudioDevice::Paused() const { return impl_->paused; }

bool AudioDevice::IsMusicPlaying() const {
  const Impl& m = *impl_;
  if (m.music.empty()) return false;
  if (!m.open) return true;
  Impl::Lock lock(m);
  return m.mixer.Playing(m.musicChannel);
}

const std::string& AudioDevice::CurrentMusic() const { return impl_->music; }

// ---- 5. switches and volumes ------------------------------------------------------------------

void AudioDevice::SetMusicMuted(bool muted) {
  Impl& m = *impl_;
  m.musicMuted = muted;
  if (!m.open) return;
  Impl::Lock lock(m);
  m.mixer.SetGain(m.musicChannel, m.MusicLevel());
  if (muted) m.mixer.Halt((m.musicChannel + 1) % kMusicChannels);  // a music still fading out
}

void AudioDevice::SetSoundMuted(bool muted) {
  Impl& m = *impl_;
  m.soundMuted = muted;
  if (m.open) m.SetVoiceLevels();
}

bool AudioDevice::MusicMuted() const { return impl_->musicMuted; }
bool AudioDevice::SoundMuted() const { return impl_->soundMuted; }

void AudioDevice::SetMusicVolume(float volume) {
  Impl& m = *impl_;
  if (std::isfinite(volume)) m.musicVolume = std::clamp(volume, 0.0f, 1.0f);
  if (!m.open) return;
  Impl::Lock lock(m);
  m.mixer.SetGain(m.musicChannel, m.MusicLevel());
}

void AudioDevice::SetSoundVolume(float volume) {
  Impl& m = *impl_;
  if (std::isfinite(volume)) m.soundVolume = std::clamp(volume, 0.0f, 1.0f);
  if (m.open) m.SetVoiceLevels();
}

float AudioDevice::MusicVolume() const { return impl_->musicVolume; }
float AudioDevice::SoundVolume() const { return impl_->soundVolume; }

// ---- 6. what was played -----------------------------------------------------------------------

int AudioDevice::PlayedCount(const std::string& key) const {
  auto it = impl_->counts.find(key);
  return it == impl_->counts.end() ? 0 : it->second;
}

void AudioDevice::ResetCounts() { impl_->counts.clear(); }

void AudioDevice::SetOutputTap(OutputTap tap) { impl_->tap = tap; }

}  // namespace engine
