/*
 * Builds a JSON tree from parser events. Read hands a Builder to nlohmann's SAX parser, which
 * calls key ahead of each member's value; scalars go through Put, containers through Open and
 * Close, and Slot decides where either lands. The stack of frames mirrors the containers still
 * open, so its last frame is the parent of the next value. Errors and repeated names go straight
 * into the JsonRead that Read returns.
 */
#include "engine/json/JsonReader.h"

#include <algorithm>
#include <deque>
#include <unordered_set>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// The DOM builder: each value goes at the end of its parent, and an object's names are kept in a hash set
// beside it, so a member is never searched for.
class Builder : public nlohmann::json_sax<Json> {
  public:
    Builder(JsonRead& out, int maxDepth) : out_(out), maxDepth_(maxDepth) {}

    bool null() override { return Put(Json(nullptr)); }
    bool boolean(bool v) override { return Put(Json(v)); }
    bool number_integer(number_integer_t v) override { return Put(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Put(Json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Put(Json(v)); }
    bool string(string_t& v) override { return Put(Json(std::move(v))); }
    bool binary(binary_t& v) override { return Put(Json::binary(std::move(v))); }

    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_array() override { return Close(); }

    bool key(string_t& name) override {
        Frame& f = frames_.back();
        f.key = name;
        // insert reports false when this object already has the name, so the first one stays and
        // the value that follows is marked for dropping. The parser still has to walk that value
        // to reach what comes after it.
        f.dropNext = !f.names.insert(name).second;
        if (f.dropNext) out_.duplicates.push_back(Path());
        return true;
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        out_.error = "at byte " + std::to_string(position) + ": " + e.what();
        return false;
    }

  private:
    struct Frame {
        // For a kept value this points into the parent's storage, which grows only when the parent
        // gets another value. That cannot happen before this container closes, so the pointer
        // holds while the frame is on the stack.
        Json* node;
        std::unordered_set<std::string> names;  // objects only
        std::string key;                        // the member being read
        bool dropNext = false;                  // the member being read repeats a name: read, then dropped
    };

    // Where the value being read goes; its parent's frame is the last one.
    Json* Slot(Json&& value) {
        if (frames_.empty()) {
            out_.value = std::move(value);
            return &out_.value;
        }
        Frame& f = frames_.back();
        if (f.node->is_array()) {
            auto& items = f.node->get_ref<Json::array_t&>();
            items.push_back(std::move(value));
            return &items.back();
        }
        if (f.dropNext) {
            f.dropNext = false;
            dropped_.push_back(std::move(value));
            return &dropped_.back();
        }
        // The ordered map's own emplace scans the members for the name first. Appending to the
        // underlying vector skips that, which is sound only because a repeated name has been
        // turned aside above.
        auto& members = static_cast<Json::object_t::Container&>(f.node->get_ref<Json::object_t&>());
        members.emplace_back(f.key, std::move(value));
        return &members.back().second;
    }

    bool Put(Json&& value) {
        Slot(std::move(value));
        return true;
    }

    bool Open(Json&& container) {
        // Tested before the push: with a maxDepth of 64 the 64th nested container opens and the
        // 65th ends the parse.
        if (static_cast<int>(frames_.size()) >= maxDepth_) {
            out_.error = "nested deeper than " + std::to_string(maxDepth_) + " levels";
            return false;
        }
        frames_.push_back(Frame{Slot(std::move(container)), {}, {}, false});
        return true;
    }

    bool Close() {
        frames_.pop_back();
        if (frames_.empty()) dropped_.clear();
        return true;
    }

    std::string Path() const {
        std::string path;
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            if (f.node->is_array()) {
                // The container being read is already in its array, so size() - 1 is its index: a
                // repeated cup in the fourth element of users gives users[3].cup.
                path += "[" + std::to_string(f.node->size() - 1) + "]";
            } else {
                if (!path.empty()) path += ".";
                path += f.key;
            }
        }
        return path;
    }

    JsonRead& out_;
    int maxDepth_;
    std::vector<Frame> frames_;
    // Repeated members, read to their end and thrown away (a deque: a dropped member being filled stays put
    // while another is added).
    std::deque<Json> dropped_;
};

}  // namespace

JsonRead JsonReader::Read(std::string_view text, int maxDepth) {
    JsonRead out;
    Builder builder(out, maxDepth);
    out.ok = Json::sax_parse(text, &builder, nlohmann::detail::input_format_t::json, true);
    if (!out.ok) {
        // A failed parse can leave a half-built tree here, which must not pass for the document.
        out.value = Json(Json::value_t::discarded);
        if (out.error.empty()) out.error = "is not valid JSON";
    }
    return out;
}

std::string JsonReader::Describe(const std::vector<std::string>& duplicates) {
    std::string text;
    const std::size_t shown = std::min<std::size_t>(duplicates.size(), 3);
    for (std::size_t i = 0; i < shown; ++i) {
        // The word "and" joins the last name only when none is left out: two names read "a" and
        // "b", five read "a", "b", "c" and 2 more.
        if (i > 0) text += i + 1 == shown && duplicates.size() == shown ? " and " : ", ";
        text += "\"" + duplicates[i] + "\"";
    }
    if (duplicates.size() > shown) text += " and " + std::to_string(duplicates.size() - shown) + " more";
    return text;
}

}  // namespace engine
