#include "tools/vgtool/TemplateChecker.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>

#include "core/KeyValues.h"
#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/MetaMgr.h"
#include "game/GameClasses.h"

namespace {

struct KeyValuesDeleter {
  void operator()(CKeyValues* node) const { CKeyValues::Destroy(node); }
};
using KeyValuesTree = std::unique_ptr<CKeyValues, KeyValuesDeleter>;

// ---------------------------------------------------------------------------
// Reading

// Reads the whole text; a reader that stops early loses the rest of the file
// without a word, so any unread byte is a finding.
KeyValuesTree ReadAll(const std::string& text, std::vector<std::string>& findings) {
  const char* cursor = text.data();
  size_t remaining = text.size();
  KeyValuesTree entries(CKeyValues::ReadText(&cursor, &remaining));
  while (remaining > 0 && std::isspace(static_cast<unsigned char>(*cursor))) {
    ++cursor;
    --remaining;
  }
  if (remaining > 0) {
    const size_t offset = text.size() - remaining;
    const size_t line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n');
    findings.push_back("reading stops at line " + std::to_string(line) + ": malformed entry");
  }
  return entries;
}

const char* StringAt(const CKeyValues* block, const char* key) {
  const CKeyValues* node = block ? block->FindChild(key) : nullptr;
  return node ? node->StringValue() : nullptr;
}

std::vector<std::string> SplitWords(const std::string& text, char separator) {
  std::vector<std::string> words;
  std::string word;
  std::istringstream in(text);
  while (std::getline(in, word, separator)) words.push_back(word);
  return words;
}

bool ParseFloat(const std::string& text, float& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtof(text.c_str(), &end);
  return end && *end == '\0';
}

// Decimal 1..65535 without sign or blanks.
bool ParseUid(const std::string& text, int& uid) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  uid = std::atoi(text.c_str());
  return uid >= 1 && uid <= 65535;
}

// ---------------------------------------------------------------------------
// Classes

class ClassTable {
 public:
  // The classes the program registers, with their parents.
  ClassTable() {
    RegisterGameClasses();
    const MetaMgr& meta = MetaMgr::Instance();
    for (uint32_t i = 0; i < meta.ClassCount(); ++i) {
      const ClassDescriptor* descriptor = meta.ClassAt(i);
      parents[descriptor->GetName()] = descriptor->GetParent() ? descriptor->GetParent()->GetName() : "";
    }
  }
  bool Known(const std::string& name) const { return parents.count(name) != 0; }
  bool IsA(std::string name, const std::string& base) const {
    while (!name.empty()) {
      if (name == base) return true;
      auto found = parents.find(name);
      if (found == parents.end()) return false;
      name = found->second;
    }
    return false;
  }

 private:
  std::map<std::string, std::string> parents;
};

const ClassTable& Classes() {
  static const ClassTable table;
  return table;
}

// Property numbers a track may address, by the class that introduces them.
struct AnimatedRange {
  const char* className;
  int first, last;  // inclusive, in steps of 4
};
constexpr AnimatedRange kAnimatedRanges[] = {
    {"CEntityPlacable", 28, 44},
    {"CEntityRenderable", 52, 64},
    {"CEntitySprite", 84, 88},
    {"CEntitySceneUI", 88, 92},
    {"CEntitySceneParallax", 88, 88},
    {"CEntityText", 104, 108},
    {"CEntitySpriteModifierNoise", 52, 72},
    {"CEntitySpriteModifierNoise", 80, 84},
    {"CEntitySpriteModifierGradient", 52, 80},
    {"CEntitySpriteModifierRandomColor", 56, 116},
    {"CEntitySpriteModifierNoiseColor", 52, 96},
    {"CEntitySpriteModifierSpherize", 52, 56},
    {"CEntitySpriteModifierSphere2D", 52, 52},
    {"CEntitySpriteModifierScroll", 52, 64},
    {"CEntitySpriteModifierRotate", 52, 56},
    {"CEntitySpriteModifierFFD", 52, 176},
    {"CEntitySpriteModifierAnimate", 52, 56},
    {"CEntitySpriteModifierNoisePin", 48, 52},
    {"CEntitySpriteModifierNoiseScale", 52, 56},
};

bool IsAnimatable(const std::string& className, int number) {
  for (const AnimatedRange& range : kAnimatedRanges)
    if (number >= range.first && number <= range.last && (number - range.first) % 4 == 0 &&
        Classes().IsA(className, range.className))
      return true;
  return false;
}

// ---------------------------------------------------------------------------
// One template file

struct Curve {
  int count = 0;                         // floats per key
  std::vector<std::vector<float>> keys;  // time first, then the values
};

bool ParseCurve(const std::string& text, Curve& curve, std::string& problem) {
  std::istringstream in(text);
  int keyCount = 0;
  if (!(in >> curve.count >> keyCount) || curve.count < 1 || curve.count > 16 || keyCount < 1) {
    problem = "does not start with a value count and a key count";
    return false;
  }
  float previous = 0;
  for (int k = 0; k < keyCount; ++k) {
    std::vector<float> key(static_cast<size_t>(curve.count) + 1);
    for (float& value : key)
      if (!(in >> value)) {
        problem = "has fewer numbers than its counts announce";
        return false;
      }
    if (key[0] < 0 || key[0] > 1 || (k > 0 && key[0] < previous)) {
      problem = "has key times outside 0..1 or out of order";
      return false;
    }
    previous = key[0];
    curve.keys.push_back(key);
  }
  std::string extra;
  if (in >> extra) {
    problem = "has more numbers than its counts announce";
    return false;
  }
  return true;
}

struct Entry {
  std::string label;
  const CKeyValues* node = nullptr;
  std::string className;  // empty for a nested template
  int uid = 0;
  int parentUid = 0;  // 0: the root or unknown
};

class TemplateCheck {
 public:
  explicit TemplateCheck(std::vector<std::string>& findings) : findings(findings) {}

  void Run(const CKeyValues* first) {
    CollectEntries(first);
    CheckParents();
    for (const Entry& entry : entries) {
      CheckValues(entry.node, entry.label);
      CheckBlock(entry, entry.node, "CEntity", entry.label);
    }
  }

 private:
  void Report(const std::string& where, const std::string& what) { findings.push_back(where + ": " + what); }

  void CollectEntries(const CKeyValues* first) {
    if (!first) {
      findings.push_back("no entries");
      return;
    }
    for (const CKeyValues* node = first; node; node = node->Next()) {
      Entry entry;
      entry.label = node->Key() ? node->Key() : "";
      entry.node = node;
      if (node->Type() != KeyValueType::Object) {
        Report(entry.label, "a top-level entry must be a block");
        continue;
      }
      const char* className = StringAt(node, "className");
      const char* templateName = StringAt(node, "templateName");
      if (templateName) {
        // the nested template's existence is checked with the engine (vgtool check-data)
      } else if (!className) {
        Report(entry.label, "has neither className nor templateName");
      } else {
        entry.className = className;
        if (!Classes().IsA(className, "CEntity"))
          Report(entry.label, std::string("'") + className + "' is not an entity class");
      }
      const char* uidText = StringAt(node, "m_uid");
      if (!uidText || !ParseUid(uidText, entry.uid)) {
        Report(entry.label, "needs an m_uid in 1..65535");
      } else if (!uidToEntry.emplace(entry.uid, entries.size()).second) {
        Report(entry.label, "uid " + std::to_string(entry.uid) + " is used twice");
      }
      entries.push_back(entry);
    }
    if (!entries.empty() && StringAt(entries.front().node, "m_name"))
      Report(entries.front().label, "the root must be unnamed: the code reaches into instances through unnamed roots");
  }

  // The uid a one-segment-below-root path "0.N" names, or 0.
  int UidBelowRoot(const std::string& path) const {
    const std::vector<std::string> segments = SplitWords(path, '.');
    int uid = 0;
    if (segments.size() != 2 || segments[0] != "0" || !ParseUid(segments[1], uid)) return 0;
    return uid;
  }

  void CheckParents() {
    for (size_t i = 0; i < entries.size(); ++i) {
      Entry& entry = entries[i];
      const char* parent = StringAt(entry.node, "m_parent");
      if (i == 0) {
        if (parent) Report(entry.label, "the root has no m_parent");
        continue;
      }
      if (!parent) {
        Report(entry.label, "has no m_parent (an unparented object is lost)");
        continue;
      }
      if (std::strcmp(parent, "0") == 0) {
        entry.parentUid = entries.front().uid;
        continue;
      }
      const int uid = UidBelowRoot(parent);
      // A parent that names nothing is reported by vgtool check-data.
      if (!uid || !uidToEntry.count(uid)) {
        continue;
      } else if (uid == entries.front().uid) {
        Report(entry.label, "m_parent names the root by its uid; write \"0\"");
      } else {
        entry.parentUid = uid;
      }
    }
    // Every chain of parents must end at the root.
    for (const Entry& entry : entries) {
      int uid = entry.parentUid;
      size_t steps = 0;
      while (uid && uid != entries.front().uid && steps++ <= entries.size()) {
        auto found = uidToEntry.find(uid);
        uid = found == uidToEntry.end() ? 0 : entries[found->second].parentUid;
      }
      if (steps > entries.size()) Report(entry.label, "its parents form a loop");
    }
  }

  // Every value is quoted: bare numbers are ignored by the code, and empty
  // blocks hold nothing.
  void CheckValues(const CKeyValues* node, const std::string& where) {
    for (const CKeyValues* child = node->FirstChild(); child; child = child->Next()) {
      const std::string key = child->Key() ? child->Key() : "";
      switch (child->Type()) {
        case KeyValueType::Object: CheckValues(child, where + "/" + key); break;
        case KeyValueType::String: break;
        case KeyValueType::Null: Report(where + "/" + key, "empty block"); break;
        default: Report(where + "/" + key, "value is not quoted (bare values are ignored)"); break;
      }
    }
  }

  // The class of the entity an entity reference names, seen from owner; empty
  // when it names nothing checkable (a nested instance's inside).
  bool ResolveReference(const Entry& owner, const std::string& path, std::string& className, bool& checkable) {
    checkable = false;
    if (path.empty()) return true;
    if (path == ".") {
      className = owner.className;
      checkable = !className.empty();
      return true;
    }
    const std::vector<std::string> segments = SplitWords(path, '.');
    size_t first = 0;
    if (segments[0] == "0") {
      first = 1;
    } else if (&owner != &entries.front()) {
      return false;  // a bare uid path starts at the owner, which only works from the root
    }
    int uid = 0;
    if (segments.size() <= first || !ParseUid(segments[first], uid) || !uidToEntry.count(uid)) return false;
    const Entry& target = entries[uidToEntry.at(uid)];
    if (target.uid == entries.front().uid) return false;  // the root is nobody's descendant
    // Deeper segments lead into a nested instance, which this file cannot see.
    if (segments.size() > first + 1) return StringAt(target.node, "templateName") != nullptr;
    className = target.className;
    checkable = !className.empty();
    return true;
  }

  // Checks a block whose class (if it names one) must derive from expected;
  // owner is the entry that holds it.
  void CheckBlock(const Entry& owner, const CKeyValues* block, const std::string& expected, const std::string& where) {
    std::string className;
    if (const char* named = StringAt(block, "className")) {
      className = named;
      if (!Classes().Known(className))
        Report(where, "unknown class '" + className + "'");
      else if (!expected.empty() && !Classes().IsA(className, expected))
        Report(where, "'" + className + "' is not a " + expected);
    } else if (block == owner.node) {
      className = owner.className;
    }
    const bool controller = className == "CPropertyController" || expected == "CPropertyController";
    for (const CKeyValues* child = block->FirstChild(); child; child = child->Next()) {
      const std::string key = child->Key() ? child->Key() : "";
      const std::string at = where + "/" + key;
      // Resource names, language keys and entity references are resolved
      // with the engine by vgtool check-data.
      if (child->Type() == KeyValueType::String) continue;
      if (child->Type() != KeyValueType::Object || key == "templateData" || key == "m_verts") continue;
      if (key == "m_propertyController") {
        CheckBlock(owner, child, "CPropertyController", at);
      } else if (controller && (key == "m_tracks" || key == "m_events")) {
        const bool paused = StringIs(block, "m_paused", "true");
        for (const CKeyValues* element = child->FirstChild(); element; element = element->Next()) {
          const std::string elementAt = at + "/" + (element->Key() ? element->Key() : "");
          if (element->Type() != KeyValueType::Object) continue;
          CheckBlock(owner, element, key == "m_tracks" ? "CPropertyTrack" : "CPropertyEvent", elementAt);
          if (key == "m_tracks") CheckTrack(owner, element, paused, elementAt);
        }
      } else if (key == "m_event") {
        CheckBlock(owner, child, "CEvent", at);
      } else {
        CheckBlock(owner, child, "", at);
      }
    }
  }

  static bool StringIs(const CKeyValues* block, const char* key, const char* value) {
    const char* text = StringAt(block, key);
    return text && std::strcmp(text, value) == 0;
  }

  void CheckTrack(const Entry& owner, const CKeyValues* track, bool paused, const std::string& where) {
    const char* object = StringAt(track, "m_object");
    const char* offsetText = StringAt(track, "m_offset");
    const char* curveText = StringAt(track, "m_curve");
    if (!object || !offsetText || !curveText) {
      Report(where, "a track needs m_object, m_offset and m_curve");
      return;
    }
    Curve curve;
    std::string problem;
    if (!ParseCurve(curveText, curve, problem)) {
      Report(where, "curve " + problem);
      return;
    }
    std::string className;
    bool checkable = false;
    if (!ResolveReference(owner, object, className, checkable) || !checkable) return;
    const int offset = std::atoi(offsetText);
    for (int i = 0; i < curve.count; ++i)
      if (!IsAnimatable(className, offset + 4 * i)) {
        Report(where, "property number " + std::to_string(offset + 4 * i) + " is not animatable in " + className);
        return;
      }
    if (paused) CheckStartValues(ResolveEntry(owner, object), offset, curve, where);
  }

  const Entry* ResolveEntry(const Entry& owner, const std::string& path) const {
    if (path == ".") return &owner;
    const std::vector<std::string> segments = SplitWords(path, '.');
    int uid = 0;
    const std::string& last = segments.back();
    if (segments.size() > 2 || !ParseUid(last, uid) || !uidToEntry.count(uid)) return nullptr;
    return &entries[uidToEntry.at(uid)];
  }

  // A paused controller writes nothing until the code drives it, so what the
  // template writes is what shows: it must be the curve's value at time 0.
  void CheckStartValues(const Entry* target, int offset, const Curve& curve, const std::string& where) {
    if (!target) return;
    const std::vector<float>& start = curve.keys.front();
    for (int i = 0; i < curve.count; ++i) {
      float authored = 0;
      if (!AuthoredFloat(*target, offset + 4 * i, authored)) continue;
      if (std::fabs(authored - start[static_cast<size_t>(i) + 1]) > 1.0f / 255 + 1e-4f)
        Report(where, "the paused curve starts at " + std::to_string(start[static_cast<size_t>(i) + 1]) +
                          " but the template writes " + std::to_string(authored) + " for property number " +
                          std::to_string(offset + 4 * i));
    }
  }

  // The value an entity shows for a transform or colour property number before
  // any track runs (written or default); false for other numbers.
  static bool AuthoredFloat(const Entry& entry, int number, float& value) {
    auto component = [&](const char* key, size_t index, float fallback) {
      const char* text = StringAt(entry.node, key);
      value = fallback;
      if (!text) return true;
      const std::vector<std::string> parts = SplitWords(text, ';');
      float parsed = 0;
      if (index < parts.size() && ParseFloat(parts[index], parsed)) value = parsed;
      return true;
    };
    if (number == 28 || number == 32) return component("m_position", (number - 28) / 4, 0);
    if (number == 36 || number == 40) return component("m_scale", (number - 36) / 4, 1);
    if (number == 44) return component("m_rotation", 0, 0);
    if (number < 52 || number > 64) return false;
    const char* color = StringAt(entry.node, "m_color");
    const size_t channel = static_cast<size_t>(number - 52) / 4;  // r, g, b, a
    value = 1;
    if (!color) return true;
    const std::string text = color;
    if (text.size() == 8 && text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
      const size_t at = channel == 3 ? 0 : 2 + 2 * channel;  // AARRGGBB
      value = static_cast<float>(std::strtol(text.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
      return true;
    }
    if (channel == 3) return true;  // r;g;b keeps alpha 1
    return component("m_color", channel, 1);
  }

  std::vector<std::string>& findings;
  std::vector<Entry> entries;
  std::map<int, size_t> uidToEntry;
};

// ---------------------------------------------------------------------------
// Screens the code drives

std::vector<float> MarkerTimes(const CKeyValues* controller) {
  std::vector<float> times;
  const CKeyValues* events = controller ? controller->FindChild("m_events") : nullptr;
  for (const CKeyValues* event = events ? events->FirstChild() : nullptr; event; event = event->Next()) {
    const char* eventClass = StringAt(event->FindChild("m_event"), "className");
    if (!eventClass || std::strcmp(eventClass, "CEventAnimTarget") != 0) continue;
    float time = 0;
    const char* text = StringAt(event, "m_time");
    if (text) ParseFloat(text, time);
    times.push_back(time);
  }
  return times;
}

}  // namespace

// ---------------------------------------------------------------------------

std::vector<std::string> CheckTemplateText(const std::string& text) {
  std::vector<std::string> findings;
  KeyValuesTree entries = ReadAll(text, findings);
  TemplateCheck(findings).Run(entries.get());
  return findings;
}

std::vector<std::string> CheckScreenRules(const std::string& templateName, const std::string& text) {
  std::vector<std::string> findings;
  KeyValuesTree entries = ReadAll(text, findings);
  const CKeyValues* root = entries.get();
  if (!root) return {"no entries"};
  const bool fade = templateName == "black" || templateName == "intro";
  const bool intro = templateName == "intro_game";
  const bool menu = templateName == "menu_main";
  // The popup visuals: the shared frame and the screens over a level that are their own frame.
  const bool popup = templateName == "menu_popup_anim" || templateName == "menu_pause" ||
                     templateName == "menu_failed" || templateName == "menu_succeeded" || templateName == "menu_replay";
  if (!fade && !intro && !menu && !popup) return findings;

  // The root's class and the menu camera are looked up in the instance by
  // vgtool check-data; these rules are the settings written in the text.
  const CKeyValues* controller = root->FindChild("m_propertyController");
  if (!controller) return {"the root needs a controller"};
  if (!StringAt(controller, "m_parentScene") || std::strcmp(StringAt(controller, "m_parentScene"), ".") != 0)
    findings.push_back("the root controller's m_parentScene must be \".\": the code waits for its end notifications");
  auto is = [&](const char* key, const char* value) {
    const char* text = StringAt(controller, key);
    return text && std::strcmp(text, value) == 0;
  };
  const std::vector<float> markers = MarkerTimes(controller);

  if (fade) {
    if (!is("m_paused", "true")) findings.push_back("a fade visual rests paused between transitions");
    if (markers.empty() || markers.size() > 2) findings.push_back("a fade visual has one or two markers");
    if (!markers.empty() && !(markers[0] > 0 && markers[0] < 1))
      findings.push_back("marker 1 (covered) must lie strictly between 0 and 1");
    if (markers.size() == 2 && markers[1] != 1) findings.push_back("marker 2 (revealed) must be at exactly 1");
  }
  if (popup) {
    if (!is("m_paused", "true")) findings.push_back("a popup rests paused until it opens");
    if (is("m_looped", "true")) findings.push_back("a popup must not loop, or it never closes");
    if (markers.empty() || markers.size() > 2)
      findings.push_back("a popup has one or two markers: opened, and closed (else its end)");
    if (!markers.empty() && !(markers[0] > 0 && markers[0] < 1))
      findings.push_back("marker 1 (opened) must lie strictly between 0 and 1");
    if (markers.size() == 2 && markers[1] != 1) findings.push_back("marker 2 (closed) must be at exactly 1");
  }
  if (intro && !is("m_looped", "false")) findings.push_back("the intro screen must not loop, or it never ends");
  if (menu) {
    if (!is("m_paused", "true")) findings.push_back("the menu's controller starts paused");
    if (markers.size() != 8) findings.push_back("the menu needs exactly 8 station markers");
    for (size_t i = 0; i < markers.size(); ++i)
      for (size_t j = i + 1; j < markers.size(); ++j)
        if (markers[i] == markers[j]) findings.push_back("station markers need distinct times");
    for (float time : markers)
      if (!(time > 0 && time <= 1)) findings.push_back("station markers lie in (0, 1]");
    // The first camera in depth-first order (children in entry order), with
    // no named entity from the root down to it.
    std::map<std::string, std::vector<const CKeyValues*>> children;
    for (const CKeyValues* entry = root->Next(); entry; entry = entry->Next())
      if (const char* parent = StringAt(entry, "m_parent")) children[parent].push_back(entry);
    const CKeyValues* camera = nullptr;
    bool namedOnTheWay = false;
    auto visit = [&](auto&& self, const std::string& path, const CKeyValues* node, bool named) -> void {
      if (camera) return;
      const char* className = StringAt(node, "className");
      named = named || StringAt(node, "m_name");
      if (className && std::strcmp(className, "CEntityCamera") == 0) {
        camera = node;
        namedOnTheWay = named;
        return;
      }
      for (const CKeyValues* child : children[path]) {
        const char* uid = StringAt(child, "m_uid");
        if (uid) self(self, std::string("0.") + uid, child, named);
      }
    };
    for (const CKeyValues* child : children["0"]) {
      const char* uid = StringAt(child, "m_uid");
      if (uid) visit(visit, std::string("0.") + uid, child, false);
    }
    if (camera) {
      if (namedOnTheWay) findings.push_back("the menu camera and its ancestors must be unnamed");
      const std::string cameraPath = std::string("0.") + StringAt(camera, "m_uid");
      bool moved = false;
      const CKeyValues* tracks = controller->FindChild("m_tracks");
      for (const CKeyValues* track = tracks ? tracks->FirstChild() : nullptr; track; track = track->Next()) {
        const char* object = StringAt(track, "m_object");
        const char* offset = StringAt(track, "m_offset");
        if (object && offset && cameraPath == object && std::strcmp(offset, "28") == 0) moved = true;
      }
      if (!moved) findings.push_back("the root controller must move the camera's m_position between stations");
    }
  }
  return findings;
}
