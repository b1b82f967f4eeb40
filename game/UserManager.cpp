/*
 * Loads the player's profile from preferences, or creates and saves a new one. A stored profile is
 * used only if its version equals ModelVersion and its text converts; otherwise GetUserData falls
 * through to CreateUserData. SaveUser sets the version and the text together before flushing, so
 * the version describes the text beside it.
 */
#include "game/UserManager.h"

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/random/Random.h"

namespace {
constexpr const char* kTag = "UserManager";
}

void UserManager::GetUserData() {
    if (engine::Prefs::HasKey(kVersionKey) && engine::Prefs::GetInt(kVersionKey, 0) == ModelVersion) {
        std::string text = engine::Prefs::GetString(kUserKey, "");
        std::string badMembers;
        if (auto model = UserModel::FromJson(text, &badMembers)) {
            if (!badMembers.empty())
                engine::Log::Error(kTag, std::string("stored profile: members of the wrong type kept their "
                                                     "new-record values: ") +
                                             badMembers);
            userModel_ = std::make_shared<UserModel>(std::move(*model));
            return;
        }
        engine::Log::Error(kTag, "Json convert fail");
        // Keep the damaged text beside the fresh profile: it is the player's, and a person may recover it.
        if (!text.empty() && text != "null") engine::Prefs::SetString(kUnreadableUserKey, text);
    }
    // This call overwrites kUserKey through SaveUser, so damaged text has to be copied to its own
    // key before this point.
    CreateUserData();
}

std::string UserManager::GeneratedName() {
    // Adding 1000 keeps the number at four digits: a draw of 15 gives "Player1015".
    int number = engine::Random::Range(15, 500) + 1000;
    return "Player" + std::to_string(number);
}

void UserManager::CreateUserData() {
    auto model = std::make_shared<UserModel>();
    model->name = GeneratedName();
    userModel_ = std::move(model);
    SaveUser();
}

void UserManager::SaveUser() {
    if (!userModel_) return;
    engine::Prefs::SetInt(kVersionKey, ModelVersion);
    engine::Prefs::SetString(kUserKey, userModel_->ToJson());
    engine::Prefs::Flush();
}
