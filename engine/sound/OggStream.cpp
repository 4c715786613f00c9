#include "engine/sound/OggStream.h"

#include "core/LogSystem.h"

namespace {

size_t ReadCallback(void* buffer, size_t size, size_t count, void* source) {
  if (size == 0 || count == 0) return 0;
  const size_t wanted = size * count;
  const uint32_t asked = wanted > INT32_MAX ? INT32_MAX : static_cast<uint32_t>(wanted);
  const int32_t read = static_cast<File*>(source)->Read(buffer, asked);
  return read > 0 ? static_cast<size_t>(read) / size : 0;
}

// The stream is read front to back only.
int SeekCallback(void*, ogg_int64_t, int) { return -1; }
int CloseCallback(void*) { return 0; }
long TellCallback(void*) { return 0; }

constexpr ov_callbacks kFileCallbacks = {ReadCallback, SeekCallback, CloseCallback, TellCallback};
constexpr uint32_t kBytesPerSample = 2;

}  // namespace

bool OggStream::Open(std::unique_ptr<File> opened, const char* name) {
  Close();
  if (!opened) return false;
  file = std::move(opened);
  streamName = name ? name : "";
  if (!Attach()) {
    Close();
    return false;
  }
  const vorbis_info* info = ov_info(&decoder, -1);
  channels = info ? static_cast<uint32_t>(info->channels) : 0;
  rate = info && info->rate > 0 ? static_cast<uint32_t>(info->rate) : 0;
  if (channels < 1 || channels > 2 || rate == 0) {
    Log(kLogSound, kLogDetailWarning, "Ogg: '%s' has %u channels at %u Hz, not playable\n", streamName, channels, rate);
    Close();
    return false;
  }
  return true;
}

bool OggStream::Attach() {
  bytesThisPass = 0;
  if (ov_open_callbacks(file.get(), &decoder, nullptr, 0, kFileCallbacks) == 0) return true;
  decoder = OggVorbis_File{};
  return false;
}

void OggStream::Close() {
  if (file) ov_clear(&decoder);
  decoder = OggVorbis_File{};
  file.reset();
  channels = 0;
  rate = 0;
}

bool OggStream::Rewind() {
  file->Seek(0);
  ov_clear(&decoder);
  if (Attach()) return true;
  Close();
  return false;
}

uint32_t OggStream::Fill(uint8_t* buffer, uint32_t capacity, bool loop) {
  if (!file) return 0;
  const uint32_t frameBytes = channels * kBytesPerSample;
  uint32_t filled = 0;
  while (capacity - filled >= frameBytes) {
    int link = 0;
    const uint32_t room = capacity - filled;
    const long got =
        ov_read(&decoder, reinterpret_cast<char*>(buffer + filled),
                room > INT32_MAX ? INT32_MAX : static_cast<int>(room), 0, static_cast<int>(kBytesPerSample), 1, &link);
    if (got < 0) break;
    if (got > 0) {
      // A chained stream whose next part changes the layout is not followed.
      const vorbis_info* info = ov_info(&decoder, link);
      if (!info || static_cast<uint32_t>(info->channels) != channels) break;
      filled += static_cast<uint32_t>(got);
      bytesThisPass += static_cast<uint64_t>(got);
      continue;
    }
    // The end of the stream.
    if (!loop || bytesThisPass == 0 || !Rewind()) break;
  }
  return filled;
}
