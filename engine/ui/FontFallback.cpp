#include "engine/ui/FontFallback.h"

#include <cstdlib>
#include <unordered_map>

#ifdef HERD_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include "engine/log/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextShaper.h"
#include "engine/ui/UiChanges.h"

namespace engine::ui {

namespace {

struct State {
    std::vector<std::string> searchList;
    bool listSet = false;
    std::vector<Font*> found;  // fallback fonts loaded so far, in the order they were found
    std::unordered_map<char32_t, Font*> answers;  // per letter, the fallback font (null: none has it)
    std::vector<FontFallback::LateFont> late;
    std::vector<int> lateState;  // per late font: 0 not asked for, 1 on its way, 2 here or failed
    FontFallback::Fetcher fetcher;
};

State& S() {
    static State s;
    return s;
}

Font* FromList(char32_t codepoint) {
    for (const std::string& file : S().searchList)
        if (Font* font = Font::Get(file); font && font->Has(codepoint)) return font;
    return nullptr;
}

#ifdef HERD_HAVE_FONTCONFIG
// The installed fonts, sans-serif first ("Noto Sans" and its kin ahead of the rest), asked once.
FcFontSet* fonts = nullptr;

FcFontSet* SystemFonts() {
    static bool asked = false;
    if (asked) return fonts;
    asked = true;
    fonts = [] {
        FcFontSet* sorted = nullptr;
        if (FcInit() != FcTrue) return sorted;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("Noto Sans"));
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
        FcPatternDestroy(pattern);
        if (!sorted)
            Log::Error("UI", "fontconfig lists no fonts: letters the game's font lacks will show as boxes");
        // fontconfig keeps its configuration until told to let go.
        std::atexit([] {
            if (fonts) FcFontSetDestroy(fonts);
            fonts = nullptr;
            FcFini();
        });
        return sorted;
    }();
    return fonts;
}

// The first installed font that has `codepoint` and that FreeType can read (a damaged one is logged and the
// next is tried).
Font* FromSystem(char32_t codepoint) {
    FcFontSet* fonts = SystemFonts();
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcPattern* candidate = fonts->fonts[i];
        FcCharSet* has = nullptr;
        FcBool color = FcFalse;
        if (FcPatternGetCharSet(candidate, FC_CHARSET, 0, &has) != FcResultMatch ||
            !FcCharSetHasChar(has, codepoint))
            continue;
        // Colour fonts (emoji) hold pictures, not outlines: a distance field cannot be made of them.
        if (FcPatternGetBool(candidate, FC_COLOR, 0, &color) == FcResultMatch && color) continue;
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(candidate, FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetInteger(candidate, FC_INDEX, 0, &index);
        Font* font = Font::Get(reinterpret_cast<const char*>(file), index);
        if (font && font->Has(codepoint)) return font;
    }
    return nullptr;
}
#endif

Font* Find(char32_t codepoint) {
    State& s = S();
    if (s.listSet) return FromList(codepoint);
#ifdef HERD_HAVE_FONTCONFIG
    return FromSystem(codepoint);
#else
    return FromList(codepoint);
#endif
}

}  // namespace

// A late font that would have `codepoint` and is not here yet: it is sent for, and true says the letter's
// answer must wait.
static bool Awaited(char32_t codepoint) {
    State& s = S();
    for (size_t i = 0; i < s.late.size(); ++i) {
        bool covers = false;
        for (auto [low, high] : s.late[i].ranges)
            covers = covers || (codepoint >= low && codepoint <= high);
        if (!covers || s.lateState[i] == 2) continue;
        if (s.lateState[i] == 0 && s.fetcher) {
            s.lateState[i] = 1;
            const std::string url = s.late[i].url;
            Log::Info("UI", "fetching the font " + url + " for letters the shipped fonts lack");
            s.fetcher(url, [i, url](const std::string& path) {
                State& st = S();
                if (i >= st.lateState.size()) return;
                st.lateState[i] = 2;
                if (path.empty()) {
                    Log::Error("UI", "the font " + url + " could not be fetched: its letters show as boxes");
                    return;
                }
                st.searchList.push_back(path);
                st.listSet = true;
                st.answers.clear();  // letters that waited are asked again, and their texts shaped again
                TextShaper::Forget();
                UiChanges::SizesChanged();
            });
        }
        return s.lateState[i] == 1;
    }
    return false;
}

Font* FontFallback::FontFor(Font& primary, char32_t codepoint) {
    if (primary.Has(codepoint)) return &primary;
    State& s = S();
    if (auto it = s.answers.find(codepoint); it != s.answers.end()) return it->second;
    Font* font = nullptr;
    for (Font* earlier : s.found)
        if (earlier->Has(codepoint)) {
            font = earlier;
            break;
        }
    if (!font) {
        font = Find(codepoint);
        if (!font && Awaited(codepoint)) return nullptr;  // asked again once its font is here
        if (font) {
            s.found.push_back(font);
            Log::Info("UI", "letters the game's font lacks come from " + font->path() + " (" +
                                font->familyName() + ")");
        }
    }
    s.answers.emplace(codepoint, font);
    return font;
}

Font* FontFallback::Substitute() {
    Font* font = Find(U'A');
    return font && font->Has(U'a') && font->Has(U'0') ? font : nullptr;
}

void FontFallback::SetSearchList(std::vector<std::string> files) {
    State& s = S();
    s.listSet = !files.empty();
    s.searchList = std::move(files);
    Forget();
}

void FontFallback::SetLateFonts(std::vector<LateFont> fonts, Fetcher fetcher) {
    State& s = S();
    s.late = std::move(fonts);
    s.lateState.assign(s.late.size(), 0);
    s.fetcher = std::move(fetcher);
    Forget();
}

void FontFallback::Forget() {
    State& s = S();
    s.found.clear();
    s.answers.clear();
    TextShaper::Forget();
    UiChanges::SizesChanged();
}

}  // namespace engine::ui
