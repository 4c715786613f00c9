#include "engine/platform/TypedText.h"

#include "engine/platform/KeyCodes.h"
#include "engine/platform/PlatformListener.h"

namespace {

bool IsTypable(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' '; }

}  // namespace

void TypedText::OnCharacter(int character, PlatformListener& listener) {
  listener.KeyUp(character);
  switch (character) {
    case kKeyEnter:
      listener.TextEntered();
      text.clear();
      return;
    case kKeyBackspace:
      if (!text.empty()) {
        text.pop_back();
        listener.TextChanged(text.c_str());
      }
      return;
    case kKeyEscape:
      text.clear();
      listener.TextChanged(nullptr);
      return;
    default: break;
  }
  if (!IsTypable(character) || text.size() >= kMaxLength) return;
  text.push_back(character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a')
                                                      : static_cast<char>(character));
  listener.TextChanged(text.c_str());
}
