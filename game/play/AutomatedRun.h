#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/play/InputScript.h"

struct ProgramOptions;

// What an automated run asks of the game: a level started directly, with a
// scripted input or a replay to watch, and whether the program ends after the
// first outcome.
struct AutomatedRun {
  int level = 0;  // 0: the intro or the menu as usual
  std::unique_ptr<InputScriptPlayer> input;
  bool watchReplay = false;
  std::vector<uint8_t> replayBlob;
  bool watchBest = false;  // fetch the level's global board and watch its fastest run
  bool quitAfterFirstOutcome = false;
};

// Exit codes of an automated run.
constexpr int kExitSucceeded = 0;
constexpr int kExitRefused = 2;  // bad options, script or level
constexpr int kExitFailed = 3;

// Reads the files the options name; false with a message ("FILE:LINE: what")
// when one cannot be read or the script has a malformed line.
bool LoadAutomatedRun(const ProgramOptions& options, AutomatedRun& run, std::string& error);
