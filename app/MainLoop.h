#pragma once

#include <functional>
#include <string>

#include <cstdint>

#include "app/FramePacer.h"

class Platform;

// The per-frame work of the sound services, called from the loop's tick.
class LoopServices {
 public:
  virtual ~LoopServices() = default;
  virtual void UpdateMusic() = 0;
  // Releases the finished sound sources, then runs the sound system's update.
  virtual void UpdateSound() = 0;
  // Called after each frame is drawn, before it is presented.
  virtual void AfterFrameDrawn() {}
};

// Receives the last frame's back buffer before it is presented.
class FrameCapture {
 public:
  virtual ~FrameCapture() = default;
  virtual void CaptureFrame(Platform& platform, int width, int height) = 0;
  // The frame as the picture file path (the game's scripted pictures).
  virtual void CaptureFrameTo(Platform& platform, int width, int height, const std::string& path) = 0;
};

struct MainLoopSettings {
  uint32_t maxFrames = 0;  // 0: until the game or the window asks to quit
  float fixedDt = 0.0f;    // > 0: every frame's lap is this many seconds
  LoopServices* services = nullptr;
  FrameCapture* capture = nullptr;  // called for the last frame of a counted run and the game's picture requests
  FrameRateRequest frameRate;       // the frame limiter's part of the command line
  FramePacer* pacer = nullptr;      // null: never sleeps
  // Called once, right after the first frame is presented: the start of
  // background work that would compete with that frame.
  std::function<void()> afterFirstPresent;
};

// Pumps messages, advances the frame clock, updates and draws the game and
// presents each frame (then sleeps to the frame-rate limit), until quit. Returns the number of frames run.
uint32_t RunMainLoop(Platform& platform, const MainLoopSettings& settings);
