// What reaches the ears, through OpenAL's wave-file output: an effect's
// samples, music crossing its loop point, the master fade's silence. Each test
// opens the device itself, so the wave writer must be chosen before this
// process opened any device (ctest runs every test in its own process).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/sound/MusicPlayer.h"
#include "tests/engine/sound/SoundDeviceTest.h"
#include "tests/engine/sound/SoundTestSupport.h"

namespace {

void Wait(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

}  // namespace

class SoundOutputTest : public SoundDeviceTest {
 protected:
  void SetUp() override {
    output = out.Path() + "/out.wav";
    std::ofstream(out.Path() + "/alsoft.conf") << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\n"
                                                  "frequency = 44100\n[wave]\nfile = "
                                               << output << "\n";
    setenv("ALSOFT_CONF", (out.Path() + "/alsoft.conf").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    SoundDeviceTest::SetUp();
    // The writer opens its file with the device.
    if (!std::filesystem::exists(output)) GTEST_SKIP() << "this process opened OpenAL with another output first";
  }
  // Closes the device so the writer finishes the file, and reads it.
  std::vector<float> Written() {
    sounds.StopAll();
    sounds.Shutdown();
    return ReadStereoWavAsMono(output);
  }

  TempFolder out;
  std::string output;
};

TEST_F(SoundOutputTest, APlayedEffectsSamplesAppearInTheOutput) {
  // A falling chirp: found only where it really is.
  std::vector<int16_t> chirp;
  double phase = 0.0;
  for (int n = 0; n < 8000; ++n) {
    phase += (2000.0 - 0.2 * n) / 44100.0;
    chirp.push_back(static_cast<int16_t>(std::lround(16000.0 * std::sin(2.0 * 3.14159265358979 * phase))));
  }
  CResourceSoundBuffer* buffer = Buffer("chirp", PcmWav(1, 44100, chirp));
  Wait(100);
  ASSERT_TRUE(sounds.Play(0, buffer, 1.0f, true));
  Wait(500);
  const std::vector<float> written = Written();
  ASSERT_GT(written.size(), 20000u);
  std::vector<float> needle(chirp.begin(), chirp.begin() + 2000);
  for (float& value : needle) value /= 32768.0f;
  EXPECT_GT(BestCorrelation(written, needle, 0, written.size() - needle.size()), 0.99);
}

TEST_F(SoundOutputTest, MusicCrossesItsLoopPointWithoutAGapOrAClick) {
  // 0.1 s of a 441 Hz sine, a whole number of periods: looped, one endless tone.
  Write("music/tone.ogg", SineOgg(441.0, 0.4, 44100, 4400));
  MusicPlayer music;
  music.Init(files);
  music.CreateSource();
  music.AddTrack("tone");
  music.SetFade(1.0f, 1.0f, 0.0f);
  music.PlayRandom();
  for (int i = 0; i < 60; ++i) {
    music.Update(0.016f);
    Wait(16);
  }
  music.Stop();
  music.DeleteSource();
  const std::vector<float> written = Written();
  size_t start = 0;
  while (start < written.size() && std::fabs(written[start]) < 0.05f) ++start;
  ASSERT_LT(start + 30000, written.size()) << "the music did not play long enough";
  // Past the first notes and before the stop: s[n-1] + s[n+1] = 2 cos(w) s[n]
  // everywhere, across some eight joins.
  const double twoCos = 2.0 * std::cos(2.0 * 3.14159265358979 * 441.0 / 44100.0);
  float peak = 0.0f, worst = 0.0f;
  for (size_t n = start + 1000; n < start + 30000; ++n) {
    peak = std::max(peak, std::fabs(written[n]));
    worst = std::max(worst, static_cast<float>(std::fabs(written[n - 1] + written[n + 1] - twoCos * written[n])));
  }
  EXPECT_GT(peak, 0.2f);
  EXPECT_LT(worst, 0.02f * peak);
}

TEST_F(SoundOutputTest, TheMasterFadeSilencesTheOutput) {
  CResourceSoundBuffer* tone = Buffer("tone", PcmWav(1, 44100, SineSamples(330.0, 0.5, 44100, 88200, 1)));
  Wait(50);
  ASSERT_TRUE(sounds.Play(0, tone, 1.0f, false));
  Wait(300);
  sounds.MasterFadeOut(0.0f);
  Wait(400);
  const std::vector<float> written = Written();
  ASSERT_GT(written.size(), 30000u);
  // Loud in its first half, silent in its last 0.2 s.
  float loud = 0.0f, late = 0.0f;
  for (size_t n = 0; n < written.size(); ++n) {
    if (n < written.size() / 2)
      loud = std::max(loud, std::fabs(written[n]));
    else if (n + 8820 >= written.size())
      late = std::max(late, std::fabs(written[n]));
  }
  EXPECT_GT(loud, 0.2f);
  EXPECT_LT(late, 0.001f);
}
