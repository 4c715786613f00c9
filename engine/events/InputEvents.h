#pragma once

#include "engine/events/Event.h"

// The input events UI entities handle: the touch gestures on an entity.
class CEventInputBase : public CEvent {
  VG_REFLECTED_CLASS(CEventInputBase)
};

class CEventTouchBase : public CEventInputBase {
  VG_REFLECTED_CLASS(CEventTouchBase)
};

class CEventTouchBegan : public CEventTouchBase {
  VG_REFLECTED_CLASS(CEventTouchBegan)
};

class CEventTouchMoved : public CEventTouchBase {
  VG_REFLECTED_CLASS(CEventTouchMoved)
};

class CEventTouchEnded : public CEventTouchBase {
  VG_REFLECTED_CLASS(CEventTouchEnded)
};

class CEventTouchCancelled : public CEventTouchBase {
  VG_REFLECTED_CLASS(CEventTouchCancelled)
};

class CEventTouchEnter : public CEventTouchBase {
  VG_REFLECTED_CLASS(CEventTouchEnter)
};

class CEventTouchExit : public CEventTouchBase {
  VG_REFLECTED_CLASS(CEventTouchExit)
};
