// The string tables the game ships: every language has a text for every key of English, with the same slots,
// and no key English does not know.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/locale/Strings.h"
#include "engine/resources/Resources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// With no callback and exceptions turned off, parse gives a discarded value for a missing or
// broken file instead of throwing. The callers' is_object() check then fails with a message that
// names the file.
nlohmann::ordered_json Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return nlohmann::ordered_json::parse(in, nullptr, false);
}

// The "{0}", "{1}" ... a text fills in.
std::multiset<std::string> Slots(const std::string& text) {
    // A multiset, because the count matters and the order does not: "{1} und {0}" matches "{0} and
    // {1}", but a text that uses {0} twice does not match one that uses it once.
    std::multiset<std::string> slots;
    // Written as i + 2 < size() because size() - 2 would wrap round to a huge number for texts
    // shorter than two characters.
    for (size_t i = 0; i + 2 < text.size(); ++i)
        if (text[i] == '{' && text[i + 1] >= '0' && text[i + 1] <= '9' && text[i + 2] == '}')
            slots.insert(text.substr(i, 3));
    return slots;
}

struct ShippedTables : ::testing::Test {
    fs::path strings = fs::path(HERD_TEST_ASSETS_DIR) / "strings";
    // Points Resources at the shipped assets and makes Strings start afresh, so that it reads its
    // tables from there and not from a folder an earlier test used.
    ShippedTables() {
        Resources::SetAssetsRoot(HERD_TEST_ASSETS_DIR);
        Strings::Reset();
    }
    ~ShippedTables() override {
        Strings::Reset();
        Resources::Reset();
    }
};

TEST_F(ShippedTables, EveryLanguageHasEveryTextWithTheSameSlots) {
    // The tables are read straight from their files. Strings fills a missing text with the English
    // one, which would hide the very gaps this test looks for.
    const nlohmann::ordered_json english = Read(strings / "en.json");
    ASSERT_TRUE(english.is_object()) << "strings/en.json is not an object";
    // Without a language the loop below would check nothing and the test would pass.
    ASSERT_GE(Strings::Languages().size(), 1u);
    for (const Strings::Language& language : Strings::Languages()) {
        // Adds the language's tag to each failure inside the loop, as most messages name just the
        // key.
        SCOPED_TRACE(language.tag);
        const nlohmann::ordered_json table = Read(strings / (language.tag + ".json"));
        ASSERT_TRUE(table.is_object()) << "strings/" << language.tag << ".json cannot be read";
        EXPECT_FALSE(language.name.empty());
        for (const auto& [key, text] : english.items()) {
            ASSERT_TRUE(text.is_string()) << key;
            if (!table.contains(key)) {
                // Reports and goes on, so that one run lists every missing text; an ASSERT would
                // stop at the first.
                ADD_FAILURE() << "no text for \"" << key << "\"";
                continue;
            }
            ASSERT_TRUE(table[key].is_string()) << key;
            const std::string translated = table[key].get<std::string>();
            EXPECT_FALSE(translated.empty()) << key;
            EXPECT_EQ(Slots(translated), Slots(text.get<std::string>())) << key << ": " << translated;
            EXPECT_TRUE(translated.find_first_of(" \n") != 0 && translated.back() != ' ')
                << key << " has spaces at its ends: \"" << translated << "\"";
        }
        // The other direction: a key English lacks, such as one misspelt or left behind after a
        // rename.
        for (const auto& [key, text] : table.items())
            EXPECT_TRUE(english.contains(key)) << "\"" << key << "\" is not a key of English";
    }
}

TEST_F(ShippedTables, EveryLanguageCanBeChosen) {
    for (const Strings::Language& language : Strings::Languages()) {
        // Choosing a language must work with the tag just as the list spells it, and language()
        // must give that spelling back.
        EXPECT_TRUE(Strings::SetLanguage(language.tag)) << language.tag;
        EXPECT_EQ(Strings::language(), language.tag);
    }
}

}  // namespace
