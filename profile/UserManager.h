#pragma once
// UserManager: loads the player's profile from the preference store at boot, makes a fresh one when none can
// be read, and writes it back whenever another part has changed it (SaveUser).

#include <memory>
#include <string>

#include "profile/UserModel.h"

class UserManager {
  public:
    static constexpr int ModelVersion = 4;  // the stored record format, under "model_version"
    static constexpr const char* kUserKey = "user";
    static constexpr const char* kVersionKey = "model_version";
    // An unreadable "user" text, or one of another format version, is copied here (or under
    // "user_unreadable_2", "_3" ... when taken) before a fresh profile replaces it, so it is never lost.
    static constexpr const char* kUnreadableUserKey = "user_unreadable";

    // Called once at boot by the game manager, before anything reads the profile.
    void GetUserData();
    // A fresh profile with a generated name, made current and saved.
    void CreateUserData();
    // "Player" and a number from 1015 to 1499.
    static std::string GeneratedName();
    // Writes the profile and the format version, then flushes the store. Nothing without a profile.
    void SaveUser();

    // The current profile; null until GetUserData has run. Other parts change it in place, then SaveUser.
    UserModel* GetUserModel() const { return _userModel.get(); }

  private:
    void KeepStoredProfileAside(const std::string& why, const std::string& then);

    std::shared_ptr<UserModel> _userModel;
};
