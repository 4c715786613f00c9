#pragma once

#include <cstddef>

// The tracks the game plays, as names under "music/": the menus loop the
// first list, a level loops one track of the second picked at random.
constexpr const char* kMenuTracks[] = {"dark_times"};
constexpr const char* kLevelTracks[] = {"the_descent", "lost_frontier", "the_way_out", "hitman"};
constexpr size_t kMenuTrackCount = sizeof(kMenuTracks) / sizeof(kMenuTracks[0]);
constexpr size_t kLevelTrackCount = sizeof(kLevelTracks) / sizeof(kLevelTracks[0]);
