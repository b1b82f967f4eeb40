#include "hud/NamePanel.h"

#include "engine/log/Log.h"
#include "game/GameManager.h"
#include "sound/SoundManager.h"

namespace {
constexpr const char* kTag = "NamePanel";

UserModel* Profile() {
    auto* game = Dustvane::Script::GameManager::Instance;
    return game ? game->userManager.GetUserModel() : nullptr;
}
}  // namespace

void NamePanel::SetPanel() {
    _confirmed = false;
    if (!nameInputField) {
        engine::Log::Error(kTag, "the name panel has no nameInputField");
    } else if (UserModel* profile = Profile()) {
        nameInputField->SetText(profile->name.value_or(""));
    } else {
        engine::Log::Error(kTag, "no profile is loaded: the name field stays as it is");
    }
    Sound::SoundManager::PlaySoundEffect("Click");
}

void NamePanel::LoadScene() {
    if (_confirmed) return;
    auto* game = Dustvane::Script::GameManager::Instance;
    UserModel* profile = Profile();
    if (!game || !profile || !nameInputField) {
        engine::Log::Error(kTag, "no game manager, profile or name field: the name cannot be stored");
        return;
    }
    _confirmed = true;
    profile->name = nameInputField->text();
    game->userManager.SaveUser();
    game->OpenStartPanel();
    Sound::SoundManager::PlaySoundEffect("Click");
}
