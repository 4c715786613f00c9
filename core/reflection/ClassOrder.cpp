#include "core/reflection/ClassOrder.h"

#include "core/LogSystem.h"
#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/MetaMgr.h"
#include "core/reflection/Object.h"

namespace {

constexpr ClassProvider kCoreClasses[] = {
    {"CObject", nullptr, &CObject::StaticClass},
};

}  // namespace

ClassProviderList CoreClassProviders() { return {kCoreClasses, sizeof(kCoreClasses) / sizeof(kCoreClasses[0])}; }

uint32_t RegisterClassesInOrder(std::initializer_list<ClassProviderList> lists) {
  Log(kLogResource, kLogVerbose, "Meta: Register Classes...\n");
  MetaMgr& meta = MetaMgr::Instance();
  uint32_t registered = 0;
  for (const ClassProviderList& list : lists)
    for (uint32_t i = 0; i < list.count; ++i) {
      const ClassProvider& provider = list.providers[i];
      if (provider.parent && !meta.FindClass(provider.parent)) {
        Log(kLogCore, kLogError, "Meta: class '%s' comes before its parent '%s'\n", provider.name, provider.parent);
        continue;
      }
      meta.RegisterClass(provider.descriptor(), provider.parent);
      ++registered;
    }
  return registered;
}
