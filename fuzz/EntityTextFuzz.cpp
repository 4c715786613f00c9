// Entity references, name paths and property texts on any input, over a small
// tree with a nested template instance. Every reference that resolves writes back
// to a text that resolves to the same entity.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/MetaMgr.h"
#include "core/reflection/PropertyDescriptor.h"
#include "engine/animation/AnimationClasses.h"
#include "engine/events/EventClasses.h"
#include "engine/scene/EntityDebugProperty.h"
#include "engine/scene/EntityQueries.h"
#include "engine/scene/SceneClasses.h"
#include "engine/scene/UidPath.h"
#include "engine/shapes/ShapeClasses.h"
#include "engine/stage/StageClasses.h"
#include "fuzz/FuzzCheck.h"

namespace {

CEntity* AddChild(CEntity* parent, uint16_t uid, const char* name, const char* templateName = nullptr) {
  CEntity* child = new CEntityDebugProperty();
  child->m_uid = uid;
  if (name) child->m_name.Set(name);
  if (templateName) child->m_templateName.Set(templateName);
  child->AttachTo(parent);
  return child;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSilenceLog();
  RegisterClassesInOrder({CoreClassProviders(), EventClassProviders(), SceneClassProviders(), AnimationClassProviders(),
                          StageClassProviders(), ShapeClassProviders()});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CEntity root;
  root.m_uid = 1;
  root.m_templateName.Set("outer");
  CEntity* a = AddChild(&root, 2, "menu");
  CEntity* nested = AddChild(a, 5, nullptr, "inner");
  CEntity* anchor = AddChild(AddChild(nested, 3, nullptr), 7, "anchor");
  AddChild(&root, 7, "anchor");
  CEntity* owners[] = {&root, a, nested, anchor};

  (void)FindByPath(&root, text.c_str());
  GrowableArray<CEntity*> found;
  FindAllByPath(&root, text.c_str(), found);

  for (CEntity* owner : owners) {
    CEntity* target = ResolveEntityReference(owner, text.c_str());
    if (!target) continue;
    char written[128];
    WriteEntityReference(owner, target, written, sizeof written);
    if (ResolveEntityReference(owner, written) != target) abort();
  }

  // Every property of the class read from the text and written back.
  GrowableArray<PropertyDescriptor*> properties;
  MetaMgr::CollectProperties(anchor->GetClassDescriptor(), properties);
  for (PropertyDescriptor* property : properties) {
    if (property->GetKind() == kPropertyEntity) continue;  // would re-link the tree
    property->FromString(anchor, text.c_str());
    char buffer[1100];
    property->ToString(anchor, buffer, sizeof buffer);
  }
  char formatted[1024];
  static_cast<CEntityDebugProperty*>(anchor)->FormatText(formatted, sizeof formatted);
  return 0;
}
