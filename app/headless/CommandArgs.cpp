/*
 * Reads the arguments of one command from left to right, with at_ as the cursor that the readers
 * share and move forward. The typed readers are built on word(), which is built on optionalWord(),
 * so spaces and missing arguments are handled in one place. text() and optionalText() take all
 * that is left, while a handler with fixed arguments calls end() to refuse extra ones. Args keeps
 * only a view, so the line must outlive it.
 */
#include "app/headless/CommandArgs.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace headless {

void Args::skipSpaces() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t'))
        ++at_;
}

std::optional<std::string> Args::optionalWord() {
    skipSpaces();
    if (at_ >= text_.size())
        return std::nullopt;
    const std::size_t start = at_;
    while (at_ < text_.size() && text_[at_] != ' ' && text_[at_] != '\t')
        ++at_;
    return std::string(text_.substr(start, at_ - start));
}

std::string Args::word(const char* what) {
    std::optional<std::string> w = optionalWord();
    if (!w)
        throw CommandError(std::string("missing ") + what);
    return *w;
}

// A word is not empty, so one without a number leaves end on its first character and fails the
// same test as trailing text such as "1.5s".
double Args::number(const char* what) {
    const std::string w = word(what);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(w.c_str(), &end);
    if (*end != '\0' || errno == ERANGE || !std::isfinite(v))
        throw CommandError(std::string(what) + " is not a number: " + w);
    return v;
}

long long Args::integer(const char* what, long long low, long long high) {
    const std::string w = word(what);
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(w.c_str(), &end, 10);
    // Out of range, strtoll returns the nearest long long limit. Without the ERANGE test that
    // would pass as a valid value when high is itself that limit, as it is for the seed command.
    if (*end != '\0' || errno == ERANGE || v < low || v > high) {
        throw CommandError(std::string(what) + " must be a whole number from " +
                           std::to_string(low) + " to " + std::to_string(high) + ": " + w);
    }
    return v;
}

std::string Args::text(const char* what) {
    skipSpaces();
    if (at_ >= text_.size())
        throw CommandError(std::string("missing ") + what);
    // The check above looks at the raw text, so a quoted "" gets past it and comes back as an
    // empty string.
    return optionalText(what);
}

std::string Args::optionalText(const char* what) {
    skipSpaces();
    const std::string_view rest = text_.substr(at_);
    at_ = text_.size();
    if (rest.empty() || rest.front() != '"')
        return std::string(rest);
    // With exceptions off, bad JSON gives a discarded value, which is not a string either. Text
    // after the closing quote, as in "a" b, ends up here too.
    const nlohmann::json parsed = nlohmann::json::parse(rest, nullptr, false);
    if (!parsed.is_string()) {
        throw CommandError(std::string(what) +
                           " starts with a quote but is not one JSON string: " + std::string(rest));
    }
    return parsed.get<std::string>();
}

void Args::end() {
    if (std::optional<std::string> extra = optionalWord())
        throw CommandError("unexpected argument: " + *extra);
}

}  // namespace headless
