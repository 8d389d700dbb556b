// Audio manager: the switches and volumes of AudioDB (kept across a restart in the real save
// store), music and one-shot sounds through the sound catalogue, AudioPlayer, and the shipped
// catalogue itself.
//
// Sections
//   1. fixture: the engine on the manual clock with the null device, a test catalogue
//   2. the record: fresh install, persistence, channels made with the record applied
//   3. music
//   4. sounds
//   5. AudioPlayer
//   6. the catalogue: lookup rules, refused files, the shipped sounds
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ostream>

#include "engine/app/Engine.h"
#include "engine/app/EngineServices.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Assets.h"
#include "engine/core/Time.h"
#include "engine/json/Json.h"
#include "engine/json/Record.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/SaveStore.h"
#include "framework/audio/AudioClipSetting.h"
#include "framework/audio/AudioManager.h"
#include "framework/audio/AudioPlayer.h"
#include "framework/core/RecordText.h"
#include "framework/core/SingletonRegistry.h"
#include "framework/data/DataBase.h"
#include "tests/framework/FrameworkTestSupport.h"

namespace {

using NimboFramework::AudioClip;
using NimboFramework::AudioClipSetting;
using NimboFramework::AudioDB;
using NimboFramework::AudioManager;
using NimboFramework::AudioPlayer;
using NimboFramework::AudioType;

// ---- 1. fixture -------------------------------------------------------------------------------

// Two short tones, two short music loops, a key mapped to no clip.
const char* kTestCatalogue = R"({"audioClips": {"dic": [
  {"key": "kA", "value": {"wave": "triangle", "startPitch": 660, "endPitch": 990, "length": 0.05}},
  {"key": "kB", "value": {"wave": "sine", "startPitch": 440, "endPitch": 440, "length": 0.05}},
  {"key": "kMusic1", "value": {"tempo": 240, "voices": [{"notes": [{"midi": 72, "beats": 1}, {"midi": 76, "beats": 1}]}]}},
  {"key": "kMusic2", "value": {"tempo": 240, "voices": [{"notes": [{"midi": 67, "beats": 2}]}]}},
  {"key": "kNone", "value": null}
]}})";

// One play as the device reported it. Plays that are muted are kept too, with audible false, so
// tests can tell a silent play from none.
struct Play {
  std::string key;
  engine::AudioChannel channel;
  bool audible;
  // Not part of the device's event; the listener adds it, so a test can check in which frame a
  // sound came.
  uint64_t frame;
};

// Gives each test its own save store and settings folder. StartEngine and StopEngine are kept
// apart from SetUp and TearDown so that Restart can run them again in the middle of a test.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The silent output driver, unless the runner chose one: without a sound card every play
    // would count as not heard.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The catalogue is loaded on first use, not here, so a test may still write another file over
    // it before it touches the audio manager.
    settings_.Write("AudioClipSetting.json", kTestCatalogue);
    StartEngine();
  }
  void TearDown() override { StopEngine(); }

  void StartEngine() {
    engine::Time::Reset();
    std::string error;
    ASSERT_TRUE(engine::Engine::Instance().Init({.device = engine::DeviceKind::Null, .manualClock = true}, error))
        << error;
    engine::InstallEngineServices();
    // Both folders must be in place before a test first asks for AudioManager, which takes its
    // record from the store and its clips from the settings folder.
    engine::SaveStore::Open(store_.Path().string());
    engine::Assets::SetSettingsDir(settings_.Path().string());
    auto& device = engine::AudioDevice::Instance();
    device.ResetCounts();
    // The fixture's address is the listener's key: StopEngine removes it by the same value.
    // Without that, a restart would leave two listeners and record each play twice.
    device.played.Add([this](const engine::AudioPlayed& p) {
      plays_.push_back({p.key, p.channel, p.audible, engine::Time::frameCount()});
    }, this);
  }
  // The listener goes first, so nothing played during shutdown is recorded. Resetting the
  // singletons makes pointers to the old AudioManager useless, so tests fetch it again after a
  // restart.
  void StopEngine() {
    auto& device = engine::AudioDevice::Instance();
    device.played.Remove(this);
    engine::UninstallEngineServices();
    engine::Engine::Instance().Shutdown();
    NimboFramework::SingletonRegistry::ResetAllForTests();
    NimboFramework::DataBase::DataChangedEvent.Clear();
    engine::SaveStore::CloseDefault();
    engine::Assets::SetSettingsDir("");
    // The device is not one of the objects that a restart makes anew, so mutes and volumes are put
    // back by hand. That also gives the persistence tests their force: after Restart, any other
    // value on the device must have come from the saved record.
    device.SetMusicMuted(false);
    device.SetSoundMuted(false);
    device.SetMusicVolume(1);
    device.SetSoundVolume(1);
    device.ResetCounts();
    engine::Time::Reset();
  }
  // Pause (the automatic save), quit, and start again on the same save store.
  void Restart() {
    // Must happen while the manager and the store are still there, because the pause is what
    // writes the record. StopEngine then resets the one and closes the other.
    engine::Engine::Instance().SetPaused(true);
    StopEngine();
    // Old plays are dropped, so after a restart the list holds what the new run has played.
    plays_.clear();
    StartEngine();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Instance().RunFrame();
  }
  // Returns copies in playing order, so the result stays valid when later frames add to plays_.
  std::vector<Play> PlaysOf(const std::string& key) const {
    std::vector<Play> out;
    for (const Play& p : plays_)
      if (p.key == key) out.push_back(p);
    return out;
  }

  // Members of the fixture, so the folders outlive StopEngine; this is how the second start in
  // Restart finds the record saved by the first.
  fwtest::TempDir store_, settings_;
  std::vector<Play> plays_;
};

// ---- 2. the record ----------------------------------------------------------------------------

TEST_F(AudioTest, FreshInstallStartsWithMusicAndSoundOnAtFullVolume) {
  AudioManager* audio = &AudioManager::Instance();
  ASSERT_NE(audio, nullptr);
  // With an empty store the record must equal a default-made AudioDB; the checks below then spell
  // out what those defaults are.
  EXPECT_EQ(audio->data, AudioDB{});
  EXPECT_TRUE(audio->IsMusicOn());
  EXPECT_TRUE(audio->IsSoundOn());
  EXPECT_FLOAT_EQ(audio->MusicVolume(), 1);
  EXPECT_FLOAT_EQ(audio->SoundVolume(), 1);
  Frames(1);  // the first frame makes both channels
  ASSERT_NE(audio->MusicSource(), nullptr);
  ASSERT_NE(audio->SoundSource(), nullptr);
  // Music repeats until it is replaced, while a sound ends by itself, so the two channels differ
  // in their loop setting.
  EXPECT_TRUE(audio->MusicSource()->Loop());
  EXPECT_FALSE(audio->SoundSource()->Loop());
  auto& device = engine::AudioDevice::Instance();
  EXPECT_FALSE(device.MusicMuted());
  EXPECT_FALSE(device.SoundMuted());
  EXPECT_FLOAT_EQ(device.MusicVolume(), 1);
  EXPECT_FLOAT_EQ(device.SoundVolume(), 1);
}

struct SettingsCase {
  const char* name;
  bool musicOn, soundOn;
  float musicVolume, soundVolume;
};
// The case as ctest and the failure messages name it.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

// Shares the AudioTest fixture, restart included, and adds the table parameter.
class AudioSettingsPersist : public AudioTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(AudioSettingsPersist, AcrossARestartAndAppliedOnTheFirstFrame) {
  const SettingsCase& c = GetParam();
  AudioManager* audio = &AudioManager::Instance();
  Frames(1);
  audio->SetIsMusicOn(c.musicOn);
  audio->SetIsSoundOn(c.soundOn);
  audio->SetMusicVolume(c.musicVolume);
  audio->SetSoundVolume(c.soundVolume);

  Restart();
  // Shows that a record was really written. Otherwise values equal to the defaults, such as a
  // volume of 1, would pass without anything having been saved.
  ASSERT_TRUE(engine::SaveStore::Default().Exists("AudioDB"));
  // The manager from before the restart is gone, so the pointer has to be fetched again.
  audio = &AudioManager::Instance();
  EXPECT_EQ(audio->IsMusicOn(), c.musicOn);
  EXPECT_EQ(audio->IsSoundOn(), c.soundOn);
  EXPECT_FLOAT_EQ(audio->MusicVolume(), c.musicVolume);
  EXPECT_FLOAT_EQ(audio->SoundVolume(), c.soundVolume);
  // The getters answer from the record straight away, but the device is compared after a frame,
  // once the channels exist and have the record applied.
  Frames(1);
  auto& device = engine::AudioDevice::Instance();
  EXPECT_EQ(device.MusicMuted(), !c.musicOn);
  EXPECT_EQ(device.SoundMuted(), !c.soundOn);
  EXPECT_FLOAT_EQ(device.MusicVolume(), c.musicVolume);
  EXPECT_FLOAT_EQ(device.SoundVolume(), c.soundVolume);
}

// The volumes are two different numbers, 0.3 and 0.7, so swapping music and sound anywhere on the
// way would be noticed.
INSTANTIATE_TEST_SUITE_P(Audio, AudioSettingsPersist,
                         ::testing::Values(SettingsCase{"MusicOff", false, true, 1, 1},
                                           SettingsCase{"SoundOff", true, false, 1, 1},
                                           SettingsCase{"BothOff", false, false, 1, 1},
                                           SettingsCase{"Volumes", true, true, 0.3f, 0.7f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioTest, TheStoredRecordHoldsTheFieldsByName) {
  AudioManager::Instance().SetIsSoundOn(false);
  // Setting the switch does not have to write to the store at once; the pause does the saving.
  engine::Engine::Instance().SetPaused(true);
  auto text = engine::SaveStore::Default().Load("AudioDB");
  ASSERT_TRUE(text.has_value());
  auto json = engine::ParseJson(*text);
  ASSERT_TRUE(json.has_value()) << *text;
  // Parsed values are compared rather than the text, so spacing in the stored record does not
  // matter. The field names do matter: renaming one would cut off records already saved on a
  // device.
  EXPECT_EQ(*json, engine::ParseJson(R"({"isMusicOn":true,"isSoundOn":false,"musicVolume":1.0,"soundVolume":1.0})"));
}

TEST_F(AudioTest, MusicSwitchedOffIsNeverHeardEvenBeforeTheFirstFrame) {
  AudioManager::Instance().SetIsMusicOn(false);
  Restart();
  // The scene's music player plays at once, before the manager's first frame.
  AudioManager::Instance().PlayMusic("kMusic1");
  // The play is still reported, but as not audible. PlayMusic has to make the music channel itself
  // here and apply the mute before starting the clip, or the first moments would be heard.
  auto plays = PlaysOf("kMusic1");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_FALSE(plays[0].audible);
  EXPECT_TRUE(engine::AudioDevice::Instance().MusicMuted());
}

TEST_F(AudioTest, VolumesStayWithinZeroToOne) {
  AudioManager* audio = &AudioManager::Instance();
  // Makes both channels, so that the setters below reach the device and not just the record.
  Frames(1);
  audio->SetMusicVolume(1.5f);
  audio->SetSoundVolume(-0.5f);
  // The record itself holds the limited value: 1.5 becomes 1 and -0.5 becomes 0. The device then
  // gets the same numbers.
  EXPECT_FLOAT_EQ(audio->MusicVolume(), 1);
  EXPECT_FLOAT_EQ(audio->SoundVolume(), 0);
  EXPECT_FLOAT_EQ(engine::AudioDevice::Instance().MusicVolume(), 1);
  EXPECT_FLOAT_EQ(engine::AudioDevice::Instance().SoundVolume(), 0);
}

// ---- 3. music -----------------------------------------------------------------------------------

TEST_F(AudioTest, PlayMusicSwitchesClipsAndDoesNotRestartTheOnePlaying) {
  AudioManager* audio = &AudioManager::Instance();
  auto& device = engine::AudioDevice::Instance();
  audio->PlayMusic("kMusic1");
  Frames(3);
  // Asking for the clip that is already playing must change nothing, so a scene can ask for its
  // music again without a jump back to the start.
  audio->PlayMusic("kMusic1");
  EXPECT_EQ(PlaysOf("kMusic1").size(), 1u);
  EXPECT_EQ(device.CurrentMusic(), "kMusic1");

  audio->PlayMusic("kMusic2");
  EXPECT_EQ(device.CurrentMusic(), "kMusic2");
  ASSERT_EQ(PlaysOf("kMusic2").size(), 1u);
  EXPECT_EQ(PlaysOf("kMusic2")[0].channel, engine::AudioChannel::Music);
}

TEST_F(AudioTest, MusicWithoutAClipLeavesTheCurrentMusicPlaying) {
  AudioManager* audio = &AudioManager::Instance();
  fwtest::LogCapture log;
  audio->PlayMusic("kMusic1");
  // Four ways to have no clip: an unknown key, a key mapped to null, an empty key, and a key that
  // differs in one letter's case. In all four the running music must stay.
  for (const char* key : {"kUnknown", "kNone", "", "kmusic2"}) {
    audio->PlayMusic(key);
    EXPECT_EQ(engine::AudioDevice::Instance().CurrentMusic(), "kMusic1") << key;
  }
  EXPECT_EQ(plays_.size(), 1u);
  // A key without a clip is a normal case, so it must not fill the log either.
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioTest, MutedMusicKeepsPlayingAndIsHeardAgainWhenSwitchedOn) {
  AudioManager* audio = &AudioManager::Instance();
  Frames(1);
  audio->PlayMusic("kMusic1");
  // Switching off mutes the channel and does not stop it. The device still names the clip as
  // current, which is why asking for it again after switching on starts nothing new.
  audio->SetIsMusicOn(false);
  auto& device = engine::AudioDevice::Instance();
  EXPECT_TRUE(device.MusicMuted());
  EXPECT_TRUE(device.IsMusicPlaying());
  EXPECT_EQ(device.CurrentMusic(), "kMusic1");
  audio->SetIsMusicOn(true);
  EXPECT_FALSE(device.MusicMuted());
  audio->PlayMusic("kMusic1");
  EXPECT_EQ(PlaysOf("kMusic1").size(), 1u) << "switching back on does not restart the music";
}

// ---- 4. sounds ----------------------------------------------------------------------------------

TEST_F(AudioTest, TwoSoundsOfOneFrameAreHeardTogetherOnTheNextFrame) {
  AudioManager* audio = &AudioManager::Instance();
  Frames(1);
  audio->PlaySound("kA");
  audio->PlaySound("kB");
  EXPECT_TRUE(plays_.empty()) << "nothing plays in the frame of the call";
  // Read before the next frame runs, so the plays must carry this number plus one.
  uint64_t callFrame = engine::Time::frameCount();
  Frames(1);
  ASSERT_EQ(plays_.size(), 2u);
  // Sounds asked for in the same frame both survive the wait and come out in the order of the
  // calls; the second does not replace the first.
  EXPECT_EQ(plays_[0].key, "kA");
  EXPECT_EQ(plays_[1].key, "kB");
  for (const Play& p : plays_) {
    EXPECT_EQ(p.frame, callFrame + 1);
    EXPECT_EQ(p.channel, engine::AudioChannel::Sound);
    EXPECT_TRUE(p.audible);
  }
}

TEST_F(AudioTest, SoundsPlayedWhileSoundIsOffAreSilent) {
  AudioManager* audio = &AudioManager::Instance();
  Frames(1);
  audio->SetIsSoundOn(false);
  audio->PlaySound("kA");
  // This frame has to run before sound is switched on again: the first play happens here, and
  // whether it is heard is settled at that moment, not when PlaySound is called.
  Frames(1);
  audio->SetIsSoundOn(true);
  audio->PlaySound("kA");
  Frames(1);
  auto plays = PlaysOf("kA");
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_FALSE(plays[0].audible);
  EXPECT_TRUE(plays[1].audible);
}

TEST_F(AudioTest, ASoundBeforeTheFirstFrameStillPlaysOnce) {
  // No frame has run, so the sound channel does not exist yet. The request must be neither lost
  // nor played twice once the first frame has made the channel.
  AudioManager::Instance().PlaySound("kA");
  Frames(2);
  EXPECT_EQ(PlaysOf("kA").size(), 1u);
}

TEST_F(AudioTest, KeysWithoutAClipPlayNothingAndReportNothing) {
  AudioManager* audio = &AudioManager::Instance();
  Frames(1);
  fwtest::LogCapture log;
  audio->PlaySound("kUnknown");
  audio->PlaySound("kNone");
  audio->PlaySound("ka");
  // The cast picks the overload that takes a clip rather than a key. Null must count as no clip,
  // just like the default-made clip below.
  audio->PlaySound(static_cast<const AudioClip*>(nullptr));
  AudioClip none;
  audio->PlaySound(&none);
  Frames(3);
  EXPECT_TRUE(plays_.empty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioTest, AClipMadeInCodePlaysUnderItsName) {
  engine::SoundRecipe tick;
  tick.length = 0.03f;
  // PlaySound is given a pointer and plays one frame later, so the clip must outlive the call.
  // Being static, it also outlives the engine of this test.
  static const AudioClip clip = AudioClip::Make("test.tick", tick);
  AudioManager::Instance().PlaySound(&clip);
  Frames(1);
  EXPECT_EQ(PlaysOf("test.tick").size(), 1u);
}

TEST_F(AudioTest, PreloadHandsEveryClipOfTheCatalogueToTheDevice) {
  AudioManager::Instance().PreloadAll();
  auto& device = engine::AudioDevice::Instance();
  for (const char* key : {"kA", "kB", "kMusic1", "kMusic2"}) EXPECT_TRUE(device.HasClip(key)) << key;
  // A key mapped to null has nothing to hand over, so it must be skipped during preloading.
  EXPECT_FALSE(device.HasClip("kNone"));
  // Playing a clip the device already holds must still give exactly one play.
  AudioManager::Instance().PlaySound("kA");
  Frames(1);
  EXPECT_EQ(PlaysOf("kA").size(), 1u);
}

TEST_F(AudioTest, ASoundDroppedWithTheManagerNeverPlays) {
  AudioManager* audio = &AudioManager::Instance();
  audio->PlaySound("kA");
  // The sound is waiting for the next frame in a routine of the manager. Switching off the
  // manager's object stops that routine, so the request is dropped and not just put off.
  audio->Object()->SetActive(false);  // its routines stop
  Frames(2);
  EXPECT_TRUE(plays_.empty());
}

// ---- 5. AudioPlayer -----------------------------------------------------------------------------

struct PlayerCase {
  const char* name;
  AudioType type;
  bool playOnAwake, delay;
  float delayTime;
  const char* key;
  int framesBefore;     // frames after enabling during which nothing has played yet
  int framesUntilPlay;  // -1: never
};
// The case as ctest and the failure messages name it.
void PrintTo(const PlayerCase& c, std::ostream* os) { *os << c.name; }

// Runs the player table on the AudioTest fixture, so the recorded plays can be counted per key.
class AudioPlayerCases : public AudioTest, public ::testing::WithParamInterface<PlayerCase> {};

TEST_P(AudioPlayerCases, PlaysWhenEnabled) {
  const PlayerCase& c = GetParam();
  // Makes the manager and lets its first frame pass, so the channels exist and the frames counted
  // below belong to the player alone.
  AudioManager::Instance();
  Frames(1);
  // Inactive at first: the player acts when it is enabled, so its fields must be set before that.
  engine::SceneObject* object = engine::SceneObject::Create("Player", nullptr, false);
  auto* player = object->AddComponent<AudioPlayer>();
  player->type = c.type;
  player->playOnAwake = c.playOnAwake;
  player->delay = c.delay;
  player->delayTime = c.delayTime;
  player->audioName = c.key;
  object->SetActive(true);
  // Music cases end here. The play must already be recorded when SetActive returns, with no frame
  // run.
  if (c.framesUntilPlay == 0) {
    EXPECT_EQ(PlaysOf(c.key).size(), 1u) << "at once";
    return;
  }
  // With framesBefore at 0 no frame runs, and the check still shows that enabling alone played
  // nothing.
  Frames(c.framesBefore);
  EXPECT_TRUE(PlaysOf(c.key).empty());
  if (c.framesUntilPlay < 0) {
    // Two seconds at 60 frames per second, longer than the delay of any sound in the table.
    Frames(120);
    EXPECT_TRUE(PlaysOf(c.key).empty());
    return;
  }
  // Runs the remaining frames, so the count covers framesUntilPlay frames from the moment of
  // enabling. Exactly one play is wanted, which also catches a player that repeats itself.
  Frames(c.framesUntilPlay - c.framesBefore);
  EXPECT_EQ(PlaysOf(c.key).size(), 1u);
}

// The delayed sound in numbers: 0.5 s is 30 frames, plus one frame for the sound itself, makes
// about 31. Nothing may play within 29 frames and one play must be there by 32, which leaves room
// for a frame either way. Music with a delay of 2 s still plays at once.
INSTANTIATE_TEST_SUITE_P(
    Audio, AudioPlayerCases,
    ::testing::Values(PlayerCase{"MusicAtOnce", AudioType::Music, true, false, 0, "kMusic1", 0, 0},
                      PlayerCase{"MusicIgnoresTheDelay", AudioType::Music, true, true, 2, "kMusic1", 0, 0},
                      PlayerCase{"SoundNextFrame", AudioType::Sound, true, false, 0, "kA", 0, 1},
                      // 0.5 s at 60 frames per second, then the frame of the sound itself.
                      PlayerCase{"SoundAfterItsDelay", AudioType::Sound, true, true, 0.5f, "kA", 29, 32},
                      PlayerCase{"NotOnAwake", AudioType::Sound, false, false, 0, "kA", 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioTest, ADelayedSoundIsDroppedWhenThePlayerIsDeactivatedFirst) {
  AudioManager::Instance();
  engine::SceneObject* object = engine::SceneObject::Create("Player", nullptr, false);
  auto* player = object->AddComponent<AudioPlayer>();
  player->playOnAwake = true;
  player->delay = true;
  player->delayTime = 0.5f;
  player->audioName = "kA";
  object->SetActive(true);
  // Ten frames are a sixth of a second, well inside the delay of 0.5 s, so the sound is still
  // waiting when the object goes inactive.
  Frames(10);
  object->SetActive(false);
  // One more second, past the end of the delay, so a wait that was still running would show up as
  // a play.
  Frames(60);
  EXPECT_TRUE(PlaysOf("kA").empty());
}

TEST_F(AudioTest, APlayerPlaysAgainOnEveryActivation) {
  engine::SceneObject* object = engine::SceneObject::Create("Player", nullptr, false);
  auto* player = object->AddComponent<AudioPlayer>();
  player->playOnAwake = true;
  player->audioName = "kB";
  // Despite its name, playOnAwake works on each activation, not just the first. The frame inside
  // the loop is needed because the sound comes one frame after the object is enabled.
  for (int i = 0; i < 3; ++i) {
    object->SetActive(true);
    Frames(1);
    object->SetActive(false);
  }
  EXPECT_EQ(PlaysOf("kB").size(), 3u);
}

// ---- 6. the catalogue ---------------------------------------------------------------------------

TEST(AudioDictionaryTest, TheFirstEntryOfAKeyWinsAndNoneIsNoClip) {
  AudioClipSetting setting;
  std::string error;
  // A null value and an entry with no value at all load without an error and both mean no clip.
  // Repeated keys are accepted too, and the first entry counts.
  ASSERT_TRUE(engine::FromJsonText(R"({"audioClips": {"dic": [
      {"key": "kDup", "value": {"startPitch": 300}},
      {"key": "kDup", "value": {"startPitch": 900}},
      {"key": "kNull", "value": null},
      {"key": "kMissing"},
      {"key": "kLater", "value": {"startPitch": 500}},
      {"key": "kLater", "value": null}]}})", setting, &error))
      << error;
  const auto& dic = setting.audioClips;
  ASSERT_NE(dic["kDup"], nullptr);
  EXPECT_FLOAT_EQ(dic["kDup"]->recipe->startPitch, 300);
  // The clip's name is not in its JSON value; it is taken over from the key.
  EXPECT_EQ(dic["kDup"]->name, "kDup");
  EXPECT_EQ(dic["kNull"], nullptr);
  EXPECT_EQ(dic["kMissing"], nullptr);
  EXPECT_EQ(dic["kdup"], nullptr) << "keys match exactly";
  EXPECT_EQ(dic["kDup "], nullptr);
  const AudioClip* clip = nullptr;
  EXPECT_TRUE(dic.TryGetValue("kLater", clip));
  // The first kLater entry has a clip and the second is null, so the later null must not wipe out
  // the earlier clip.
  EXPECT_FLOAT_EQ(clip->recipe->startPitch, 500);
  // clip still points at kLater's clip from the lookup above. Finding it null afterwards shows
  // that a failed lookup clears the output instead of leaving the old pointer.
  EXPECT_FALSE(dic.TryGetValue("kNull", clip));
  EXPECT_EQ(clip, nullptr);
}

TEST(AudioDictionaryTest, AWrongTypedClipRefusesTheWholeCatalogueWithItsPath) {
  AudioClipSetting setting;
  std::string error;
  EXPECT_FALSE(engine::FromJsonText(R"({"audioClips": {"dic": [
      {"key": "kA", "value": {"length": 0.1}},
      {"key": "kB", "value": {"wave": "organ"}}]}})", setting, &error));
  // Indexes count from zero, so the second entry is dic[1]. The path tells whoever edits the
  // catalogue which entry to look at.
  EXPECT_NE(error.find("dic[1].value"), std::string::npos) << error;
  // The first entry is valid on its own, but loading is all or nothing: a refused catalogue leaves
  // no half-filled list.
  EXPECT_TRUE(setting.audioClips.dic.empty());
}

TEST_F(AudioTest, AnUnreadableCatalogueFileIsLoggedAndPlaysNothing) {
  // Replaces the fixture's catalogue before anything has loaded it. The file is well-formed JSON,
  // but the key is a number where text is expected.
  settings_.Write("AudioClipSetting.json", R"({"audioClips": {"dic": [{"key": 5}]}})");
  fwtest::LogCapture log;
  AudioManager::Instance().PlaySound("kA");
  Frames(2);
  EXPECT_TRUE(plays_.empty());
  // One line for the refused file and no more, although the sound is then looked up in an empty
  // catalogue.
  EXPECT_EQ(log.CountContaining("AudioClipSetting"), 1u);
}

// The sound keys the game plays, and the scenes' music.
const char* const kGameSounds[] = {"kEliminateSingle", "kEliminateDiatonic2", "kCrushGood",  "kCrushGreat",
                                   "kCrushAmazing",    "kCrushPerfect",       "kScoreReach", "kNewRecord",
                                   "kUseBomb",         "kUseBrush",           "kUseRefresh", "kRedGet",
                                   "kRedCollect",      "kButtonClick",        "kPopupOpen",  "kPopupClose"};
const char* const kSceneMusic[] = {"kBgmLogin", "kBgmGame"};

// The loudest sample as a share of full scale, whichever its sign: a highest swing of 16384 gives
// about 0.5. Widening to int lets -32768 be turned positive, which would not fit in 16 bits. An
// empty clip gives 0.
float PeakOf(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return static_cast<float>(peak) / 32767.0f;
}

TEST(AudioCatalogueTest, EveryKeyOfTheGameHasAShortModerateSound) {
  engine::Assets::SetSettingsDir("");
  NimboFramework::AudioClipSetting& setting = AudioClipSetting::Instance();
  for (const char* key : kGameSounds) {
    SCOPED_TRACE(key);
    const AudioClip* clip = setting.audioClips[key];
    ASSERT_NE(clip, nullptr) << "add it to assets/settings/AudioClipSetting.json";
    // The length is worked out from the recipe, without making samples, and must lie between 0.02
    // and 1.6 seconds.
    float seconds = engine::ClipSeconds(*clip->recipe);
    EXPECT_GT(seconds, 0.02f);
    EXPECT_LT(seconds, 1.6f);
    std::vector<int16_t> samples = engine::SynthClip(*clip->recipe, 22050);
    float peak = PeakOf(samples);
    EXPECT_GT(peak, 0.05f) << "audible";
    EXPECT_LE(peak, 0.35f) << "moderate";
    // Starting and ending at zero keeps the sound free of a click, which a jump from silence to a
    // loud sample would make.
    EXPECT_EQ(samples.front(), 0);
    EXPECT_EQ(samples.back(), 0);
  }
  // A plain TEST has no StopEngine to do this. Without it, the next AudioTest would find this
  // catalogue still loaded instead of its own small one.
  NimboFramework::SingletonRegistry::ResetAllForTests();
}

TEST(AudioCatalogueTest, TheCrushOfABigGroupDoesNotClip) {
  // Each block of a tapped group plays the pop and the group's bell, 0.05 s after the one before.
  engine::Assets::SetSettingsDir("");
  const auto& clips = AudioClipSetting::Instance().audioClips;
  const int rate = 22050;
  std::vector<int16_t> pop = engine::SynthClip(*clips["kEliminateSingle"]->recipe, rate);
  std::vector<int16_t> bell = engine::SynthClip(*clips["kEliminateDiatonic2"]->recipe, rate);
  // 22050 / 20 is cut to 1102 samples, as near to 0.05 s as whole samples allow. The group has 20
  // blocks, so the last one starts at sample 19 * 1102 = 20938.
  const int blocks = 20, step = rate / 20;
  // Room for all 20 steps plus the longer of the two clips, so the last block's samples stay
  // inside. Floats let the sum go past full scale, where 16-bit samples would overflow and hide
  // the very thing being measured.
  std::vector<float> mix(static_cast<size_t>(blocks * step) + std::max(pop.size(), bell.size()), 0.0f);
  for (int b = 0; b < blocks; ++b) {
    for (size_t i = 0; i < pop.size(); ++i) mix[b * step + i] += pop[i] / 32767.0f;
    for (size_t i = 0; i < bell.size(); ++i) mix[b * step + i] += bell[i] / 32767.0f;
  }
  float peak = 0;
  for (float s : mix) peak = std::max(peak, std::fabs(s));
  // 1.0 is full scale. The pops and bells overlap when a clip lasts longer than one step, so the
  // mix is louder than one block alone and still has to stay below the limit.
  EXPECT_LT(peak, 1.0f);
  NimboFramework::SingletonRegistry::ResetAllForTests();
}

TEST(AudioCatalogueTest, TheScenesHaveQuietMusicLoops) {
  engine::Assets::SetSettingsDir("");
  NimboFramework::AudioClipSetting& setting = AudioClipSetting::Instance();
  for (const char* key : kSceneMusic) {
    SCOPED_TRACE(key);
    const AudioClip* clip = setting.audioClips[key];
    ASSERT_NE(clip, nullptr);
    // A recipe with voices is a piece of music with notes, while the sounds are made from a pitch
    // and a length. Without voices the loop over them below would check nothing.
    ASSERT_FALSE(clip->recipe->voices.empty()) << "a music loop";
    float seconds = engine::ClipSeconds(*clip->recipe);
    EXPECT_GT(seconds, 8.0f);
    EXPECT_LT(seconds, 60.0f);
    // Every voice lasts the whole loop, so the loop has no gap at its end.
    for (const auto& voice : clip->recipe->voices) {
      // Adds up the beats of one voice and turns them into seconds through the tempo: 2 beats at
      // 240 per minute last 2 * 60 / 240 = 0.5 s. A shorter voice would fall silent before the
      // loop starts again.
      float beats = 0;
      for (const auto& note : voice.notes) beats += note.beats;
      EXPECT_FLOAT_EQ(beats * 60 / clip->recipe->tempo, seconds);
    }
    // The limit is 0.2 against 0.35 for the sounds, so effects stand out above the music. The rate
    // is half that used for the sounds, which halves the samples to make for a clip of up to a
    // minute.
    EXPECT_LE(PeakOf(engine::SynthClip(*clip->recipe, 11025)), 0.2f) << "quieter than the sounds";
  }
  // Drops the catalogue for the same reason as in the sound test above: there is no fixture here
  // to do it.
  NimboFramework::SingletonRegistry::ResetAllForTests();
}

}  // namespace
