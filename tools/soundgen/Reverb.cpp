/*
 * Feeds the mono sum of the send to two sides and adds what they return to out. In a side, four
 * combs run in parallel on the same input and their sum passes through two all-passes in series.
 * The delay lines live for one call, so the first pass over a looping send leaves its tail in them
 * for the second.
 */
#include "tools/soundgen/Reverb.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Delay lengths in samples at 44.1 kHz; the right side is a little longer.
constexpr int kCombLengths[4] = {1116, 1277, 1422, 1617};
constexpr int kAllPassLengths[2] = {556, 341};
constexpr int kStereoSpread = 23;

struct Comb {
  std::vector<float> line;
  size_t cursor = 0;
  float store = 0.0f;
  float Run(float input, float feedback, float damp) {
    const float output = line[cursor];
    // store is a low-pass of the output, so high frequencies fade sooner on each trip round the
    // line; a damp of 0 passes the output on unchanged.
    store = output * (1.0f - damp) + store * damp;
    line[cursor] = input + store * feedback;
    cursor = cursor + 1 == line.size() ? 0 : cursor + 1;
    return output;
  }
};

struct AllPass {
  std::vector<float> line;
  size_t cursor = 0;
  float Run(float input) {
    const float delayed = line[cursor];
    line[cursor] = input + delayed * 0.5f;
    cursor = cursor + 1 == line.size() ? 0 : cursor + 1;
    return delayed - input;
  }
};

struct Side {
  Comb combs[4];
  AllPass allPasses[2];
  Side(double scale, int extra) {
    // At 44.1 kHz and size 0.5 the scale is 1, so the first comb is 1116 samples on the left and
    // 1139 on the right.
    for (int i = 0; i < 4; ++i) combs[i].line.assign(static_cast<size_t>((kCombLengths[i] + extra) * scale), 0.0f);
    for (int i = 0; i < 2; ++i)
      allPasses[i].line.assign(static_cast<size_t>((kAllPassLengths[i] + extra) * scale), 0.0f);
  }
  float Run(float input, float feedback, float damp) {
    float sum = 0.0f;
    for (Comb& comb : combs) sum += comb.Run(input, feedback, damp);
    for (AllPass& pass : allPasses) sum = pass.Run(sum);
    return sum;
  }
};

}  // namespace

void AddReverb(const StereoBuffer& send, int rate, double size, double damp, StereoBuffer& out) {
  const double scale = rate / 44100.0 * (0.6 + 0.8 * std::clamp(size, 0.0, 1.0));
  // Feedback runs from 0.7 to 0.98, staying below 1 so the tail decays.
  const float feedback = static_cast<float>(0.7 + 0.28 * std::clamp(size, 0.0, 1.0));
  const float damping = static_cast<float>(std::clamp(damp, 0.0, 0.95));
  Side left(scale, 0), right(scale, kStereoSpread);
  const int passes = send.looping ? 2 : 1;
  constexpr float kInputGain = 0.04f;
  for (int pass = 0; pass < passes; ++pass) {
    const bool keepOutput = pass == passes - 1;
    for (size_t n = 0; n < send.Frames(); ++n) {
      const float input = (send.left[n] + send.right[n]) * kInputGain;
      const float wetLeft = left.Run(input, feedback, damping);
      const float wetRight = right.Run(input, feedback, damping);
      if (keepOutput) out.Add(n, wetLeft, wetRight);
    }
  }
}
