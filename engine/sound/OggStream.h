#pragma once

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <memory>

#include "engine/filesystem/File.h"

// An Ogg Vorbis decoder reading a data file front to back (the file is never
// seeked by the decoder), producing 16-bit signed little-endian interleaved
// samples. Shared by the whole-file decoder and the music player's stream.
class OggStream {
 public:
  OggStream() = default;
  ~OggStream() { Close(); }
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;

  // Takes the file and attaches a decoder to it; false (and closed) when it is
  // not an Ogg Vorbis stream of one or two channels. name is for log lines.
  bool Open(std::unique_ptr<File> file, const char* name);
  // Clears the decoder and destroys the file.
  void Close();
  bool IsOpen() const { return file != nullptr; }
  uint32_t Channels() const { return channels; }
  uint32_t Rate() const { return rate; }

  // Decodes into buffer until capacity bytes are there and returns the bytes
  // written (whole frames only). At the end of the stream: without loop the
  // fill stops there; with loop the file is rewound and decoding starts over,
  // unless a whole pass has produced no samples, which stops the fill too. A
  // decoder error ends the fill with what it has.
  uint32_t Fill(uint8_t* buffer, uint32_t capacity, bool loop);

 private:
  bool Attach();
  bool Rewind();

  std::unique_ptr<File> file;
  OggVorbis_File decoder{};
  uint32_t channels = 0;
  uint32_t rate = 0;
  uint64_t bytesThisPass = 0;
  const char* streamName = "";
};
