// Every text of the interface in every shipped language: each label that shows a text of the string table
// holds it inside its box, the ones the layout writes and the ones the game writes later (tips, places,
// hints), so a longer translation never runs out of its card or button.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/locale/Strings.h"
#include "engine/settings/PlayerSettings.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "tests/support/HeadlessGame.h"

namespace {

using engine::Strings;
using engine::ui::Text;

// The labels the game writes while it runs, and every key each of them may show.
const std::map<std::string, std::vector<std::string>> kWrittenLater = {
    {"Canvas/Panels/Game/Tip/Text", {"tips.goal", "tips.obstacles", "tips.wild"}},
    {"Canvas/Panels/Game/Place/Text", {"hud.place.1", "hud.place.2", "hud.place.3", "hud.place.4"}},
    {"Canvas/Panels/Game/Countdown/Text", {"countdown.go"}},
    {"Canvas/Panels/Game/FinishBanner/Text",
     {"finish.place.1", "finish.place.2", "finish.place.3", "finish.place.4"}},
    {"Canvas/Panels/Finish/Header/Title",
     {"finish.result", "finish.place.1", "finish.place.2", "finish.place.3", "finish.place.4"}},
    {"Canvas/Panels/Tutorial/Hint/Text",
     {"tutorial.press", "tutorial.hold", "tutorial.release", "tutorial.steer", "tutorial.praise",
      "tutorial.press.keyboard", "tutorial.hold.keyboard", "tutorial.release.keyboard",
      "tutorial.steer.keyboard", "tutorial.press.gamepad", "tutorial.hold.gamepad",
      "tutorial.release.gamepad", "tutorial.steer.gamepad"}},
    {"Canvas/Panels/NamePanel/Card/Hint/Text", {"name.hint", "name.unsupported"}},
    {"Canvas/Settings/Sheet/Card/ReducedMotion/Value/Label", {"settings.on", "settings.off"}},
    {"Canvas/Settings/Sheet/Card/TextSize/Value/Text",
     {"settings.textSize.0", "settings.textSize.1", "settings.textSize.2"}},
    {"Canvas/Settings/Sheet/Card/Language/Value/Text", {"settings.languageSystem"}},
    {"Canvas/Settings/Sheet/Card/Keys/KeyLeap/Value/Label", {"settings.pressAKey"}},
};

struct TextFit : ::testing::Test, test_support::HeadlessGame {
    TextFit() : HeadlessGame("text_fit") {}
    ~TextFit() override { Strings::SetLanguage("en"); }
    void CheckEveryText(const std::string& tag);

    // "" when the label's text fits its rectangle, else what runs over.
    static std::string Overflow(const Text& text) {
        const engine::ui::RectTransform* rt = text.rectTransform();
        if (!rt) return "no rectangle";
        const engine::ui::Rect rect = rt->rect();
        const engine::ui::TextLayout& layout = text.Layout();
        std::string over;
        if (layout.width() > rect.width + 0.5f)
            over += "width " + std::to_string(layout.width()) + " > " + std::to_string(rect.width) + " ";
        if (layout.height() > rect.height + 0.5f)
            over += "height " + std::to_string(layout.height()) + " > " + std::to_string(rect.height) + " ";
        if (text.BreaksAWord()) over += "a word breaks between its letters";
        return over;
    }
    // The label at an object path, shown or hidden.
    static Text* Find(const std::string& path) {
        for (Text* text : engine::World::Current().FindObjectsOfType<Text>(true))
            if (PathOf(text->gameObject()) == path) return text;
        return nullptr;
    }
    static std::string PathOf(const engine::GameObject* go) {
        std::string path = go->name();
        for (engine::Transform* t = go->transform()->parent(); t; t = t->parent())
            path = t->gameObject()->name() + "/" + path;
        return path;
    }
};

TEST_F(TextFit, EveryTextOfTheInterfaceFitsItsBoxInEveryLanguage) {
    Launch({.prefs = R"({"tutorial":1,"user":"{}"})"});
    ASSERT_EQ(RegisterContent(), 3);
    LoadBootScene();
    Frames(3);

    // Each language's own name, as the language row shows it.
    Text* languageName = Find("Canvas/Settings/Sheet/Card/Language/Value/Text");
    ASSERT_NE(languageName, nullptr);
    for (const Strings::Language& language : Strings::Languages()) {
        languageName->SetText(language.name);
        EXPECT_EQ(Overflow(*languageName), "") << language.name;
    }

    // Every language at every text size the settings offer.
    for (int step = 0; step < engine::PlayerSettings::kTextSizes; ++step) {
        engine::PlayerSettings::SetTextSize(step);
        for (const Strings::Language& language : Strings::Languages()) {
            SCOPED_TRACE(language.tag + " at text size " + std::to_string(step));
            CheckEveryText(language.tag);
        }
    }
}

void TextFit::CheckEveryText(const std::string& tag) {
    {
        ASSERT_TRUE(Strings::SetLanguage(tag));
        Frames(1);  // the interface reads its texts again, at the text size set
        int keyed = 0;
        for (Text* text : engine::World::Current().FindObjectsOfType<Text>(true)) {
            if (text->textKey().empty()) continue;
            ++keyed;
            EXPECT_EQ(text->text(), Strings::Get(text->textKey())) << PathOf(text->gameObject());
            const std::string over = Overflow(*text);
            EXPECT_EQ(over, "") << PathOf(text->gameObject()) << " \"" << text->text() << "\"";
        }
        EXPECT_GT(keyed, 15) << "the interface shows its texts by key";
        for (const auto& [path, keys] : kWrittenLater) {
            Text* text = Find(path);
            ASSERT_NE(text, nullptr) << path;
            const std::string before = text->textKey().empty() ? text->text() : "";
            const std::string beforeKey = text->textKey();
            for (const std::string& key : keys) {
                text->SetTextKey(key);
                // A hint naming keys shows the bound ones: measure it with long key names.
                if (text->text().find('{') != std::string::npos)
                    text->SetText(Strings::Format(key, {"Right Shift", "Right Shift", "Right Ctrl"}));
                EXPECT_EQ(Overflow(*text), "") << path << " \"" << text->text() << "\"";
            }
            if (beforeKey.empty())
                text->SetText(before);
            else
                text->SetTextKey(beforeKey);
        }
    }
}

}  // namespace
