// The real program's sound: the title page plays its music and its button
// sounds into OpenAL's wave-file output while a pointer hovers and taps a
// button under Xvfb; without any audio output the game runs silently.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/filesystem/FileSystem.h"
#include "engine/sound/SoundFileDecoder.h"
#include "tests/engine/sound/SoundTestSupport.h"
#include "tests/platform/ProgramRunFolder.h"

namespace fs = std::filesystem;

namespace {

// The mono sum of a decoded 16-bit sound, every step-th frame from first.
std::vector<float> MonoOf(const DecodedSound& sound, size_t first, size_t count, size_t step) {
  std::vector<float> mono;
  const int16_t* samples = reinterpret_cast<const int16_t*>(sound.samples.data());
  for (size_t n = first; n < first + count && n < sound.Frames(); n += step) {
    float sum = 0.0f;
    for (uint32_t c = 0; c < sound.channels; ++c) sum += samples[n * sound.channels + c] / 32768.0f;
    mono.push_back(sum);
  }
  return mono;
}

std::vector<float> Every(const std::vector<float>& values, size_t first, size_t count, size_t step) {
  std::vector<float> picked;
  for (size_t n = first; n < first + count && n < values.size(); n += step) picked.push_back(values[n]);
  return picked;
}

DecodedSound DecodeData(const fs::path& data, const char* name) {
  FileSystem files;
  files.AddResourcePath(data.c_str());
  DecodedSound sound;
  DecodeSoundFile(files, name, sound);
  files.Shutdown();
  return sound;
}

class ProgramSoundTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::copy(VG_DATA_PATH, folder / "data", fs::copy_options::recursive); }
  std::string Log() const { return ReadWhole(folder / "log.txt"); }

  ProgramRunFolder run;
  const fs::path& folder = run.Path();
};

constexpr int kRate = 44100;

}  // namespace

TEST_F(ProgramSoundTest, TitlePagePlaysItsMusicAndItsButtonSounds) {
  if (std::system("command -v xdotool xvfb-run > /dev/null") != 0)
    GTEST_SKIP() << "needs xdotool and xvfb-run (scripts/install-deps)";
  const std::string sanitizer = "ASAN_OPTIONS='" + ProgramRunFolder::SanitizerOptions("detect_leaks=0") + "' ";
  // A first start shows the intro; the run that is listened to starts on the title page.
  ASSERT_EQ(run.Run("--headless --frames 1", sanitizer).exitCode, 0);
  const std::string output = (folder / "out.wav").string();
  std::ofstream(folder / "alsoft.conf") << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\n"
                                           "frequency = 44100\n[wave]\nfile = "
                                        << output << "\n";
  // The game runs until it is told to quit; the pointer hovers over the start
  // button (at 0, -96 of the 1136 x 640 title page), then taps it. The run has
  // an X server of its own: no other test's window or pointer is on it.
  std::ofstream(folder / "listen.sh")
      << "cd '" << folder.string() << "'\n"
      << sanitizer << "ALSOFT_CONF=alsoft.conf ALSOFT_DRIVERS=wave timeout 120 ./voidglide --user-dir user "
      << "--windowed --res 1136 640 --logs > output.txt 2> errors.txt &\n"
      << "game=$!\n"
      << "for i in $(seq 600); do grep -q 'OnTransitionFadeInFinished' log.txt 2>/dev/null && break; sleep 0.1; done\n"
      << "window=$(xdotool search --name '^Voidglide$' | head -n 1)\n"
      << "sleep 3\n"
      << "xdotool mousemove --window \"$window\" 568 416\n"
      << "sleep 1\n"
      << "xdotool click 1\n"
      << "sleep 1.5\n"
      << "kill -INT $game\n"
      << "wait $game\n";
  const std::string listen = "xvfb-run -a -s '-screen 0 1280x800x24' bash '" + (folder / "listen.sh").string() + "'";
  ASSERT_EQ(std::system(listen.c_str()), 0) << ReadWhole(folder / "errors.txt");
  const std::string log = Log();
  EXPECT_NE(log.find("Playing 'music/dark_times.ogg'...\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("Unable to create new sound"), std::string::npos) << log;

  int rate = 0;
  const std::vector<float> written = ReadStereoWavAsMono(output, &rate);
  ASSERT_EQ(rate, kRate);
  ASSERT_GT(written.size(), static_cast<size_t>(6 * kRate)) << "the run was too short to listen to";
  auto opening = [&](const char* effect) { return MonoOf(DecodeData(folder / "data", effect), 0, 2000, 1); };
  const std::vector<float> tap = opening("sounds/ui_tap.wav"), hover = opening("sounds/ui_hover.wav");

  // The tap, loud enough to be found over the music in the last seconds.
  size_t tapAt = 0;
  EXPECT_GT(BestCorrelation(written, tap, written.size() - 6 * kRate, written.size() - tap.size(), &tapAt), 0.6)
      << "ui_tap is not in the output";
  ASSERT_GT(tapAt, static_cast<size_t>(4 * kRate));

  // The music: half a second well before the pointer moved is found in the
  // first seconds of dark_times (at a quarter of the rate, then exactly).
  const DecodedSound music = DecodeData(folder / "data", "music/dark_times.ogg");
  ASSERT_GT(music.Frames(), 0u);
  const size_t musicAt = tapAt - 3 * kRate, window = kRate / 2;
  const std::vector<float> heard = Every(written, musicAt, window, 4);
  const std::vector<float> track = MonoOf(music, 0, static_cast<size_t>(12 * kRate), 4);
  size_t coarse = 0;
  EXPECT_GT(BestCorrelation(track, heard, 0, track.size() - heard.size(), &coarse), 0.8)
      << "dark_times is not in the output";
  const std::vector<float> wholeTrack = MonoOf(music, 0, music.Frames(), 1);
  const std::vector<float> exactHeard = Every(written, musicAt, window, 1);
  size_t trackAt = 0;
  EXPECT_GT(BestCorrelation(wholeTrack, exactHeard, coarse * 4 > 8 ? coarse * 4 - 8 : 0, coarse * 4 + 8, &trackAt),
            0.95);
  ASSERT_GE(musicAt, trackAt);

  // Without the music (its level measured on that stretch), what is left from
  // there on is the button sounds: the hover first, then the tap, each found
  // alone and nowhere before.
  const size_t lag = musicAt - trackAt;
  double product = 0.0, energy = 0.0;
  for (size_t n = musicAt; n < musicAt + window; ++n) {
    product += static_cast<double>(written[n]) * wholeTrack[n - lag];
    energy += static_cast<double>(wholeTrack[n - lag]) * wholeTrack[n - lag];
  }
  const float level = static_cast<float>(product / energy);
  std::vector<float> effects(written.size(), 0.0f);
  for (size_t n = musicAt; n < written.size() && n - lag < wholeTrack.size(); ++n)
    effects[n] = written[n] - level * wholeTrack[n - lag];
  size_t hoverAt = 0;
  EXPECT_GT(BestCorrelation(effects, hover, musicAt, tapAt, &hoverAt), 0.9) << "ui_hover is not in the output";
  EXPECT_GT(BestCorrelation(effects, tap, tapAt - kRate / 10, tapAt + kRate / 10), 0.9);
  EXPECT_LT(hoverAt, tapAt);
  EXPECT_GT(hoverAt, musicAt + window) << "a hover sound before the pointer moved";
}

TEST_F(ProgramSoundTest, WithoutAnAudioOutputTheGameRunsSilently) {
  const ProgramRunFolder::Result result =
      run.Run("--headless --frames 60 --fixed-dt 0.0166 --logs", "ALSOFT_DRIVERS=nosuchoutput");
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  const std::string log = Log();
  EXPECT_NE(log.find("... alcOpenDevice => NULL\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Playing 'music/dark_times.ogg'...\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("[ERR]"), std::string::npos) << log;
}
