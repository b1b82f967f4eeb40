/*
 * Serves texts by key from JSON tables, in one chosen language with English behind it. The state
 * sits in the one State that S returns, and queries for languages and texts go through Load first,
 * so the tables are read on first use and again when the assets root changes. SetLanguage swaps
 * the shown table while the English one stays; a switch or a reload raises version, which tells a
 * caller that texts it holds may be out of date. Get hands out references into this state, so they
 * last only until the table behind them is replaced.
 */
#include "engine/locale/Strings.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "engine/locale/LanguageTags.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

using locale::NormalizeTag;

constexpr const char* kTag = "Strings";
constexpr const char* kEnglish = "en";

using Table = std::map<std::string, std::string, std::less<>>;

struct State {
    bool loaded = false;
    std::filesystem::path root;  // the assets root the tables were read from
    std::vector<Strings::Language> languages;
    Table english;
    Table shown;  // the language shown; empty for English
    std::string language = kEnglish;
    bool rightToLeft = false;
    uint64_t version = 1;
    std::set<std::string, std::less<>> missingLogged;
    std::set<std::string, std::less<>> unknown;  // keys no table has: Get hands back the key itself
};

State& S() {
    static State state;
    return state;
}

std::string FileOf(std::string_view tag) {
    return "strings/" + std::string(tag) + ".json";
}

// One table; `reference` (when given) is English, whose keys are the only ones a translation may hold.
Table ReadTable(std::string_view tag, const Table* reference) {
    Table table;
    std::optional<nlohmann::ordered_json> json = Resources::LoadJson("strings/" + std::string(tag));
    if (!json) return table;  // Resources has logged why
    if (!json->is_object()) {
        Log::Error(kTag, FileOf(tag) + ": not an object of keys and texts; the table is left out");
        return table;
    }
    for (const auto& [key, value] : json->items()) {
        if (!value.is_string()) {
            Log::Error(kTag, FileOf(tag) + ": \"" + key + "\" is not a text; it is left out");
            continue;
        }
        // The reference is null while English itself is read. For a translation this keeps out
        // keys that Has, which asks only the English table, would deny.
        if (reference && !reference->count(key)) {
            Log::Error(kTag, FileOf(tag) + ": \"" + key + "\" is not a key of " + FileOf(kEnglish) +
                                 "; it is left out");
            continue;
        }
        table.emplace(key, value.get<std::string>());
    }
    return table;
}

std::vector<Strings::Language> ReadLanguages() {
    std::vector<Strings::Language> list;
    const std::string file = "strings/languages.json";
    if (std::optional<nlohmann::ordered_json> json = Resources::LoadJson("strings/languages")) {
        if (!json->is_array()) Log::Error(kTag, file + ": not a list of languages");
        for (size_t i = 0; json->is_array() && i < json->size(); ++i) {
            const auto& entry = (*json)[i];
            const std::string where = file + ": entry " + std::to_string(i);
            if (!entry.is_object() || !entry.contains("tag") || !entry["tag"].is_string() ||
                entry["tag"].get<std::string>().empty()) {
                Log::Error(kTag, where + " has no \"tag\"; it is left out");
                continue;
            }
            Strings::Language language;
            language.tag = entry["tag"].get<std::string>();
            // The tag stands in as the name, so an entry with a bad name is logged but stays in
            // the list.
            language.name = language.tag;
            if (entry.contains("name") && entry["name"].is_string())
                language.name = entry["name"].get<std::string>();
            else
                Log::Error(kTag, where + " (\"" + language.tag + "\"): \"name\" is not a text");
            if (entry.contains("rightToLeft")) {
                if (entry["rightToLeft"].is_boolean())
                    language.rightToLeft = entry["rightToLeft"].get<bool>();
                else
                    Log::Error(kTag,
                               where + " (\"" + language.tag + "\"): \"rightToLeft\" is not true or false");
            }
            bool taken = false;
            // Compared in normal form because Find matches that way: after pt-BR, an entry pt_br
            // could never be reached by its tag.
            for (const auto& known : list)
                taken = taken || NormalizeTag(known.tag) == NormalizeTag(language.tag);
            if (taken) {
                Log::Error(kTag,
                           where + ": \"" + language.tag + "\" is listed twice; the second is left out");
                continue;
            }
            list.push_back(std::move(language));
        }
    }
    bool hasEnglish = false;
    for (const auto& language : list)
        hasEnglish = hasEnglish || language.tag == kEnglish;
    // English is what Load and Pick fall back to, so it must be in the list even when the file is
    // missing or leaves it out.
    if (!hasEnglish) list.insert(list.begin(), Strings::Language{kEnglish, "English", false});
    return list;
}

// The tables, read again when the assets root moved (a test's own assets): the language chosen stays when it
// is still shipped there.
void Load() {
    State& s = S();
    if (s.loaded && s.root == Resources::assetsRoot()) return;
    // Set whatever comes of the reading below, so a missing file is not tried again on every
    // query.
    s.loaded = true;
    s.root = Resources::assetsRoot();
    s.languages = ReadLanguages();
    s.english = ReadTable(kEnglish, nullptr);
    s.shown.clear();
    s.unknown.clear();
    s.missingLogged.clear();
    bool shipped = false;
    for (const auto& language : s.languages)
        if (language.tag == s.language) {
            shipped = true;
            s.rightToLeft = language.rightToLeft;
        }
    if (!shipped) s.language = kEnglish, s.rightToLeft = false;
    // English has to be read by now: ReadTable drops each key that s.english lacks, and an empty
    // table would drop them all.
    if (s.language != kEnglish) s.shown = ReadTable(s.language, &s.english);
    ++s.version;
}

const Strings::Language* Find(std::string_view tag) {
    Load();
    const std::string wanted = NormalizeTag(tag);
    for (const auto& language : S().languages)
        if (NormalizeTag(language.tag) == wanted) return &language;
    return nullptr;
}

}  // namespace

const std::vector<Strings::Language>& Strings::Languages() {
    Load();
    return S().languages;
}

bool Strings::IsShipped(std::string_view tag) {
    return Find(tag) != nullptr;
}

bool Strings::SetLanguage(std::string_view tag) {
    const Language* language = Find(tag);
    if (!language) {
        Log::Error(kTag,
                   "no language \"" + std::string(tag) + "\" is shipped; the texts stay in " + S().language);
        return false;
    }
    State& s = S();
    if (language->tag == s.language) return true;
    s.language = language->tag;
    s.rightToLeft = language->rightToLeft;
    s.shown = language->tag == kEnglish ? Table{} : ReadTable(language->tag, &s.english);
    // These keys were missing from the language just left; clearing them lets the new one report
    // its own gaps. The unknown keys stay, as they depend on the English table alone.
    s.missingLogged.clear();
    ++s.version;
    Log::Info(kTag, "texts in " + language->name + " (" + language->tag + ")");
    return true;
}

const std::string& Strings::language() {
    Load();
    return S().language;
}

bool Strings::rightToLeft() {
    Load();
    return S().rightToLeft;
}

uint64_t Strings::version() {
    Load();
    return S().version;
}

// Tries the shown table, then English, then falls back to the key itself, so a caller gets a
// string for any key. A gap in a translation is logged once per key, not at each call.
const std::string& Strings::Get(std::string_view key) {
    Load();
    State& s = S();
    if (s.language != kEnglish) {
        if (auto it = s.shown.find(key); it != s.shown.end()) return it->second;
    }
    if (auto it = s.english.find(key); it != s.english.end()) {
        if (s.language != kEnglish && !s.missingLogged.count(key)) {
            s.missingLogged.emplace(key);
            Log::Error(kTag,
                       FileOf(s.language) + ": no text for \"" + std::string(key) + "\"; English shows");
        }
        return it->second;
    }
    // A set's elements never move, so the reference returned stays good as other unknown keys are
    // added. A key asked for again finds its first entry and is not logged twice.
    auto [it, added] = s.unknown.emplace(key);
    if (added) Log::Error(kTag, FileOf(kEnglish) + ": no key \"" + std::string(key) + "\"; the key shows");
    return *it;
}

bool Strings::Has(std::string_view key) {
    Load();
    return S().english.count(key) > 0;
}

// Replaces {0} to {9} with the argument of that number. Anything else is copied as it stands,
// including {10} and a number with no argument: {0}/{1} filled with 3 alone gives 3/{1}. Inserted
// text is not scanned again, so a placeholder inside an argument is kept.
std::string Strings::Fill(std::string_view text, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{' && i + 2 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9' &&
            text[i + 2] == '}') {
            const size_t index = static_cast<size_t>(text[i + 1] - '0');
            if (index < args.size()) {
                out.append(*(args.begin() + index));
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string Strings::Format(std::string_view key, std::initializer_list<std::string_view> args) {
    return Fill(Get(key), args);
}

// Returns a tag as the list spells it, ready for SetLanguage, without switching to it; an empty
// preferred list or no match gives en.
std::string Strings::Pick(const std::vector<std::string>& preferred) {
    std::vector<std::string> shipped;
    for (const auto& language : Languages())
        shipped.push_back(language.tag);
    std::string best = locale::BestMatch(preferred, shipped);
    return best.empty() ? kEnglish : best;
}

// Back to English with nothing loaded, so the next query reads the tables anew. References handed
// out by Get and Languages must not be used past this call.
void Strings::Reset() {
    S() = State();
}

}  // namespace engine
