#include "engine/text/TextClasses.h"

#include "engine/text/EntityText.h"

namespace {

constexpr ClassProvider kTextClasses[] = {
    {"CEntityText", "CEntityRenderable", &CEntityText::StaticClass},
};

}  // namespace

ClassProviderList TextClassProviders() { return {kTextClasses, sizeof(kTextClasses) / sizeof(kTextClasses[0])}; }
