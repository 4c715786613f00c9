#pragma once

class LevelStats;

// Which worlds the player has opened: world 1 is always open; world w opens
// once every level of world w - 1 has a best time. Station 0 (the title page)
// is no world.
class WorldProgress {
 public:
  explicit WorldProgress(const LevelStats& stats) : stats(stats) {}

  // Every level of the world has a best time (false for no world).
  bool IsWorldComplete(int world) const;
  // World 1, or a world whose predecessor is complete.
  bool IsWorldOpen(int world) const;

 private:
  const LevelStats& stats;
};
