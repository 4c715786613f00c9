#pragma once

#include <cstdint>

class GameState;

// What a state transition changes on the game: the stack of states (the top one
// receives the input) and the input lock, held from the start of a fade-out to
// the end of the fade-in. Locks nest; input passes again once every lock is released.
class StateStack {
 public:
  virtual ~StateStack() = default;
  virtual GameState* TopState() const = 0;
  virtual uint32_t StateCount() const = 0;
  virtual void PushState(GameState* state) = 0;
  // Takes the top state off; nothing on an empty stack.
  virtual void PopState() = 0;
  virtual void LockInput() = 0;
  virtual void UnlockInput() = 0;
  virtual int32_t InputLocks() const = 0;
};
