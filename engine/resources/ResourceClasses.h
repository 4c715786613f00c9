#pragma once

#include "core/reflection/ClassOrder.h"
#include "engine/resources/Resource.h"
#include "engine/resources/ResourceFont.h"
#include "engine/resources/ResourceShape.h"
#include "engine/resources/ResourceSprite.h"
#include "engine/resources/ResourceSprite9.h"
#include "engine/resources/ResourceSpriteAnim.h"
#include "engine/resources/ResourceTemplate.h"
#include "engine/resources/ResourceTexture.h"
#include "engine/sound/ResourceSoundBuffer.h"
#include "engine/sound/ResourceSoundBufferStreamed.h"
#include "engine/sound/ResourceSoundSet.h"
#include "engine/sound/SoundSetItem.h"

// The reflected resource classes, for RegisterClassesInOrder.
ClassProviderList ResourceClassProviders();

// The data file a resource reads (texture, font, sound buffer and template
// files), or none for the classes made only from description files.
const char* ResourceFileName(const CResource* resource);
