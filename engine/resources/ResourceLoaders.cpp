#include "engine/resources/ResourceLoaders.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "core/KeyValues.h"
#include "core/LogSystem.h"
#include "engine/filesystem/FileSystem.h"
#include "engine/resources/ResourceClasses.h"
#include "engine/resources/ResourceNames.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/resources/TemplateInstancing.h"

namespace {

// A parsed JSON description file; the tree borrows the file's bytes.
class JsonFile {
 public:
  explicit JsonFile(const char* fileName) {
    bytes = ResourceRegistry::Instance().Files().ReadAll(fileName, size);
    bool complete = false;
    if (bytes) root = CKeyValues::ParseJsonInPlace(bytes.get(), size, &complete);
    if (root && !complete)
      Log(kLogResource, kLogWarning, "Description file '%s' is cut short; only its first part is used\n", fileName);
  }
  ~JsonFile() { CKeyValues::ReleaseBorrowedTree(root); }
  JsonFile(const JsonFile&) = delete;
  JsonFile& operator=(const JsonFile&) = delete;

  // The root when it is an Object or an Array, else none.
  const CKeyValues* Root() const { return root && root->IsContainer() ? root : nullptr; }

 private:
  std::unique_ptr<char[]> bytes;
  uint32_t size = 0;
  CKeyValues* root = nullptr;
};

// Calls visit(className, member) for each member of a description file's root
// (one per resource class) and returns the sum of what it returns: the number
// of resources the file describes.
template <typename Visit>
int ForEachClassMember(const char* fileName, Visit visit) {
  const JsonFile file(fileName);
  const CKeyValues* root = file.Root();
  if (!root) {
    Log(kLogResource, kLogWarning, "Description file '%s' does not read as a JSON object\n", fileName);
    return 0;
  }
  int count = 0;
  for (const CKeyValues* member = root->FirstChild(); member; member = member->Next())
    count += visit(member->Key() ? member->Key() : "", member);
  if (count == 0) Log(kLogResource, kLogWarning, "Description file '%s' describes no resource\n", fileName);
  return count;
}

// The decimal integer at the start of a member's text (sign and leading digits); 0 otherwise.
int32_t AtlasInteger(const CKeyValues* sprite, const char* key, const char* fallback) {
  const char* text = sprite->GetString(key, fallback);
  return text ? static_cast<int32_t>(strtol(text, nullptr, 10)) : 0;
}

void ReadAtlasSprite(CResourceSprite* sprite, const CKeyValues* entry, const char* key) {
  ResourceRegistry& registry = ResourceRegistry::Instance();
  const char* textureName = entry->GetString("m_texture[0]");
  CResourceTexture* texture = textureName ? registry.Textures()->FindTyped(textureName) : nullptr;
  const char* width = entry->GetString("m_width", "0");
  const char* height = entry->GetString("m_height", "0");
  ChangeInPlace(sprite, [&]() {
    sprite->m_texture[0].Set(texture);
    sprite->m_texture[1].Set(nullptr);
    sprite->m_scale = ResourceSuffixScale(key);
    sprite->m_minX = AtlasInteger(entry, "m_minX", "0");
    sprite->m_minY = AtlasInteger(entry, "m_minY", "0");
    sprite->m_width = AtlasInteger(entry, "m_width", "0");
    sprite->m_height = AtlasInteger(entry, "m_height", "0");
    sprite->m_sourceWidth = AtlasInteger(entry, "m_sourceWidth", width);
    sprite->m_sourceHeight = AtlasInteger(entry, "m_sourceHeight", height);
    sprite->m_pivotX = AtlasInteger(entry, "m_pivotX", "0");
    sprite->m_pivotY = AtlasInteger(entry, "m_pivotY", "0");
  });
}

}  // namespace

int RunResourceLoader(ResourceLoader loader, const char* fileName) {
  switch (loader) {
    case ResourceLoader::kTexture: return LoadTextureFile(fileName);
    case ResourceLoader::kAtlas: return LoadAtlasFile(fileName);
    case ResourceLoader::kFont: return LoadFontFile(fileName);
    case ResourceLoader::kSound: return LoadSoundFile(fileName);
    case ResourceLoader::kTemplate: return LoadTemplateFile(fileName);
    case ResourceLoader::kDescription: return LoadDescriptionFile(fileName);
  }
  return 0;
}

int LoadTextureFile(const char* fileName) {
  ResourceRegistry& registry = ResourceRegistry::Instance();
  const std::string base = ResourceBaseName(fileName);
  CResourceTexture* texture = registry.Textures()->FindOrCreateTyped(base.c_str());
  texture->m_textureRawDataFilename.Set(fileName);
  Reload(texture);
  CResourceSprite* sprite = registry.Sprites()->FindOrCreateTyped(base.c_str());
  ChangeInPlace(sprite, [&]() {
    sprite->SetWholeTexture(texture);
    sprite->m_scale = ResourceSuffixScale(base.c_str());
  });
  return 2;
}

int LoadAtlasFile(const char* fileName) {
  ResourceRegistry& registry = ResourceRegistry::Instance();
  return ForEachClassMember(fileName, [&](const char* className, const CKeyValues* member) {
    if (registry.FindManager(className) != registry.Sprites()) {
      Log(kLogResource, kLogDetailError, "Not a CResourceSprite type '%s' in '%s'\n", className, fileName);
      return 0;
    }
    int count = 0;
    for (const CKeyValues* entry = member->FirstChild(); entry; entry = entry->Next()) {
      if (!entry->Key()) continue;
      ReadAtlasSprite(registry.Sprites()->FindOrCreateTyped(entry->Key()), entry, entry->Key());
      ++count;
    }
    return count;
  });
}

int LoadFontFile(const char* fileName) {
  ResourceRegistry& registry = ResourceRegistry::Instance();
  const std::string base = ResourceBaseName(fileName);
  CResourceFont* font = registry.Fonts()->FindOrCreateTyped(base.c_str());
  CResourceSprite* page = registry.Sprites()->FindOrCreateTyped(("font_" + base).c_str());
  // Nothing is re-read for a font nobody uses; one in use picks up the new file.
  ChangeInPlace(font, [&]() {
    font->m_fntRawDataFilename.Set(fileName);
    font->m_sprite.Set(page);
  });
  return 1;
}

int LoadSoundFile(const char* fileName) {
  CResourceSoundBuffer* sound =
      ResourceRegistry::Instance().SoundBuffers()->FindOrCreateTyped(ResourceBaseName(fileName).c_str());
  sound->m_soundRawDataFilename.Set(fileName);
  Reload(sound);
  return 1;
}

int LoadTemplateFile(const char* fileName) {
  CResourceTemplate* resource =
      ResourceRegistry::Instance().Templates()->FindOrCreateTyped(ResourceBaseName(fileName).c_str());
  resource->SetFileName(fileName);
  Reload(resource);
  return 1;
}

int LoadDescriptionFile(const char* fileName) {
  ResourceRegistry& registry = ResourceRegistry::Instance();
  return ForEachClassMember(fileName, [&](const char* className, const CKeyValues* member) {
    ResourceManager* manager = registry.FindManager(className);
    if (!manager) {
      Log(kLogResource, kLogDetailError, "Unknown resource type '%s' in '%s'\n", className, fileName);
      return 0;
    }
    int count = 0;
    for (const CKeyValues* entry = member->FirstChild(); entry; entry = entry->Next()) {
      if (!entry->Key()) continue;
      CResource* resource = manager->FindOrCreate(entry->Key());
      ChangeInPlace(resource, [&]() { ApplyProperties(resource, entry); });
      ++count;
    }
    return count;
  });
}
