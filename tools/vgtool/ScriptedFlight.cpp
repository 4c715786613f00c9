#include "tools/vgtool/ScriptedFlight.h"

#include <cstdio>
#include <cstdlib>

#include "app/ResourceTemplateSource.h"
#include "core/KeyValues.h"
#include "engine/resources/TemplateInstancing.h"
#include "engine/scene/Entity.h"
#include "tools/vgtool/ScannedData.h"
#include "tools/vgtool/VgtoolIo.h"

struct HeadlessLevel::Sources {
  explicit Sources(const char* dataRoot) : data(dataRoot) {}
  ScannedData data;
  ResourceTemplateSource templates;
};

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// "101" -> "level_0101"; anything else stays as written.
std::string TemplateNameOf(const std::string& level) {
  char* end = nullptr;
  const long number = strtol(level.c_str(), &end, 10);
  if (!level.empty() && *end == '\0' && number > 0 && number < 10000) {
    char name[16];
    snprintf(name, sizeof(name), "level_%04ld", number);
    return name;
  }
  return level;
}

// The templates a run instances stay loaded and uploaded while the level lives.
const char* const kRunTemplates[] = {"game_earth", "game_touch"};

}  // namespace

HeadlessLevel::HeadlessLevel(const std::string& dataRoot, const std::string& level) {
  sources = new Sources(dataRoot.c_str());
  if (EndsWith(level, ".dat")) {
    if (!ReadInputFile(level.c_str(), fileText)) fileText.clear();
    name = level;
  } else {
    name = TemplateNameOf(level);
    sources->templates.Load(name.c_str());
    sources->templates.Upload(name.c_str());
  }
  for (const char* shared : kRunTemplates) {
    sources->templates.Load(shared);
    sources->templates.Upload(shared);
  }
}

HeadlessLevel::~HeadlessLevel() {
  for (const char* shared : kRunTemplates) {
    sources->templates.Unupload(shared);
    sources->templates.Unload(shared);
  }
  if (fileText.empty()) {
    sources->templates.Unupload(name.c_str());
    sources->templates.Unload(name.c_str());
  }
  delete sources;
}

SceneTemplateSource& HeadlessLevel::Templates() { return sources->templates; }

CEntity* HeadlessLevel::Instance() {
  if (fileText.empty()) return sources->templates.Instantiate(name.c_str());
  CKeyValues* entries = CKeyValues::ReadText(fileText.data(), fileText.size());
  CEntity* root = entries ? InstantiateTree(entries) : nullptr;
  CKeyValues::Destroy(entries);
  if (root) StartTree(root);
  return root;
}

bool HeadlessLevel::Restart(FlightRun& run) {
  CEntity* root = Instance();
  if (!root) {
    fprintf(stderr, "level '%s' does not instance\n", name.c_str());
    return false;
  }
  if (!run.StartOn(root)) {
    fprintf(stderr, "level '%s' cannot start a run (see the log)\n", name.c_str());
    return false;
  }
  return true;
}

FlightInputFrame ScriptedPad::NextFrame() {
  for (const InputScriptEvent& event : player.NextFrame()) {
    switch (event.kind) {
      case InputScriptEvent::kPadConnect: frame.gamepadConnected = true; break;
      case InputScriptEvent::kPadDisconnect: frame.gamepadConnected = false; break;
      case InputScriptEvent::kPadStick:
        (event.stick == 1 ? frame.firstStick : frame.secondStick) = Vector2{event.x, event.y};
        break;
      case InputScriptEvent::kPointerDown:
      case InputScriptEvent::kPointerMove:
      case InputScriptEvent::kPointerUp: skippedPointer = true; break;
      default: break;
    }
  }
  return frame;
}

FlightOutcome PlayScript(HeadlessLevel& level, const InputScript& script, int maxFrames, std::vector<Vector2>* path,
                         int* frames) {
  FlightRun run(level.Templates());
  if (!level.Restart(run)) return FlightOutcome::kNotStarted;
  ScriptedPad pad(script);
  if (path) path->push_back(run.World().Body().GetPosition());
  while (run.Outcome() == FlightOutcome::kRunning && run.Frames() < maxFrames) {
    run.Step(pad.NextFrame());
    if (path) path->push_back(run.World().Body().GetPosition());
  }
  if (pad.SkippedPointerEvents()) fprintf(stderr, "the script's pointer events were not played (pad input only)\n");
  if (frames) *frames = run.Frames();
  return run.Outcome();
}

bool ReadInputScript(const std::string& path, InputScript& script) {
  std::string text;
  if (!ReadInputFile(path.c_str(), text)) return false;
  int line = 0;
  std::string error;
  if (!ParseInputScript(text, script, line, error)) {
    fprintf(stderr, "%s:%d: %s\n", path.c_str(), line, error.c_str());
    return false;
  }
  return true;
}
