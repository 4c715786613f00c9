/*
 * Fills an information panel from the language table as it opens. The panel name is the one shared
 * input: Key builds each text key from it, and ShowPicture the sprite name.
 */
#include "game/screens/InfoState.h"

#include <algorithm>

#include "core/KeyValues.h"
#include "core/LogSystem.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/EntityQueries.h"
#include "engine/scene/UiVariables.h"
#include "engine/sprites/EntitySprite.h"
#include "engine/text/EntityText.h"
#include "engine/text/TextLocalizer.h"

namespace {

constexpr int32_t kAdditiveBlend = 3;

}  // namespace

InfoState::InfoState(ScreenContext& context) : PopupState(context.menu, "info", "menu_info"), context(context) {}

// Kind "name" and panel "moon" give "#info_name_moon#".
std::string InfoState::Key(const char* kind) const { return std::string("#info_") + kind + "_" + panel + "#"; }

void InfoState::SetText(const char* path, const std::string& text) const {
  CEntity* found = Content() ? FindByPath(Content(), path) : nullptr;
  if (auto* entity = ObjectCast<CEntityText>(found)) entity->m_string.Set(text.c_str());
}

void InfoState::OnEnter() {
  PopupState::OnEnter();
  const char* named = UiVariables().GetString("menu/info/panel");
  // An unset or empty variable leaves the panel set earlier, by SetPanel or a previous opening.
  if (named && *named) panel = named;
  Log(kLogGame, kLogInfo, "Info: panel '%s'\n", panel.c_str());
  const std::string nameKey = Key("name");
  // The title is looked up here, unlike the other texts, which are set as keys, because its line
  // breaks must become spaces. Without a translation the key itself is shown.
  const char* localized = LocalizeText(nameKey.c_str());
  std::string title = localized ? localized : nameKey;
  std::replace(title.begin(), title.end(), '\n', ' ');
  SetText("*/title", title);
  SetText("*/data", Key("data"));
  SetText("*/desc", Key("desc"));
  SetText("*/credits", Key("credits"));
  ShowPicture();
  // Calling an empty std::function throws, hence the test.
  if (context.analyticsEvent) context.analyticsEvent("info", panel.c_str());
}

void InfoState::ShowPicture() const {
  auto* picture = Content() ? ObjectCast<CEntitySprite>(FindByPath(Content(), "*/picture")) : nullptr;
  if (!picture) return;
  // Cleared before the lookup, so a panel without a sprite does not show the previous panel's
  // picture.
  picture->m_diffuseSprite.Reset();
  const std::string spriteName = "menu_info_" + panel;
  TResourceManager<CResourceSprite>* sprites = ResourceRegistry::Instance().Sprites();
  CResourceSprite* sprite = sprites ? sprites->FindTyped(spriteName.c_str()) : nullptr;
  if (!sprite) {
    Log(kLogGame, kLogVerbose, "Info: no picture '%s'\n", spriteName.c_str());
    return;
  }
  picture->m_diffuseSprite.SetAcquired(sprite);
  // The blend mode is also chosen in the language table: the text "add" under the panel's "mode"
  // key selects additive blending.
  const std::string modeKey = Key("mode");
  const char* mode = LocalizeText(modeKey.c_str());
  if (mode && std::string(mode) == "add") picture->m_blendMode = kAdditiveBlend;
}
