#pragma once

#include <cstdint>
#include <functional>

#include "core/GrowableArray.h"
#include "engine/resources/ResourceManager.h"

class CResourceFont;
class CResourceShape;
class CResourceSoundBuffer;
class CResourceSoundSet;
class CResourceSprite;
class CResourceSprite9;
class CResourceSpriteAnim;
class CResourceTemplate;
class CResourceTexture;
class FileSystem;
class RenderSystem;
class SoundSystem;

// The managers of the nine resource classes, in their fixed order, and what
// every resource reaches through them: the file system its data comes from,
// the render system its device copies go to, and the platform's resource scale
// that decides which resolution variant a name resolves to.
class ResourceRegistry {
 public:
  ResourceRegistry() = default;
  ~ResourceRegistry();
  ResourceRegistry(const ResourceRegistry&) = delete;
  ResourceRegistry& operator=(const ResourceRegistry&) = delete;

  static ResourceRegistry& Instance();

  // Creates the nine managers in order, then calls OnRegistered on each. Starting
  // a started registry changes nothing.
  void Start();
  // Releases the managers from the last to the first (each reports what is still
  // referenced, then destroys its resources) and empties the registry.
  void Shutdown();
  bool Started() const { return !managers.Empty(); }

  // The manager whose class name is exactly className; logs and returns none otherwise.
  ResourceManager* FindManager(const char* className) const;
  uint32_t ManagerCount() const { return managers.Count(); }
  ResourceManager* ManagerAt(uint32_t index) const { return managers[index]; }

  TResourceManager<CResourceTexture>* Textures() const { return textures; }
  TResourceManager<CResourceSprite>* Sprites() const { return sprites; }
  TResourceManager<CResourceSpriteAnim>* SpriteAnims() const { return spriteAnims; }
  TResourceManager<CResourceTemplate>* Templates() const { return templates; }
  TResourceManager<CResourceFont>* Fonts() const { return fonts; }
  TResourceManager<CResourceSoundBuffer>* SoundBuffers() const { return soundBuffers; }
  TResourceManager<CResourceSoundSet>* SoundSets() const { return soundSets; }
  TResourceManager<CResourceShape>* Shapes() const { return shapes; }
  TResourceManager<CResourceSprite9>* Sprite9s() const { return sprite9s; }

  // 0, 1 or 2; 2 on the desktop. Fixed at start-up.
  int ResourceScale() const { return resourceScale; }
  void SetResourceScale(int scale) { resourceScale = scale; }

  // Where resources read their files; the process's file system unless set.
  FileSystem& Files() const;
  void SetFileSystem(FileSystem* files) { fileSystem = files; }
  // Where textures create their device copies; none: uploads only count.
  RenderSystem* Renderer() const { return renderer; }
  void SetRenderSystem(RenderSystem* system) { renderer = system; }
  // Where sound buffers create their device buffers and sound sets play; none:
  // uploads only count and nothing plays.
  SoundSystem* Sounds() const { return sounds; }
  void SetSoundSystem(SoundSystem* system) { sounds = system; }

 private:
  GrowableArray<ResourceManager*> managers;
  TResourceManager<CResourceTexture>* textures = nullptr;
  TResourceManager<CResourceSprite>* sprites = nullptr;
  TResourceManager<CResourceSpriteAnim>* spriteAnims = nullptr;
  TResourceManager<CResourceTemplate>* templates = nullptr;
  TResourceManager<CResourceFont>* fonts = nullptr;
  TResourceManager<CResourceSoundBuffer>* soundBuffers = nullptr;
  TResourceManager<CResourceSoundSet>* soundSets = nullptr;
  TResourceManager<CResourceShape>* shapes = nullptr;
  TResourceManager<CResourceSprite9>* sprite9s = nullptr;
  int resourceScale = 2;
  FileSystem* fileSystem = nullptr;
  RenderSystem* renderer = nullptr;
  SoundSystem* sounds = nullptr;
};

// Re-reads a resource in place, keeping its counts: every upload reference is
// dropped, every load reference dropped and taken again, then the uploads are
// taken again. A resource nobody references stays as it is.
void Reload(CResource* resource);

// Changes a resource that may be in use: drops its references as Reload does,
// runs change, then takes them again, so a resource that points at others (a
// sprite's page, a font's sprite) never keeps references on what it no longer
// uses. Nothing is released or re-read for a resource nobody references.
void ChangeInPlace(CResource* resource, const std::function<void()>& change);
