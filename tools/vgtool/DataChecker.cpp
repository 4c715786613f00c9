#include "tools/vgtool/DataChecker.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/KeyValues.h"
#include "core/reflection/MetaMgr.h"
#include "core/reflection/Properties.h"
#include "core/reflection/PropertyArray.h"
#include "engine/animation/PropertyController.h"
#include "engine/filesystem/FileSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/PropertyResource.h"
#include "engine/resources/ResourceFont.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/resources/ResourceSprite.h"
#include "engine/resources/ResourceTemplate.h"
#include "engine/resources/ResourceTexture.h"
#include "engine/resources/TemplateInstancing.h"
#include "engine/scene/Entity.h"
#include "engine/scene/EntityQueries.h"
#include "engine/scene/PropertyEntity.h"
#include "engine/scene/UidPath.h"
#include "engine/sound/OggStream.h"
#include "engine/sound/ResourceSoundBuffer.h"
#include "engine/stage/EntityScene.h"
#include "engine/text/EntityText.h"
#include "game/MusicPlaylists.h"
#include "tools/vgtool/CodeLookups.h"
#include "tools/vgtool/TemplateChecker.h"

namespace {

const char* ChildText(const CKeyValues* block, const char* key) {
  const CKeyValues* child = block ? block->FindChild(key) : nullptr;
  return child ? child->StringValue() : nullptr;
}

// Keys of a template entry that describe the tree, not properties.
bool IsTreeKey(const char* key) {
  return strcmp(key, "className") == 0 || strcmp(key, "templateName") == 0 || strcmp(key, "m_uid") == 0 ||
         strcmp(key, "m_parent") == 0 || strcmp(key, "templateData") == 0;
}

// The entity an entry made, found as instancing attaches it: the first entity
// below root with the uid, not entering nested instances.
CEntity* FindUidBelow(CEntity* root, uint16_t uid) {
  CEntity* node = root->m_firstChild;
  while (node) {
    if (node->m_uid == uid) return node;
    node = NextInSubtree(root, node, node->m_templateName.IsSet());
  }
  return nullptr;
}

uint16_t EntryUid(const CKeyValues* entry) {
  const char* text = ChildText(entry, "m_uid");
  return text ? static_cast<uint16_t>(strtoul(text, nullptr, 10)) : 0;
}

std::string EntryLabel(const char* templateName, const CKeyValues* entry) {
  return std::string(templateName) + ": entry '" + (entry->Key() ? entry->Key() : "") + "'";
}

// A description file parsed as the description loader parses it.
class JsonText {
 public:
  JsonText(FileSystem& files, const char* name) {
    bytes = files.ReadAll(name, size);
    if (bytes) root = CKeyValues::ParseJsonInPlace(bytes.get(), size);
  }
  ~JsonText() { CKeyValues::ReleaseBorrowedTree(root); }
  JsonText(const JsonText&) = delete;
  JsonText& operator=(const JsonText&) = delete;
  const CKeyValues* Root() const { return root && root->IsContainer() ? root : nullptr; }

 private:
  std::unique_ptr<char[]> bytes;
  uint32_t size = 0;
  CKeyValues* root = nullptr;
};

}  // namespace

DataChecker::DataChecker(FileSystem& files) : files(files) {}

void DataChecker::Run() {
  if (language.LoadFile(files, LanguageTable::kLanguageFiles[0]) == 0)
    Report(std::string("missing resource: language file '") + LanguageTable::kLanguageFiles[0] + "' has no texts");
  for (size_t i = 1; i < 3; ++i) language.LoadFile(files, LanguageTable::kLanguageFiles[i]);
  CheckCodeResources();
  CheckFontPages();
  CheckResourceFiles();
  CheckDescriptions();
  TResourceManager<CResourceTemplate>* templates = ResourceRegistry::Instance().Templates();
  std::vector<CResourceTemplate*> sorted;
  for (uint32_t i = 0; i < templates->Count(); ++i) sorted.push_back(static_cast<CResourceTemplate*>(templates->At(i)));
  std::sort(sorted.begin(), sorted.end(), [](const CResourceTemplate* a, const CResourceTemplate* b) {
    return strcmp(a->GetName(), b->GetName()) < 0;
  });
  for (CResourceTemplate* resource : sorted) CheckTemplate(resource);
}

// The music the game's playlists name: each an Ogg Vorbis stream the music
// player can open.
void DataChecker::CheckMusic(const char* const* tracks, size_t count, const char* usedBy) {
  for (size_t i = 0; i < count; ++i) {
    const std::string name = std::string("music/") + tracks[i] + ".ogg";
    OggStream stream;
    if (!stream.Open(files.Open(name.c_str()), name.c_str()))
      Report("missing resource: music '" + name + "' (" + usedBy + ")");
  }
}

// The fonts the render system's debug text holds, the templates the code
// loads by name and the music it plays.
void DataChecker::CheckCodeResources() {
  CheckMusic(kMenuTracks, kMenuTrackCount, "menu music");
  CheckMusic(kLevelTracks, kLevelTrackCount, "level music");
  ResourceRegistry& registry = ResourceRegistry::Instance();
  for (const char* font : DebugPrimitives::kDebugFontNames)
    if (!registry.Fonts()->Find(font))
      Report(std::string("missing resource: CResourceFont '") + font + "' (built-in debug text)");
  std::set<std::string> reported;
  for (size_t i = 0; i < kCodeLookupCount; ++i) {
    const CodeLookup& lookup = kCodeLookups[i];
    if (registry.Templates()->Find(lookup.templateName) || !reported.insert(lookup.templateName).second) continue;
    Report(std::string("missing resource: CResourceTemplate '") + lookup.templateName + "' (" + lookup.usedBy + ")");
  }
}

// A font draws from the sprite named exactly font_<name>, made only by a
// texture or an atlas entry of that name.
void DataChecker::CheckFontPages() {
  TResourceManager<CResourceFont>* fonts = ResourceRegistry::Instance().Fonts();
  for (uint32_t i = 0; i < fonts->Count(); ++i) {
    const CResourceFont* font = static_cast<const CResourceFont*>(fonts->At(i));
    const CResourceSprite* page = font->m_sprite.Get();
    if (!page || !page->Texture())
      Report(std::string("missing resource: CResourceSprite 'font_") + font->GetName() + "' (page of font '" +
             font->GetName() + "')");
  }
}

// Resources a description or an atlas names without the file behind them: a
// texture or sound no file makes (a misspelt name in a params file creates an
// empty one), a sprite whose atlas page texture does not exist.
void DataChecker::CheckResourceFiles() {
  ResourceRegistry& registry = ResourceRegistry::Instance();
  auto opens = [this](const OwnedText& name) { return name.IsSet() && name.CStr()[0] && files.Open(name.CStr()); };
  for (uint32_t i = 0; i < registry.Textures()->Count(); ++i) {
    const CResourceTexture* texture = static_cast<const CResourceTexture*>(registry.Textures()->At(i));
    if (!opens(texture->m_textureRawDataFilename))
      Report(std::string("missing resource: CResourceTexture '") + texture->GetName() + "' has no image file '" +
             texture->m_textureRawDataFilename.CStr() + "'");
  }
  for (uint32_t i = 0; i < registry.SoundBuffers()->Count(); ++i) {
    const CResourceSoundBuffer* sound = static_cast<const CResourceSoundBuffer*>(registry.SoundBuffers()->At(i));
    if (!opens(sound->m_soundRawDataFilename))
      Report(std::string("missing resource: CResourceSoundBuffer '") + sound->GetName() + "' has no sound file '" +
             sound->m_soundRawDataFilename.CStr() + "'");
  }
  for (uint32_t i = 0; i < registry.Sprites()->Count(); ++i) {
    const CResourceSprite* sprite = static_cast<const CResourceSprite*>(registry.Sprites()->At(i));
    const char* name = sprite->GetName();
    // font pages are reported with their fonts
    if (strncmp(name, "font_", 5) == 0 && registry.Fonts()->Find(name + 5)) continue;
    if (!sprite->Texture()) Report(std::string("missing resource: CResourceSprite '") + name + "' has no texture");
  }
}

void DataChecker::CheckDescriptions() {
  ResourceRegistry& registry = ResourceRegistry::Instance();
  for (const char* mask : {"*.shape", "*.params"}) {
    FileList list;
    files.ListFiles("resources", mask, list);
    for (const FileEntry& file : list) {
      const JsonText text(files, file.name.c_str());
      if (!text.Root()) continue;  // the loader logs what it cannot read
      for (const CKeyValues* member = text.Root()->FirstChild(); member; member = member->Next()) {
        ResourceManager* manager = member->Key() ? registry.FindManager(member->Key()) : nullptr;
        if (!manager) continue;
        for (const CKeyValues* entry = member->FirstChild(); entry; entry = entry->Next()) {
          CResource* resource = entry->Key() ? manager->Find(entry->Key()) : nullptr;
          if (!resource) continue;
          CheckBlock(file.name + ": " + member->Key() + " '" + entry->Key() + "'", resource, entry, nullptr);
        }
      }
    }
  }
}

// The rules the text shows that instancing does not (quoting, uids, curves, the
// screens' settings), as authors and the tests both read them.
void DataChecker::CheckTemplateText(CResourceTemplate* resource) {
  uint32_t size = 0;
  const std::unique_ptr<char[]> bytes = resource->FileName()[0] ? files.ReadAll(resource->FileName(), size) : nullptr;
  if (!bytes) return;
  const std::string text(bytes.get(), size);
  const std::string where = std::string("template ") + resource->GetName() + ": ";
  for (const std::string& finding : ::CheckTemplateText(text)) Report(where + finding);
  for (const std::string& finding : CheckScreenRules(resource->GetName(), text)) Report(where + finding);
}

void DataChecker::CheckTemplate(CResourceTemplate* resource) {
  ++templateCount;
  const char* name = resource->GetName();
  CheckTemplateText(resource);
  resource->Load();
  resource->Upload();
  CEntity* root = resource->Tree() ? resource->Instantiate() : nullptr;
  if (!root) {
    Report(std::string("not instanced: ") + name + ": " +
           (resource->Tree() ? "the first entry yields no entity" : "the file does not read as a template"));
  } else {
    CheckEntries(name, root, resource->Tree());
    CheckTexts(name, root);
    StartTree(root);
    CheckCodeLookups(name, root);
    delete root;
  }
  resource->Unupload();
  resource->Unload();
}

void DataChecker::CheckEntries(const char* templateName, CEntity* root, const CKeyValues* firstEntry) {
  for (const CKeyValues* entry = firstEntry; entry; entry = entry->Next()) {
    if (!entry->IsContainer()) continue;
    const std::string where = EntryLabel(templateName, entry);
    if (const char* nestedName = ChildText(entry, "templateName")) {
      if (!ResourceRegistry::Instance().Templates()->Find(nestedName))
        Report("missing resource: " + where + ": templateName names CResourceTemplate '" + nestedName + "'");
    }
    CEntity* entity = root;
    if (entry != firstEntry) {
      const char* parentText = ChildText(entry, "m_parent");
      const UidPath parentPath = UidPath::Parse(parentText ? parentText : "");
      const bool parentFound = parentPath.GetKind() == UidPath::Kind::Path &&
                               (parentPath.Count() == 1 || FindUidBelow(root, parentPath[1]) != nullptr);
      if (!parentFound) {
        Report("unresolved reference: " + where + ": m_parent '" + (parentText ? parentText : "") +
               "' names no entity");
        continue;
      }
      // An entry that made no entity was logged by the instancing.
      entity = FindUidBelow(root, EntryUid(entry));
      if (!entity) continue;
    }
    CheckBlock(where, entity, entry, entity);
    const CKeyValues* overrides = entry->FindChild("templateData");
    if (!overrides || !overrides->IsContainer() || !entity->m_templateName.IsSet()) continue;
    for (const CKeyValues* target = overrides->FirstChild(); target; target = target->Next()) {
      if (!target->Key() || !target->IsContainer()) continue;
      CEntity* found = UidPath::Parse(target->Key()).Resolve(entity);
      if (!found)
        Report("unresolved reference: " + where + ": templateData '" + target->Key() + "' names no entity");
      else
        CheckBlock(where + " templateData '" + target->Key() + "'", found, target, found);
    }
  }
}

void DataChecker::CheckResourceName(const std::string& where, const char* key, const char* resourceClass,
                                    const char* name) {
  if (!name || !name[0] || strcmp(name, "NULL") == 0) return;
  ResourceManager* manager = ResourceRegistry::Instance().FindManager(resourceClass);
  if (manager && !manager->Find(name))
    Report("missing resource: " + where + ": " + key + " names " + resourceClass + " '" + name + "'");
}

// Walks a block beside the object it was applied to: resource names must find
// their resources, entity references their entities (owner: the entity whose
// uid paths the texts are relative to).
void DataChecker::CheckBlock(const std::string& where, CObject* object, const CKeyValues* block, const CEntity* owner) {
  if (!object || !block) return;
  const ClassDescriptor* descriptor = object->GetClassDescriptor();
  for (const CKeyValues* child = block->FirstChild(); child; child = child->Next()) {
    const char* key = child->Key();
    if (!key || IsTreeKey(key)) continue;
    PropertyDescriptor* property = MetaMgr::FindProperty(descriptor, key);
    if (!property) continue;
    if (const PropertyResource* reference = dynamic_cast<const PropertyResource*>(property)) {
      CheckResourceName(where, key, reference->GetResourceClassName(), child->StringValue());
    } else if (const PropertyArray* array = dynamic_cast<const PropertyArray*>(property)) {
      const PropertyResourceArray* references = dynamic_cast<const PropertyResourceArray*>(property);
      uint32_t index = 0;
      for (const CKeyValues* element = child->FirstChild(); element; element = element->Next(), ++index) {
        if (element->IsContainer()) {
          if (index < array->ElementCount(object))
            CheckBlock(where + " " + key, array->ElementObject(object, index), element, owner);
        } else if (references) {
          CheckResourceName(where, key, references->GetResourceClassName(), element->StringValue());
        }
      }
    } else if (const PropertyObject* nested = dynamic_cast<const PropertyObject*>(property)) {
      if (child->IsContainer()) CheckBlock(where + " " + key, nested->GetObject(object), child, owner);
    } else if (const PropertyEntity* entity = dynamic_cast<const PropertyEntity*>(property)) {
      const char* text = child->StringValue();
      if (text && text[0] && !entity->Get(object))
        Report("unresolved reference: " + where + ": " + key + " '" + text + "' names no entity");
    }
  }
}

// Texts that are whole "#key#" strings need a translation in the tables.
void DataChecker::CheckTexts(const char* templateName, CEntity* root) {
  for (CEntity* node = root; node; node = NextInSubtree(root, node)) {
    const CEntityText* text = ObjectCast<CEntityText>(node);
    if (!text || !text->m_string.IsSet() || text->m_string.CStr()[0] != '#') continue;
    const std::string key = text->m_string.CStr();
    if (language.Localize(key.c_str()) || !reportedKeys.insert(key).second) continue;
    Report(std::string("missing key: ") + templateName + ": '" + key + "' has no translation in lang/");
  }
}

void DataChecker::CheckCodeLookups(const char* templateName, CEntity* root) {
  for (size_t i = 0; i < kCodeLookupCount; ++i) {
    const CodeLookup& lookup = kCodeLookups[i];
    if (strcmp(lookup.templateName, templateName) != 0) continue;
    const ClassDescriptor* wanted = MetaMgr::Instance().FindClass(lookup.className);
    const std::string prefix = std::string("missing entity: ") + templateName + ": ";
    const std::string user = std::string(" (") + lookup.usedBy + ")";
    switch (lookup.kind) {
      case CodeLookup::Kind::NotifyingSceneRoot: {
        const CEntityScene* scene = ObjectCast<CEntityScene>(root);
        if (!scene)
          Report(prefix + "the root is a " + root->GetClassName() + ", not a CEntityScene" + user);
        else if (!scene->m_propertyController)
          Report(prefix + "the root scene has no m_propertyController" + user);
        else if (scene->m_propertyController->m_parentScene != root)
          Report(prefix + "the root controller's m_parentScene is not \".\" (the root)" + user);
        break;
      }
      case CodeLookup::Kind::FirstOfClass:
        if (!wanted || !FindFirstByClass(root, *wanted))
          Report(prefix + "no " + lookup.target + " below the root" + user);
        break;
      case CodeLookup::Kind::Path: {
        CEntity* found = FindByPath(root, lookup.target);
        if (!found)
          Report(prefix + "path '" + lookup.target + "' finds nothing" + user);
        else if (wanted && !found->IsA(*wanted))
          Report(prefix + "path '" + lookup.target + "' finds a " + found->GetClassName() + ", not a " +
                 lookup.className + user);
        break;
      }
    }
  }
}
