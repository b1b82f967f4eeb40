#pragma once
// The preference store: a persistent map from string keys to integers or strings, kept as prefs.json in the
// data directory (one JSON object, integers as numbers, strings as strings, keys in the order first set).
// Without Open it is an in-memory store, which is what tests get.
//
// A flush writes a fresh temp file beside prefs.json (created exclusively, never through a link), fsyncs it
// and renames it over the old file, so a crash leaves either the old file or the new one, never a torn one.
// Open reads plain files of at most 16 MB, in time linear in their size. A file that cannot be read is kept
// aside as prefs.json.corrupt-<UTC time>, logged, and the store starts empty; so is a link, FIFO or device
// (prefs.json.aside-...) or a file far too large (prefs.json.oversize-...), for which the player is told on
// screen too. A file with keys the store cannot hold (a list, a fraction), or with a key that appears twice
// (the first is kept), is copied aside under the corrupt-... kind of name before the next flush drops them.
// A name that is taken gets -2, -3 ... after it: no copy ever replaces another.
//
// One process at a time saves a data directory: Open takes a lock (prefs.json.lock). A process that cannot
// take it, because another holds it or because the lock file cannot be made, reads the preferences, logs
// why it saves nothing, tells the player on screen, and its flushes write nothing. The process holding the
// lock removes the temp files that killed flushes left behind.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Prefs {
  public:
    // Called by the App at start. Loads <dataDir>/prefs.json (an open store is closed first).
    static void Open(const std::filesystem::path& dataDir);
    // Called by the App at quit: flushes, then goes back to an empty in-memory store.
    static void Close();
    static bool IsOpen();
    // True when the data directory's lock could not be taken: flushes write nothing and return false.
    static bool IsReadOnly();
    // The file that Flush writes; empty while in memory.
    static std::filesystem::path FilePath();

    static bool HasKey(std::string_view key);
    // The default comes back when the key is absent or holds a string.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    // The default comes back when the key is absent or holds an integer.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    // Where a damaged stored value is kept: `base` when it is free, else the first free of base_2, base_3 ...
    static std::string FreeKey(std::string_view base);
    static void DeleteAll();
    // Writes the store to disk when it changed since the last flush. False (and an error logged) when the
    // write failed; the file on disk is then the one of the previous flush.
    static bool Flush();
    // Called after each flush that wrote the file (the App has the browser copy it to IndexedDB then).
    static void SetWrittenHandler(std::function<void()> handler);

    // Every key and value, in store order (the game's --state dump).
    static nlohmann::ordered_json ToJson();

    // Tests: called with the temp file's path after it is written and before it replaces prefs.json.
    // Returning false aborts the flush as a crash or a failing disk would.
    using FlushHook = std::function<bool(const std::filesystem::path& tempFile)>;
    static void SetFlushHookForTest(FlushHook hook);
};

}  // namespace engine
