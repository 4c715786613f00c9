/*
 * Runs the buffer in place through two delay lines of equal length, one per side, that share a
 * cursor.
 */
#include "tools/soundgen/Echo.h"

#include <algorithm>
#include <cmath>
#include <vector>

void ApplyEcho(StereoBuffer& buffer, int rate, double seconds, double feedback, double mix) {
  const size_t delay = static_cast<size_t>(std::llround(seconds * rate));
  if (delay == 0 || mix <= 0.0 || buffer.Frames() == 0) return;
  // The cap below 1 makes the repeats die away.
  const float keep = static_cast<float>(std::clamp(feedback, 0.0, 0.95));
  const float wet = static_cast<float>(mix);
  std::vector<float> lineLeft(delay, 0.0f), lineRight(delay, 0.0f);
  size_t cursor = 0;
  const int passes = buffer.looping ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const bool keepOutput = pass == passes - 1;
    for (size_t n = 0; n < buffer.Frames(); ++n) {
      // The repeats cross over between the sides.
      const float echoLeft = lineRight[cursor], echoRight = lineLeft[cursor];
      // The slot is read before it is overwritten, which makes the echo exactly delay samples old.
      lineLeft[cursor] = buffer.left[n] + echoLeft * keep;
      lineRight[cursor] = buffer.right[n] + echoRight * keep;
      cursor = cursor + 1 == delay ? 0 : cursor + 1;
      // The first of two passes just fills the lines; the buffer must stay dry for the second.
      if (!keepOutput) continue;
      buffer.left[n] += echoLeft * wet;
      buffer.right[n] += echoRight * wet;
    }
  }
}
