#pragma once
// LanguageTags: BCP 47 language tags as the system and the browser give them ("pt_BR", "zh-Hans-CN", "en-GB")
// matched against the languages the game ships. A player's list of preferred languages is tried in order:
// the first one shipped exactly wins, else the first whose language (the part before the region) is shipped
// ("pt-PT" reads pt-BR, "es-MX" reads es); with no match at all the game speaks English.

#include <string>
#include <string_view>
#include <vector>

namespace engine::locale {

// Lower case, '-' between parts ("pt_BR" -> "pt-br").
std::string NormalizeTag(std::string_view tag);
// The part before the first '-' of a normalised tag ("zh-hans-cn" -> "zh").
std::string_view PrimaryLanguage(std::string_view normalizedTag);
// The shipped tag (as `shipped` spells it) that best serves `preferred`; "" when none does.
std::string BestMatch(const std::vector<std::string>& preferred, const std::vector<std::string>& shipped);
// The system's preferred languages, most wanted first (SDL: the desktop's locale settings, the browser's
// navigator.languages); empty when the system says nothing.
std::vector<std::string> SystemPreferredLanguages();

}  // namespace engine::locale
