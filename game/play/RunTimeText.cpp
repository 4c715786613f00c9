/*
 * Formats a run time by integer division, truncating to hundredths and showing negative times as
 * 0.
 */
#include "game/play/RunTimeText.h"

#include <cstdio>

std::string FormatRunTime(int32_t milliseconds) {
  const int32_t t = milliseconds < 0 ? 0 : milliseconds;
  // For 61234: 6123 - 61 * 100 = 23, so the text is 1:01:23.
  const int32_t hundredths = t / 10 - (t / 1000) * 100;
  char text[32];
  if (t >= 60000) snprintf(text, sizeof(text), "%d:%02d:%02d", t / 60000, (t / 1000) % 60, hundredths);
  else snprintf(text, sizeof(text), "%d:%02d", (t / 1000) % 60, hundredths);
  return text;
}
