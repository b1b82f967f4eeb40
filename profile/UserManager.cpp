#include "profile/UserManager.h"

#include <limits>

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/random/Random.h"

namespace {
constexpr const char* kTag = "UserManager";
}

void UserManager::GetUserData() {
    // A version stored as text or a fraction is not the integer 4 either.
    const int version = engine::Prefs::GetInt(kVersionKey, std::numeric_limits<int>::min());
    if (engine::Prefs::HasKey(kVersionKey) && version == ModelVersion) {
        std::string text = engine::Prefs::GetString(kUserKey, "");
        std::string badMembers;
        std::string repairs;
        if (auto model = UserModel::FromJson(text, &badMembers, &repairs)) {
            // The profile goes on with what it could read; the record as stored is kept, since the next
            // save replaces it without the members that were left out or mended.
            std::string why;
            if (!badMembers.empty())
                why = "members of the wrong type kept their new-record values: " + badMembers;
            if (!repairs.empty()) why += (why.empty() ? "" : "; ") + repairs;
            if (!why.empty()) KeepStoredProfileAside(why, "the profile goes on with what it could read");
            _userModel = std::make_shared<UserModel>(std::move(*model));
            return;
        }
        engine::Log::Error(kTag, "Json convert fail");
        KeepStoredProfileAside("it cannot be read", "a fresh profile is made");
    } else if (engine::Prefs::HasKey(kUserKey)) {
        // Another format (or a version that is no number): the game does not read it, but it is the
        // player's, and a person (or a later game) may recover it.
        const auto all = engine::Prefs::ToJson();
        const auto stored = all.find(kVersionKey);
        KeepStoredProfileAside(stored == all.end() ? std::string("it has no format version")
                                                   : "its format version is " + stored->dump() + ", not 4",
                               "a fresh profile is made");
    }
    CreateUserData();
}

void UserManager::KeepStoredProfileAside(const std::string& why, const std::string& then) {
    const auto all = engine::Prefs::ToJson();
    const auto stored = all.find(kUserKey);
    // Nothing to keep: an empty text or the literal null holds no profile.
    if (stored == all.end() ||
        (stored->is_string() && (stored->get_ref<const std::string&>().empty() || *stored == "null")))
        return;
    const std::string where = engine::Prefs::KeepTextAside(
        kUnreadableUserKey, stored->is_string() ? stored->get<std::string>() : stored->dump());
    engine::Log::Error(kTag,
                       std::string("stored profile: ") + why + "; it is kept " + where + " and " + then);
}

std::string UserManager::GeneratedName() {
    int number = engine::Random::Range(15, 500) + 1000;
    return "Player" + std::to_string(number);
}

void UserManager::CreateUserData() {
    auto model = std::make_shared<UserModel>();
    model->name = GeneratedName();
    _userModel = std::move(model);
    SaveUser();
}

void UserManager::SaveUser() {
    if (!_userModel) return;
    engine::Prefs::SetInt(kVersionKey, ModelVersion);
    engine::Prefs::SetString(kUserKey, _userModel->ToJson());
    engine::Prefs::Flush();
}
