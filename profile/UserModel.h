#pragma once
// UserModel: the player's one local profile, stored as compact JSON under the preference key "user".

#include <optional>
#include <string>

class UserModel {
  public:
    std::optional<std::string> name;  // none until a fresh profile is made; stored as null then
    int gold = 50;                    // stored only
    int diamond = 0;                  // stored only
    int level = 1;                    // stored only
    int exp = 0;                      // stored only
    int cups = 0;                     // raised by the finish panel's reward, shown on the leaderboard

    // {"name":...,"gold":...,"diamond":...,"level":...,"exp":...,"cups":...}, in that order, no white space.
    std::string ToJson() const;
    // The record a stored text describes: new-record values first, then the members present. None when the
    // text is empty, the JSON literal null, not JSON at all, not a JSON object, or holds a whole number
    // beyond 32 bits. A member of the wrong type keeps its new-record value and is named in `badMembers`.
    // What else is mended is said in `repairs`: a member that appears twice (the first is used), cups
    // below 0 (made 0).
    static std::optional<UserModel> FromJson(const std::string& text, std::string* badMembers = nullptr,
                                             std::string* repairs = nullptr);
};
