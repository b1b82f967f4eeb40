// The string tables: texts by key in the language chosen, English where a table lacks a key, damaged tables
// logged and dropped, and the player's preferred languages matched to the shipped ones.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/locale/LanguageTags.h"
#include "engine/locale/Strings.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Tables of its own in a temp assets tree, and the errors logged while the test runs.
struct StringsFixture : ::testing::Test {
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path root = fs::temp_directory_path() / ("herd-strings-" + std::to_string(::getpid()));
    std::vector<std::string> errors;
    // The number AddListener gave, needed to remove the listener again.
    int listener = 0;

    StringsFixture() {
        // Clears what a crashed run with the same process id may have left. The tables are written
        // before Strings is reset, so that they are in place whenever it first reads them.
        fs::remove_all(root);
        Write("languages.json", R"([{"tag": "en", "name": "English"}, {"tag": "de", "name": "Deutsch"},
                                    {"tag": "ar", "name": "العربية", "rightToLeft": true}])");
        Write("en.json", R"({"play": "Play again", "cups": "+{0}", "pair": "{0} and {1}", "only.en": "Hi"})");
        // The German table is flawed on purpose: it lacks "only.en", "stray" is no key of English
        // and "bad" is a number. It also swaps the slots of "pair".
        Write("de.json",
              R"({"play": "Nochmal", "cups": "+{0}", "pair": "{1} und {0}", "stray": "x", "bad": 3})");
        Write("ar.json", R"({"play": "العب مجددًا"})");
        Resources::SetAssetsRoot(root);
        Strings::Reset();
        Log::SetQuiet(true);
        // Keeps the errors and passes over lower levels. They still arrive while the log is quiet.
        // The message is a view, so it is copied into a string that lasts as long as the fixture.
        listener = Log::AddListener([this](LogLevel level, std::string_view, std::string_view message) {
            if (level == LogLevel::Error) errors.emplace_back(message);
        });
    }
    ~StringsFixture() override {
        // The listener holds a pointer to this fixture, so it must be gone before the fixture is.
        Log::RemoveListener(listener);
        Log::SetQuiet(false);
        Strings::Reset();
        Resources::Reset();
        fs::remove_all(root);
    }
    // Replaces a file that is already there, so a test can damage one of the tables the
    // constructor wrote.
    void Write(const std::string& name, const std::string& text) {
        fs::create_directories(root / "strings");
        std::ofstream(root / "strings" / name, std::ios::binary) << text;
    }
    // True if some error logged so far contains `part`; errors from earlier steps of the test
    // count too.
    bool Logged(const std::string& part) const {
        for (const auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(StringsFixture, ATextComesInTheLanguageChosenAndEnglishFillsWhatATableLacks) {
    EXPECT_EQ(Strings::language(), "en");
    EXPECT_EQ(Strings::Get("play"), "Play again");
    // Compared for a change and not for a value: the version is there to tell holders of a text
    // that it is out of date.
    const uint64_t before = Strings::version();
    ASSERT_TRUE(Strings::SetLanguage("de"));
    EXPECT_NE(Strings::version(), before) << "texts shown by key must know to read theirs again";
    EXPECT_EQ(Strings::Get("play"), "Nochmal");
    EXPECT_EQ(Strings::Get("only.en"), "Hi");
    EXPECT_TRUE(Logged("strings/de.json")) << "a key the table lacks is named";
    EXPECT_TRUE(Logged("only.en"));
    EXPECT_FALSE(Strings::rightToLeft());
    ASSERT_TRUE(Strings::SetLanguage("AR"));  // tags match whatever their case
    EXPECT_EQ(Strings::language(), "ar");
    EXPECT_TRUE(Strings::rightToLeft());
}

TEST_F(StringsFixture, ADamagedEntryIsLoggedWithItsFileAndLeftOut) {
    ASSERT_TRUE(Strings::SetLanguage("de"));
    EXPECT_TRUE(Logged("strings/de.json: \"stray\" is not a key of strings/en.json"));
    EXPECT_TRUE(Logged("strings/de.json: \"bad\" is not a text"));
    // A dropped entry is gone altogether and cannot be asked for, although the file has a text for
    // it.
    EXPECT_FALSE(Strings::Has("stray"));
    EXPECT_EQ(Strings::Get("play"), "Nochmal") << "the rest of the table still reads";
}

TEST_F(StringsFixture, AnUnknownLanguageOrKeyChangesNothingAndIsLogged) {
    ASSERT_TRUE(Strings::SetLanguage("de"));
    // This language is not in the list, so the call is refused and German stays.
    EXPECT_FALSE(Strings::SetLanguage("tlh"));
    EXPECT_EQ(Strings::language(), "de");
    EXPECT_TRUE(Logged("\"tlh\""));
    EXPECT_EQ(Strings::Get("no.such.key"), "no.such.key") << "the designer sees which key is missing";
    EXPECT_TRUE(Logged("no.such.key"));
}

TEST_F(StringsFixture, ATableThatCannotBeReadLeavesTheGameInEnglish) {
    // The file is cut off in the middle. The fixture has already reset Strings by now, so this
    // works because a language's table is read no sooner than it is chosen.
    Write("de.json", "{\"play\": ");
    // Still succeeds, since the language is in the list; its texts then all come from English.
    ASSERT_TRUE(Strings::SetLanguage("de"));
    EXPECT_EQ(Strings::Get("play"), "Play again");
    EXPECT_TRUE(Logged("de"));
}

TEST_F(StringsFixture, SlotsAreFilledInTheOrderTheTranslationPutsThem) {
    EXPECT_EQ(Strings::Format("cups", {"15"}), "+15");
    ASSERT_TRUE(Strings::SetLanguage("de"));
    // Values go by slot number and not by place: German has "{1} und {0}", so B, value 1, comes
    // first.
    EXPECT_EQ(Strings::Format("pair", {"A", "B"}), "B und A");
    EXPECT_EQ(Strings::Fill("{0}{9}{", {"x"}), "x{9}{") << "a slot with no value and a lone brace stay";
}

TEST_F(StringsFixture, WithoutALanguageListEnglishIsTheOneLanguage) {
    // Removed after the reset in the constructor, so the list is read when it is first asked for.
    fs::remove(root / "strings" / "languages.json");
    ASSERT_EQ(Strings::Languages().size(), 1u);
    EXPECT_EQ(Strings::Languages()[0].tag, "en");
}

TEST(LanguageTags, ThePlayersFirstLanguageThatIsShippedWins) {
    const std::vector<std::string> shipped = {"en", "es", "pt-BR", "zh-Hans", "ar"};
    // The player's languages, most wanted first, and the shipped tag that must be chosen; an empty
    // answer means none fits.
    struct Case {
        std::vector<std::string> preferred;
        std::string expected;
    };
    const Case cases[] = {
        {{"pt_BR"}, "pt-BR"},           // the system's spelling
        {{"pt-PT"}, "pt-BR"},           // the same language from another region
        {{"es-MX", "en"}, "es"},        // the first wanted comes first
        {{"fi", "de", "ar-EG"}, "ar"},  // languages not shipped are passed over
        {{"zh-CN"}, "zh-Hans"},         // region and script differ, the language is the same
        {{"de_DE.UTF-8"}, ""},          // nothing shipped: no answer
        {{}, ""},
    };
    for (const Case& c : cases) {
        // Joins the preferred tags so that a failure shows which row it was.
        std::string wanted;
        for (const auto& p : c.preferred)
            wanted += p + " ";
        EXPECT_EQ(locale::BestMatch(c.preferred, shipped), c.expected) << wanted;
    }
    // The encoding after the dot is dropped, the underscore becomes a hyphen and letters become
    // small, so that tags from different systems can be compared.
    EXPECT_EQ(locale::NormalizeTag("de_DE.UTF-8"), "de-de");
}

}  // namespace
