#pragma once

#include <string>
#include <vector>

#include "engine/ui/EntityButton.h"
#include "engine/ui/UiClasses.h"
#include "tests/engine/scene/SceneTestSupport.h"

// A button that records its touch calls as "name:call".
class RecordingButton : public CEntityButton {
 public:
  RecordingButton(std::string name, std::vector<std::string>& calls) : label(std::move(name)), calls(calls) {}

  void OnTouchBegan(float x, float y) override {
    Record("began");
    CEntityButton::OnTouchBegan(x, y);
  }
  void OnTouchMoved(bool held, float x, float y) override {
    Record("moved");
    CEntityButton::OnTouchMoved(held, x, y);
  }
  void OnTouchEnded(float x, float y) override {
    Record("ended");
    CEntityButton::OnTouchEnded(x, y);
  }
  void OnTouchCancelled() override {
    Record("cancelled");
    CEntityButton::OnTouchCancelled();
  }
  void OnTouchEnter() override {
    Record("enter");
    CEntityButton::OnTouchEnter();
  }
  void OnTouchExit() override {
    Record("exit");
    CEntityButton::OnTouchExit();
  }

 private:
  void Record(const char* call) { calls.push_back(label + ":" + call); }
  std::string label;
  std::vector<std::string>& calls;
};

inline void RegisterUiClassesForTest() {
  RegisterClassesInOrder({CoreClassProviders(), EventClassProviders(), SceneClassProviders(), AnimationClassProviders(),
                          StageClassProviders(), ShapeClassProviders(), UiClassProviders()});
}

class UiTest : public SceneTest {
 protected:
  void SetUp() override { RegisterUiClassesForTest(); }

  // A renderable panel at position with a layer, below parent (the root when null).
  CEntityRenderable* Panel(CEntity* parent, Vector2 position, int layer = 0) {
    CEntityRenderable* panel = Add<CEntityRenderable>(parent);
    panel->m_position = position;
    panel->m_layer = layer;
    return panel;
  }
  // A recording button of width x height centred on parent.
  RecordingButton* Button(CEntity* parent, const char* name, int width, int height,
                          CEntityButton::Shape shape = CEntityButton::kRect) {
    auto* button = new RecordingButton(name, calls);
    button->m_width = width;
    button->m_height = height;
    button->m_shape = shape;
    button->AttachTo(parent);
    return button;
  }

  std::vector<std::string> calls;
};
