/*
 * Converts between UTF-8 bytes and code points. Decoding, counting, truncating and sanitizing step
 * through the text with one decoder, so they agree on where a code point ends and how many
 * replacements malformed bytes yield. PopBack instead searches backwards from the end.
 */
#include "engine/ui/Utf8.h"

namespace engine::ui::utf8 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Decodes one code point at `i`, advancing `i` past it.
char32_t Next(std::string_view s, size_t& i) {
    // The caller ensures that i is inside the text. This byte is consumed even when it is
    // malformed, so the callers' loops end.
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return kReplacement;
    }
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks a sequence is not consumed and starts the next call: E2 41 gives
        // U+FFFD, then A.
        if (i >= s.size() || !IsContinuation(static_cast<unsigned char>(s[i]))) return kReplacement;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    static constexpr char32_t kMinForLength[] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, surrogates and values past the Unicode range: C0 80 decodes to 0,
    // under the two-byte minimum of 0x80.
    if (cp < kMinForLength[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

}  // namespace

void Decode(std::string_view text, std::vector<char32_t>& out) {
    size_t i = 0;
    while (i < text.size())
        out.push_back(Next(text, i));
}

// Expects a valid code point, as nothing is checked here. U+20AC takes the three-byte branch and
// becomes E2 82 AC.
void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

size_t CodepointCount(std::string_view text) {
    size_t count = 0, i = 0;
    while (i < text.size()) {
        Next(text, i);
        ++count;
    }
    return count;
}

void PopBack(std::string& text) {
    if (text.empty()) return;
    size_t end = text.size() - 1;
    // Steps back to the lead byte: for 61 C3 A9, end goes from 2 to 1 and only 61 stays.
    while (end > 0 && IsContinuation(static_cast<unsigned char>(text[end])))
        --end;
    text.erase(end);
}

std::string_view Truncate(std::string_view text, size_t maxCodepoints) {
    size_t i = 0, count = 0;
    while (i < text.size() && count < maxCodepoints) {
        Next(text, i);
        ++count;
    }
    return text.substr(0, i);
}

std::string Sanitize(std::string_view text) {
    std::string out;
    // Only a starting size: a single malformed byte grows to the three bytes of U+FFFD.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
        Append(out, Next(text, i));
    return out;
}

}  // namespace engine::ui::utf8
