// Names in every script, end to end: typed on the first launch by an input script, stored exactly as typed,
// and on the next launch drawn on the race's name tag with every letter found in a font (the state dump's
// "texts" counts the letters that would show as boxes).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "RunHerdhop.h"

using app_tests::ReadFile;
using app_tests::RunHerdhop;
using nlohmann::json;

namespace {

// The first launch: accept the policy, clear the generated name, type `name` and confirm it.
std::string NameScript(const std::string& name) {
    std::string script =
        "1.0 click Canvas/Popups/PolicyPopup/Card/Accept\n"
        "2.0 click Canvas/Panels/NamePanel/Card/Name\n";
    for (int i = 0; i < 12; ++i)
        script += std::to_string(2.1 + 0.05 * i) + " key Backspace\n";
    return script + "3.0 text \"" + name + "\"\n3.5 click Canvas/Panels/NamePanel/Card/Confirm\n";
}

struct TempDir {
    TempDir() {
        char pattern[] = "/tmp/herd-names-test-XXXXXX";
        if (mkdtemp(pattern)) path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

}  // namespace

TEST(NamesInEveryScript, AreStoredAsTypedAndDrawnOnTheNameTagWithEveryLetter) {
    const std::string names[] = {
        "Zoë Ørsted",  // Latin with accents
        "小明",        // Chinese
        "さくら",      // Japanese
        "مريم",        // Arabic
        "נועה",        // Hebrew
        "अर्जुन",        // Hindi
        "สมชาย",       // Thai
        "Дарья",       // Cyrillic
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        TempDir dir;
        ASSERT_FALSE(dir.path.empty());
        std::ofstream(dir.path / "names.txt") << NameScript(name);
        const std::string common = "--headless --seed 5 --data-dir '" + dir.path.string() + "' ";
        ASSERT_EQ(
            RunHerdhop(common + "--input '" + (dir.path / "names.txt").string() + "' --seconds 4").status, 0);

        json prefs = json::parse(ReadFile(dir.path / "prefs.json"), nullptr, false);
        ASSERT_TRUE(prefs.is_object() && prefs["user"].is_string());
        json user = json::parse(prefs["user"].get<std::string>(), nullptr, false);
        ASSERT_TRUE(user.is_object());
        EXPECT_EQ(user["name"], name) << "stored byte for byte";

        // The next launch goes straight to a race, with the name over the rider.
        prefs["tutorial"] = 1;
        std::ofstream(dir.path / "prefs.json", std::ios::trunc) << prefs.dump();
        app_tests::RunResult race = RunHerdhop(common + "--seconds 3 --state -");
        ASSERT_EQ(race.status, 0);
        json state = json::parse(race.out, nullptr, false);
        ASSERT_TRUE(state.is_object() && state["texts"].is_array()) << race.out.substr(0, 400);
        int tags = 0;
        for (const json& text : state["texts"])
            if (text["text"] == name &&
                text["path"].get<std::string>().find("NameHub") != std::string::npos) {
                ++tags;
                EXPECT_EQ(text["missingGlyphs"], 0) << text.dump();
            }
        EXPECT_EQ(tags, 1) << state["texts"].dump();
    }
}
