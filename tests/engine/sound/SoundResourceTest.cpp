// Sound buffers, sound sets (from description files) and streamed buffers.
#include <AL/al.h>
#include <gtest/gtest.h>

#include "core/Random.h"
#include "engine/resources/ResourceLoaders.h"
#include "engine/sound/ResourceSoundBufferStreamed.h"
#include "engine/sound/ResourceSoundSet.h"
#include "tests/engine/sound/SoundDeviceTest.h"
#include "tests/engine/sound/SoundTestSupport.h"

namespace {

// 22050 frames of 4 bytes, so 88200 bytes that last exactly one second.
const std::string kSecondOfStereo = PcmWav(2, 22050, SineSamples(440.0, 0.3, 22050, 22050, 2));

}  // namespace

// Sets are made through the description loader, not filled in by hand, so these tests also cover
// how item fields are read from text.
class SoundResourceTest : public SoundDeviceTest {
 protected:
  // A sound set made by a description file.
  CResourceSoundSet* SetFromDescription(const std::string& name, const std::string& items) {
    // The items are pasted in as the JSON objects of m_sounds, and an empty string gives a set
    // without items. Each call writes the same file anew, so it holds one set at a time, which is
    // why the loader must report exactly 1.
    Write("resources/sets.params", "{\"CResourceSoundSet\": {\"" + name + "\": {\"m_sounds\": [" + items + "]}}}");
    EXPECT_EQ(LoadDescriptionFile("resources/sets.params"), 1);
    return registry().SoundSets()->FindTyped(name.c_str());
  }
};

TEST_F(SoundResourceTest, BufferDecodesOnItsFirstLoadAndFreesOnItsLastUnload) {
  CResourceSoundBuffer* buffer = Buffer("second", kSecondOfStereo);
  EXPECT_EQ(buffer->m_channels, 2);
  EXPECT_EQ(buffer->m_bits, 16);
  EXPECT_EQ(buffer->m_frequency, 22050);
  EXPECT_EQ(buffer->ByteCount(), 88200u);
  EXPECT_FLOAT_EQ(buffer->Duration(), 1.0f);
  EXPECT_NE(buffer->DeviceBuffer(), 0u);
  // A second load does not read the file again.
  Write("sounds/second.wav", PcmWav(1, 8000, {1, 2}));
  // Buffer() has already loaded once, so this is the second load. The file now holds only 4 bytes
  // of samples, and reading it again would show in the byte count.
  buffer->Load();
  EXPECT_EQ(buffer->ByteCount(), 88200u);
  // Two loads need two unloads: the first leaves the samples in place, the second frees them.
  buffer->Unload();
  EXPECT_EQ(buffer->ByteCount(), 88200u);
  buffer->Unload();
  EXPECT_EQ(buffer->ByteCount(), 0u);
  // The device's copy has its own pair of calls, Upload and Unupload, apart from the load count.
  buffer->Unupload();
  EXPECT_EQ(buffer->DeviceBuffer(), 0u);
}

TEST_F(SoundResourceTest, BufferWithoutItsFileHasNoSamplesButStillADeviceBuffer) {
  CResourceSoundBuffer* buffer = registry().SoundBuffers()->FindOrCreateTyped("absent");
  buffer->m_soundRawDataFilename.Set("sounds/absent.wav");
  buffer->Load();
  buffer->Upload();
  EXPECT_EQ(buffer->ByteCount(), 0u);
  EXPECT_EQ(buffer->Duration(), 0.0f);
  // Upload makes a valid OpenAL buffer even with no samples to put in it, so a missing file still
  // leaves a usable buffer name.
  EXPECT_TRUE(alIsBuffer(buffer->DeviceBuffer()));
  buffer->Unupload();
  buffer->Unload();
}

TEST_F(SoundResourceTest, SetPicksByWeightAndTakesTheLastItemWhenNoWeightCounts) {
  Buffer("a", kSecondOfStereo);
  Buffer("b", kSecondOfStereo);
  CResourceSoundSet* set = SetFromDescription("pair",
                                              "{\"m_soundBuffer\": \"a\", \"m_probability\": \"1\"}, "
                                              "{\"m_soundBuffer\": \"b\", \"m_probability\": \"3\"}");
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->m_sounds.Count(), 2u);
  RandomSeed() = 12345;
  int second = 0;
  // The weights are 1 and 3, so the second item should come up 3 times in 4: about 3000 of the
  // 4000 picks, give or take 120.
  for (int i = 0; i < 4000; ++i) second += set->PickItem() == set->m_sounds[1] ? 1 : 0;
  EXPECT_NEAR(second / 4000.0, 0.75, 0.03);

  // The pairs add up to 0, -3 and -3. With no positive total there is nothing to draw from, and
  // the last item is taken each time. Each text is split at its comma into the two quoted values.
  for (const char* weights : {"\"0\", \"0\"", "\"-1\", \"-2\"", "\"-5\", \"2\""}) {
    const std::string text(weights);
    const size_t comma = text.find(", ");
    CResourceSoundSet* odd = SetFromDescription(
        "odd", "{\"m_soundBuffer\": \"a\", \"m_probability\": " + text.substr(0, comma) +
                   "}, {\"m_soundBuffer\": \"b\", \"m_probability\": " + text.substr(comma + 2) + "}");
    for (int i = 0; i < 50; ++i) EXPECT_EQ(odd->PickItem(), odd->m_sounds[1]) << weights;
  }
}

TEST_F(SoundResourceTest, SetPlaysWithinItsVolumeAndPitchRanges) {
  Buffer("a", kSecondOfStereo);
  CResourceSoundSet* set =
      SetFromDescription("ranged",
                         "{\"m_soundBuffer\": \"a\", \"m_volumeMin\": \"0.5\", \"m_volumeMax\": \"1\", "
                         "\"m_pitchMin\": \"0.9\", \"m_pitchMax\": \"1.1\"}");
  set->Load();
  set->Upload();
  for (int i = 0; i < 8; ++i) {
    // The item's volume of 0.5 to 1 is multiplied by the 0.8 passed here, so the source's gain
    // lies between 0.4 and 0.8. The pitch is passed as 1 and keeps the item's own range.
    ASSERT_TRUE(set->PlayRandomItem(0.8f, 0, 1.0f));
    // PlayRandomItem returns only a bool, so the handle is built by hand. In a fresh sound system
    // the slots are handed out in order from 0, and each is in its first use, which the 1 stands
    // for.
    const SoundHandle played{static_cast<uint32_t>(i), 1};
    ASSERT_TRUE(sounds.IsLive(played));
    float gain = 0.0f, pitch = 0.0f;
    alGetSourcef(sounds.SourceOf(played), AL_GAIN, &gain);
    alGetSourcef(sounds.SourceOf(played), AL_PITCH, &pitch);
    EXPECT_GE(gain, 0.4f - 1e-6f);
    EXPECT_LE(gain, 0.8f + 1e-6f);
    EXPECT_GE(pitch, 0.9f - 1e-6f);
    EXPECT_LE(pitch, 1.1f + 1e-6f);
  }
  // Refused by the budget: still true, nothing started.
  EXPECT_TRUE(set->PlayRandomItem(1.0f, 0, 1.0f));
  EXPECT_EQ(sounds.PlayingCount(), 8u);
  sounds.StopAll();
  set->Unupload();
  set->Unload();
  // The one load left is the one Buffer() made, so the set has given back just what it took.
  EXPECT_EQ(registry().SoundBuffers()->FindTyped("a")->LoadCount(), 1);
}

TEST_F(SoundResourceTest, SetWithoutItemsOrBufferPlaysNothing) {
  CResourceSoundSet* empty = SetFromDescription("empty", "");
  EXPECT_EQ(empty->PickItem(), nullptr);
  EXPECT_FALSE(empty->PlayRandomItem(1.0f, 0, 1.0f));
  // This set has an item with a weight but no buffer, so the item can be chosen and there is still
  // nothing to play.
  CResourceSoundSet* unbound = SetFromDescription("unbound", "{\"m_probability\": \"2\"}");
  EXPECT_FALSE(unbound->PlayRandomItem(1.0f, 0, 1.0f));
  EXPECT_EQ(sounds.PlayingCount(), 0u);
}

TEST_F(SoundResourceTest, StreamedBufferIsOpenFromTheFirstLoadToTheLastUnload) {
  Write("sounds/loop.ogg", SineOgg(441.0, 0.4, 44100, 4400));
  CResourceSoundBufferStreamed streamed;
  // The name leaves out the folder the file was written to: a streamed buffer looks under sounds/
  // itself, while the plain buffers above are given the whole path.
  streamed.m_soundRawDataFilename.Set("loop.ogg");
  streamed.Load();
  ASSERT_TRUE(streamed.Stream().IsOpen());
  streamed.Load();
  // The second of two loads is given back here, so the stream stays open until the next Unload.
  streamed.Unload();
  EXPECT_TRUE(streamed.Stream().IsOpen());
  streamed.Unload();
  EXPECT_FALSE(streamed.Stream().IsOpen());
}
