#pragma once

#include <string>
#include <vector>

#include "engine/sound/OggStream.h"

class FileSystem;

// Streams one Ogg Vorbis track at a time through its own OpenAL source: a
// track picked at random from the playlist loops (inside the stream, so the
// queue never has a gap) until playback starts again. The queue is refilled
// every frame; the music has its own volume and fade, apart from the effects.
class MusicPlayer {
 public:
  static constexpr int kQueueDepth = 16;
  static constexpr uint32_t kBlockBytes = 32768;

  MusicPlayer() = default;
  ~MusicPlayer();
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;

  // Tracks are opened through files. Runs before the sound system exists.
  void Init(FileSystem& files);
  // The streaming source, made once the sound system has its context.
  void CreateSource();
  // Stops the source, drops its queue and closes the stream.
  void Stop();
  void DeleteSource();
  void Shutdown();

  void ClearPlaylist() { playlist.clear(); }
  // Appends "music/" + name + ".ogg".
  void AddTrack(const char* name);
  const std::vector<std::string>& Playlist() const { return playlist; }
  // Switches to a track of the playlist picked at random; with an empty
  // playlist the source stays stopped.
  void PlayRandom();
  int CurrentTrack() const { return currentTrack; }
  bool StreamOpen() const { return stream.IsOpen(); }

  // Per frame: steps the fade (frames longer than 1/15 s count as 1/15 s),
  // sets the gain, drops the finished buffers and queues new ones.
  void Update(float dt);
  void FadeIn(float seconds) { StartFade(1.0f, seconds); }
  void FadeOut(float seconds) { StartFade(0.0f, seconds); }
  // Sets the fade level, its target and the fade time at once (start-up).
  void SetFade(float level, float newTarget, float seconds);
  float FadeLevel() const { return volume; }
  float FadeTarget() const { return target; }
  // The player's music setting (1 on, 0 off).
  void SetMusicVolume(float value) { musicVolume = value; }
  float MusicVolume() const { return musicVolume; }

  uint32_t Source() const { return source; }
  int QueuedBuffers() const;

 private:
  void StartFade(float newTarget, float seconds);
  void StepFade(float dt);
  // Stops the source and drops its whole queue.
  void StopSource();
  // Drops the buffers AL_BUFFERS_PROCESSED or AL_BUFFERS_QUEUED counts.
  void UnqueueBuffers(int which);
  bool QueueBlock();

  FileSystem* files = nullptr;
  std::vector<std::string> playlist;
  int currentTrack = -1;
  bool loop = true;
  float fadeTime = 0.0f;
  float volume = 1.0f;
  float target = 1.0f;
  float musicVolume = 1.0f;
  uint32_t source = 0;
  OggStream stream;
};
