#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/book/StorySource.h"

// One build of a story folder for a game that is running (lumora --dev): every source
// file is read once, parsed, compiled and linted, and each problem is reported with the
// source line it points at, quoted from the text that was compiled, so that an author
// sees what is wrong without opening the file.
//
// A book is usable when the game can play it: the source compiles and the book passes
// the game's own start-up check (schema and flow). The rest of story-compile's rules
// (the story's lengths and outcomes, texts that fit their boxes, picture names) are
// still reported, as problems that the build refuses but that do not keep the game
// from playing the book, so a text one character too long shows in play at once.
namespace story {

struct Problem {
    enum class Kind {
        Error,    // the game cannot use the book
        Refused,  // story-compile refuses the book; the game plays it
        Warning,
    };
    Kind kind = Kind::Error;
    Location where;  // file "" when nothing in the source is to blame
    // "file:line:column: error: message", then the source line and a caret under the
    // column on lines of their own (see quoteLine).
    std::string text;
};

struct BuildFigures {
    int files = 0;
    int followers = 0;
    int sets = 0;
    int replies = 0;
    int tmeets = 0;
};

struct Build {
    bool usable = false;
    std::string xml;  // the book as an XML property list, when usable
    std::vector<Problem> problems;
    BuildFigures figures;

    std::size_t count(Problem::Kind kind) const;
};

// Builds the book from the *.story files of directory (in name order, as story-compile
// reads a directory). Image names are checked against the picture list when that file
// exists; "" skips the check.
Build buildStory(const std::string& directory, const std::string& pictures);

// The source line under a message, with its number, and a caret under the column
// (1-based, in characters; 0 for none) that lines up in a terminal: wide characters
// take two cells, tabs are kept.
//     65 | - cool -> helo
//        |           ^
std::string quoteLine(const std::string& line, int lineNumber, int column);

}  // namespace story
