#pragma once
// UTF-8 helpers for text labels and input fields. Malformed bytes decode as U+FFFD, so bad text shows a box
// instead of breaking the layout.

#include <string>
#include <string_view>
#include <vector>

namespace engine::ui::utf8 {

// Appends the code points of `text` to `out`.
void Decode(std::string_view text, std::vector<char32_t>& out);
void Append(std::string& out, char32_t codepoint);
size_t CodepointCount(std::string_view text);
// Removes the last code point (all of its bytes).
void PopBack(std::string& text);
// The longest prefix of `text` holding at most `maxCodepoints` whole code points.
std::string_view Truncate(std::string_view text, size_t maxCodepoints);
// `text` with every malformed sequence replaced by U+FFFD: always valid UTF-8 (names from data files must
// survive a strict JSON writer).
std::string Sanitize(std::string_view text);

}  // namespace engine::ui::utf8
