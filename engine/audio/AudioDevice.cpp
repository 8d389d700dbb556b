#include "engine/audio/AudioDevice.h"

// Sections
//   1. channel layout and helpers
//   2. device
//   3. clips
//   4. playing
//   5. switches and volumes
//   6. what was played

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/audio/SoundSynth.h"
#include "engine/util/Log.h"

namespace engine {

namespace {

// ---- 1. channel layout and helpers ------------------------------------------------------------

// Two music channels take turns, so that a new music can start while the old one fades out; the
// one-shot voices follow them as mixer group 1.
constexpr int kMusicChannels = 2;
constexpr int kFirstVoice = kMusicChannels;
constexpr int kVoiceGroup = 1;
constexpr int kMusicFadeOutMs = 150;
constexpr int kWantedRate = 44100;

int MixLevel(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

struct Clip {
  SoundRecipe recipe;
  std::vector<int16_t> frames;  // interleaved for the device; the chunk points into it
  Mix_Chunk* chunk = nullptr;
};

}  // namespace

struct AudioDevice::Impl {
  bool attempted = false;  // Open() ran (and failed or succeeded) since the last Close()
  bool open = false;
  int rate = kWantedRate;
  int channels = 2;
  std::unordered_map<std::string, Clip> clips;
  std::unordered_map<std::string, int> counts;
  std::string music;
  int musicChannel = 0;
  bool musicMuted = false, soundMuted = false;
  bool paused = false;
  float musicVolume = 1, soundVolume = 1;
  float voiceScale[kSoundVoices] = {1, 1, 1, 1, 1, 1, 1, 1};

  int MusicLevel() const { return musicMuted ? 0 : MixLevel(musicVolume); }
  int VoiceLevel(int voice) const { return soundMuted ? 0 : MixLevel(soundVolume * voiceScale[voice]); }

  // The clip's chunk, synthesised on first use; null while silent.
  Mix_Chunk* ChunkOf(Clip& clip) {
    if (!open) return nullptr;
    if (clip.chunk) return clip.chunk;
    std::vector<int16_t> mono = SynthClip(clip.recipe, rate);
    if (mono.empty()) return nullptr;
    clip.frames.resize(mono.size() * static_cast<size_t>(channels));
    for (size_t i = 0; i < mono.size(); ++i) {
      for (int c = 0; c < channels; ++c) clip.frames[i * channels + c] = mono[i];
    }
    clip.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip.frames.data()),
                                   static_cast<Uint32>(clip.frames.size() * sizeof(int16_t)));
    if (!clip.chunk) clip.frames.clear();
    return clip.chunk;
  }

  // Frees the chunk; the mixer stops every channel that plays it first.
  void FreeChunk(Clip& clip) {
    if (clip.chunk) Mix_FreeChunk(clip.chunk);
    clip.chunk = nullptr;
    clip.frames.clear();
    clip.frames.shrink_to_fit();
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

void AudioDevice::HoldUntilFirstFrame() {
  if (held_ || impl_->open) return;
  held_ = true;
  Engine& e = Engine::Instance();
  holdHook_ = e.AddHook(FramePhase::AfterRender, [this] {
    if (Engine::Instance().FramesDrawn() == 0) return;
    Engine::Instance().RemoveHook(holdHook_);
    held_ = false;
    if (Open() && !impl_->music.empty()) {
      const std::string music = std::exchange(impl_->music, "");
      PlayMusic(music);
    }
  });
}

bool AudioDevice::Open() {
  Impl& m = *impl_;
  if (held_) return false;
  if (m.attempted) return m.open;
  m.attempted = true;
  // 1. The audio subsystem (fails for an unknown SDL_AUDIODRIVER).
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogWarn(std::string("audio: no sound device (") + SDL_GetError() + "); playing silence");
    return false;
  }
  // 2. The output, exactly in the format the clips are made in (SDL converts if it must).
  if (Mix_OpenAudioDevice(kWantedRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    LogWarn(std::string("audio: no sound device (") + Mix_GetError() + "); playing silence");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || channels < 1) {
    LogWarn("audio: the sound device has an unusable format; playing silence");
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  m.rate = rate;
  m.channels = channels;
  // 3. Channels: the music pair is reserved, the voices form a group.
  Mix_AllocateChannels(kMusicChannels + kSoundVoices);
  Mix_ReserveChannels(kMusicChannels);
  Mix_GroupChannels(kFirstVoice, kFirstVoice + kSoundVoices - 1, kVoiceGroup);
  m.open = true;
  return true;
}

void AudioDevice::Close() {
  Impl& m = *impl_;
  if (leaveOpen_) return;
  if (m.open) {
    Mix_HaltChannel(-1);
    for (auto& [key, clip] : m.clips) m.FreeChunk(clip);
    Mix_CloseAudio();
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
  m.FreeChunk(it->second);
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
  return m.ChunkOf(it->second) != nullptr;
}

// ---- 4. playing -------------------------------------------------------------------------------

bool AudioDevice::PlayOneShot(const std::string& key, float volumeScale) {
  Impl& m = *impl_;
  // 1. Find the clip; an unknown key plays nothing.
  auto it = m.clips.find(key);
  if (it == m.clips.end()) return false;
  Open();
  volumeScale = std::clamp(volumeScale, 0.0f, 1.0f);
  // 2. Take a free voice, else the oldest; set its level before it starts.
  bool audible = false;
  if (Mix_Chunk* chunk = m.ChunkOf(it->second)) {
    int channel = Mix_GroupAvailable(kVoiceGroup);
    if (channel < 0) {
      channel = Mix_GroupOldest(kVoiceGroup);
      if (channel >= 0) Mix_HaltChannel(channel);
    }
    if (channel >= kFirstVoice && channel < kFirstVoice + kSoundVoices) {
      int voice = channel - kFirstVoice;
      m.voiceScale[voice] = volumeScale;
      Mix_Volume(channel, m.VoiceLevel(voice));
      audible = Mix_PlayChannel(channel, chunk, 0) >= 0 && m.VoiceLevel(voice) > 0;
      if (m.paused) Mix_Pause(channel);
    }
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
  if (Mix_Chunk* chunk = m.ChunkOf(it->second)) {
    if (Mix_Playing(m.musicChannel)) Mix_FadeOutChannel(m.musicChannel, kMusicFadeOutMs);
    m.musicChannel = (m.musicChannel + 1) % kMusicChannels;
    Mix_HaltChannel(m.musicChannel);
    Mix_Volume(m.musicChannel, m.MusicLevel());
    audible = Mix_PlayChannel(m.musicChannel, chunk, -1) >= 0 && m.MusicLevel() > 0;
    if (m.paused) Mix_Pause(m.musicChannel);
  }
  m.music = key;
  m.Report(*this, key, AudioChannel::Music, audible);
  return true;
}

void AudioDevice::StopMusic() {
  Impl& m = *impl_;
  if (m.open) Mix_FadeOutChannel(m.musicChannel, kMusicFadeOutMs);
  m.music.clear();
}

void AudioDevice::StopSounds() {
  if (impl_->open) Mix_HaltGroup(kVoiceGroup);
}

void AudioDevice::SetPaused(bool paused) {
  Impl& m = *impl_;
  m.paused = paused;
  if (!m.open) return;
  if (paused) Mix_Pause(-1);
  else Mix_Resume(-1);
}

bool AudioDevice::Paused() const { return impl_->paused; }

bool AudioDevice::IsMusicPlaying() const {
  const Impl& m = *impl_;
  if (m.music.empty()) return false;
  return !m.open || Mix_Playing(m.musicChannel) != 0;
}

const std::string& AudioDevice::CurrentMusic() const { return impl_->music; }

// ---- 5. switches and volumes ------------------------------------------------------------------

void AudioDevice::SetMusicMuted(bool muted) {
  Impl& m = *impl_;
  m.musicMuted = muted;
  if (!m.open) return;
  Mix_Volume(m.musicChannel, m.MusicLevel());
  if (muted) Mix_HaltChannel((m.musicChannel + 1) % kMusicChannels);  // a music still fading out
}

void AudioDevice::SetSoundMuted(bool muted) {
  Impl& m = *impl_;
  m.soundMuted = muted;
  if (!m.open) return;
  for (int v = 0; v < kSoundVoices; ++v) Mix_Volume(kFirstVoice + v, m.VoiceLevel(v));
}

bool AudioDevice::MusicMuted() const { return impl_->musicMuted; }
bool AudioDevice::SoundMuted() const { return impl_->soundMuted; }

void AudioDevice::SetMusicVolume(float volume) {
  Impl& m = *impl_;
  if (std::isfinite(volume)) m.musicVolume = std::clamp(volume, 0.0f, 1.0f);
  if (m.open) Mix_Volume(m.musicChannel, m.MusicLevel());
}

void AudioDevice::SetSoundVolume(float volume) {
  Impl& m = *impl_;
  if (std::isfinite(volume)) m.soundVolume = std::clamp(volume, 0.0f, 1.0f);
  if (!m.open) return;
  for (int v = 0; v < kSoundVoices; ++v) Mix_Volume(kFirstVoice + v, m.VoiceLevel(v));
}

float AudioDevice::MusicVolume() const { return impl_->musicVolume; }
float AudioDevice::SoundVolume() const { return impl_->soundVolume; }

// ---- 6. what was played -----------------------------------------------------------------------

int AudioDevice::PlayedCount(const std::string& key) const {
  auto it = impl_->counts.find(key);
  return it == impl_->counts.end() ? 0 : it->second;
}

void AudioDevice::ResetCounts() { impl_->counts.clear(); }

}  // namespace engine
