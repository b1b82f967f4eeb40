#pragma once
// Where the window's place and the log live: $XDG_STATE_HOME/herdhop, else ~/.local/state/herdhop. They are
// the game's state, not the player's data: the preferences (profile, board, settings) and the analytics stay
// in the data directory. With --data-dir, and in a browser, everything is in that one directory.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class StateDirectory {
  public:
    // The files that earlier versions kept in the data directory and that now belong here.
    static constexpr std::string_view kStateFiles[] = {"window.json", "herdhop.log", "herdhop.log.1"};

    // Picks the directory and creates it. `dataDir` is the resolved data directory: it is the answer with
    // --data-dir (`cliDataDir` not empty), in a browser, and when no state directory can be made (the reason
    // in `problem`). A relative $XDG_STATE_HOME is ignored, as the XDG rules ask.
    static std::filesystem::path Resolve(std::string_view cliDataDir, const std::filesystem::path& dataDir,
                                         std::string* problem = nullptr);

    // What moving an install's files from the data directory found: lines for the log, said once the log
    // is open in the state directory.
    struct MoveReport {
        std::vector<std::string> moved;   // "window.json", ...
        std::vector<std::string> errors;  // a file that could not be moved, with the reason
    };
    // Moves each of kStateFiles from `dataDir` to `stateDir`: a rename, or a copy and a removal across file
    // systems. A file the state directory already has is left where it is; so is anything that is not a
    // plain file. Nothing happens when the two are one directory.
    static MoveReport MoveFromDataDirectory(const std::filesystem::path& dataDir,
                                            const std::filesystem::path& stateDir);
};

}  // namespace engine
