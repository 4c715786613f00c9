#pragma once

#include "core/GrowableArray.h"
#include "engine/resources/Resource.h"
#include "engine/sound/SoundSetItem.h"

// A weighted choice of sound buffers, filled by description files, so that one
// event plays one sound of a group at a random volume and pitch. The
// transitions of its counts are passed to the buffer of every item.
class CResourceSoundSet : public CResource {
  VG_REFLECTED_CLASS(CResourceSoundSet)

 public:
  ~CResourceSoundSet() override;

  void Load() override;
  void Unload() override;
  void Upload() override;
  void Unupload() override;

  // An item drawn by weight; none without items. When the weights give no
  // choice (none positive) the last item is taken.
  CSoundSetItem* PickItem() const;
  // Plays a picked item at its drawn volume times volume and its drawn pitch
  // times pitch, released when it ends. False without items or when the picked
  // item has no buffer; true when the sound system refused the sound.
  bool PlayRandomItem(float volume, int channel, float pitch) const;

  GrowableArray<CSoundSetItem*> m_sounds;

 private:
  static void Declare(ClassDescriptor& descriptor);
  template <typename Call>
  void ForEachBuffer(Call call);
};
