#pragma once
// A fixture for the leaderboard store: an empty in-memory preference store, a seeded generator and an assets
// tree of its own whose "usernames" each test writes.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/random/Random.h"
#include "engine/resources/Resources.h"
#include "tests/support/TempFolder.h"

namespace leaderboard_test {

class LeaderboardStoreFixture : public ::testing::Test {
  protected:
    std::filesystem::path root =
        test_support::ProcessTempFolder().path() / ("herd-leaderboard-" + std::to_string(::getpid()));

    LeaderboardStoreFixture() {
        engine::Prefs::DeleteAll();
        engine::Random::Seed(1234);
        engine::Resources::Reset();
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        engine::Resources::SetAssetsRoot(root);
    }
    ~LeaderboardStoreFixture() override {
        engine::Resources::Reset();
        engine::Prefs::DeleteAll();
        std::filesystem::remove_all(root);
    }

    void WriteNames(const std::string& text) {
        std::ofstream(root / "usernames.txt", std::ios::binary) << text;
    }
    // "Name000" ... one per line, each line ending in a line feed except the last.
    void WriteNumberedNames(int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "Name%03d", i);
            text += name;
            if (i + 1 < count) text += '\n';
        }
        WriteNames(text);
    }
};

}  // namespace leaderboard_test
