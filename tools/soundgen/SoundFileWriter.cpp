/*
 * Writes a rendered buffer to disk as WAV or Ogg Vorbis. The WAV is assembled whole in memory and
 * written in one call. The Vorbis path is a chain: chunks of samples go into the analysis,
 * finished blocks become packets, packets enter the Ogg stream, and its pages go to the file. Both
 * report false when the file can't be opened or a write comes up short.
 */
#include "tools/soundgen/SoundFileWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// unique_ptr skips its deleter for null, so a failed fopen never reaches fclose.
struct FileCloser {
  void operator()(FILE* file) const { fclose(file); }
};
using OutputFile = std::unique_ptr<FILE, FileCloser>;

// Low byte first, as RIFF wants: 0x1234 is stored as 34 12. Higher bits are dropped.
void Put16(std::vector<uint8_t>& bytes, uint32_t value) {
  bytes.push_back(static_cast<uint8_t>(value));
  bytes.push_back(static_cast<uint8_t>(value >> 8));
}
void Put32(std::vector<uint8_t>& bytes, uint32_t value) {
  Put16(bytes, value & 0xffff);
  Put16(bytes, value >> 16);
}
void PutTag(std::vector<uint8_t>& bytes, const char* tag) { bytes.insert(bytes.end(), tag, tag + 4); }

// The clamp keeps loud samples from wrapping in the 16-bit cast; 1 gives 32767 and -1 gives
// -32767.
int16_t ToSample(float value) { return static_cast<int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f)); }

// Without flush, pages come out as the stream fills them; with it, a part-filled page is forced
// out too.
bool WritePages(FILE* file, ogg_stream_state& stream, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
    if (fwrite(page.header, 1, static_cast<size_t>(page.header_len), file) != static_cast<size_t>(page.header_len) ||
        fwrite(page.body, 1, static_cast<size_t>(page.body_len), file) != static_cast<size_t>(page.body_len))
      return false;
  }
  return true;
}

// Hands every block the analysis has ready to the stream and writes its pages.
bool DrainEncoder(FILE* file, vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream) {
  ogg_packet packet;
  while (vorbis_analysis_blockout(&dsp, &block) == 1) {
    // No packet is taken here because the bitrate calls below deliver them.
    vorbis_analysis(&block, nullptr);
    vorbis_bitrate_addblock(&block);
    while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
      ogg_stream_packetin(&stream, &packet);
      if (!WritePages(file, stream, false)) return false;
    }
  }
  return true;
}

}  // namespace

bool WriteWav(const std::string& path, const StereoBuffer& sound, int channels, int rate) {
  const uint32_t frames = static_cast<uint32_t>(sound.Frames());
  // Two bytes a sample: one second of stereo at 44100 Hz is 176400 bytes.
  const uint32_t dataBytes = frames * static_cast<uint32_t>(channels) * 2;
  std::vector<uint8_t> bytes;
  bytes.reserve(44 + dataBytes);
  PutTag(bytes, "RIFF");
  // The RIFF size leaves out its own tag and size field, hence 36 of the 44 header bytes.
  Put32(bytes, 36 + dataBytes);
  PutTag(bytes, "WAVE");
  PutTag(bytes, "fmt ");
  Put32(bytes, 16);
  Put16(bytes, 1);  // PCM
  Put16(bytes, static_cast<uint32_t>(channels));
  Put32(bytes, static_cast<uint32_t>(rate));
  Put32(bytes, static_cast<uint32_t>(rate * channels * 2));
  Put16(bytes, static_cast<uint32_t>(channels * 2));
  Put16(bytes, 16);
  PutTag(bytes, "data");
  Put32(bytes, dataBytes);
  for (uint32_t n = 0; n < frames; ++n) {
    if (channels == 1) {
      Put16(bytes, static_cast<uint16_t>(ToSample((sound.left[n] + sound.right[n]) * 0.5f)));
    } else {
      Put16(bytes, static_cast<uint16_t>(ToSample(sound.left[n])));
      Put16(bytes, static_cast<uint16_t>(ToSample(sound.right[n])));
    }
  }
  OutputFile file(fopen(path.c_str(), "wb"));
  return file && fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}

bool WriteOgg(const std::string& path, const StereoBuffer& sound, int rate, double quality, unsigned serial) {
  OutputFile file(fopen(path.c_str(), "wb"));
  if (!file) return false;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 2, rate, static_cast<float>(quality)) != 0) {
    // Nothing but info has been set up at this point, so it alone is cleared.
    vorbis_info_clear(&info);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, static_cast<int>(serial));
  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  // Flushing ends the page after the three headers, since Vorbis in Ogg needs its audio to begin
  // on a fresh page.
  bool ok = WritePages(file.get(), stream, true);
  constexpr size_t kChunk = 4096;
  for (size_t at = 0; ok && at < sound.Frames(); at += kChunk) {
    // The last chunk may be short: 10000 frames go in as 4096, 4096 and 1808.
    const size_t count = std::min(kChunk, sound.Frames() - at);
    float** channels = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
    std::copy_n(sound.left.begin() + static_cast<long>(at), count, channels[0]);
    std::copy_n(sound.right.begin() + static_cast<long>(at), count, channels[1]);
    vorbis_analysis_wrote(&dsp, static_cast<int>(count));
    ok = DrainEncoder(file.get(), dsp, block, stream);
  }
  vorbis_analysis_wrote(&dsp, 0);  // the end of the samples
  // The zero count above releases the blocks the encoder still held and marks the final packet as
  // the stream's end.
  ok = ok && DrainEncoder(file.get(), dsp, block, stream);
  ok = ok && WritePages(file.get(), stream, true);
  // A failed write also comes through here. The block and encoder state are cleared before info,
  // which they refer to.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return ok;
}
