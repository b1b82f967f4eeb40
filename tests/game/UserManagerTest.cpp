// The profile store: the stored text, byte for byte, and every way a stored profile can fail to load.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "profile/UserManager.h"
#include "tests/game/GameFixture.h"

namespace {

class UserManagerTest : public GameFixture {};

// A fresh profile's stored text: "Player" and a number from 1015 to 1499, then the new-record values.
bool IsFreshProfile(const std::string& text) {
    const std::string head = R"({"name":"Player)";
    const std::string tail = R"(","gold":50,"diamond":0,"level":1,"exp":0,"cups":0})";
    if (text.size() != head.size() + 4 + tail.size()) return false;
    if (text.compare(0, head.size(), head) != 0 || text.compare(head.size() + 4, tail.size(), tail) != 0)
        return false;
    std::string digits = text.substr(head.size(), 4);
    if (digits.find_first_not_of("0123456789") != std::string::npos) return false;
    int number = std::stoi(digits);
    return number >= 1015 && number <= 1499;
}

}  // namespace

TEST_F(UserManagerTest, FirstLaunchStoresAFreshProfileAtOnce) {
    engine::LogCapture log;
    UserManager users;
    users.GetUserData();
    ASSERT_NE(users.GetUserModel(), nullptr);
    std::string stored = engine::Prefs::GetString("user");
    EXPECT_TRUE(IsFreshProfile(stored)) << stored;
    EXPECT_EQ(engine::Prefs::GetInt("model_version"), 4);
    EXPECT_EQ(log.ErrorCount(), 0);  // a first launch is no error
    // Flushed: prefs.json on disk holds the same text.
    auto onDisk = nlohmann::json::parse(PrefsFileText());
    EXPECT_EQ(onDisk["user"], stored);
    EXPECT_EQ(onDisk["model_version"], 4);
}

TEST_F(UserManagerTest, StoredTextIsCompactInDeclaredOrderAndStableAcrossSaves) {
    UserModel m;
    m.name = "Zoë \"Z\"";
    m.cups = 15;
    EXPECT_EQ(m.ToJson(), R"({"name":"Zoë \"Z\"","gold":50,"diamond":0,"level":1,"exp":0,"cups":15})");
    EXPECT_EQ(UserModel().ToJson(), R"({"name":null,"gold":50,"diamond":0,"level":1,"exp":0,"cups":0})");

    engine::Prefs::SetInt("model_version", 4);
    engine::Prefs::SetString("user", m.ToJson());
    UserManager users;
    users.GetUserData();
    users.SaveUser();
    std::string first = PrefsFileText();
    users.SaveUser();
    EXPECT_EQ(PrefsFileText(), first);
    EXPECT_EQ(engine::Prefs::GetString("user"), m.ToJson());
}

TEST_F(UserManagerTest, MissingMembersKeepNewRecordValuesAndUnknownOnesAreIgnored) {
    engine::Prefs::SetInt("model_version", 4);
    engine::Prefs::SetString("user", R"({"name":"Ann","cups":40,"hat":"red"})");
    UserManager users;
    users.GetUserData();
    const UserModel& m = *users.GetUserModel();
    EXPECT_EQ(m.name, "Ann");
    EXPECT_EQ(m.gold, 50);
    EXPECT_EQ(m.level, 1);
    EXPECT_EQ(m.cups, 40);
}

TEST_F(UserManagerTest, AMemberOfTheWrongTypeKeepsTheRestOfTheProfile) {
    engine::Prefs::SetInt("model_version", 4);
    engine::Prefs::SetString("user", R"({"name":"Ann","gold":"lots","cups":40})");
    engine::LogCapture log;
    UserManager users;
    users.GetUserData();
    EXPECT_EQ(users.GetUserModel()->name, "Ann");
    EXPECT_EQ(users.GetUserModel()->cups, 40);
    EXPECT_EQ(users.GetUserModel()->gold, 50);
    EXPECT_TRUE(log.HasError("gold"));
    // The next save writes the profile without "lots": the record as it was is kept first.
    EXPECT_EQ(engine::Prefs::GetString("user_unreadable"), R"({"name":"Ann","gold":"lots","cups":40})");
}

struct StoredCase {
    const char* what;
    bool hasVersion;
    int version;
    const char* user;  // null: no "user" key
    bool convertFail;  // "Json convert fail" is logged
    bool keptAside;    // the old text is kept under "user_unreadable"
};

class UserManagerFailure : public GameFixture, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(UserManagerFailure, AFreshProfileReplacesWhatCannotBeRead) {
    const StoredCase& c = GetParam();
    if (c.hasVersion) engine::Prefs::SetInt("model_version", c.version);
    if (c.user) engine::Prefs::SetString("user", c.user);
    engine::LogCapture log;
    UserManager users;
    users.GetUserData();
    ASSERT_NE(users.GetUserModel(), nullptr);
    EXPECT_EQ(users.GetUserModel()->cups, 0);
    EXPECT_TRUE(IsFreshProfile(engine::Prefs::GetString("user")));
    EXPECT_EQ(engine::Prefs::GetInt("model_version"), 4);
    EXPECT_EQ(log.HasError("Json convert fail"), c.convertFail) << log.Text();
    EXPECT_EQ(engine::Prefs::HasKey("user_unreadable"), c.keptAside);
    if (c.keptAside) {
        EXPECT_EQ(engine::Prefs::GetString("user_unreadable"), c.user);
        EXPECT_TRUE(log.HasError("kept under \"user_unreadable\"")) << log.Text();
    }
    if (!c.convertFail && !c.keptAside) {
        EXPECT_EQ(log.ErrorCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserManagerFailure,
    ::testing::Values(
        StoredCase{"no_keys", false, 0, nullptr, false, false},
        // A profile of another format is not read, but it is the player's: kept aside.
        StoredCase{"older_version", true, 3, R"({"name":"Old","cups":90})", false, true},
        StoredCase{"newer_version", true, 5, R"({"name":"New","cups":90})", false, true},
        StoredCase{"no_version", false, 0, R"({"name":"Lost","cups":90})", false, true},
        // A number beyond 32 bits is damage, not a value to wrap.
        StoredCase{"cups_beyond_32_bits", true, 4, R"({"name":"Ann","cups":4294967311})", true, true},
        StoredCase{"gold_below_32_bits", true, 4, R"({"name":"Ann","gold":-2147483649})", true, true},
        StoredCase{"user_absent", true, 4, nullptr, true, false},
        StoredCase{"user_empty", true, 4, "", true, false},
        StoredCase{"user_null", true, 4, "null", true, false},
        StoredCase{"user_not_json", true, 4, R"({"name":"Ann","cu)", true, true},
        StoredCase{"user_not_an_object", true, 4, "[1,2,3]", true, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(UserManagerTest, SaveWithoutAProfileWritesNothing) {
    UserManager users;
    users.SaveUser();
    EXPECT_FALSE(engine::Prefs::HasKey("user"));
    EXPECT_FALSE(engine::Prefs::HasKey("model_version"));
    EXPECT_EQ(PrefsFileText(), "");
}

TEST_F(UserManagerTest, ATornPrefsFileIsKeptAsideAndAFreshProfileStored) {
    WritePrefsFile(R"({"tutorial":1,"model_version":4,"user":"{\"name\":\"Ann)");
    engine::LogCapture log;
    engine::Prefs::Open(dataDir.string());
    UserManager users;
    users.GetUserData();
    EXPECT_TRUE(log.HasError("prefs.json")) << log.Text();
    EXPECT_TRUE(IsFreshProfile(engine::Prefs::GetString("user")));
    int aside = 0;
    for (auto& entry : std::filesystem::directory_iterator(dataDir))
        if (entry.path().filename().string().starts_with("prefs.json.corrupt")) ++aside;
    EXPECT_EQ(aside, 1);
}

// Versions that are not the integer 4, as a hand or another program may write them in prefs.json: the
// profile is kept aside (the file too, when the store had to drop the version), then a fresh one is made.
TEST_F(UserManagerTest, AVersionThatIsNotTheInteger4KeepsTheProfileAside) {
    const std::string profile =
        R"({\"name\":\"Ann\",\"gold\":50,\"diamond\":0,\"level\":1,\"exp\":0,\"cups\":95})";
    for (const char* version : {R"("4")", "4.0", "null"}) {
        SCOPED_TRACE(version);
        for (auto& entry : std::filesystem::directory_iterator(dataDir))
            std::filesystem::remove_all(entry.path());
        WritePrefsFile(std::string(R"({"model_version":)") + version + R"(,"user":")" + profile + R"("})");
        engine::LogCapture log;
        engine::Prefs::Open(dataDir.string());
        UserManager users;
        users.GetUserData();
        EXPECT_TRUE(IsFreshProfile(engine::Prefs::GetString("user")));
        EXPECT_NE(engine::Prefs::GetString("user_unreadable").find("\"cups\":95"), std::string::npos)
            << log.Text();
        EXPECT_TRUE(log.HasError("user_unreadable")) << log.Text();
        engine::Prefs::Close();
    }
}

// Every damaged profile is kept under a name of its own: a second one never replaces the first copy.
TEST_F(UserManagerTest, ASecondDamagedProfileDoesNotOverwriteTheFirstCopy) {
    for (const char* damaged : {R"({"name":"First","cu)", R"({"name":"Second","cu)", "[3]"}) {
        engine::Prefs::SetInt("model_version", 4);
        engine::Prefs::SetString("user", damaged);
        UserManager users;
        users.GetUserData();
    }
    EXPECT_EQ(engine::Prefs::GetString("user_unreadable"), R"({"name":"First","cu)");
    EXPECT_EQ(engine::Prefs::GetString("user_unreadable_2"), R"({"name":"Second","cu)");
    EXPECT_EQ(engine::Prefs::GetString("user_unreadable_3"), "[3]");
}

// A profile the game reads but mends is kept aside as it was stored, and the log says what was mended and
// where the text is: a member given twice (the first is the profile's), cups below 0 (made 0).
TEST_F(UserManagerTest, AMendedProfileGoesOnAndTheStoredTextIsKeptAside) {
    struct Case {
        const char* what;
        const char* stored;
        int cups;
        const char* logged;
    };
    const Case cases[] = {
        {"two cups members", R"({"name":"Keeper","cups":77,"cups":0})", 77,
         "member(s) \"cups\" appear more than once, the first of each is used"},
        {"two names", R"({"name":"Keeper","name":"Other","cups":3})", 3, "\"name\" appear more than once"},
        {"negative cups", R"({"name":"Keeper","cups":-5})", 0, "\"cups\" is -5, repaired to 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Prefs::DeleteAll();
        engine::Prefs::SetInt("model_version", 4);
        engine::Prefs::SetString("user", c.stored);
        engine::LogCapture log;
        UserManager users;
        users.GetUserData();
        ASSERT_NE(users.GetUserModel(), nullptr);
        EXPECT_EQ(users.GetUserModel()->name, "Keeper");
        EXPECT_EQ(users.GetUserModel()->cups, c.cups);
        EXPECT_EQ(engine::Prefs::GetString("user_unreadable"), c.stored);
        EXPECT_TRUE(log.HasError(c.logged)) << log.Text();
        EXPECT_TRUE(log.HasError("kept under \"user_unreadable\"")) << log.Text();
        EXPECT_FALSE(log.HasError("Json convert fail"));
    }
}
