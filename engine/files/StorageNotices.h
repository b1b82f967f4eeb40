#pragma once
// StorageNotices: what the player must be told about the data directory (this run saves nothing, a file
// there was set aside). The services that find a problem add a line; the interface takes them and shows
// them on screen. Each line is kept once however often it is added.

#include <string>
#include <vector>

namespace engine {

class StorageNotices {
  public:
    // This run found the data directory locked (or could not take the lock): nothing it does is saved.
    static constexpr const char* kReadOnly = "Another Herd Hop is open: this one will not save";
    // The preferences file was set aside (not a plain file, or far too large): this run starts afresh.
    static constexpr const char* kSaveSetAside =
        "Your save could not be read, so it is set aside and this run starts fresh.";
    // Another of the game's files was set aside.
    static constexpr const char* kFileSetAside =
        "A file in the game's folder was set aside. The log says why.";

    static void Add(const std::string& text);
    // Whether a line came since the last Take (a check per frame that costs nothing).
    static bool HasNew();
    // The lines added since the last Take, in the order they first came.
    static std::vector<std::string> Take();
    // Every line of this run, taken or not (tests, the --state dump).
    static const std::vector<std::string>& All();
    static void Reset();  // tests
};

}  // namespace engine
