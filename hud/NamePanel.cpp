#include "hud/NamePanel.h"

#include <vector>

#include "engine/log/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextShaper.h"
#include "engine/ui/Utf8.h"
#include "game/GameManager.h"
#include "sound/SoundManager.h"

namespace {
constexpr const char* kTag = "NamePanel";

UserModel* Profile() {
    auto* game = Dustvane::Script::GameManager::Instance;
    return game && game->userManager ? game->userManager->GetUserModel() : nullptr;
}
}  // namespace

bool NamePanel::CanShow(std::string_view name) {
    engine::ui::Font* font = engine::ui::Font::Default();
    if (!font) return true;
    return engine::ui::TextShaper::Shape(*font, name).missingGlyphs == 0;
}

bool NamePanel::IsBlank(std::string_view name) {
    return name.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

void NamePanel::ShowNotice(const std::string& key) {
    if (engine::ui::Text* notice = noticeText.Get()) {
        if (!_noticeTaken) {
            _defaultIsKey = !notice->textKey().empty();
            _defaultNotice = _defaultIsKey ? notice->textKey() : notice->text();
            _noticeTaken = true;
        }
        notice->SetTextKey(key);
    }
}

void NamePanel::RestoreNotice() {
    engine::ui::Text* notice = noticeText.Get();
    if (!notice || !_noticeTaken) return;
    if (_defaultIsKey)
        notice->SetTextKey(_defaultNotice);
    else
        notice->SetText(_defaultNotice);
}

void NamePanel::SetPanel() {
    _confirmed = false;
    RestoreNotice();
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
    const std::string typed = nameInputField->text();
    if (!CanShow(typed)) {
        engine::Log::Info(kTag, "a name with letters the font cannot draw is refused");
        ShowNotice(kUnsupportedLetters);
        Sound::SoundManager::PlaySoundEffect("Click");
        return;
    }
    // Set only after the checks have passed, so a refused name can be corrected and confirmed
    // again; SetPanel clears it.
    _confirmed = true;
    // A blank field keeps the name the profile has (the generated one on a first run).
    if (!IsBlank(typed))
        profile->name = typed;
    else if (!profile->name || IsBlank(*profile->name))
        profile->name = UserManager::GeneratedName();
    game->userManager->SaveUser();
    game->OpenStartPanel();
    Sound::SoundManager::PlaySoundEffect("Click");
}
