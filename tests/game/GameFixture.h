#pragma once
// The headless game (tests/support/HeadlessGame.h) with the game flow's managers, and a recorder in place of
// the parts built on top of the game flow (sound, panels, popups, finish panel).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/GameFlowPorts.h"
#include "tests/support/HeadlessGame.h"

namespace Dustvane::Script {
class GameManager;
class LevelManager;
class LevelController;
class PlayerMovement;
}  // namespace Dustvane::Script

// Every call the game flow made into the later parts, as "kind:argument".
struct PortCalls {
    std::vector<std::string> calls;
    int Count(const std::string& call) const;
};

// The game flow's ports on a game manager's object, noting each call in a PortCalls that outlives them (a
// reload of the boot scene makes new ones).
class RecordingPorts : public engine::Behaviour<RecordingPorts, GameFlowPorts> {
  public:
    std::shared_ptr<PortCalls> into;
    void PlayMusic(const std::string& key) override { Note("music:" + key); }
    void PlaySoundEffect(const std::string& key) override { Note("sound:" + key); }
    void SetVolumeLevel(const std::string& key, float volume, float) override {
        Note("volume:" + key + "=" + std::to_string(static_cast<int>(volume)));
    }
    void OpenPanel(const std::string& id) override { Note("panel:" + id); }
    void OpenPopup(const std::string& id) override { Note("popup:" + id); }
    void ShowFinish(int place) override { Note("finish:" + std::to_string(place)); }
    void KeepResult(int place) override { Note("kept:" + std::to_string(place)); }

  private:
    void Note(const std::string& call) {
        if (into) into->calls.push_back(call);
    }
};

class GameFixture : public ::testing::Test, protected test_support::HeadlessGame {
  public:
    // Analytics reports as "started:<level>" and "finished:<score>".
    std::vector<std::string> analytics;

  protected:
    GameFixture();
    ~GameFixture() override;

    // The raw text of prefs.json, or "" when it does not exist.
    std::string PrefsFileText() const;
    void WritePrefsFile(const std::string& text) const;

    // Puts a recorder noting into `ports` on the game manager's object.
    void RecordPorts(Dustvane::Script::GameManager& game) const;

    std::shared_ptr<PortCalls> ports = std::make_shared<PortCalls>();
};

// A race of four riders standing on a level whose finish line lies at z = 100, managed by a game manager that
// booted on the first-run path (so it loads no scene).
class RaceFixture : public GameFixture {
  protected:
    RaceFixture();

    // Puts rider i at z (x stays).
    void MoveTo(int i, float z, float x = 0);
    Dustvane::Script::PlayerMovement* Rider(int i) const;

    Dustvane::Script::GameManager* game = nullptr;
    Dustvane::Script::LevelManager* levels = nullptr;
    Dustvane::Script::LevelController* level = nullptr;
};
