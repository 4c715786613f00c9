#pragma once

#include <cstdint>

#include "core/reflection/Object.h"
#include "core/reflection/OwnedText.h"

// The base of every named resource. Two reference counts decide what is in
// memory: the Load that takes the load count from 0 to 1 reads the data, the
// Unload back to 0 frees it; the Upload from 0 to 1 creates the device copy,
// the Unupload back to 0 deletes it. Subclasses do their work on those
// transitions and keep the counting of this class.
class CResource : public CObject {
  VG_REFLECTED_CLASS(CResource)

 public:
  CResource() = default;
  ~CResource() override = default;

  virtual const char* GetName() const { return name.CStr(); }
  // Same as GetName; the shutdown report uses this one.
  virtual const char* GetReportName() const { return name.CStr(); }
  virtual void SetName(const char* newName) { name.Set(newName); }
  virtual void Load();
  virtual void Unload();
  virtual void Upload();
  virtual void Unupload();
  // The part of the next first Upload that needs no device (a texture's
  // mip-map levels), done ahead by a loader thread after the Load so that the
  // upload on the main thread only hands the data over. Nothing by default.
  virtual void PrepareUpload() {}
  // Bytes held in main memory and by the device copy.
  virtual uint64_t GetMemorySize() const { return 16; }
  virtual uint64_t GetDeviceMemorySize() const { return 0; }

  int32_t LoadCount() const { return loadCount; }
  int32_t UploadCount() const { return uploadCount; }
  // True the first time only: a fault a draw finds with this resource (drawn
  // before its upload) is logged once, not in every frame.
  bool FirstDrawWarning() const {
    if (drawWarningLogged) return false;
    drawWarningLogged = true;
    return true;
  }

 protected:
  // The counting part of the four operations. CountLoad and CountUpload return
  // true on the 0 -> 1 transition, CountUnload and CountUnupload on 1 -> 0. A drop
  // below 0 is refused with a log line (the count stays 0), so an unbalanced
  // release can never make the next Load skip its read.
  bool CountLoad() { return ++loadCount == 1; }
  bool CountUnload();
  bool CountUpload() { return ++uploadCount == 1; }
  bool CountUnupload();

 private:
  int32_t loadCount = 0;
  int32_t uploadCount = 0;
  mutable bool drawWarningLogged = false;
  OwnedText name;
};
