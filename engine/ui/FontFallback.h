#pragma once
// FontFallback: finds a font for every letter the game's font lacks. On the desktop it asks fontconfig for
// an installed font that has the letter (the game's package list installs the Noto fonts); where there is
// no fontconfig (the browser) it looks through a list of font files shipped with the game, and fonts too
// large for the first download are fetched the first time a letter of theirs is asked for. Each letter is
// looked up once; a font found is loaded once and asked first for the letters after it.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine::ui {

class Font;

class FontFallback {
  public:
    // The font that draws `codepoint`: `primary` when it has it, else a fallback font; null when no font
    // the game can find has it.
    static Font* FontFor(Font& primary, char32_t codepoint);
    // A font for Latin text when the game's own font cannot be read: the first fallback font that has the
    // Latin letters; null when there is none.
    static Font* Substitute();
    // Looks in these font files (in order) instead of the system's fonts; an empty list goes back to the
    // system's fonts where there are any. Every lookup made so far is forgotten.
    static void SetSearchList(std::vector<std::string> files);
    // Forgets every lookup (and what was shaped with its answers).
    static void Forget();

    // A font fetched only when needed: the letters in `ranges` (inclusive) are asked of it once it is there.
    struct LateFont {
        std::string url;
        std::vector<std::pair<char32_t, char32_t>> ranges;
    };
    // Fetches `url` into a file and calls back with its path (empty when it could not be had).
    using Fetcher =
        std::function<void(const std::string& url, std::function<void(const std::string& path)> done)>;
    static void SetLateFonts(std::vector<LateFont> fonts, Fetcher fetcher);
};

}  // namespace engine::ui
