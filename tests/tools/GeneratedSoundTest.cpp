// The sounds and music the build synthesises, and the generator itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/filesystem/FileSystem.h"
#include "engine/sound/SoundFileDecoder.h"
#include "game/MusicPlaylists.h"
#include "tests/tools/VgtoolRunner.h"
#include "tools/soundgen/SoundGenerator.h"
#include "tools/soundgen/SoundRecipe.h"

namespace fs = std::filesystem;

namespace {

const char* const kEffects[] = {"ui_tap", "ui_hover",   "popup_whoosh",   "craft_launch", "wall_warning",
                                "crash",  "checkpoint", "target_reached", "new_best",     "achievement"};

DecodedSound DecodeBuilt(const std::string& name) {
  FileSystem files;
  files.AddResourcePath(VG_DATA_DIR);
  DecodedSound sound;
  DecodeSoundFile(files, name.c_str(), sound);
  files.Shutdown();
  return sound;
}

// One channel of 16-bit interleaved samples as -1..1.
std::vector<float> Channel(const DecodedSound& sound, uint32_t channel) {
  std::vector<float> values;
  const int16_t* samples = reinterpret_cast<const int16_t*>(sound.samples.data());
  for (uint32_t n = 0; n < sound.Frames(); ++n) values.push_back(samples[n * sound.channels + channel] / 32768.0f);
  return values;
}

float Percentile(std::vector<float> values, double share) {
  const size_t at = static_cast<size_t>(share * (values.size() - 1));
  std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
  return values[at];
}

double Rms(const std::vector<float>& values, size_t first, size_t count) {
  double sum = 0.0;
  for (size_t n = first; n < first + count; ++n) sum += static_cast<double>(values[n]) * values[n];
  return std::sqrt(sum / static_cast<double>(count));
}

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

// Played in a loop, a track's last sample runs into its first: the step and the
// bend there must be no larger than the music's own around them, and neither
// end may fade to silence.
TEST(GeneratedSoundTest, EveryTrackIsLongStereoAndLoopsWithoutAGapOrAClick) {
  std::vector<std::string> tracks(kMenuTracks, kMenuTracks + kMenuTrackCount);
  tracks.insert(tracks.end(), kLevelTracks, kLevelTracks + kLevelTrackCount);
  ASSERT_EQ(tracks.size(), 5u);
  for (const std::string& track : tracks) {
    const DecodedSound sound = DecodeBuilt("music/" + track + ".ogg");
    ASSERT_EQ(sound.channels, 2u) << track;
    EXPECT_EQ(sound.bits, 16u) << track;
    EXPECT_EQ(sound.frequency, 44100u) << track;
    EXPECT_GE(sound.DurationSeconds(), 90.0f) << track;
    for (uint32_t c = 0; c < 2; ++c) {
      const std::vector<float> x = Channel(sound, c);
      const size_t last = x.size() - 1;
      // The music's own steps and bends: two seconds either side of the join.
      std::vector<float> steps, bends;
      const size_t around = 88200;
      for (size_t n = 1; n + 1 < x.size(); ++n) {
        if (n == around) n = x.size() - around;
        steps.push_back(std::fabs(x[n] - x[n - 1]));
        bends.push_back(std::fabs(x[n + 1] - 2.0f * x[n] + x[n - 1]));
      }
      const float joinStep = std::fabs(x[0] - x[last]);
      const float joinBend =
          std::max(std::fabs(x[1] - 2.0f * x[0] + x[last]), std::fabs(x[0] - 2.0f * x[last] + x[last - 1]));
      EXPECT_LE(joinStep, Percentile(steps, 0.999)) << track << " channel " << c;
      EXPECT_LE(joinBend, Percentile(bends, 0.999)) << track << " channel " << c;
      const double whole = Rms(x, 0, x.size());
      const size_t quarterSecond = 11025;
      EXPECT_GT(Rms(x, 0, quarterSecond), 0.2 * whole) << track << " starts from silence";
      EXPECT_GT(Rms(x, x.size() - quarterSecond, quarterSecond), 0.2 * whole) << track << " fades out";
    }
  }
}

TEST(GeneratedSoundTest, EveryEffectIsAShortAudibleSoundThatEndsInSilence) {
  for (const char* effect : kEffects) {
    const DecodedSound sound = DecodeBuilt(std::string("sounds/") + effect + ".wav");
    ASSERT_GT(sound.Frames(), 0u) << effect;
    EXPECT_EQ(sound.frequency, 44100u) << effect;
    EXPECT_EQ(sound.bits, 16u) << effect;
    EXPECT_GT(sound.DurationSeconds(), 0.05f) << effect;
    EXPECT_LT(sound.DurationSeconds(), 3.0f) << effect;
    for (uint32_t c = 0; c < sound.channels; ++c) {
      const std::vector<float> x = Channel(sound, c);
      float peak = 0.0f;
      for (const float value : x) peak = std::max(peak, std::fabs(value));
      EXPECT_GT(peak, 0.2f) << effect;
      EXPECT_LT(std::fabs(x.back()), 0.01f) << effect << " ends with a click";
    }
  }
}

TEST(GeneratedSoundTest, TheSameRecipeGivesTheSameBytes) {
  const std::string track =
      WriteTempFile("tiny.track",
                    "tempo 120\nsteps 4\nbars 1\ninstrument beep\n  wave saw\n  cutoff 900\n"
                    "  echo 0.3 0.5 0.4\n  reverb 0.5\npattern p beep\n  notes a3 . e4 -\nplay p 1 1\n");
  const std::string folder = fs::path(track).parent_path().string();
  for (const std::string& recipe : {std::string(VG_CONTENT_DIR) + "/sounds/crash.sound", track}) {
    ASSERT_TRUE(GenerateSound(recipe, folder + "/one")) << recipe;
    ASSERT_TRUE(GenerateSound(recipe, folder + "/two")) << recipe;
  }
  for (const char* file : {"sounds/crash.wav", "music/tiny.ogg"}) {
    const std::string first = Bytes(fs::path(folder) / "one" / file);
    EXPECT_FALSE(first.empty()) << file;
    EXPECT_EQ(first, Bytes(fs::path(folder) / "two" / file)) << file;
  }
  EXPECT_EQ(Bytes(fs::path(folder) / "one/sounds/crash.wav"), Bytes(fs::path(VG_DATA_DIR) / "sounds/crash.wav"));
}

TEST(GeneratedSoundTest, RecipesWithMistakesAreRefused) {
  const char* const mistakes[] = {
      "length 1\ninstrument a\n  wobble 3\nhit a 0 1\n",                        // unknown statement
      "length 1\ninstrument a\nhit b 0 1\n",                                    // unknown instrument
      "length 1\ninstrument a\nhit a 0 1 h4\n",                                 // not a note
      "length 1\ninstrument a\n",                                               // no notes
      "tempo 120\nbars 2\ninstrument a\npattern p a\n  notes x\nplay p 1 3\n",  // past the last bar
      "tempo 120\nbars 2\ninstrument a\npattern p a\n  notes x\nplay q 1 2\n",  // unknown pattern
  };
  int index = 0;
  for (const char* text : mistakes) {
    SoundRecipe recipe;
    const bool track = std::string(text).rfind("tempo", 0) == 0;
    const std::string path = WriteTempFile("mistake" + std::to_string(index++) + (track ? ".track" : ".sound"), text);
    EXPECT_FALSE(ReadSoundRecipe(path, recipe)) << text;
  }
}

TEST(GeneratedSoundTest, NoteNamesGiveEqualTemperedPitches) {
  const struct {
    const char* name;
    double hertz;
  } notes[] = {{"a4", 440.0}, {"a3", 220.0}, {"c4", 261.6256}, {"eb2", 77.7817}, {"bb0", 29.1352}};
  for (const auto& note : notes) {
    double hertz = 0.0;
    ASSERT_TRUE(ParseNoteName(note.name, hertz)) << note.name;
    EXPECT_NEAR(hertz, note.hertz, 1e-3) << note.name;
  }
  double unused = 0.0;
  for (const char* bad : {"h4", "a9", "a", "A4", "ab"}) EXPECT_FALSE(ParseNoteName(bad, unused)) << bad;
}

TEST(GeneratedSoundTest, SoundInfoDescribesDecodedFilesOrSaysFailed) {
  const std::string data = std::string("--data ") + VG_DATA_DIR + " ";
  const DecodedSound tap = DecodeBuilt("sounds/ui_tap.wav");
  VgtoolResult result = RunVgtool("sound-info " + data + "sounds/ui_tap.wav");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "1 16 44100 " + std::to_string(tap.Frames()) + " " +
                               std::to_string(std::lround(tap.DurationSeconds() * 1000.0)) + "\n");
  result = RunVgtool("sound-info " + data + "music/dark_times.ogg");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output.rfind("2 16 44100 ", 0), 0u) << result.output;
  for (const char* name : {"sounds/none.wav", "templates/menu_main.dat", "music/none.ogg"}) {
    result = RunVgtool("sound-info " + data + name);
    EXPECT_EQ(result.exitCode, 1) << name;
    EXPECT_EQ(result.output, "failed\n") << name;
  }
}
