#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/sound/ResourceSoundBuffer.h"
#include "engine/sound/SoundSystem.h"
#include "tests/engine/resources/ResourceTestSupport.h"

// A started resource registry whose sound buffers upload to a sound system on
// the output the test run chose (the null output unless a test sets another
// before the first device is opened).
class SoundDeviceTest : public ResourceTest {
 protected:
  void SetUp() override {
    ResourceTest::SetUp();
    sounds.Init();
    sounds.SetupChannels();
    registry().SetSoundSystem(&sounds);
  }
  void TearDown() override {
    sounds.StopAll();
    ResourceTest::TearDown();
    registry().SetSoundSystem(nullptr);
    sounds.Shutdown();
  }

  // A sound buffer of the WAV bytes, loaded and uploaded.
  CResourceSoundBuffer* Buffer(const std::string& name, const std::string& wav) {
    Write("sounds/" + name + ".wav", wav);
    CResourceSoundBuffer* buffer = registry().SoundBuffers()->FindOrCreateTyped(name.c_str());
    buffer->m_soundRawDataFilename.Set(("sounds/" + name + ".wav").c_str());
    buffer->Load();
    buffer->Upload();
    return buffer;
  }

  // Runs the sound system's update every 10 ms until done says so or two
  // seconds have passed; whether done said so.
  bool UpdateUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 200; ++i) {
      sounds.Update(0.01f);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  SoundSystem sounds;
};
