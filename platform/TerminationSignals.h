#pragma once

// SIGTERM and SIGINT ask the game to quit. The message pumps report a
// received signal as the window's close, so the main loop ends after its frame
// and the program shuts down as on any other exit, saving the stores.
class TerminationSignals {
 public:
  static void Install();
  // The name of the signal that arrived ("SIGTERM", "SIGINT"); null before any.
  static const char* Received();
};
