#pragma once

#include <string>
#include <vector>

// What one template file's text shows that instancing it does not: the text
// reads to its end, every value is quoted, uids are unique and in range, the
// root is unnamed and parents form no loop, curves are well formed and animate
// properties the target has, every class exists (entries are entities, nested
// blocks the kinds their keys hold), and a paused controller's curves start at
// the values the template writes. vgtool check-data runs it on every template
// besides its checks with the engine (missing resources, language keys,
// unresolved references).
// Returns one line per finding; empty when the file is sound.
std::vector<std::string> CheckTemplateText(const std::string& text);

// The settings the code waits for on the screens it drives, as the text writes
// them: the fade visuals, the intro screen and the main menu (by template name):
// markers, pausing, looping, "." notifications and the menu camera's track.
// Other names have none.
std::vector<std::string> CheckScreenRules(const std::string& templateName, const std::string& text);
