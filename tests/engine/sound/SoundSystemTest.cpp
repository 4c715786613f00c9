// The sound system on OpenAL's null output: budgets, channels, auto-release,
// handles, volumes and the master fade.
#include <AL/al.h>
#include <AL/alc.h>
#include <gtest/gtest.h>

#include "tests/engine/sound/SoundDeviceTest.h"
#include "tests/engine/sound/SoundTestSupport.h"

namespace {

const std::string kLongTone = PcmWav(1, 22050, SineSamples(440.0, 0.5, 22050, 44100, 1));
const std::string kShortTone = PcmWav(1, 22050, SineSamples(440.0, 0.5, 22050, 220, 1));

float SourceGain(const SoundSystem& sounds, SoundHandle handle) {
  float gain = -1.0f;
  alGetSourcef(sounds.SourceOf(handle), AL_GAIN, &gain);
  return gain;
}

}  // namespace

class SoundSystemTest : public SoundDeviceTest {};

TEST_F(SoundSystemTest, NinthSoundIsRefusedUntilAFinishedOneIsReclaimedAndItsSlotReused) {
  ASSERT_TRUE(sounds.HasContext());
  CResourceSoundBuffer* tone = Buffer("tone", kLongTone);
  CResourceSoundBuffer* blip = Buffer("blip", kShortTone);
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(sounds.Play(0, tone, 1.0f, true));
  const SoundHandle short_ = sounds.Play(0, blip, 1.0f, true);
  ASSERT_TRUE(short_);
  LogCapture log;
  EXPECT_FALSE(sounds.Play(0, tone, 1.0f, true));
  EXPECT_TRUE(log.Contains("Unable to create new sound \"tone\": 8 / 8 ( channel(0): 8 / 8 )\n")) << log.All();

  ASSERT_TRUE(UpdateUntil([&] { return sounds.PlayingCount() == 7; })) << "the short sound was never reclaimed";
  EXPECT_FALSE(sounds.IsLive(short_));
  const SoundHandle next = sounds.Play(0, tone, 1.0f, true);
  ASSERT_TRUE(next);
  EXPECT_EQ(next.index, short_.index);
  // The old handle reaches neither the reclaimed sound nor the one now in its slot.
  sounds.Stop(short_);
  EXPECT_TRUE(sounds.IsLive(next));
  EXPECT_EQ(sounds.PlayingCount(), 8u);
  EXPECT_EQ(sounds.PlayingCount(0), 8u);
}

TEST_F(SoundSystemTest, ChannelOneIsRefusedEvenWhenNothingPlays) {
  CResourceSoundBuffer* tone = Buffer("tone", kLongTone);
  LogCapture log;
  EXPECT_FALSE(sounds.Play(1, tone, 1.0f, true));
  EXPECT_TRUE(log.Contains("Unable to create new sound \"tone\": 0 / 8 ( channel(1): 0 / 0 )\n")) << log.All();
  EXPECT_EQ(sounds.PlayingCount(), 0u);
  EXPECT_FALSE(sounds.Play(-3, tone, 1.0f, true));
}

TEST_F(SoundSystemTest, OwnedSoundsStayUntilTheirOwnerStopsThem) {
  CResourceSoundBuffer* blip = Buffer("blip", kShortTone);
  const SoundHandle owned = sounds.Play(0, blip, 1.0f, false);
  ASSERT_TRUE(owned);
  const uint32_t source = sounds.SourceOf(owned);
  ASSERT_TRUE(UpdateUntil([&] {
    ALint state = AL_PLAYING;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED;
  }));
  sounds.Update(0.01f);
  EXPECT_TRUE(sounds.IsLive(owned));
  EXPECT_EQ(sounds.PlayingCount(), 1u);
  sounds.Stop(owned);
  EXPECT_EQ(sounds.PlayingCount(), 0u);
  EXPECT_FALSE(alIsSource(source));
}

TEST_F(SoundSystemTest, ReleasedSlotsAreReusedLastInFirstOut) {
  CResourceSoundBuffer* tone = Buffer("tone", kLongTone);
  const SoundHandle first = sounds.Play(0, tone, 1.0f, false);
  sounds.Play(0, tone, 1.0f, false);
  const SoundHandle third = sounds.Play(0, tone, 1.0f, false);
  sounds.Stop(first);
  sounds.Stop(third);
  EXPECT_EQ(sounds.Play(0, tone, 1.0f, false).index, third.index);
  EXPECT_EQ(sounds.Play(0, tone, 1.0f, false).index, first.index);
  sounds.StopAll();
  EXPECT_EQ(sounds.PlayingCount(), 0u);
}

TEST_F(SoundSystemTest, EffectsVolumeScalesEverySoundAndKeepsItsOwnVolume) {
  CResourceSoundBuffer* tone = Buffer("tone", kLongTone);
  const SoundHandle quiet = sounds.Play(0, tone, 0.8f, true);
  EXPECT_FLOAT_EQ(SourceGain(sounds, quiet), 0.8f);
  sounds.SetVolume(0.5f);
  EXPECT_FLOAT_EQ(SourceGain(sounds, quiet), 0.4f);
  const SoundHandle later = sounds.Play(0, tone, 1.0f, true);
  EXPECT_FLOAT_EQ(SourceGain(sounds, later), 0.5f);
  sounds.SetVolume(1.0f);
  EXPECT_FLOAT_EQ(SourceGain(sounds, quiet), 0.8f);
  sounds.SetInstancePitch(later, 1.5f);
  float pitch = 0.0f;
  alGetSourcef(sounds.SourceOf(later), AL_PITCH, &pitch);
  EXPECT_FLOAT_EQ(pitch, 1.5f);
}

TEST_F(SoundSystemTest, MasterFadeMovesTheListenerGainInClampedFrames) {
  struct FadeCase {
    const char* what;
    bool fadeIn;
    float seconds;
    float frame;
    int frames;
    float gain;
  };
  // Frames longer than 1/15 s count as 1/15 s.
  const FadeCase cases[] = {
      {"half way out over 2 s", false, 2.0f, 1.0f / 15.0f, 15, 0.5f},
      {"long frames are clamped", false, 2.0f, 0.5f, 15, 0.5f},
      {"out over 2 s", false, 2.0f, 1.0f / 15.0f, 30, 0.0f},
      {"at once", false, 0.0f, 0.0f, 0, 0.0f},
      {"back in over 1 s", true, 1.0f, 1.0f / 30.0f, 30, 1.0f},
  };
  for (const FadeCase& test : cases) {
    if (test.fadeIn)
      sounds.MasterFadeIn(test.seconds);
    else
      sounds.MasterFadeOut(test.seconds);
    for (int i = 0; i < test.frames; ++i) sounds.Update(test.frame);
    EXPECT_NEAR(sounds.MasterGain(), test.gain, 1e-4f) << test.what;
    float listener = -1.0f;
    alGetListenerf(AL_GAIN, &listener);
    EXPECT_NEAR(listener, test.gain, 1e-4f) << test.what;
    sounds.MasterFadeIn(0.0f);
  }
}

TEST(SoundSystem, FormatForTakesMonoAndStereoOf8And16BitsOnly) {
  const struct {
    uint32_t channels, bits;
    int format;
  } cases[] = {{1, 8, AL_FORMAT_MONO8},
               {2, 8, AL_FORMAT_STEREO8},
               {1, 16, AL_FORMAT_MONO16},
               {2, 16, AL_FORMAT_STEREO16},
               {3, 16, 0},
               {2, 24, 0},
               {0, 0, 0}};
  for (const auto& test : cases) EXPECT_EQ(SoundSystem::FormatFor(test.channels, test.bits), test.format);
}

// The game opens the device on a worker while its window opens; Init on the
// main thread makes its context there.
TEST(SoundSystem, ADeviceOpenedAheadOnAnotherThreadServesInit) {
  SoundSystem sounds;
  std::thread([&sounds] { sounds.OpenDevice(); }).join();
  sounds.Init();
  ASSERT_TRUE(sounds.HasContext());
  EXPECT_NE(alcGetContextsDevice(alcGetCurrentContext()), nullptr);
  sounds.Shutdown();
  EXPECT_EQ(alcGetCurrentContext(), nullptr);
}
