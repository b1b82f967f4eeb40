// The resource store: files by extension-less path, templates built once per World, and async loads that
// complete on a later frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "tests/support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Runs the static Resources store against a small assets tree written to a temporary folder. The
// fixture resets the store, points it at that tree and registers one template whose builder counts
// its runs, so tests can tell a cached template from a rebuilt one. Text, JSON and templates load
// at once, while async requests finish in Resources::Update on a later frame, which Frame steps
// through. The last two tests work without the fixture: one checks how the root folder is chosen,
// the other the shipped name list.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A small assets tree of its own, a World, and a frame counter.
struct ResourcesFixture : ::testing::Test {
    // The process id keeps test processes that run at the same time out of each other's files.
    fs::path root = test_support::ProcessTempFolder().path() / ("herd-assets-" + std::to_string(::getpid()));
    // Held by pointer so that a test can drop the world and make another; the template builder
    // reaches it through World::Current().
    std::unique_ptr<World> world = std::make_unique<World>();
    int builds = 0;

    ResourcesFixture() {
        Time::Reset();
        Resources::Reset();
        // Files left by an earlier test would change which paths are found.
        fs::remove_all(root);
        // Mixed line ends and a blank line, so trimming or converting the text would show.
        WriteFile(root / "usernames.txt", "Ava\r\nBo\n\nCy\n");
        WriteFile(root / "settings.json", R"({"targetFps":60,"rideTime":4.5})");
        WriteFile(root / "levels" / "1.json", R"({"length":800})");
        WriteFile(root / "broken.json", "{\"a\": 1,\n \"b\": }");
        Resources::SetAssetsRoot(root);
        // The builder captures the fixture, so the registration must not outlive it; the
        // destructor's Reset sees to that.
        Resources::RegisterTemplate("Levels/1", [this] {
            ++builds;
            return World::Current().CreateTemplate("Level1");
        });
    }
    // The store is reset first, while the world that owns the cached templates still exists.
    ~ResourcesFixture() override {
        Resources::Reset();
        world.reset();
        fs::remove_all(root);
    }
    // The clock moves before Update, because a request completes only in a later frame than the
    // one it was made in.
    void Frame() {
        Time::BeginFrame(1.0f / 60.0f);
        Resources::Update();
    }
};

TEST_F(ResourcesFixture, TextComesBackAsStored) {
    EXPECT_EQ(Resources::LoadText("usernames"), "Ava\r\nBo\n\nCy\n");
    EXPECT_EQ(Resources::LoadText("settings"), R"({"targetFps":60,"rideTime":4.5})") << ".json is text too";
}

TEST_F(ResourcesFixture, FirstDirectoryIsFoundInLowerCaseButExactPathWins) {
    // The tree holds levels/1.json, so this finds the file only through the lower-case form of the
    // first directory.
    auto level = Resources::LoadJson("Levels/1");
    ASSERT_TRUE(level);
    EXPECT_EQ((*level)["length"], 800);

    // With both spellings on disk the exact one must win: the length is now 5 and no longer 800.
    WriteFile(root / "Levels" / "1.json", R"({"length":5})");
    EXPECT_EQ((*Resources::LoadJson("Levels/1"))["length"], 5);
    EXPECT_FALSE(Resources::LoadJson("levels/1/")) << "only the first directory is case-tolerant";
}

TEST_F(ResourcesFixture, JsonKeepsFieldOrder) {
    auto settings = Resources::LoadJson("settings");
    ASSERT_TRUE(settings);
    // Sorted by name, rideTime would come first, so equal text proves that the file's order is
    // kept.
    EXPECT_EQ(settings->dump(), R"({"targetFps":60,"rideTime":4.5})");
}

// A data file of a hundred thousand members reads in time linear in its size (minutes when each member was
// looked for among those before it; CTest's timeout stands guard), in its order; a member given twice is
// read from its first and named in the log.
TEST_F(ResourcesFixture, AFileOfManyMembersReadsInLinearTimeAndRepeatsAreNamed) {
    std::string text = "{";
    for (int i = 0; i < 100000; ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    // The repeated k7 carries -1, so reading 7 below shows that the first value counts. The size
    // stays at 100000 and does not become 100001.
    text += R"(,"k7":-1})";
    WriteFile(root / "many.json", text);
    LogCapture log;
    auto many = Resources::LoadJson("many");
    ASSERT_TRUE(many);
    EXPECT_EQ(many->size(), 100000u);
    EXPECT_EQ((*many)["k7"], 7);
    EXPECT_EQ(many->begin().key(), "k0");
    EXPECT_TRUE(log.HasError("many.json: member(s) \"k7\" appear more than once")) << log.Text();
}

TEST_F(ResourcesFixture, FileProblemsAreLoggedWithThePath) {
    struct Case {
        const char* path;
        bool json;
        const char* error;
    };
    const Case cases[] = {
        {"nothing", false, "\"nothing\""},
        {"nothing", true, "\"nothing\""},
        {"Levels/9", true, "\"Levels/9\""},
        {"broken", true, "broken.json"},
        {"../secret", false, "refused"},
        {"/etc/passwd", false, "refused"},
        {"levels/../../x", true, "refused"},
        {"", false, "refused"},
        // A number beyond double range is refused by the parser with an exception of another kind.
        {"huge", true, "huge.json"},
    };
    // This file really exists just outside the root, so "../secret" has to fail because of its
    // path and not because nothing is there.
    WriteFile(root.parent_path() / "secret.txt", "do not read");
    WriteFile(root / "huge.json", R"({"gravity": 1e999})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new capture for each case keeps an earlier error from satisfying this one.
        LogCapture log;
        bool loaded =
            c.json ? Resources::LoadJson(c.path).has_value() : Resources::LoadText(c.path).has_value();
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(log.HasError(c.error)) << log.Text();
    }
    // It lies beside the root, so the fixture's destructor would not remove it.
    fs::remove(root.parent_path() / "secret.txt");
}

TEST_F(ResourcesFixture, TemplateIsBuiltOnceAndCached) {
    GameObject* first = Resources::LoadTemplate("Levels/1");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isTemplate());
    EXPECT_EQ(Resources::LoadTemplate("Levels/1"), first);
    EXPECT_EQ(builds, 1);
}

TEST_F(ResourcesFixture, TemplateIsRebuiltWhenItsCacheOrWorldIsGone) {
    Resources::LoadTemplate("Levels/1");
    // Clearing drops the built template but keeps the registration, so the next load runs the
    // builder again.
    Resources::ClearCache();
    EXPECT_NE(Resources::LoadTemplate("Levels/1"), nullptr);
    EXPECT_EQ(builds, 2);

    // The inner load returns the cached template without building. Once that object is destroyed
    // the cache must not hand it out again, so the count goes from 2 to 3.
    DestroyImmediate(Resources::LoadTemplate("Levels/1"));
    EXPECT_NE(Resources::LoadTemplate("Levels/1"), nullptr);
    EXPECT_EQ(builds, 3);

    // The cached template goes away with its world, and the next load has to build a new one in
    // the world made here.
    world.reset();
    world = std::make_unique<World>();
    GameObject* rebuilt = Resources::LoadTemplate("Levels/1");
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(builds, 4);
    // Making a copy shows that the rebuilt template is usable in the current world.
    EXPECT_EQ(World::Current().Instantiate(*rebuilt)->name(), "Level1");
}

TEST_F(ResourcesFixture, TemplateProblemsAreLoggedAndYieldNull) {
    Resources::RegisterTemplate("Empty", [] { return nullptr; });
    // An exception from a builder must end as a logged error and a null result, not travel on to
    // the caller.
    Resources::RegisterTemplate("Throws", []() -> GameObject* { throw std::runtime_error("bad field"); });
    struct Case {
        const char* path;
        const char* error;
    };
    const Case cases[] = {
        {"SoundControllers/Nope", "missing template \"SoundControllers/Nope\""},
        {"levels/1", "missing template \"levels/1\""},  // template paths are exact
        {"Empty", "made nothing"},
        {"Throws", "bad field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        EXPECT_EQ(Resources::LoadTemplate(c.path), nullptr);
        EXPECT_TRUE(log.HasError(c.error)) << log.Text();
    }
}

TEST_F(ResourcesFixture, AsyncLoadCompletesOnTheNextFrame) {
    Frame();
    auto request = Resources::LoadTemplateAsync("Levels/1");
    int calls = 0;
    request->OnCompleted([&](AsyncOperation&) { ++calls; });

    // Update runs again without a new BeginFrame, so the frame is still the one in which the
    // request was made.
    Resources::Update();  // the same frame: too early
    EXPECT_FALSE(request->isDone());
    // The builder has not run either: the work itself waits, not just the notice of completion.
    EXPECT_EQ(builds, 0);

    Frame();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(calls, 1);
    ASSERT_NE(request->asset(), nullptr);
    // The async and the direct load share one cache, so this load returns the same object and the
    // count stays at 1.
    EXPECT_EQ(request->asset(), Resources::LoadTemplate("Levels/1"));
    EXPECT_EQ(builds, 1);

    Frame();
    // A completed request must not call its listeners again on later updates.
    EXPECT_EQ(calls, 1);
}

TEST_F(ResourcesFixture, AsyncLoadOfAMissingPathCompletesEmpty) {
    auto request = Resources::LoadTemplateAsync("SoundControllers/Nope");
    // The capture begins after the request is made, so the error has to be logged on completion.
    LogCapture log;
    Frame();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->asset(), nullptr);
    EXPECT_TRUE(log.HasError("SoundControllers/Nope"));
}

TEST_F(ResourcesFixture, LoadAskedForInACompletionWaitsForItsOwnLaterFrame) {
    std::shared_ptr<TemplateRequest> second;
    auto first = Resources::LoadTemplateAsync("Levels/1");
    // Adds a request while Update is completing this one. The new request must wait for the next
    // frame, or a chain of such loads would all run in one.
    first->OnCompleted([&](AsyncOperation&) { second = Resources::LoadTemplateAsync("Levels/1"); });
    Frame();
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->isDone());
    Frame();
    EXPECT_TRUE(second->isDone());
    EXPECT_EQ(second->asset(), first->asset());
}

TEST(ResourcesRoot, DefaultsToTheEnvironmentThenTheBuildTree) {
    const char* old = std::getenv("HERDHOP_ASSETS");
    // Copied at once, because changing the environment may invalidate the pointer getenv returned.
    const std::string saved = old ? old : "";
    ::setenv("HERDHOP_ASSETS", "/somewhere/assets", 1);
    Resources::Reset();
    EXPECT_EQ(Resources::assetsRoot(), fs::path("/somewhere/assets"));

    // Test binaries live in build/tests/..., so there is no assets/ beside them and the build tree's is used.
    ::unsetenv("HERDHOP_ASSETS");
    // Reset works the root out afresh, so the change to the environment takes effect only after
    // it.
    Resources::Reset();
    EXPECT_EQ(Resources::assetsRoot(), fs::path(HERD_TEST_ASSETS_DIR));

    // Restored only if it was set before; otherwise it stays unset, as it was found.
    if (old) ::setenv("HERDHOP_ASSETS", saved.c_str(), 1);
    Resources::Reset();
}

// The shipped name list feeds the bots and the leaderboard's 29 made-up players: every line must be a usable
// name, and the file must not end in a line feed (that would add an empty name).
TEST(ShippedUsernames, OneCleanNamePerLine) {
    Resources::Reset();
    Resources::SetAssetsRoot(HERD_TEST_ASSETS_DIR);
    auto text = Resources::LoadText("usernames");
    ASSERT_TRUE(text);
    std::vector<std::string> names;
    size_t start = 0;
    // Cuts at each line feed and leaves start just past the last one: "Ava\nBo" yields "Ava" here,
    // and the rest, "Bo", is added after the loop.
    for (size_t lf; (lf = text->find('\n', start)) != std::string::npos; start = lf + 1)
        names.push_back(text->substr(start, lf - start));
    names.push_back(text->substr(start));

    EXPECT_GE(names.size(), 100u);
    std::set<std::string> unique;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(name.empty());
        // The length is counted in bytes, so a letter outside ASCII takes up more than one of the
        // 16.
        EXPECT_LE(name.size(), 16u);
        // A file saved with CRLF line ends would leave a carriage return at the end of each name,
        // since only the line feed is cut.
        EXPECT_EQ(name.find_first_of("\r\t"), std::string::npos);
        EXPECT_NE(name.front(), ' ');
        EXPECT_NE(name.back(), ' ');
        EXPECT_TRUE(unique.insert(name).second) << "duplicate";
    }
    Resources::Reset();
}

}  // namespace
