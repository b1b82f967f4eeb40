#pragma once
// JsonFieldReader: reads the members of one JSON object of a data file into a record's fields. Each Read
// names a member; a missing member or one of the wrong type is logged as an error naming the file and the
// field, and the field keeps the value it had (its default). Finish() counts the members that no Read asked
// for; a file's readers share one count (a nested object's reader is made from its parent's), and the
// file's own reader logs them in one line, however many there are.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

// The values a number field of a data file may take, both ends included, and its unit for messages ("s",
// "units", "degrees"; empty for a plain count or factor).
struct FieldRange {
    double min;
    double max;
    const char* unit = "";
};

class JsonFieldReader {
  public:
    // `where` names the object in messages: the file, and the path inside it for nested objects
    // ("levels/2.json: obstacles[3]").
    JsonFieldReader(const nlohmann::json& object, std::string where, std::string logTag);
    // A reader for an object nested in `parent`'s: its unknown members are counted in the parent's line.
    JsonFieldReader(const nlohmann::json& object, std::string where, const JsonFieldReader& parent);

    // Each returns true when the member was present and of the right type.
    bool Read(std::string_view name, float& out);
    bool Read(std::string_view name, int& out);
    bool Read(std::string_view name, bool& out);
    bool Read(std::string_view name, std::string& out);
    bool Read(std::string_view name, glm::vec3& out);
    bool Read(std::string_view name, std::vector<std::string>& out);
    // Numbers that must lie in `range`; one outside it (or not finite) is logged with the range and its
    // unit, and the field keeps its value. A vector must have each of its three numbers in range.
    bool Read(std::string_view name, float& out, const FieldRange& range);
    bool Read(std::string_view name, int& out, const FieldRange& range);
    bool Read(std::string_view name, glm::vec3& out, const FieldRange& range);
    // Nested objects and arrays: the member, or null (logged) when missing or not of that kind.
    const nlohmann::json* Object(std::string_view name);
    const nlohmann::json* Array(std::string_view name);
    // A member that may be left out without an error.
    bool Has(std::string_view name) const;
    void Optional(std::string_view name) { optional_.emplace(name); }

    // Counts every member that was never asked for (the file's own reader logs them, in one line); returns
    // true when the object had no problem at all.
    bool Finish();
    int problems() const { return problems_; }
    const std::string& where() const { return where_; }

    // Logs a problem with a member found by the caller (a value out of range, say).
    void Problem(std::string_view name, std::string_view what);

  private:
    const nlohmann::json* Find(std::string_view name);
    void Missing(std::string_view name);

    const nlohmann::json& object_;
    std::string where_;
    std::string tag_;
    std::set<std::string, std::less<>> asked_;
    std::set<std::string, std::less<>> optional_;
    int problems_ = 0;
    // The members no reader of the file asked for: how many, and the first few by name.
    struct Unknowns {
        std::string file;  // the file reader's `where`
        int count = 0;
        std::vector<std::string> named;
    };
    std::shared_ptr<Unknowns> unknowns_;
    bool fileReader_ = true;  // made for the file itself, not for an object nested in it
};

// Reads a 3-vector written as [x, y, z]; false when `value` is not an array of three finite numbers that a
// float holds.
bool ReadVec3(const nlohmann::json& value, glm::vec3& out);
// True when `value` is a number inside `range` (and so finite and within a float's reach).
bool InRange(const nlohmann::json& value, const FieldRange& range);
// "between 0.01 and 60 s", for messages.
std::string RangeText(const FieldRange& range);
