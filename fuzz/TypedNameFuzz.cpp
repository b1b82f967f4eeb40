// A name as the player types it (bytes from the platform's text input, or an input script's `text`): the
// name field keeps valid UTF-8 without control characters, the name panel's checks and the profile and the
// board store it without a throw, and the stored profile and board read back with the name unchanged.

#include <cstdlib>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "fuzz/FuzzSupport.h"
#include "hud/NamePanel.h"
#include "leaderboard/LeaderboardData.h"
#include "profile/UserModel.h"

namespace {

using Dustvane::Script::Leaderboard::BoardUser;
using Dustvane::Script::Leaderboard::LeaderboardData;

struct Field {
    engine::World world;
    engine::ui::InputField* field = nullptr;
    Field() {
        // The font of the build's assets, so the panel's check asks real glyphs.
        setenv("HERDHOP_ASSETS", HERD_FUZZ_ASSETS_DIR, 0);
        world.CreateScene(0, "name");
        engine::GameObject* canvas = world.CreateGameObject("Canvas");
        canvas->AddComponent<engine::ui::RectTransform>();
        canvas->AddComponent<engine::ui::Canvas>();
        engine::GameObject* go = world.CreateGameObject("NameField", canvas->transform());
        go->AddComponent<engine::ui::RectTransform>();
        field = go->AddComponent<engine::ui::InputField>();
        field->SetCharacterLimit(16);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static Field f;
    f.field->SetText("");
    // The first byte says how many backspaces come with the text.
    const int backspaces = size ? data[0] % 4 : 0;
    const std::string typed = size ? fuzz::Text(data + 1, size - 1) : std::string();
    fuzz::NoThrow("typing", [&] {
        engine::ui::TextInputState input;
        input.text = typed;
        f.field->ProcessInput(input);
        for (int i = 0; i < backspaces; ++i) {
            engine::ui::TextInputState back;
            back.backspace = true;
            f.field->ProcessInput(back);
        }
    });
    const std::string name = f.field->text();
    FUZZ_CHECK(fuzz::IsUtf8(name), "the field holds valid UTF-8");
    for (unsigned char c : name)
        FUZZ_CHECK(c >= 0x20 && c != 0x7F, "the field holds no control characters");

    fuzz::NoThrow("checking the name",
                  [&] { (void)NamePanel::CanShow(name), (void)NamePanel::IsBlank(name); });
    UserModel profile;
    profile.name = name;
    std::string stored;
    fuzz::NoThrow("storing the profile", [&] { stored = profile.ToJson(); });
    auto back = UserModel::FromJson(stored);
    FUZZ_CHECK(back && back->name == name, "the stored profile reads back with the name");

    LeaderboardData board;
    auto row = std::make_shared<BoardUser>();
    row->id = BoardUser::kSelfId;
    row->userName = name;
    board.users.push_back(row);
    fuzz::NoThrow("storing the board", [&] { stored = board.ToJson(); });
    auto boardBack = LeaderboardData::FromJson(stored);
    FUZZ_CHECK(boardBack && boardBack->users.size() == 1 && boardBack->users[0]->userName == name,
               "the stored board reads back with the name");
    return 0;
}
