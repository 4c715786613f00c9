#include "engine/resources/TemplateInstancing.h"

#include <cstdlib>
#include <cstring>

#include "core/KeyValues.h"
#include "core/LogSystem.h"
#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/MetaMgr.h"
#include "core/reflection/Properties.h"
#include "core/reflection/PropertyArray.h"
#include "engine/resources/PropertyResource.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/resources/ResourceTemplate.h"
#include "engine/scene/Entity.h"
#include "engine/scene/PropertyEntity.h"
#include "engine/scene/UidPath.h"

namespace {

// The templates InstantiateByName is building on this thread, outermost first.
thread_local const CResourceTemplate* instancing[kMaxTemplateNesting];
thread_local int nestingDepth = 0;

bool BeingInstanced(const CResourceTemplate* resource) {
  for (int i = 0; i < nestingDepth; ++i)
    if (instancing[i] == resource) return true;
  return false;
}

const char* ChildText(const CKeyValues* block, const char* key) {
  const CKeyValues* child = block ? block->FindChild(key) : nullptr;
  return child ? child->StringValue() : nullptr;
}

// The first entity below root with uid, depth first, not entering nested instances.
CEntity* FindUidBelow(CEntity* root, uint16_t uid) {
  CEntity* node = root->m_firstChild;
  while (node) {
    if (node->m_uid == uid) return node;
    node = NextInSubtree(root, node, node->m_templateName.IsSet());
  }
  return nullptr;
}

void ApplyPropertiesFrom(CObject* object, const CKeyValues* block, CEntity* owner);

void ApplyArray(const PropertyArray* property, CObject* object, const CKeyValues* block, CEntity* owner) {
  property->Resize(object, static_cast<uint32_t>(block->ChildCount()));
  uint32_t index = 0;
  for (const CKeyValues* element = block->FirstChild(); element; element = element->Next(), ++index) {
    if (index >= property->ElementCount(object)) break;
    if (element->IsContainer()) {
      if (CObject* held = property->ElementObject(object, index)) ApplyPropertiesFrom(held, element, owner);
    } else if (const char* text = element->StringValue()) {
      property->SetElement(object, index, text);
    }
  }
}

void ApplyNestedObject(const PropertyObject* property, CObject* object, const CKeyValues* block, CEntity* owner) {
  if (!property->GetObject(object)) {
    const char* className = ChildText(block, "className");
    if (!className) return;
    CObject* created = MetaMgr::Instance().CreateByName(className);
    if (!created) {
      Log(kLogResource, kLogDetailError, "Can't create '%s' for '%s'\n", className, property->GetName());
      return;
    }
    if (!property->Assign(object, created)) return;
  }
  if (CObject* nested = property->GetObject(object)) ApplyPropertiesFrom(nested, block, owner);
}

void ApplyPropertiesFrom(CObject* object, const CKeyValues* block, CEntity* owner) {
  if (!object || !block) return;
  const ClassDescriptor* descriptor = object->GetClassDescriptor();
  for (const CKeyValues* child = block->FirstChild(); child; child = child->Next()) {
    if (!child->Key()) continue;
    // The parent link belongs to the tree: only pass 1 sets it, through AttachTo.
    if (owner == object && strcmp(child->Key(), "m_parent") == 0) continue;
    PropertyDescriptor* property = MetaMgr::FindProperty(descriptor, child->Key());
    if (!property) continue;
    if (const PropertyArray* array = dynamic_cast<const PropertyArray*>(property)) {
      if (child->IsContainer()) ApplyArray(array, object, child, owner);
    } else if (const PropertyObject* nested = dynamic_cast<const PropertyObject*>(property)) {
      if (child->IsContainer()) ApplyNestedObject(nested, object, child, owner);
    } else if (const char* text = child->StringValue()) {
      const PropertyEntity* reference = dynamic_cast<const PropertyEntity*>(property);
      if (reference && object != owner)
        reference->FromStringFrom(object, owner, text);
      else
        property->FromString(object, text);
    }
  }
}

void AppendOnce(GrowableArray<CResource*>& list, CResource* resource) {
  if (resource && list.IndexOf(resource) < 0) list.Append(resource);
}

void CollectFromBlock(GrowableArray<CResource*>& list, const CKeyValues* entry) {
  const char* className = ChildText(entry, "className");
  const ClassDescriptor* descriptor = className ? MetaMgr::Instance().FindClass(className) : nullptr;
  if (!descriptor) {
    if (const char* templateName = ChildText(entry, "templateName")) {
      if (TResourceManager<CResourceTemplate>* templates = ResourceRegistry::Instance().Templates())
        AppendOnce(list, templates->Find(templateName));
    }
    return;
  }
  ResourceRegistry& registry = ResourceRegistry::Instance();
  for (const CKeyValues* child = entry->FirstChild(); child; child = child->Next()) {
    if (!child->Key() || strcmp(child->Key(), "className") == 0) continue;
    const PropertyDescriptor* property = MetaMgr::FindProperty(descriptor, child->Key());
    if (!property) continue;
    if (const PropertyResource* reference = dynamic_cast<const PropertyResource*>(property)) {
      const char* name = child->StringValue();
      if (!name) continue;
      if (ResourceManager* manager = registry.FindManager(reference->GetResourceClassName()))
        AppendOnce(list, manager->Find(name));
    } else if (const PropertyResourceArray* references = dynamic_cast<const PropertyResourceArray*>(property)) {
      // Element texts name resources too; element blocks describe objects.
      ResourceManager* manager = registry.FindManager(references->GetResourceClassName());
      for (const CKeyValues* element = child->FirstChild(); element; element = element->Next())
        if (element->StringValue() && manager) AppendOnce(list, manager->Find(element->StringValue()));
    } else if (property->GetKind() == kPropertyObject) {
      if (child->IsContainer()) CollectFromBlock(list, child);
    } else if (property->GetKind() == kPropertyResourceArray) {
      for (const CKeyValues* element = child->FirstChild(); element; element = element->Next())
        if (element->Type() == KeyValueType::Object) CollectFromBlock(list, element);
    }
  }
}

// Pass 1 for one entry: the object (a new one or a nested instance) with its uid
// and parent.
CEntity* CreateEntryObject(const CKeyValues* entry, CEntity* root, bool isRoot) {
  CEntity* entity = nullptr;
  if (const char* templateName = ChildText(entry, "templateName")) {
    entity = InstantiateByName(templateName);
    if (entity) entity->m_templateName.Set(templateName);
  } else if (const char* className = ChildText(entry, "className")) {
    CObject* object = MetaMgr::Instance().CreateByName(className);
    entity = ObjectCast<CEntity>(object);
    if (!object)
      Log(kLogResource, kLogDetailError, "Template entry: no class '%s'\n", className);
    else if (!entity)
      Log(kLogResource, kLogDetailError, "Template entry: '%s' is not an entity class\n", className);
    if (!entity) delete object;
  }
  if (!entity) return nullptr;
  if (const char* uid = ChildText(entry, "m_uid")) entity->m_uid = static_cast<uint16_t>(strtoul(uid, nullptr, 10));
  const char* parentPath = ChildText(entry, "m_parent");
  if (isRoot || !parentPath || !root) return entity;
  const UidPath path = UidPath::Parse(parentPath);
  CEntity* parent = nullptr;
  if (path.GetKind() == UidPath::Kind::Path && path.Count() == 1)
    parent = root;
  else if (path.GetKind() == UidPath::Kind::Path && path.Count() > 1)
    parent = FindUidBelow(root, path[1]);
  if (parent) entity->AttachTo(parent);
  return entity;
}

}  // namespace

void ApplyProperties(CObject* object, const CKeyValues* block) {
  ApplyPropertiesFrom(object, block, ObjectCast<CEntity>(object));
}

void CollectTemplateDependencies(GrowableArray<CResource*>& list, const CKeyValues* entry) {
  if (entry && entry->IsContainer()) CollectFromBlock(list, entry);
}

CEntity* InstantiateTree(const CKeyValues* firstEntry) {
  GrowableArray<CEntity*> created;
  CEntity* root = nullptr;
  for (const CKeyValues* entry = firstEntry; entry; entry = entry->Next()) {
    CEntity* entity = entry->IsContainer() ? CreateEntryObject(entry, root, created.Empty()) : nullptr;
    if (created.Empty()) root = entity;
    created.Append(entity);
  }
  // Objects attached to nothing can never be reached: destroyed before any
  // property refers to them.
  for (uint32_t i = 1; i < created.Count(); ++i) {
    CEntity* entity = created[i];
    if (!entity || entity->m_parent) continue;
    if (entity == root) continue;
    delete entity;
    created[i] = nullptr;
  }
  if (!root) return nullptr;
  uint32_t index = 0;
  for (const CKeyValues* entry = firstEntry; entry; entry = entry->Next(), ++index) {
    CEntity* entity = created[index];
    if (!entity) continue;
    ApplyProperties(entity, entry);
    const CKeyValues* overrides = entry->FindChild("templateData");
    if (!entity->m_templateName.IsSet() || !overrides || !overrides->IsContainer()) continue;
    for (const CKeyValues* target = overrides->FirstChild(); target; target = target->Next()) {
      if (!target->Key() || !target->IsContainer()) continue;
      if (CEntity* found = UidPath::Parse(target->Key()).Resolve(entity)) ApplyProperties(found, target);
    }
  }
  return root;
}

CEntity* InstantiateByName(const char* templateName) {
  TResourceManager<CResourceTemplate>* templates = ResourceRegistry::Instance().Templates();
  CResourceTemplate* resource = templates ? templates->FindTyped(templateName) : nullptr;
  if (!resource) {
    Log(kLogResource, kLogDetailError, "Can't find template '%s'\n", templateName ? templateName : "");
    return nullptr;
  }
  if (BeingInstanced(resource)) {
    Log(kLogResource, kLogDetailError, "Template '%s' includes itself; entry skipped\n", templateName);
    return nullptr;
  }
  if (nestingDepth >= kMaxTemplateNesting) {
    Log(kLogResource, kLogDetailError, "Template '%s' nested more than %d deep; entry skipped\n", templateName,
        kMaxTemplateNesting);
    return nullptr;
  }
  instancing[nestingDepth++] = resource;
  resource->Load();
  resource->Upload();
  CEntity* instance = resource->Instantiate();
  resource->Unupload();
  resource->Unload();
  --nestingDepth;
  return instance;
}

void StartTree(CEntity* entity) {
  for (CEntity* node = entity; node; node = NextInSubtree(entity, node)) node->Start();
}
