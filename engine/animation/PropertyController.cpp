#include "engine/animation/PropertyController.h"

#include <cmath>

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "core/reflection/PropertyObjectArray.h"
#include "engine/animation/PropertyEvent.h"
#include "engine/animation/PropertyTrack.h"
#include "engine/events/AnimEvents.h"
#include "engine/scene/Entity.h"
#include "engine/scene/PropertyEntity.h"

VG_DEFINE_REFLECTED_CLASS(CPropertyController, &CPropertyController::Declare)

void CPropertyController::Declare(ClassDescriptor& d) {
  using C = CPropertyController;
  VG_PROPERTY(d, PropertyEntity, C, m_parentScene, nullptr);
  VG_PROPERTY(d, PropertyFloat, C, m_timeTotal, nullptr)->SetRange(0.0f, 600.0f, 0.1f);
  VG_PROPERTY(d, PropertyFloat, C, m_timeMultiplier, nullptr);
  VG_PROPERTY(d, PropertyBool, C, m_timeRandomInit, nullptr);
  VG_PROPERTY(d, PropertyBool, C, m_looped, "Looped");
  VG_PROPERTY(d, PropertyBool, C, m_paused, nullptr);
  VG_PROPERTY(d, PropertyBool, C, m_target, nullptr);
  VG_PROPERTY(d, PropertyFloat, C, m_targetTime, nullptr);
  VG_PROPERTY(d, TPropertyObjectArray<CPropertyTrack>, C, m_tracks, nullptr);
  VG_PROPERTY(d, TPropertyObjectArray<CPropertyEvent>, C, m_events, nullptr);
}

CPropertyController::~CPropertyController() {
  for (CPropertyTrack* track : m_tracks) delete track;
  for (CPropertyEvent* record : m_events) delete record;
}

void CPropertyController::ApplyTracks() {
  for (CPropertyTrack* track : m_tracks) track->Apply(time);
}

void CPropertyController::SetTarget(float targetTime, bool immediate) {
  m_targetTime = targetTime;
  if (immediate) {
    m_paused = true;
    time = targetTime;
    m_target = false;
    ApplyTracks();
  } else {
    m_paused = false;
    m_target = true;
  }
}

float CPropertyController::MarkerTime(int n) const {
  if (n <= 0) return 0.0f;
  int seen = 0;
  for (const CPropertyEvent* record : m_events)
    if (record->m_event && record->m_event->IsA(CEventAnimTarget::StaticClass()) && ++seen == n) return record->m_time;
  return 1.0f;
}

float CPropertyController::SecondsToTime(float seconds) const {
  if (!(m_timeTotal >= kMinTimeTotal)) return seconds > 0.0f ? 1.0f : 0.0f;
  return seconds / m_timeTotal;
}

void CPropertyController::FireEvents(float a, float b, float speed) {
  // Indexed: a delivered event may append to the list through its handler.
  for (uint32_t i = 0; i < m_events.Count(); ++i) {
    CPropertyEvent* record = m_events[i];
    const float t = record->m_time;
    if (!(a <= t && t <= b && (a < t || a == 0.0f))) continue;
    if (!((speed > 0.0f && record->m_triggerForward) || (speed < 0.0f && record->m_triggerBackward))) continue;
    CEntity* receiver = record->m_object;
    CEvent* event = record->m_event;
    const bool pause = receiver && receiver == m_parentScene && event && event->IsA(CEventAnimPause::StaticClass());
    if (pause) {
      time = t;
      m_paused = true;
    }
    if (receiver && event) receiver->HandleEvent(receiver, event);
    // The timeline stopped here: the events beyond this time were not reached.
    if (pause) return;
  }
}

void CPropertyController::Notify(bool looped) {
  if (!m_parentScene) return;
  if (looped) {
    CEventAnimLoop loop;
    m_parentScene->HandleEvent(m_parentScene, &loop);
  } else {
    CEventAnimEnd end;
    m_parentScene->HandleEvent(m_parentScene, &end);
  }
}

// A wrapping run that passes 1 wraps once, whatever the step: one loop notification
// and one cycle of events at most per frame.
void CPropertyController::RunForward(float t0, float step, float end, bool wrap) {
  time = t0 + step;
  FireEvents(t0, std::fmin(time, end), step);
  if (m_paused) return;
  if (wrap) {
    if (time <= 1.0f) return;
    time -= std::floor(time);
    Notify(true);
    FireEvents(0.0f, std::fmin(time, 1.0f), step);
  } else if (time >= end) {
    time = end;
    Notify(false);
  }
}

void CPropertyController::RunBackward(float t0, float step, float end, bool wrap) {
  time = t0 + step;
  FireEvents(std::fmax(time, end), t0, step);
  if (m_paused) return;
  if (wrap) {
    if (time >= 0.0f) return;
    time -= std::floor(time);
    if (time >= 1.0f) time = 0.0f;  // a step that lands on a whole number of cycles
    Notify(true);
    FireEvents(std::fmax(time, 0.0f), 1.0f, step);
  } else if (time <= end) {
    time = end;
    Notify(false);
  }
}

void CPropertyController::Update(float dt) {
  // 1. Stopped controllers write nothing.
  if (m_paused || m_timeMultiplier == 0.0f || !std::isfinite(m_timeMultiplier)) return;
  // 2. Speed and step; a run to a target moves towards it whatever the multiplier's sign.
  const float t0 = time;
  float speed = m_timeMultiplier;
  if (m_target) speed = time > m_targetTime ? -std::fabs(m_timeMultiplier) : std::fabs(m_timeMultiplier);
  // 3. Where the run ends, and whether it wraps.
  const float end = m_target ? m_targetTime : (m_timeMultiplier >= 0.0f ? 1.0f : 0.0f);
  bool wrap = !m_target && m_looped;
  float step;
  if (m_timeTotal >= kMinTimeTotal) {
    step = dt / m_timeTotal * speed;
  } else {
    // A timeline without length would loop endlessly in one frame: it jumps to its end.
    wrap = false;
    step = end - t0;
  }
  // 4. and 5. Forward or backward.
  if (t0 < end || (t0 <= end && m_timeMultiplier > 0.0f && wrap))
    RunForward(t0, step, end, wrap);
  else if (t0 > end || (t0 >= end && m_timeMultiplier < 0.0f && wrap))
    RunBackward(t0, step, end, wrap);
  // 6. Arrived at the marker.
  if (m_target && time == end) {
    m_target = false;
    m_paused = true;
  }
  // 7. The tracks write their values at the new time.
  ApplyTracks();
}
