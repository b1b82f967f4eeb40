#pragma once
// Strings: every text the player reads, looked up by key in the string table of the player's language.
//
// The tables are JSON files under the assets' strings/ folder: languages.json lists the shipped languages in
// the order a language picker shows them ({"tag", "name" in the language itself, "rightToLeft"}), and each
// <tag>.json is one flat object from key to text. English (en.json) is the reference: it holds every key, and
// a key a table lacks is read from it (with one error naming the table and the key). A text may carry
// numbered slots, "{0}", "{1}", filled by Format.
//
// Content problems are logged with the file and the field and dropped: a table that cannot be read leaves the
// game in English, a value that is not a string or a key English does not have is left out.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Strings {
  public:
    struct Language {
        std::string tag;   // "en", "pt-BR", "zh-Hans"
        std::string name;  // in the language itself: "Deutsch", "日本語"
        bool rightToLeft = false;
    };

    // The shipped languages, read once from strings/languages.json (English alone when it cannot be read).
    static const std::vector<Language>& Languages();
    static bool IsShipped(std::string_view tag);

    // Switches every text to the language `tag` (as Languages spells it). An unknown tag is logged and
    // changes nothing; false then.
    static bool SetLanguage(std::string_view tag);
    // The language shown now.
    static const std::string& language();
    static bool rightToLeft();
    // Moves on whenever the language changes, so texts shown by key can read theirs again.
    static uint64_t version();

    // The text of `key` in the language shown. A key no table has is logged once and comes back as itself,
    // so a designer sees which one is missing.
    static const std::string& Get(std::string_view key);
    static bool Has(std::string_view key);
    // Get with "{0}", "{1}" ... replaced by `args` in order.
    static std::string Format(std::string_view key, std::initializer_list<std::string_view> args);
    static std::string Fill(std::string_view text, std::initializer_list<std::string_view> args);

    // The best shipped language for a list of preferred tags (the system's, most wanted first): "en" when
    // none is shipped.
    static std::string Pick(const std::vector<std::string>& preferred);

    // Back to English with the tables read again on next use (tests).
    static void Reset();
};

}  // namespace engine
