/*
 * Builds a story folder into a playable book and collects what is wrong with it as a list of
 * problems. The files are listed, read once into a snapshot and parsed into one Source; that is
 * compiled, linted with the game's own checks, linted again with the full rules and written as
 * XML. A failure in listing, parsing, compiling, the game's checks or the XML ends the build with
 * usable still false, while findings of the second lint are only reported. Every problem passes
 * through Builder::add, which quotes the source line from the snapshot.
 */
#include "tools/book/StoryBuild.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "game/BookLayout.h"
#include "game/BookLint.h"
#include "game/BookRules.h"
#include "tools/book/BookWriter.h"
#include "tools/book/StoryCompiler.h"
#include "tools/book/StoryTool.h"

namespace story {

namespace {

namespace fs = std::filesystem;

// Characters a terminal draws two cells wide (East Asian wide and fullwidth), which is
// most of what the story is written in.
bool wide(char32_t c) {
    static const std::pair<char32_t, char32_t> kWide[] = {
        {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF}, {0x3400, 0x4DBF},
        {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},
        {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F},
        {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD},
    };
    return std::any_of(std::begin(kWide), std::end(kWide),
                       [c](const auto& range) { return c >= range.first && c <= range.second; });
}

// The text of every file that was compiled, by line, so that problems quote exactly
// what the compiler saw even when the file has changed since.
class Snapshot {
  public:
    // Takes the carriage return off, so files with Windows line ends quote the same as others.
    // Lines are appended, so a file must be added just once or its line numbers would no longer
    // match.
    void add(const std::string& file, const std::string& text) {
        std::vector<std::string>& lines = lines_[file];
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            lines.push_back(std::move(line));
        }
    }

    const std::string* line(const std::string& file, int number) const {
        const auto found = lines_.find(file);
        if (found == lines_.end() || number < 1 ||
            static_cast<std::size_t>(number) > found->second.size()) {
            return nullptr;
        }
        return &found->second[static_cast<std::size_t>(number - 1)];
    }

  private:
    std::map<std::string, std::vector<std::string>> lines_;
};

class Builder {
  public:
    Builder(const std::string& directory, Build& out) : directory_(directory), out_(out) {}

    void add(Problem::Kind kind, const Location& where, std::string head) {
        if (const std::string* line = snapshot_.line(where.file, where.line)) {
            head += "\n" + quoteLine(*line, where.line, where.column);
        }
        out_.problems.push_back({kind, where, std::move(head)});
    }

    // The story's files in name order, as story-compile reads a directory.
    bool list(std::vector<std::string>& files) {
        std::error_code ec;
        if (!fs::is_directory(directory_, ec)) {
            add(Problem::Kind::Error, {directory_, 0, 0},
                directory_ + ": error: the story folder cannot be read");
            return false;
        }
        for (const auto& entry : fs::directory_iterator(directory_, ec)) {
            // An entry that cannot be examined, say because it has just vanished, is passed over;
            // its error is kept apart from ec, which would fail the whole listing.
            std::error_code typeError;
            if (entry.is_regular_file(typeError) && entry.path().extension() == ".story") {
                files.push_back(entry.path().string());
            }
        }
        // A directory iterator has no set order, and the compiler numbers replies and choice sets
        // in source order, so without the sort the same folder could give different books.
        std::sort(files.begin(), files.end());
        if (ec || files.empty()) {
            add(Problem::Kind::Error, {directory_, 0, 0},
                directory_ + ": error: no .story files in this folder");
            return false;
        }
        return true;
    }

    bool parseAll(const std::vector<std::string>& files, Source& source,
                  std::vector<Diagnostic>& diagnostics) {
        for (const std::string& file : files) {
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                // Gone between the listing and the read: an editor replacing it.
                add(Problem::Kind::Error, {file, 0, 0}, file + ": error: cannot read this file");
                return false;
            }
            std::ostringstream text;
            text << in.rdbuf();
            snapshot_.add(file, text.str());
            parse(file, text.str(), source, diagnostics);
        }
        return true;
    }

    // Issues without a source location are put down to the folder itself.
    std::string where(const Location& at) const {
        return at.file.empty() ? directory_ : toString(at);
    }

  private:
    std::string directory_;
    Build& out_;
    Snapshot snapshot_;
};

bool anyError(const std::vector<Diagnostic>& diagnostics) {
    return std::any_of(diagnostics.begin(), diagnostics.end(),
                       [](const Diagnostic& d) { return !d.warning; });
}

}  // namespace

std::size_t Build::count(Problem::Kind kind) const {
    return static_cast<std::size_t>(std::count_if(
        problems.begin(), problems.end(), [kind](const Problem& p) { return p.kind == kind; }));
}

Build buildStory(const std::string& directory, const std::string& pictures) {
    using Kind = Problem::Kind;
    Build out;
    Builder builder(directory, out);
    std::vector<std::string> files;
    Source source;
    std::vector<Diagnostic> diagnostics;
    if (!builder.list(files) || !builder.parseAll(files, source, diagnostics)) {
        return out;
    }
    Compiled compiled;
    // compile runs only on a source without parse errors, and since it appends to the same list,
    // the list is looked at again afterwards. Warnings alone do not stop the build.
    const bool compiledOk =
        !anyError(diagnostics) && compile(source, compiled, diagnostics) && !anyError(diagnostics);
    for (const Diagnostic& d : diagnostics) {
        builder.add(d.warning ? Kind::Warning : Kind::Error, d.where, toString(d));
    }
    if (!compiledOk) {
        return out;
    }

    // First what the game itself checks when it loads a book: an error there means the
    // game cannot play it.
    bookLint::Options gameCheck;
    gameCheck.design = false;
    gameCheck.layout = false;
    // What the first lint reported is remembered here, because the second one can find the same
    // issues again and they would be listed twice.
    std::set<std::tuple<bookLint::Severity, std::string, std::string>> reported;
    const std::vector<bookLint::Issue> gameIssues = bookLint::lint(compiled.book, gameCheck);
    for (const bookLint::Issue& issue : gameIssues) {
        const Location at = locate(compiled, issue.path);
        builder.add(issue.severity == bookLint::Severity::Error ? Kind::Error : Kind::Warning, at,
                    builder.where(at) + ": " + bookLint::format(issue));
        reported.emplace(issue.severity, issue.path, issue.message);
    }
    if (bookLint::errorCount(gameIssues) > 0) {
        return out;
    }

    // Then everything else story-compile checks.
    bookLint::Options buildRules;
    std::set<std::string> pictureNames;
    std::error_code ec;
    // Without a picture list the option keeps its default. A list that exists but cannot be read
    // counts as a refusal, and the lint still runs without it.
    if (!pictures.empty() && fs::exists(pictures, ec)) {
        std::string error;
        if (story::readPictureList(pictures, pictureNames, error)) {
            buildRules.pictures = &pictureNames;
        } else {
            builder.add(Kind::Refused, {pictures, 0, 0}, pictures + ": error: " + error);
        }
    }
    for (const bookLint::Issue& issue : bookLint::lint(compiled.book, buildRules)) {
        if (reported.count({issue.severity, issue.path, issue.message}) > 0) {
            continue;
        }
        const Location at = locate(compiled, issue.path);
        // The game's own check has passed by now, so an error found here does not make the book
        // unusable.
        const bool error = issue.severity == bookLint::Severity::Error;
        builder.add(error ? Kind::Refused : Kind::Warning, at,
                    builder.where(at) + ": " + bookLint::format(issue) +
                        (error ? " (story-compile refuses this; the game plays on)" : ""));
    }

    std::string error;
    if (!toXml(compiled.book, out.xml, error)) {
        builder.add(Kind::Error, {directory, 0, 0}, directory + ": error: " + error);
        out.xml.clear();
        return out;
    }
    out.usable = true;
    out.figures.files = static_cast<int>(files.size());
    out.figures.followers = static_cast<int>(source.followers.size());
    for (int f = 1; f <= bookRules::kFollowers; ++f) {
        const Figures follower = figures(compiled.book, f);
        out.figures.sets += follower.sets;
        out.figures.replies += follower.replies;
        out.figures.tmeets += follower.tmeets();
    }
    return out;
}

// The number is padded to four places, or more if it is longer: 65 gets two spaces in front and
// 12345 widens the gutter to five, so the bars of both lines stay aligned.
std::string quoteLine(const std::string& line, int lineNumber, int column) {
    std::string number = std::to_string(lineNumber);
    const std::string gutter(std::max<std::size_t>(number.size(), 4), ' ');
    number.insert(0, gutter.size() - number.size(), ' ');
    std::string out = number + " | " + line;
    if (column < 1) {
        return out;
    }
    std::string caret;
    int characters = 1;
    // Stops at the wanted character, so column 3 of a line with two wide characters in front puts
    // four spaces before the caret. If the column lies past the end, the caret lands just behind
    // the last character.
    for (char32_t c : bookLayout::decode(line)) {
        if (characters >= column) {
            break;
        }
        caret += c == U'\t' ? "\t" : wide(c) ? "  " : " ";
        ++characters;
    }
    return out + "\n" + gutter + " | " + caret + "^";
}

}  // namespace story
