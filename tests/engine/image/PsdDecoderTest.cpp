#include <gtest/gtest.h>

#include "engine/image/PsdDecoder.h"
#include "tests/engine/image/ImageFixtures.h"

namespace {

// Three planes of 6x4 with long runs, short runs and literals.
std::vector<Bytes> SamplePlanes(size_t count) {
  std::vector<Bytes> planes;
  for (size_t c = 0; c < count; ++c) {
    Bytes plane(6 * 4);
    for (size_t i = 0; i < plane.size(); ++i) plane[i] = i < 10 ? uint8_t(40 + c) : uint8_t(i * (c + 3));
    planes.push_back(plane);
  }
  return planes;
}

}  // namespace

TEST(PsdDecoderTest, RunLengthDocumentMatchesItsRawTwin) {
  for (size_t planeCount : {1u, 3u, 4u}) {
    SCOPED_TRACE(planeCount);
    const std::vector<Bytes> planes = SamplePlanes(planeCount);
    const Bytes raw = MakePsd(6, 4, planes, false), packed = MakePsd(6, 4, planes, true);
    DecodedImage fromRaw, fromPacked;
    ASSERT_TRUE(DecodePsd(raw.data(), raw.size(), "raw.psd", fromRaw));
    ASSERT_TRUE(DecodePsd(packed.data(), packed.size(), "packed.psd", fromPacked));
    EXPECT_EQ(fromRaw.width, 6);
    EXPECT_EQ(fromRaw.height, 4);
    EXPECT_EQ(fromRaw.channels, int32_t(planeCount));
    EXPECT_EQ(fromRaw.bitsPerPixel, int32_t(planeCount) * 8);
    EXPECT_EQ(fromPacked.pixels, fromRaw.pixels);
    // Interleaved: byte c of pixel i is plane c's byte i.
    for (size_t c = 0; c < planeCount; ++c) EXPECT_EQ(fromRaw.pixels[5 * planeCount + c], planes[c][5]);
  }
}

TEST(PsdDecoderTest, GreyAlphaBecomesRgbaAndExtraPlanesAreDropped) {
  DecodedImage image;
  const Bytes greyAlpha = MakePsd(1, 1, {{9}, {200}}, false);
  ASSERT_TRUE(DecodePsd(greyAlpha.data(), greyAlpha.size(), "ga.psd", image));
  EXPECT_EQ(image.channels, 4);
  EXPECT_EQ(image.pixels, (Bytes{9, 9, 9, 200}));
  const Bytes five = MakePsd(1, 1, {{1}, {2}, {3}, {4}, {5}}, true);
  ASSERT_TRUE(DecodePsd(five.data(), five.size(), "five.psd", image));
  EXPECT_EQ(image.pixels, (Bytes{1, 2, 3, 4}));
}

TEST(PsdDecoderTest, OverlongRunsStopAtTheirPlane) {
  // Two 2x2 planes (grey and alpha), each written as one run longer than the
  // plane: the bytes past a plane's end are skipped so the next plane starts
  // at its own run.
  struct Case {
    const char* name;
    Bytes runs;
  };
  const Case cases[] = {
      {"repeat runs of 100", {uint8_t(257 - 100), 7, uint8_t(257 - 100), 8}},
      {"literal runs of 6", {5, 7, 7, 7, 7, 90, 91, 5, 8, 8, 8, 8, 92, 93}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes file = MakePsd(2, 2, {{0, 0, 0, 0}, {0, 0, 0, 0}}, true);
    file.resize(26 + 12 + 4 + 2 + 2 * 2 * 2);  // keep the sections, compression and row table
    file.insert(file.end(), c.runs.begin(), c.runs.end());
    DecodedImage image;
    ASSERT_TRUE(DecodePsd(file.data(), file.size(), "long.psd", image));
    EXPECT_EQ(image.channels, 4);  // grey and alpha
    EXPECT_EQ(image.pixels, (Bytes{7, 7, 7, 8, 7, 7, 7, 8, 7, 7, 7, 8, 7, 7, 7, 8}));
  }
}

TEST(PsdDecoderTest, ShortOrUnsupportedDocumentsFailCleanly) {
  const std::vector<Bytes> planes = SamplePlanes(3);
  for (bool runLength : {false, true}) {
    const Bytes file = MakePsd(6, 4, planes, runLength);
    for (size_t length : {size_t(0), size_t(10), size_t(25), size_t(30), file.size() - 1}) {
      SCOPED_TRACE(length);
      DecodedImage image;
      EXPECT_FALSE(DecodePsd(file.data(), length, "short.psd", image));
      EXPECT_TRUE(image.pixels.empty());
    }
  }
  DecodedImage image;
  const Bytes sixteenBit = MakePsd(6, 4, planes, false, 16);
  EXPECT_FALSE(DecodePsd(sixteenBit.data(), sixteenBit.size(), "deep.psd", image));
  const Bytes noChannels = MakePsd(6, 4, {}, false);
  EXPECT_FALSE(DecodePsd(noChannels.data(), noChannels.size(), "empty.psd", image));
  Bytes huge = MakePsd(6, 4, planes, false);
  huge[14] = 0x7f;  // height of about two billion rows
  EXPECT_FALSE(DecodePsd(huge.data(), huge.size(), "huge.psd", image));
}
