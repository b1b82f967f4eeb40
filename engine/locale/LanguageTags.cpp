/*
 * Finds which shipped language suits a player. Both sides are compared through NormalizeTag, so
 * case, underscores and suffixes such as .UTF-8 make no difference, but the answer keeps the
 * shipped spelling.
 */
#include "engine/locale/LanguageTags.h"

#include <SDL_locale.h>

namespace engine::locale {

std::string NormalizeTag(std::string_view tag) {
    std::string out;
    out.reserve(tag.size());
    for (char c : tag) {
        if (c == '_') c = '-';
        if (c == '.' || c == '@')
            break;  // "de_DE.UTF-8", "sr@latin": the encoding and variant say no language
        out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return out;
}

std::string_view PrimaryLanguage(std::string_view normalizedTag) {
    return normalizedTag.substr(0, normalizedTag.find('-'));
}

std::string BestMatch(const std::vector<std::string>& preferred, const std::vector<std::string>& shipped) {
    std::vector<std::string> normalized;
    normalized.reserve(shipped.size());
    for (const std::string& tag : shipped)
        normalized.push_back(NormalizeTag(tag));
    for (const std::string& wanted : preferred) {
        const std::string tag = NormalizeTag(wanted);
        if (tag.empty()) continue;
        // Both passes run for one wanted tag before the next is tried: with pt-PT then en wanted
        // and en and pt-BR shipped, pt-BR wins although en matches exactly.
        for (size_t i = 0; i < shipped.size(); ++i)
            if (normalized[i] == tag) return shipped[i];
        for (size_t i = 0; i < shipped.size(); ++i)
            if (PrimaryLanguage(normalized[i]) == PrimaryLanguage(tag)) return shipped[i];
    }
    return "";
}

std::vector<std::string> SystemPreferredLanguages() {
    std::vector<std::string> tags;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return tags;
    // The list ends with an entry whose language is null. Its strings are copied into tags before
    // SDL_free releases them.
    for (const SDL_Locale* l = locales; l->language; ++l) {
        std::string tag = l->language;
        if (l->country) tag.append("-").append(l->country);
        tags.push_back(std::move(tag));
    }
    SDL_free(locales);
    return tags;
}

}  // namespace engine::locale
