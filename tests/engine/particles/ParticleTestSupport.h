#pragma once

#include "engine/particles/EntityParticleEmitter.h"
#include "engine/particles/ParticleClasses.h"
#include "tests/engine/sprites/SpriteTestSupport.h"
#include "tests/support/TemplateText.h"

// The sprite fixture with the particle classes registered, and emitters whose
// particles live long and do not spawn on their own unless a test says so.
class ParticleTest : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    RegisterClassesInOrder({CoreClassProviders(), ResourceClassProviders(), SceneClassProviders(),
                            SpriteClassProviders(), ParticleClassProviders()});
  }

  // Draws entity once into slot 1 of the fixture's frame.
  void DrawOne(CEntity* entity) { entity->Draw(Rect(), DrawContext{&render, &context, 1}); }
  CEntityParticleEmitter* AddEmitter(CEntity* parent = nullptr) {
    auto* emitter = Add<CEntityParticleEmitter>(parent, "e");
    emitter->m_spawnMultiplier = 0.0f;
    emitter->m_life = 100.0f;
    emitter->m_lifeRange = 0.0f;
    emitter->Start();
    return emitter;
  }
  // A particle placed by hand at position, alive.
  static Particle& Place(CEntityParticleEmitter* emitter, Vector2 position, Vector2 velocity = {}) {
    emitter->m_spawnRate = 1.0f;
    emitter->Burst();
    Particle& p = emitter->Particles()[emitter->LiveCount() - 1];
    p.position = position;
    p.velocity = velocity;
    return p;
  }

  // A template written in the test, instanced and attached below the fixture's root.
  CEntity* Instance(const char* text) {
    CEntity* instance = InstanceFromTemplateText(text);
    if (instance) instance->AttachTo(Root());
    return instance;
  }
};
