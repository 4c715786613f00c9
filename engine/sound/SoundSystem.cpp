#include "engine/sound/SoundSystem.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "core/LogSystem.h"
#include "engine/sound/ResourceSoundBuffer.h"

namespace {

const char* Text(const ALchar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }

void LogStartup(const char* format, const char* value) { Log(kLogSound, kLogInfo, format, value); }

}  // namespace

SoundSystem::~SoundSystem() {
  if (context) Shutdown();
  if (deviceAhead) alcCloseDevice(deviceAhead);
}

void SoundSystem::OpenDevice() {
  if (deviceOpenedAhead) return;
  deviceAhead = alcOpenDevice(nullptr);
  deviceOpenedAhead = true;
}

void SoundSystem::Init() {
  Log(kLogSound, kLogInfo, "SoundSystem: Init...\n");
  OpenDevice();
  device = deviceAhead;
  deviceAhead = nullptr;
  deviceOpenedAhead = false;
  Log(kLogSound, kLogInfo, "... alcOpenDevice = 0x%x (AL_ERROR: 0x%x)\n",
      static_cast<unsigned>(reinterpret_cast<uintptr_t>(device)), static_cast<unsigned>(alGetError()));
  if (device) {
    context = alcCreateContext(device, nullptr);
    Log(kLogSound, kLogInfo, "... alcCreateContext = 0x%x (AL_ERROR: 0x%x)\n",
        static_cast<unsigned>(reinterpret_cast<uintptr_t>(context)), static_cast<unsigned>(alGetError()));
    if (context) alcMakeContextCurrent(context);
  } else {
    // Ended like every other line, so the next message starts a line of its own.
    Log(kLogSound, kLogInfo, "... alcOpenDevice => NULL\n");
  }
  if (!context) return;
  LogStartup("... AL_RENDERER: %s\n", Text(alGetString(AL_RENDERER)));
  LogStartup("... AL_VERSION: %s\n", Text(alGetString(AL_VERSION)));
  LogStartup("... AL_VENDOR: %s\n", Text(alGetString(AL_VENDOR)));
  LogStartup("... AL_EXTENSIONS: %s\n", Text(alGetString(AL_EXTENSIONS)));
  LogStartup("... ALC_DEFAULT_DEVICE_SPECIFIER: %s\n", Text(alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER)));
  alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
  alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
  ApplyMasterGain();
}

void SoundSystem::SetupChannels() {
  totalLimit = kTotalLimit;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    channelLimits[channel] = channel == 0 ? kTotalLimit : 0;
    channelCounts[channel] = 0;
  }
  totalCount = 0;
  instances.Reserve(32);
  freeIndices.Reserve(32);
  autoRelease.Reserve(32);
  effectsVolume = 1.0f;
}

void SoundSystem::Shutdown() {
  Log(kLogSound, kLogInfo, "SoundSystem: Shutdown...\n");
  ALCcontext* current = alcGetCurrentContext();
  ALCdevice* currentDevice = current ? alcGetContextsDevice(current) : nullptr;
  if (current && currentDevice) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(current);
    alcCloseDevice(currentDevice);
  }
  context = nullptr;
  device = nullptr;
}

SoundHandle SoundSystem::Play(int channel, const CResourceSoundBuffer* buffer, float volume, bool autoReleased) {
  const bool channelKnown = channel >= 0 && channel < kChannelCount;
  const int channelCount = channelKnown ? channelCounts[channel] : 0;
  const int channelLimit = channelKnown ? channelLimits[channel] : 0;
  if (static_cast<int>(totalCount) >= totalLimit || channelCount >= channelLimit) {
    Log(kLogSound, kLogDetailWarning, "Unable to create new sound \"%s\": %d / %d ( channel(%d): %d / %d )\n",
        buffer ? buffer->GetName() : "", static_cast<int>(totalCount), totalLimit, channel, channelCount, channelLimit);
    return {};
  }
  if (!context || !buffer) return {};
  ++totalCount;
  ++channelCounts[channel];
  const uint32_t index = TakeIndex();
  Instance& instance = instances[index];
  ALuint source = 0;
  alGenSources(1, &source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer->DeviceBuffer()));
  alSourcef(source, AL_PITCH, 1.0f);
  alSourcef(source, AL_GAIN, 1.0f);
  alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
  instance.source = source;
  instance.channel = channel;
  instance.live = true;
  const SoundHandle handle{index, instance.generation};
  SetInstanceVolume(handle, volume);
  alSourcePlay(source);
  if (autoReleased) autoRelease.Append(index);
  return handle;
}

uint32_t SoundSystem::TakeIndex() {
  if (!freeIndices.Empty()) {
    const uint32_t index = freeIndices.Last();
    freeIndices.RemoveAt(freeIndices.Count() - 1);
    return index;
  }
  instances.Append(Instance());
  return instances.Count() - 1;
}

void SoundSystem::Release(uint32_t index) {
  Instance& instance = instances[index];
  --channelCounts[instance.channel];
  --totalCount;
  ALuint source = instance.source;
  alSourceStop(source);
  alDeleteSources(1, &source);
  instance.source = 0;
  instance.live = false;
  // Handles to this sound stop reaching the slot; 0 stays reserved for "none".
  instance.generation = instance.generation == UINT32_MAX ? 1 : instance.generation + 1;
  freeIndices.Append(index);
}

SoundSystem::Instance* SoundSystem::Find(SoundHandle handle) {
  if (!handle || handle.index >= instances.Count()) return nullptr;
  Instance& instance = instances[handle.index];
  return instance.live && instance.generation == handle.generation ? &instance : nullptr;
}

const SoundSystem::Instance* SoundSystem::Find(SoundHandle handle) const {
  return const_cast<SoundSystem*>(this)->Find(handle);
}

bool SoundSystem::IsLive(SoundHandle handle) const { return Find(handle) != nullptr; }

uint32_t SoundSystem::SourceOf(SoundHandle handle) const {
  const Instance* instance = Find(handle);
  return instance ? instance->source : 0;
}

void SoundSystem::Stop(SoundHandle handle) {
  if (!Find(handle)) return;
  Release(handle.index);
  autoRelease.Remove(handle.index);
}

void SoundSystem::StopAll() {
  for (uint32_t index = 0; index < instances.Count(); ++index)
    if (instances[index].live) Release(index);
  autoRelease.Clear();
}

uint32_t SoundSystem::PlayingCount(int channel) const {
  return channel >= 0 && channel < kChannelCount ? static_cast<uint32_t>(channelCounts[channel]) : 0;
}

void SoundSystem::ApplyGain(const Instance& instance) const {
  alSourcef(instance.source, AL_GAIN, instance.volume * effectsVolume);
}

void SoundSystem::SetVolume(float volume) {
  effectsVolume = volume;
  for (const Instance& instance : instances)
    if (instance.live) ApplyGain(instance);
}

void SoundSystem::SetInstanceVolume(SoundHandle handle, float volume) {
  if (Instance* instance = Find(handle)) {
    instance->volume = volume;
    ApplyGain(*instance);
  }
}

void SoundSystem::SetInstancePitch(SoundHandle handle, float pitch) {
  if (const Instance* instance = Find(handle)) alSourcef(instance->source, AL_PITCH, pitch);
}

void SoundSystem::Update(float dt) {
  for (uint32_t i = autoRelease.Count(); i-- > 0;) {
    const uint32_t index = autoRelease[i];
    ALint state = AL_STOPPED;
    alGetSourcei(instances[index].source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) continue;
    Release(index);
    autoRelease.RemoveAt(i);
  }
  const float step = std::min(dt, kMaxFadeStep);
  if (masterFadeTime <= 0.0f)
    masterGain = masterTarget;
  else if (masterTarget > masterGain)
    masterGain = std::min(1.0f, masterGain + step / masterFadeTime);
  else if (masterTarget < masterGain)
    masterGain = std::max(0.0f, masterGain - step / masterFadeTime);
  ApplyMasterGain();
}

void SoundSystem::StartMasterFade(float target, float seconds) {
  masterTarget = target;
  masterFadeTime = seconds;
  if (seconds <= 0.0f) {
    masterGain = target;
    ApplyMasterGain();
  }
}

void SoundSystem::ApplyMasterGain() const {
  if (context) alListenerf(AL_GAIN, masterGain);
}

uint32_t SoundSystem::CreateBuffer(int format, const void* samples, uint32_t byteCount, uint32_t rate) const {
  if (!context) return 0;
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (format != 0 && samples && byteCount > 0)
    alBufferData(buffer, format, samples, static_cast<ALsizei>(byteCount), static_cast<ALsizei>(rate));
  return buffer;
}

void SoundSystem::DeleteBuffer(uint32_t buffer) const {
  if (!context || buffer == 0) return;
  ALuint name = buffer;
  alDeleteBuffers(1, &name);
}

int SoundSystem::FormatFor(uint32_t channels, uint32_t bits) {
  if (bits == 8 && channels == 1) return AL_FORMAT_MONO8;
  if (bits == 8 && channels == 2) return AL_FORMAT_STEREO8;
  if (bits == 16 && channels == 1) return AL_FORMAT_MONO16;
  if (bits == 16 && channels == 2) return AL_FORMAT_STEREO16;
  return 0;
}
