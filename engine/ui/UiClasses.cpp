#include "engine/ui/UiClasses.h"

#include "engine/ui/EntityButton.h"
#include "engine/ui/EntityUI.h"
#include "engine/ui/EntityUIAction.h"
#include "engine/ui/EntityUIListView.h"

namespace {

// Parents before children: classes register in this order.
constexpr ClassProvider kUiClasses[] = {
    {"CEntityUI", "CEntity", &CEntityUI::StaticClass},
    {"CEntityUIAction", "CEntity", &CEntityUIAction::StaticClass},
    {"CEntityButton", "CEntityUI", &CEntityButton::StaticClass},
    {"CEntityUIListView", "CEntityUI", &CEntityUIListView::StaticClass},
};

}  // namespace

ClassProviderList UiClassProviders() { return {kUiClasses, sizeof(kUiClasses) / sizeof(kUiClasses[0])}; }
