#pragma once

#include <string>
#include <vector>

#include "core/Vector2.h"
#include "game/flight/FlightRun.h"
#include "game/play/InputScript.h"

class ScannedData;

// A level run without a window: the level by number ("101") or as a template
// file ("x/level_9901.dat"), with the craft and touch templates of the data
// folder at dataRoot.
class HeadlessLevel {
 public:
  HeadlessLevel(const std::string& dataRoot, const std::string& level);
  ~HeadlessLevel();
  HeadlessLevel(const HeadlessLevel&) = delete;
  HeadlessLevel& operator=(const HeadlessLevel&) = delete;

  // A fresh run at its first frame; false (with a message on stderr) when the
  // level does not instance or cannot start.
  bool Restart(FlightRun& run);
  SceneTemplateSource& Templates();
  const std::string& Name() const { return name; }

 private:
  CEntity* Instance();

  std::string name;
  std::string fileText;  // the template file's text, when the level is a file
  struct Sources;
  Sources* sources;
};

// The pad as a script drives it, frame by frame: connect, disconnect and the
// sticks. Pointer events need the game's camera and are not played here.
class ScriptedPad {
 public:
  explicit ScriptedPad(const InputScript& script) : player(script) {}
  // The input of the next frame.
  FlightInputFrame NextFrame();
  bool Finished() const { return player.Finished(); }
  bool SkippedPointerEvents() const { return skippedPointer; }

 private:
  InputScriptPlayer player;
  FlightInputFrame frame;
  bool skippedPointer = false;
};

// Plays the script on a fresh run until the run ends or maxFrames frames have
// passed; the craft's positions after each frame go to path when given.
FlightOutcome PlayScript(HeadlessLevel& level, const InputScript& script, int maxFrames, std::vector<Vector2>* path,
                         int* frames);

// Reads and parses an input script file; false with a message on stderr.
bool ReadInputScript(const std::string& path, InputScript& script);
