// The music player on OpenAL's null output: picks, fades and the queue.
#include <AL/al.h>
#include <gtest/gtest.h>

#include <set>

#include "core/Random.h"
#include "engine/sound/MusicPlayer.h"
#include "tests/engine/sound/SoundDeviceTest.h"
#include "tests/engine/sound/SoundTestSupport.h"

// The player's life nests inside the base fixture's. It gets its source only once the base SetUp
// has opened the device, and TearDown gives it up before the base closes that device.
class MusicPlayerTest : public SoundDeviceTest {
 protected:
  void SetUp() override {
    SoundDeviceTest::SetUp();
    music.Init(files);
    music.CreateSource();
  }
  void TearDown() override {
    music.Stop();
    music.DeleteSource();
    music.Shutdown();
    SoundDeviceTest::TearDown();
  }
  MusicPlayer music;
};

TEST_F(MusicPlayerTest, PicksTheOnlyTrackAndEachOfFourAlike) {
  music.AddTrack("only");
  for (int i = 0; i < 5; ++i) {
    // No file is written for any name in this test, so CurrentTrack has to report the pick even
    // when no stream could be opened for it.
    music.PlayRandom();
    EXPECT_EQ(music.CurrentTrack(), 0);
  }
  music.ClearPlaylist();
  for (const char* name : {"a", "b", "c", "d"}) music.AddTrack(name);
  EXPECT_EQ(music.Playlist()[2], "music/c.ogg");
  // A fixed seed makes the 2000 picks the same on every run. With four tracks each should get
  // about 500, and the tolerance of 0.04 allows 420 to 580.
  RandomSeed() = 777;
  int picks[4] = {};
  for (int i = 0; i < 2000; ++i) {
    music.PlayRandom();
    ASSERT_GE(music.CurrentTrack(), 0);
    ASSERT_LT(music.CurrentTrack(), 4);
    ++picks[music.CurrentTrack()];
  }
  for (const int count : picks) EXPECT_NEAR(count / 2000.0, 0.25, 0.04);
}

TEST_F(MusicPlayerTest, FadesOverClampedFrameTime) {
  music.SetFade(0.0f, 0.0f, 0.0f);
  music.FadeIn(1.0f);
  // Fifteen frames of 1/30 s make half of the one-second fade, hence 0.5.
  for (int i = 0; i < 15; ++i) music.Update(1.0f / 30.0f);
  EXPECT_NEAR(music.FadeLevel(), 0.5f, 1e-4f);
  for (int i = 0; i < 15; ++i) music.Update(1.0f / 30.0f);
  EXPECT_NEAR(music.FadeLevel(), 1.0f, 1e-4f);
  music.FadeOut(1.0f);
  // Without the clamp, seven frames of 0.5 s would add up to 3.5 s and finish the fade. With it,
  // 7/15 s passes and about 0.533 is left.
  for (int i = 0; i < 7; ++i) music.Update(0.5f);  // counted as 1/15 s each
  EXPECT_NEAR(music.FadeLevel(), 1.0f - 7.0f / 15.0f, 1e-4f);
  // A fade of zero seconds has to take effect in the call itself, as no Update follows.
  music.FadeOut(0.0f);
  EXPECT_EQ(music.FadeLevel(), 0.0f);
}

TEST_F(MusicPlayerTest, ATrackShorterThanTheQueueStillFillsItAndPlays) {
  // 4400 frames last only about 0.1 s, so the queue can fill only if the track is read past its
  // end and round again.
  Write("music/short.ogg", SineOgg(441.0, 0.4, 44100, 4400));
  music.AddTrack("short");
  music.PlayRandom();
  ASSERT_TRUE(music.StreamOpen());
  music.SetMusicVolume(0.5f);
  music.Update(0.01f);
  EXPECT_EQ(music.QueuedBuffers(), MusicPlayer::kQueueDepth);
  ALint state = 0;
  alGetSourcei(music.Source(), AL_SOURCE_STATE, &state);
  EXPECT_EQ(state, AL_PLAYING);
  float gain = 0.0f;
  alGetSourcef(music.Source(), AL_GAIN, &gain);
  EXPECT_FLOAT_EQ(gain, 0.5f);
  // Played buffers are replaced frame by frame: the queue stays full.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  music.Update(0.01f);
  EXPECT_EQ(music.QueuedBuffers(), MusicPlayer::kQueueDepth);
}

TEST_F(MusicPlayerTest, ATrackThatDoesNotOpenStaysSilent) {
  Write("music/broken.ogg", "not an Ogg stream");
  music.AddTrack("broken");
  music.PlayRandom();
  EXPECT_FALSE(music.StreamOpen());
  music.Update(0.01f);
  EXPECT_EQ(music.QueuedBuffers(), 0);
  music.ClearPlaylist();
  // With the playlist empty there is no track to choose, and the call must leave the queue empty
  // as well.
  music.PlayRandom();
  EXPECT_EQ(music.QueuedBuffers(), 0);
}
