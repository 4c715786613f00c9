#pragma once

#include <cstdint>

#include "engine/events/Event.h"

// The animation events: scenes handle play, stop and set-target; markers, pauses,
// loop and end notifications are read by property controllers and game states.
class CEventAnimBase : public CEvent {
  VG_REFLECTED_CLASS(CEventAnimBase)
};

// Sent by a controller to its parent scene when a non-wrapping run reaches its end
// (a marker or an end of the timeline).
class CEventAnimEnd : public CEventAnimBase {
  VG_REFLECTED_CLASS(CEventAnimEnd)
};

// Sent by a controller to its parent scene when a free run wraps around.
class CEventAnimLoop : public CEventAnimBase {
  VG_REFLECTED_CLASS(CEventAnimLoop)
};

// Addressed to a controller's own parent scene, stops the timeline at the event's time.
class CEventAnimPause : public CEventAnimBase {
  VG_REFLECTED_CLASS(CEventAnimPause)
};

// A marker on a timeline: markers are numbered 1, 2, ... in event-list order.
class CEventAnimTarget : public CEventAnimBase {
  VG_REFLECTED_CLASS(CEventAnimTarget)
};

// Plays the receiving scene.
class CEventAnimPlay : public CEventAnimBase {
  VG_REFLECTED_CLASS(CEventAnimPlay)
};

// Pauses the receiving scene.
class CEventAnimStop : public CEventAnimBase {
  VG_REFLECTED_CLASS(CEventAnimStop)
};

// Runs the receiving scene to marker m_targetId.
class CEventAnimSetTarget : public CEventAnimBase {
  VG_REFLECTED_CLASS(CEventAnimSetTarget)

 public:
  int32_t m_targetId = 0;

 private:
  static void Declare(ClassDescriptor& descriptor);
};
