#include "engine/sound/MusicPlayer.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "core/LogSystem.h"
#include "core/Random.h"
#include "engine/filesystem/FileSystem.h"
#include "engine/sound/SoundSystem.h"

namespace {
bool HaveContext() { return alcGetCurrentContext() != nullptr; }
}  // namespace

MusicPlayer::~MusicPlayer() { stream.Close(); }

void MusicPlayer::Init(FileSystem& fileSystem) {
  Log(kLogSound, kLogInfo, "MusicPlayer: Init...\n");
  files = &fileSystem;
  playlist.clear();
  currentTrack = -1;
  loop = true;
  fadeTime = 0.0f;
  volume = 1.0f;
  target = 1.0f;
  musicVolume = 1.0f;
}

void MusicPlayer::CreateSource() {
  if (!HaveContext() || source) return;
  ALuint made = 0;
  alGenSources(1, &made);
  source = made;
  alSourcef(source, AL_GAIN, 1.0f);
  alSourcef(source, AL_PITCH, 1.0f);
  alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
}

void MusicPlayer::Stop() {
  StopSource();
  stream.Close();
}

void MusicPlayer::StopSource() {
  if (!source || !HaveContext()) return;
  alSourceStop(source);
  UnqueueBuffers(AL_BUFFERS_QUEUED);
}

void MusicPlayer::DeleteSource() {
  StopSource();
  if (source && HaveContext()) {
    ALuint name = source;
    alDeleteSources(1, &name);
  }
  source = 0;
}

void MusicPlayer::Shutdown() {
  Log(kLogSound, kLogInfo, "MusicPlayer: Shutdown...\n");
  playlist.clear();
}

void MusicPlayer::AddTrack(const char* name) {
  playlist.push_back(std::string("music/") + (name ? name : "") + ".ogg");
}

void MusicPlayer::PlayRandom() {
  StopSource();
  if (playlist.empty()) return;
  currentTrack = RandomInt(static_cast<int>(playlist.size()) - 1);
  const std::string& track = playlist[static_cast<size_t>(currentTrack)];
  Log(kLogSound, kLogVerbose, "Playing '%s'...\n", track.c_str());
  stream.Close();
  if (files) stream.Open(files->Open(track.c_str()), track.c_str());
  if (source && HaveContext()) alSourcePlay(source);
}

void MusicPlayer::StartFade(float newTarget, float seconds) {
  target = newTarget;
  fadeTime = seconds;
  if (seconds <= 0.0f) volume = newTarget;
}

void MusicPlayer::SetFade(float level, float newTarget, float seconds) {
  volume = level;
  target = newTarget;
  fadeTime = seconds;
}

void MusicPlayer::StepFade(float dt) {
  const float step = std::min(dt, SoundSystem::kMaxFadeStep);
  if (fadeTime <= 0.0f)
    volume = target;
  else if (target > volume)
    volume = std::min(1.0f, volume + step / fadeTime);
  else if (target < volume)
    volume = std::max(0.0f, volume - step / fadeTime);
}

void MusicPlayer::Update(float dt) {
  StepFade(dt);
  if (!stream.IsOpen() || !source || !HaveContext()) return;
  alSourcef(source, AL_GAIN, volume * musicVolume);
  UnqueueBuffers(AL_BUFFERS_PROCESSED);
  // A fill that produces nothing (a decoder error, a stream without samples)
  // ends this frame's refill; the next frame tries again.
  while (QueuedBuffers() < kQueueDepth && QueueBlock()) {
  }
  // Started after the refill: a queue that ran dry has had its played buffers
  // dropped above, so restarting plays the new ones instead of the old again.
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING && QueuedBuffers() > 0) alSourcePlay(source);
}

bool MusicPlayer::QueueBlock() {
  uint8_t block[kBlockBytes];
  const uint32_t bytes = stream.Fill(block, kBlockBytes, loop);
  if (bytes == 0) return false;
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, SoundSystem::FormatFor(stream.Channels(), 16), block, static_cast<ALsizei>(bytes),
               static_cast<ALsizei>(stream.Rate()));
  alSourceQueueBuffers(source, 1, &buffer);
  return true;
}

int MusicPlayer::QueuedBuffers() const {
  if (!source || !HaveContext()) return 0;
  ALint queued = 0;
  alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
  return queued;
}

// Buffers leave the queue from its front; a stopped source has played them all.
void MusicPlayer::UnqueueBuffers(int which) {
  ALint count = 0;
  alGetSourcei(source, which, &count);
  for (ALint i = 0; i < count; ++i) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source, 1, &buffer);
    alDeleteBuffers(1, &buffer);
  }
}
