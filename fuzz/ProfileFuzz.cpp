// The stored profile: the first byte picks how "model_version" is stored (none, 4, 3, "4"), the rest is the
// "user" text. Loading never throws and always gives a profile; a stored record that the profile does not
// carry whole is kept under "user_unreadable..." as it was; the profile then stored reads back.

#include "engine/prefs/Prefs.h"
#include "engine/random/Random.h"
#include "fuzz/FuzzSupport.h"
#include "profile/UserManager.h"

namespace {

using Json = nlohmann::json;

// Every member the profile knows has in `model` the value the stored text gives it.
bool ModelCarries(const std::string& text, const UserModel& model) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    if (auto it = j.find("name"); it != j.end()) {
        if (it->is_null() ? model.name.has_value()
                          : !(it->is_string() && model.name == it->get<std::string>()))
            return false;
    }
    const std::pair<const char*, int> members[] = {{"gold", model.gold},
                                                   {"diamond", model.diamond},
                                                   {"level", model.level},
                                                   {"exp", model.exp},
                                                   {"cups", model.cups}};
    for (const auto& [member, value] : members) {
        auto it = j.find(member);
        if (it != j.end() && !(it->is_number_integer() && *it == value)) return false;
    }
    return true;
}

bool KeptAside(const std::string& text) {
    const auto store = engine::Prefs::ToJson();
    for (const auto& [key, value] : store.items())
        if (key.rfind(UserManager::kUnreadableUserKey, 0) == 0 && value == text) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    if (size == 0) return 0;
    engine::Prefs::DeleteAll();
    engine::Random::Seed(7);
    const int versionForm = data[0] % 4;
    if (versionForm == 1) engine::Prefs::SetInt(UserManager::kVersionKey, 4);
    if (versionForm == 2) engine::Prefs::SetInt(UserManager::kVersionKey, 3);
    if (versionForm == 3) engine::Prefs::SetString(UserManager::kVersionKey, "4");
    const std::string text = fuzz::Text(data + 1, size - 1);
    engine::Prefs::SetString(UserManager::kUserKey, text);

    UserManager users;
    fuzz::NoThrow("loading the profile", [&] { users.GetUserData(); });
    const UserModel* model = users.GetUserModel();
    FUZZ_CHECK(model, "loading always gives a profile");
    const bool holdsRecord = !text.empty() && text != "null";
    if (holdsRecord && !(versionForm == 1 && ModelCarries(text, *model)))
        FUZZ_CHECK(KeptAside(text), "a stored profile the game does not carry whole is kept aside as it was");

    fuzz::NoThrow("saving the profile", [&] { users.SaveUser(); });
    auto stored = UserModel::FromJson(engine::Prefs::GetString(UserManager::kUserKey));
    FUZZ_CHECK(stored && stored->ToJson() == model->ToJson(), "the saved profile reads back");
    return 0;
}
