#pragma once

#include <cstdint>
#include <string>

// A run time of t milliseconds as the game shows it: "M:SS:HH" from one minute
// on, else "S:HH" (seconds, hundredths). 59999 shows "59:99", 60000 "1:00:00".
std::string FormatRunTime(int32_t milliseconds);
