// Reading JSON text: the same document as nlohmann's parser makes, members in their order, and every
// repeated member name found and named where it is, the first of them kept.
#include <gtest/gtest.h>

#include <string>

#include "engine/json/JsonReader.h"

using engine::JsonReader;
using Json = nlohmann::ordered_json;

TEST(JsonReader, ReadsWhatTheParserReadsInOrder) {
    // Between them these cover nesting, empty containers, an escaped character, a number too big
    // for 32 signed bits, blanks around tokens, and documents whose top is no object.
    const char* texts[] = {
        R"({"b":1,"a":[true,null,-2,3000000000,1.5,"x\u00e9"],"c":{"z":{},"y":[]}})",
        "[]",
        "\"just a string\"",
        "42",
        " {\"pad\" : [ 1 , 2 ] } ",
    };
    for (const char* text : texts) {
        auto read = JsonReader::Read(text);
        ASSERT_TRUE(read.ok) << text << ": " << read.error;
        EXPECT_EQ(read.value, Json::parse(text)) << text;
        // dump() writes members in the order they are stored, so equal text means equal order.
        EXPECT_EQ(read.value.dump(), Json::parse(text).dump()) << text << ": same order";
        EXPECT_TRUE(read.duplicates.empty());
    }
}

TEST(JsonReader, RepeatedMembersAreNamedAndTheFirstIsKept) {
    // Names are repeated at three depths: inside list items, at the top, and inside the second
    // "user", which is itself a repeat.
    auto read = JsonReader::Read(
        R"({"user":"Keeper","users":[{"id":"self","cup":77,"cup":0},{"id":"a"},{"id":"b","id":"c"}],)"
        R"("user":{"nested":1,"nested":2}})");
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.value["user"], "Keeper");
    EXPECT_EQ(read.value["users"][0]["cup"], 77);
    EXPECT_EQ(read.value["users"][2]["id"], "b");
    EXPECT_EQ(read.value.size(), 2u);
    // Paths come in the order the repeats stand in the text. The second "user" is dropped, yet its
    // inside is still searched, which is how user.nested gets in.
    EXPECT_EQ(read.duplicates,
              (std::vector<std::string>{"users[0].cup", "users[2].id", "user", "user.nested"}));
    // Three of the four paths are written out and the rest are counted.
    EXPECT_EQ(JsonReader::Describe(read.duplicates),
              "\"users[0].cup\", \"users[2].id\", \"user\" and 1 more");
}

TEST(JsonReader, BrokenOrTooDeepTextIsRefusedWithAReason) {
    // Text cut off inside a name, no text at all, something after a complete value, and lists
    // nested 100 deep.
    for (const std::string& text : {std::string(R"({"a":1,"b)"), std::string(""), std::string("{} x"),
                                    std::string(100, '[') + std::string(100, ']')}) {
        auto read = JsonReader::Read(text);
        EXPECT_FALSE(read.ok) << text;
        EXPECT_TRUE(read.value.is_discarded());
        EXPECT_FALSE(read.error.empty());
    }
    EXPECT_NE(JsonReader::Read(std::string(100, '[') + std::string(100, ']')).error.find("deeper than 64"),
              std::string::npos);
    // The limit itself is still allowed: 64 levels read, and just deeper ones are refused.
    EXPECT_TRUE(JsonReader::Read(std::string(64, '[') + std::string(64, ']')).ok);
}
