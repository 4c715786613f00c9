#pragma once

#include <cstddef>
#include <vector>

// Two channels of float samples. A looping buffer takes what runs past its
// end back at its start, so a track's tails ring on into its first bars.
struct StereoBuffer {
  std::vector<float> left;
  std::vector<float> right;
  bool looping = false;

  StereoBuffer(size_t frames, bool looping) : left(frames, 0.0f), right(frames, 0.0f), looping(looping) {}
  size_t Frames() const { return left.size(); }
  // Adds a frame at index, wrapped (looping) or dropped past the end.
  void Add(size_t index, float l, float r) {
    if (index >= left.size()) {
      if (!looping) return;
      index %= left.size();
    }
    left[index] += l;
    right[index] += r;
  }
};
