/*
 * Checks and copies the members of a JSON object one at a time, and keeps the tally of what went
 * wrong. Each typed Read goes through Find, which notes the name as asked for, then tests type and
 * range before it writes, so a refused value leaves the target untouched. Finish compares the
 * object's members with the names asked for, so it belongs after the last Read. Readers nested in
 * one file share an Unknowns record but count their problems separately; they must finish before
 * the file's reader, which logs the shared line.
 */
#include "game/JsonFieldReader.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/log/Log.h"

// Only a reference to `object` is kept, so the JSON must outlive the reader.
JsonFieldReader::JsonFieldReader(const nlohmann::json& object, std::string where, std::string logTag)
    : object_(object),
      where_(std::move(where)),
      tag_(std::move(logTag)),
      unknowns_(std::make_shared<Unknowns>()) {
    unknowns_->file = where_;
}

JsonFieldReader::JsonFieldReader(const nlohmann::json& object, std::string where,
                                 const JsonFieldReader& parent)
    : object_(object),
      where_(std::move(where)),
      tag_(parent.tag_),
      unknowns_(parent.unknowns_),
      fileReader_(false) {}

namespace {
// Unknown members named in the file's line; the rest are counted.
constexpr size_t kNamedUnknowns = 5;
}  // namespace

namespace {

// A number a float holds without turning into infinity; every reader stores its numbers as floats.
bool IsFloat(const nlohmann::json& v) {
    // The test is made in double, before narrowing: 1e39 is a finite double but would become
    // infinity as a float. Booleans do not count as numbers.
    if (!v.is_number()) return false;
    double d = v.get<double>();
    return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
}

std::string NumberText(double value) {
    char text[64];
    // %g keeps six significant digits, so 0.01 prints as "0.01" but 1234567 as "1.23457e+06".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string WithUnit(double value, const FieldRange& range) {
    std::string text = NumberText(value);
    if (*range.unit) text += std::string(" ") + range.unit;
    return text;
}

}  // namespace

bool ReadVec3(const nlohmann::json& value, glm::vec3& out) {
    if (!value.is_array() || value.size() != 3) return false;
    // All three are checked before `out` is written, so a bad element cannot leave it half
    // changed.
    for (const auto& v : value)
        if (!IsFloat(v)) return false;
    out = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
    return true;
}

bool InRange(const nlohmann::json& value, const FieldRange& range) {
    if (!IsFloat(value)) return false;
    // Compared as doubles on purpose: 0.01 narrowed to float falls just under 0.01 and would fail
    // a range that starts there.
    double d = value.get<double>();
    return d >= range.min && d <= range.max;
}

std::string RangeText(const FieldRange& range) {
    return "between " + NumberText(range.min) + " and " + WithUnit(range.max, range);
}

void JsonFieldReader::Problem(std::string_view name, std::string_view what) {
    ++problems_;
    engine::Log::Error(tag_, where_ + ": field \"" + std::string(name) + "\" " + std::string(what));
}

void JsonFieldReader::Missing(std::string_view name) {
    // Optional has to be called before the Read it is meant for, or the missing member is already
    // logged.
    if (optional_.count(name)) return;
    Problem(name, "is missing; the default is kept");
}

const nlohmann::json* JsonFieldReader::Find(std::string_view name) {
    // Noted even when the member turns out to be missing or mistyped, so that Finish does not also
    // report it as unknown.
    asked_.emplace(name);
    // Silent here, because Finish reports a non-object once instead of once per field.
    if (!object_.is_object()) return nullptr;
    auto it = object_.find(name);
    if (it == object_.end()) {
        Missing(name);
        return nullptr;
    }
    return &*it;
}

// Does not note the name as asked for: a member looked at only through Has still counts as unknown
// in Finish.
bool JsonFieldReader::Has(std::string_view name) const {
    return object_.is_object() && object_.contains(name);
}

bool JsonFieldReader::Read(std::string_view name, float& out) {
    const auto* v = Find(name);
    if (!v) return false;
    if (!IsFloat(*v)) {
        Problem(name, v->is_number() ? "is beyond what a float holds; the default is kept"
                                     : "should be a number; the default is kept");
        return false;
    }
    out = v->get<float>();
    return true;
}

bool JsonFieldReader::Read(std::string_view name, float& out, const FieldRange& range) {
    const auto* v = Find(name);
    if (!v) return false;
    // The type is settled first, since the range message below converts the value to a double.
    // With a range of 0 to 200 units/s, 250 gives "is 250 units/s, it should be between 0 and 200
    // units/s".
    if (!v->is_number()) {
        Problem(name, "should be a number; the default is kept");
        return false;
    }
    if (!InRange(*v, range)) {
        Problem(name, "is " + WithUnit(v->get<double>(), range) + ", it should be " + RangeText(range) +
                          "; the default is kept");
        return false;
    }
    out = v->get<float>();
    return true;
}

bool JsonFieldReader::Read(std::string_view name, int& out, const FieldRange& range) {
    const auto* v = Find(name);
    if (!v) return false;
    // A number written with a decimal point, such as 3.0, is parsed as floating point and refused,
    // even though its value is whole.
    if (!v->is_number_integer()) {
        Problem(name, "should be an integer; the default is kept");
        return false;
    }
    if (!InRange(*v, range)) {
        Problem(name, "is " + WithUnit(v->get<double>(), range) + ", it should be " + RangeText(range) +
                          "; the default is kept");
        return false;
    }
    out = v->get<int>();
    return true;
}

bool JsonFieldReader::Read(std::string_view name, glm::vec3& out, const FieldRange& range) {
    const auto* v = Find(name);
    if (!v) return false;
    // Read into a local first, so that [0, 90, 400] against -360 to 360 leaves all of `out` as it
    // was, not just the last number.
    glm::vec3 read;
    bool ok = ReadVec3(*v, read);
    for (const auto& e : ok ? *v : nlohmann::json::array())
        ok = ok && InRange(e, range);
    if (!ok) {
        Problem(name,
                "should be three numbers [x, y, z], each " + RangeText(range) + "; the default is kept");
        return false;
    }
    out = read;
    return true;
}

bool JsonFieldReader::Read(std::string_view name, int& out) {
    const auto* v = Find(name);
    if (!v) return false;
    if (!v->is_number_integer()) {
        Problem(name, "should be an integer; the default is kept");
        return false;
    }
    // A double holds both int limits exactly, so 2147483647 passes and 2147483648 is refused
    // before the conversion could mangle it.
    if (!InRange(*v, {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})) {
        Problem(name, "is beyond a 32-bit integer; the default is kept");
        return false;
    }
    out = v->get<int>();
    return true;
}

bool JsonFieldReader::Read(std::string_view name, bool& out) {
    const auto* v = Find(name);
    if (!v) return false;
    if (!v->is_boolean()) {
        Problem(name, "should be true or false; the default is kept");
        return false;
    }
    out = v->get<bool>();
    return true;
}

bool JsonFieldReader::Read(std::string_view name, std::string& out) {
    const auto* v = Find(name);
    if (!v) return false;
    if (!v->is_string()) {
        Problem(name, "should be a string; the default is kept");
        return false;
    }
    out = v->get<std::string>();
    return true;
}

bool JsonFieldReader::Read(std::string_view name, glm::vec3& out) {
    const auto* v = Find(name);
    if (!v) return false;
    if (!ReadVec3(*v, out)) {
        Problem(name, "should be three numbers [x, y, z]; the default is kept");
        return false;
    }
    return true;
}

bool JsonFieldReader::Read(std::string_view name, std::vector<std::string>& out) {
    const auto* v = Find(name);
    if (!v) return false;
    // An empty list passes and replaces the default; a single element that is not a string refuses
    // the whole list.
    bool ok = v->is_array();
    if (ok)
        for (const auto& e : *v)
            ok = ok && e.is_string();
    if (!ok) {
        Problem(name, "should be a list of strings; the default is kept");
        return false;
    }
    out = v->get<std::vector<std::string>>();
    return true;
}

// The pointer leads into the parent's JSON and is valid only as long as that is. A wrong type
// counts as a problem of this reader, not of a nested one.
const nlohmann::json* JsonFieldReader::Object(std::string_view name) {
    const auto* v = Find(name);
    if (!v) return nullptr;
    if (!v->is_object()) {
        Problem(name, "should be an object; it is left out");
        return nullptr;
    }
    return v;
}

const nlohmann::json* JsonFieldReader::Array(std::string_view name) {
    const auto* v = Find(name);
    if (!v) return nullptr;
    if (!v->is_array()) {
        Problem(name, "should be a list; it is left out");
        return nullptr;
    }
    return v;
}

bool JsonFieldReader::Finish() {
    if (!object_.is_object()) {
        ++problems_;
        engine::Log::Error(tag_, where_ + ": should be a JSON object");
        return false;
    }
    Unknowns& u = *unknowns_;
    // Where a nested object is, after the file's name: "obstacles[3]".
    std::string inside;
    // rfind from position 0 tests for a prefix: with the file "settings.json", "settings.json:
    // animalCatch" becomes "animalCatch". A `where` without that prefix is used whole.
    if (!fileReader_)
        inside = where_.rfind(u.file + ": ", 0) == 0 ? where_.substr(u.file.size() + 2) : where_;
    for (auto it = object_.begin(); it != object_.end(); ++it) {
        if (asked_.count(it.key())) continue;
        ++problems_;
        // The count goes up even when the name is not stored: seven unknown members give five
        // names and "and 2 more".
        if (u.count++ < static_cast<int>(kNamedUnknowns))
            u.named.push_back("\"" + it.key() + "\"" + (inside.empty() ? "" : " in " + inside));
    }
    // Members that a nested reader adds after this point would be counted but never logged.
    if (fileReader_ && u.count > 0) {
        std::string names;
        for (size_t i = 0; i < u.named.size(); ++i)
            names += (i ? ", " : "") + u.named[i];
        if (u.count > static_cast<int>(u.named.size()))
            names += " and " + std::to_string(u.count - static_cast<int>(u.named.size())) + " more";
        engine::Log::Error(tag_,
                           where_ + ": " + std::to_string(u.count) + " unknown field(s) ignored: " + names);
    }
    // Covers this reader's own problems only; a caller that wants the file's total adds the nested
    // readers' counts.
    return problems_ == 0;
}
