#pragma once

#include <gtest/gtest.h>

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/ClassOrder.h"
#include "core/reflection/MetaMgr.h"
#include "engine/animation/AnimationClasses.h"
#include "engine/events/EventClasses.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneClasses.h"
#include "engine/shapes/ShapeClasses.h"
#include "engine/stage/StageClasses.h"

// Registers the classes of the scene module once per process.
inline void RegisterSceneClassesForTest() {
  RegisterClassesInOrder({CoreClassProviders(), EventClassProviders(), SceneClassProviders(), AnimationClassProviders(),
                          StageClassProviders(), ShapeClassProviders()});
}

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterSceneClassesForTest(); }
  void TearDown() override { delete root; }

  // Creates an entity of class T through its factory, named (when name is given)
  // and attached to parent (the fixture's root when parent is null).
  template <typename T>
  T* Add(CEntity* parent, const char* name = nullptr, uint16_t uid = 0) {
    T* entity = static_cast<T*>(T::StaticClass().CreateInstance());
    if (name) entity->m_name.Set(name);
    entity->m_uid = uid;
    entity->AttachTo(parent ? parent : Root());
    return entity;
  }
  CEntity* Root() {
    if (!root) root = static_cast<CEntity*>(CEntity::StaticClass().CreateInstance());
    return root;
  }

  CEntity* root = nullptr;
};
