#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// The level numbers of the sources "level_WWLL.level" in a levels folder
// (content/levels), in ascending order.
inline std::vector<int> LevelSourceNumbers(const std::filesystem::path& folder) {
  std::vector<int> levels;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.size() == 16 && name.starts_with("level_") && name.ends_with(".level"))
      levels.push_back(std::atoi(name.substr(6, 4).c_str()));
  }
  std::sort(levels.begin(), levels.end());
  return levels;
}

// "level_WWLL" of a level number.
inline std::string LevelName(int level) {
  const std::string digits = std::to_string(level);
  return "level_" + std::string(4 - std::min<size_t>(4, digits.size()), '0') + digits;
}
