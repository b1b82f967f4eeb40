#pragma once
// Where preferences, analytics and the log live: --data-dir when given, else $XDG_DATA_HOME/herdhop, else
// ~/.local/share/herdhop. Without --data-dir SDL's preference path makes the folder where it is that same
// folder (SDL_GetPrefPath); where SDL would pick another one, the rule above holds.

#include <filesystem>
#include <string_view>

namespace engine {

class DataDirectory {
  public:
    // Picks the directory and creates it. Empty (and an error logged) when it cannot be created or no home
    // directory is known. A relative $XDG_DATA_HOME is ignored, as the XDG rules ask.
    static std::filesystem::path Resolve(std::string_view cliValue);
};

}  // namespace engine
