// Writes the seed corpora of the harnesses: small valid files of each kind, so
// the fuzzer starts from inputs that get past the headers.
// Usage: vg_write_seed_corpus CORPUS_DIR (normally fuzz/corpus).
#include <png.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/replay/ReplayBlob.h"
#include "tests/engine/image/ImageFixtures.h"

namespace {

void Write(const std::filesystem::path& root, const std::string& harness, const std::string& name, const Bytes& bytes) {
  std::filesystem::create_directories(root / harness);
  std::ofstream(root / harness / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

Bytes Ramp(size_t count, int step) {
  Bytes out(count);
  for (size_t i = 0; i < count; ++i) out[i] = uint8_t(i * step);
  return out;
}

void WritePngSeeds(const std::filesystem::path& root) {
  Write(root, "fuzz_png", "rgb.png", EncodePng({4, 3, PNG_COLOR_TYPE_RGB, 8, false, Ramp(36, 7), {}, {}, false}));
  Write(root, "fuzz_png", "interlaced.png",
        EncodePng({9, 9, PNG_COLOR_TYPE_RGBA, 8, true, Ramp(324, 3), {}, {}, false}));
  Write(root, "fuzz_png", "palette.png",
        EncodePng({4, 2, PNG_COLOR_TYPE_PALETTE, 2, false, {0x1b, 0xe4}, Ramp(12, 20), {0, 128}, false}));
  Write(root, "fuzz_png", "grey16.png",
        EncodePng({2, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, Ramp(16, 9), {}, {}, false}));
}

void WriteOtherImageSeeds(const std::filesystem::path& root) {
  Write(root, "fuzz_jpeg", "rgb.jpg", EncodeJpeg(16, 16, 3, Ramp(768, 5)));
  Write(root, "fuzz_jpeg", "grey.jpg", EncodeJpeg(9, 5, 1, Ramp(45, 11)));
  const std::vector<Bytes> planes = {Bytes(24, 9), Ramp(24, 3), Ramp(24, 1)};
  Write(root, "fuzz_psd", "raw.psd", MakePsd(6, 4, planes, false));
  Write(root, "fuzz_psd", "rle.psd", MakePsd(6, 4, planes, true));
  Write(root, "fuzz_pvr", "four.pvr", MakePvr(8, 8, 3, 25, 4, Ramp(128, 37)));
  Write(root, "fuzz_pvr", "two.pvr", MakePvr(16, 8, 0, 24, 2, Ramp(32, 53)));
  Bytes raw = {2, 2, 2, 4};  // .8888 of 2x2 with 4 channels
  const Bytes pixels = Ramp(16, 17);
  raw.insert(raw.end(), pixels.begin(), pixels.end());
  Write(root, "fuzz_raw", "rgba.raw", raw);
  Write(root, "fuzz_raw", "rgb565.raw", {3, 2, 1, 3, 1, 2, 3, 4});
}

void WriteFontAndPolygonSeeds(const std::filesystem::path& root) {
  Bytes font = {'B', 'M', 'F', 3, 2, 4,   0, 0, 0, 20,   0,    16,  0, 4, 20, 0,   0, 0, 'A', 0, 0,
                0,   1,   0,   2, 0, 3,   0, 4, 0, 0xfe, 0xff, 5,   0, 9, 0,  0,   0, 5, 20,  0, 0,
                0,   'A', 0,   0, 0, 'W', 0, 0, 0, 0xfd, 0xff, 'A', 0, 0, 0,  'V', 0, 0, 0,   2, 0};
  Write(root, "fuzz_bmfont", "small.fnt", font);
  Write(root, "fuzz_polygon", "square.bin", {0, 0, 2, 0, 2, 2, 0, 2});
  Write(root, "fuzz_polygon", "colinear.bin", {0, 0, 1, 0, 2, 0, 2, 2, 0, 2});
  Write(root, "fuzz_polygon", "concave.bin", {0, 0, 20, 0, 20, 10, 10, 10, 10, 20, 0, 20});
  Write(root, "fuzz_polygon", "bowtie.bin", {0, 0, 2, 2, 2, 0, 0, 2});
}

// Blobs as the game records them: a few frames, one sample, a long spiral
// through both signs, and a run that touches the clamped edges.
void WriteReplaySeeds(const std::filesystem::path& root) {
  const Sha1Digest level = Sha1("level_0101", 10);
  const struct {
    const char* name;
    int frames;
    float scale;
  } runs[] = {
      {"short.vg01", 4, 10.0f}, {"single.vg01", 1, 1.0f}, {"spiral.vg01", 900, 30.0f}, {"edges.vg01", 120, 3e7f}};
  for (const auto& run : runs) {
    RunRecording recording;
    for (int frame = 1; frame <= run.frames; ++frame) {
      const double t = frame / 60.0;
      recording.AddSample(t, static_cast<float>(std::cos(t * 2) * t * run.scale),
                          static_cast<float>(std::sin(t * 3) * t * run.scale));
    }
    ReplayBlob blob;
    if (!EncodeReplay(recording, level, blob)) continue;
    Write(root, "fuzz_replay", run.name, blob.bytes);
    // The same run with its payload inflated, for the harness's packing mode.
    Bytes inflated(ReplayBlob::kSampleSize * recording.SampleCount());
    uLongf inflatedSize = inflated.size();
    uncompress(inflated.data(), &inflatedSize, blob.bytes.data() + ReplayBlob::kHeaderSize,
               blob.bytes.size() - ReplayBlob::kHeaderSize);
    Bytes unpacked(blob.bytes.begin(), blob.bytes.begin() + ReplayBlob::kHeaderSize);
    unpacked.insert(unpacked.end(), inflated.begin(), inflated.end());
    Write(root, "fuzz_replay", std::string(run.name) + ".inflated", unpacked);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: vg_write_seed_corpus CORPUS_DIR\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  WritePngSeeds(root);
  WriteOtherImageSeeds(root);
  WriteFontAndPolygonSeeds(root);
  WriteReplaySeeds(root);
  return 0;
}
