// usernames.txt as it may be shipped or edited: the bot names and a fresh board's made-up players are read
// from it without a throw, every name is valid UTF-8 (it goes into the state dump and the stored board), no
// name holds a line feed, every line is a name (a last line without its line end too), and the board made
// from them is stored as text that reads back.

#include <algorithm>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/random/Random.h"
#include "engine/resources/Resources.h"
#include "fuzz/FuzzSupport.h"
#include "game/GameManager.h"
#include "leaderboard/LeaderboardManager.h"

namespace {

using Dustvane::Script::GameManager;
using Dustvane::Script::Leaderboard::LeaderboardData;
using Dustvane::Script::Leaderboard::LeaderboardManager;

struct Boot {
    std::filesystem::path dir = fuzz::Scratch("usernames");
    engine::World world;
    GameManager* game = nullptr;
    Boot() {
        engine::Resources::SetAssetsRoot(dir);
        world.CreateScene(0, "boot");
        game = world.CreateGameObject("GameManager")->AddComponent<GameManager>();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static Boot boot;
    const std::string text = fuzz::Text(data, size);
    fuzz::WriteFile(boot.dir / "usernames.txt", text);

    fuzz::NoThrow("reading the bot names", [&] { boot.game->LoadRandomName(); });
    const auto& names = boot.game->randomNames;
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) +
                         (!text.empty() && text.back() != '\n' ? 1 : 0);
    // One entry more than the lines: the empty one after the last line end, which the draw leaves out.
    FUZZ_CHECK(names.size() == lines + 1, "every line of the file is a bot name");
    for (const std::string& name : names) {
        FUZZ_CHECK(fuzz::IsUtf8(name), "a bot name is valid UTF-8");
        FUZZ_CHECK(name.find('\n') == std::string::npos, "a bot name is one line");
    }
    std::string drawn;
    fuzz::NoThrow("drawing a bot name", [&] { drawn = boot.game->GetRandomName(); });
    FUZZ_CHECK(fuzz::IsUtf8(drawn), "a drawn bot name is valid UTF-8");

    engine::Prefs::DeleteAll();
    engine::Random::Seed(3);
    std::unique_ptr<LeaderboardManager> board;
    fuzz::NoThrow("making a fresh board", [&] { board = std::make_unique<LeaderboardManager>("Me"); });
    for (const auto& user : board->leaderboard.users)
        FUZZ_CHECK(fuzz::IsUtf8(user->userName), "a board name is valid UTF-8");
    FUZZ_CHECK(LeaderboardData::FromJson(engine::Prefs::GetString(LeaderboardManager::kPrefsKey)),
               "the stored board reads back");
    return 0;
}
