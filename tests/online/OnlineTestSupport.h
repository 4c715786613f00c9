#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "server/GameServer.h"

// A port of the loopback address on which nothing listens: bound once, then closed.
int ClosedLoopbackPort();

// Settings of a test server that misbehaves in one way (and limits no rate).
ServerSettings HostileSettings(HostileMode::Kind kind);

// Calls step until done() holds; false after 20 s.
inline bool StepUntil(const std::function<void()>& step, const std::function<bool()>& done) {
  const auto start = std::chrono::steady_clock::now();
  while (!done()) {
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20)) return false;
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
