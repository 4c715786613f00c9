#pragma once

#include <vector>

#include "engine/animation/PropertyController.h"
#include "engine/animation/PropertyEvent.h"
#include "engine/animation/PropertyTrack.h"
#include "engine/animation/ResourceCurve.h"
#include "engine/events/AnimEvents.h"
#include "engine/stage/EntityScene.h"
#include "tests/engine/scene/SceneTestSupport.h"

// An entity that records the events it receives (and stops them there).
class EventRecorder : public CEntityRenderable {
 public:
  int HandleEvent(CEntity* sender, CEvent* event) override {
    senders.push_back(sender);
    events.push_back(event);
    classes.push_back(event->GetClassDescriptor());
    return 0;
  }
  int CountOf(const ClassDescriptor& eventClass) const {
    int count = 0;
    for (const ClassDescriptor* received : classes) count += MetaMgr::IsA(received, &eventClass) ? 1 : 0;
    return count;
  }
  std::vector<CEntity*> senders;
  std::vector<CEvent*> events;  // events built for one delivery are gone afterwards
  std::vector<const ClassDescriptor*> classes;
};

class AnimationTest : public SceneTest {
 protected:
  EventRecorder* AddRecorder(CEntity* parent) {
    auto* recorder = new EventRecorder();
    recorder->AttachTo(parent ? parent : Root());
    return recorder;
  }
  // A scene (under the root) with a controller of total seconds.
  CEntityScene* AddScene(float total, CEntity* parent = nullptr) {
    CEntityScene* scene = Add<CEntityScene>(parent);
    scene->m_propertyController = new CPropertyController();
    scene->m_propertyController->m_timeTotal = total;
    scene->Start();
    return scene;
  }
  static CPropertyEvent* AddEvent(CPropertyController* controller, float time, CEntity* receiver, CEvent* event) {
    CPropertyEvent* record = new CPropertyEvent();
    record->m_time = time;
    record->m_object = receiver;
    record->m_event = event;
    controller->m_events.Append(record);
    return record;
  }
  static CPropertyTrack* AddTrack(CPropertyController* controller, CEntity* object, uint32_t number,
                                  const char* curve) {
    CPropertyTrack* track = new CPropertyTrack();
    track->m_object = object;
    track->m_offset = number;
    track->m_curve = new CResourceCurve();
    EXPECT_TRUE(track->m_curve->Parse(curve));
    controller->m_tracks.Append(track);
    return track;
  }
};
