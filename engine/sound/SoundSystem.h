#pragma once

#include <AL/alc.h>

#include <cstdint>

#include "core/GrowableArray.h"
#include "engine/sound/SoundHandle.h"

class CResourceSoundBuffer;

// Short sound effects through OpenAL: the default device, a listener at the
// origin (the game's sound is not positional), a budget of sounds playing at
// once, overall and per channel, and one master gain that fades in and out.
// Without a device the game runs silently: nothing plays and nothing fails.
class SoundSystem {
 public:
  static constexpr int kChannelCount = 32;
  static constexpr int kTotalLimit = 8;
  static constexpr float kMaxFadeStep = 1.0f / 15.0f;

  SoundSystem() = default;
  ~SoundSystem();
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  // Opens the default device (unless OpenDevice has) and its context and
  // places the listener.
  void Init();
  // The slow part of Init, which may run ahead on another thread (the game
  // does it while its window opens): opening the default device, which
  // connects to the sound server. Init takes the device opened here.
  void OpenDevice();
  // Budgets: 8 overall, 8 on channel 0, none on the other channels.
  void SetupChannels();
  // Destroys the context and closes the device.
  void Shutdown();
  bool HasContext() const { return context != nullptr; }

  // Starts buffer on channel at volume; none when the budget or the channel
  // refuses it (with a log line) or when there is no device. Auto-release
  // sounds are reclaimed by Update once they stop playing.
  SoundHandle Play(int channel, const CResourceSoundBuffer* buffer, float volume, bool autoRelease);
  // Releases a sound; a handle whose sound was already released does nothing.
  void Stop(SoundHandle handle);
  void StopAll();
  bool IsLive(SoundHandle handle) const;

  // The effects volume multiplies every sound's own volume.
  void SetVolume(float effectsVolume);
  float Volume() const { return effectsVolume; }
  void SetInstanceVolume(SoundHandle handle, float volume);
  void SetInstancePitch(SoundHandle handle, float pitch);

  // Per frame: reclaims finished auto-release sounds, steps the master fade
  // (frames longer than 1/15 s count as 1/15 s).
  void Update(float dt);
  void MasterFadeIn(float seconds) { StartMasterFade(1.0f, seconds); }
  void MasterFadeOut(float seconds) { StartMasterFade(0.0f, seconds); }
  float MasterGain() const { return masterGain; }

  // A device buffer filled with samples (0 without a device).
  uint32_t CreateBuffer(int format, const void* samples, uint32_t byteCount, uint32_t rate) const;
  void DeleteBuffer(uint32_t buffer) const;
  // The OpenAL format of 8- or 16-bit mono or stereo samples; 0 for any other.
  static int FormatFor(uint32_t channels, uint32_t bits);

  uint32_t PlayingCount() const { return totalCount; }
  uint32_t PlayingCount(int channel) const;
  // The source of a live sound (0 otherwise), for the tests' checks.
  uint32_t SourceOf(SoundHandle handle) const;

 private:
  struct Instance {
    uint32_t source = 0;
    int channel = 0;
    float volume = 1.0f;
    uint32_t generation = 1;
    bool live = false;
  };

  Instance* Find(SoundHandle handle);
  const Instance* Find(SoundHandle handle) const;
  uint32_t TakeIndex();
  void Release(uint32_t index);
  void ApplyGain(const Instance& instance) const;
  void StartMasterFade(float target, float seconds);
  void ApplyMasterGain() const;

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool deviceOpenedAhead = false;
  ALCdevice* deviceAhead = nullptr;  // opened by OpenDevice, not yet taken by Init
  int totalLimit = 0;
  int channelLimits[kChannelCount] = {};
  int channelCounts[kChannelCount] = {};
  uint32_t totalCount = 0;
  float effectsVolume = 1.0f;
  GrowableArray<Instance> instances;
  GrowableArray<uint32_t> freeIndices;
  GrowableArray<uint32_t> autoRelease;
  float masterGain = 1.0f;
  float masterTarget = 1.0f;
  float masterFadeTime = 0.0f;
};
