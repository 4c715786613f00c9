#pragma once

// Runs frame() until done() holds; false when it still does not after limit
// frames. The in-process game tests drive their frames through this.
template <typename Frame, typename Condition>
bool RunFramesUntil(Frame frame, Condition done, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    frame();
  }
  return done();
}
