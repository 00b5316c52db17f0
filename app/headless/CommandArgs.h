#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace headless {

// A command that cannot run: its message becomes the reply's "error".
class CommandError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The arguments of one command line, read from left to right. Every reader throws
// CommandError naming the argument when it is missing or malformed.
class Args {
  public:
    explicit Args(std::string_view text) : text_(text) {}

    // The next word (up to a space).
    std::string word(const char* what);
    std::optional<std::string> optionalWord();
    // A finite decimal number.
    double number(const char* what);
    // A whole number from low to high.
    long long integer(const char* what, long long low, long long high);
    // The rest of the line as it stands, or, when it starts with a double quote, one
    // JSON string (so that leading spaces, quotes and "\n" can be given). text() needs
    // something there (a quoted "" is something); optionalText() takes nothing as "".
    std::string text(const char* what);
    std::string optionalText(const char* what);
    // Throws when anything is left.
    void end();

  private:
    void skipSpaces();

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace headless
