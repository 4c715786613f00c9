#include "engine/sound/SoundClasses.h"

#include "engine/sound/EntitySound.h"

namespace {

constexpr ClassProvider kSoundClasses[] = {
    {"CEntitySound", "CEntity", &CEntitySound::StaticClass},
};

}  // namespace

ClassProviderList SoundClassProviders() { return {kSoundClasses, sizeof(kSoundClasses) / sizeof(kSoundClasses[0])}; }
