// prefs.json as the player's disk holds it: whatever it is, opening it never throws, the store keeps only
// integers and strings, whatever it could not keep stays on disk as the file was, and the next flush writes
// a file that reads back as the store.

#include "engine/prefs/Prefs.h"
#include "fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The store holds every member of the file with the same value.
bool StoreHoldsAllOf(const std::string& text) {
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return false;
    const Json store = engine::Prefs::ToJson();
    for (const auto& [key, value] : parsed.items()) {
        auto it = store.find(key);
        if (it == store.end() || *it != value) return false;
    }
    return true;
}

bool CopyKeptAside(const fs::path& dir, const std::string& text) {
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("prefs.json.corrupt-", 0) == 0 && fuzz::ReadFile(entry.path()) == text) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static const fs::path dir = fuzz::Scratch("prefs");
    for (const auto& entry : fs::directory_iterator(dir))
        fs::remove_all(entry.path());
    const std::string text = fuzz::Text(data, size);
    fuzz::WriteFile(dir / "prefs.json", text);

    fuzz::NoThrow("opening the preferences", [&] { engine::Prefs::Open(dir); });
    const auto store = engine::Prefs::ToJson();
    for (const auto& [key, value] : store.items())
        FUZZ_CHECK(value.is_number_integer() || value.is_string(), "the store keeps integers and strings");
    if (!text.empty() && !StoreHoldsAllOf(text))
        FUZZ_CHECK(CopyKeptAside(dir, text), "a file the store cannot hold whole is kept aside as it was");

    bool flushed = false;
    fuzz::NoThrow("flushing the preferences", [&] {
        engine::Prefs::SetInt("matchCount", 1);
        flushed = engine::Prefs::Flush();
    });
    FUZZ_CHECK(flushed, "a flush to a writable directory succeeds");
    Json written = Json::parse(fuzz::ReadFile(dir / "prefs.json"), nullptr, false);
    FUZZ_CHECK(written == engine::Prefs::ToJson(), "the flushed file reads back as the store");
    engine::Prefs::Close();
    return 0;
}
