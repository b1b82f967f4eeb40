/*
 * Turns a line of text into events on a step grid. Tokens splits the text and drops the bar marks,
 * so they take no time; Notes and Hits walk the tokens, and each token moves the step count on by
 * one whether or not it makes an event.
 */
#include "tools/soundgen/Pattern.h"

#include <stdexcept>
#include <string>

#include "tools/soundgen/Pitch.h"

namespace soundgen {

// The views point into text, so they must not outlive it.
std::vector<std::string_view> Pattern::Tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    size_t at = 0;
    while (at < text.size()) {
        const size_t start = text.find_first_not_of(" \t\n", at);
        if (start == std::string_view::npos) break;
        const size_t end = std::min(text.find_first_of(" \t\n", start), text.size());
        const std::string_view token = text.substr(start, end - start);
        if (token != "|") tokens.push_back(token);
        at = end;
    }
    return tokens;
}

Pattern Pattern::Notes(std::string_view text) {
    Pattern pattern;
    bool sounding = false;
    for (const std::string_view token : Tokens(text)) {
        if (token == "-") {
            // This also keeps back() below from being called on an empty list.
            if (!sounding)
                throw std::invalid_argument("'-' holds nothing at step " + std::to_string(pattern.steps_));
            // "E5 - -" becomes one event of length 3, not three events.
            ++pattern.events_.back().length;
        } else if (token == ".") {
            sounding = false;
        } else {
            pattern.events_.push_back({pattern.steps_, 1, static_cast<float>(Pitch::Note(token)), 1.0f});
            sounding = true;
        }
        ++pattern.steps_;
    }
    return pattern;
}

Pattern Pattern::Hits(std::string_view text) {
    Pattern pattern;
    for (const std::string_view token : Tokens(text)) {
        if (token == "x" || token == "o") {
            pattern.events_.push_back({pattern.steps_, 1, 0.0f, token == "x" ? 1.0f : 0.45f});
        } else if (token != ".") {
            throw std::invalid_argument("not a drum step: '" + std::string(token) + "'");
        }
        ++pattern.steps_;
    }
    return pattern;
}

}  // namespace soundgen
