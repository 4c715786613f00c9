#pragma once

class CEntity;

// What a screen needs of the template resources, by template name: the
// resource's load and upload counts, and new instances of its tree.
class SceneTemplateSource {
 public:
  virtual ~SceneTemplateSource() = default;
  // Load and Unload may run on the background loader thread.
  virtual void Load(const char* name) = 0;
  virtual void Unload(const char* name) = 0;
  virtual void Upload(const char* name) = 0;
  virtual void Unupload(const char* name) = 0;
  // After Load, on the same thread: the device-free part of the first upload
  // (mip-map levels), so that Upload on the main thread only hands data over.
  virtual void PrepareUpload(const char* /*name*/) {}
  // A new instance of the template's tree, started and not attached; null when
  // the template is missing or fails to load.
  virtual CEntity* Instantiate(const char* name) = 0;
  // Whether a template of that name is known, loaded or not (none by default).
  virtual bool Exists(const char* /*name*/) { return false; }
};
