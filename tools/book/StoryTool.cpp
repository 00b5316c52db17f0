/*
 * Turns story input into a book plus a way back to its source, then turns lint issues and
 * per-follower counts into text or JSON. An Input holds either a book compiled here, with its
 * Compiled data, or one read from a property list, with only its file name. The functions that
 * report issues choose between locate() and that file name by testing input.compiled. So loadInput
 * has to succeed first, and the same Input has to be passed on to reporting.
 */
#include "tools/book/StoryTool.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "game/BookPaths.h"
#include "game/BookRules.h"
#include "tools/book/BookWriter.h"

namespace story {

// A bookFile that is not empty wins and the sources are then ignored. On failure input.book must
// not be used: the source branch leaves it as it was, and the other has already set
// input.bookFile.
bool loadInput(const std::vector<std::string>& sources, const std::string& bookFile, Input& input,
               std::ostream& err) {
    if (!bookFile.empty()) {
        std::string error;
        input.bookFile = bookFile;
        if (!readBook(bookFile, input.book, error)) {
            err << error << "\n";
            return false;
        }
        return true;
    }
    Source source;
    std::vector<Diagnostic> diagnostics;
    bool ok = parseFiles(sources, source, diagnostics);
    Compiled compiled;
    // Compiling is skipped after a parse error, so compile() works only on a source that parsed
    // without errors. Warnings do not stop it.
    if (ok && std::none_of(diagnostics.begin(), diagnostics.end(),
                           [](const Diagnostic& d) { return !d.warning; })) {
        ok = compile(source, compiled, diagnostics);
    }
    // Printed before the final decision, so warnings reach err even when the load succeeds.
    for (const Diagnostic& d : diagnostics) {
        err << toString(d) << "\n";
    }
    // Checked a second time because compile() may have added errors of its own to the list.
    ok = ok && std::none_of(diagnostics.begin(), diagnostics.end(),
                            [](const Diagnostic& d) { return !d.warning; });
    if (ok) {
        // The book is copied before compiled is moved from; the other way round, input.book would
        // be taken from a moved-from object.
        input.book = compiled.book;
        input.compiled = std::move(compiled);
    }
    return ok;
}

bool readPictureList(const std::string& file, std::set<std::string>& out, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot read the picture list";
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        // The '\r' in the set lets files with Windows line ends work: a line of "\r" alone counts
        // as blank. A '#' after leading blanks also starts a comment.
        const std::size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') {
            continue;
        }
        // The name, then optionally a description for the artist after white space.
        const std::size_t end = line.find_first_of(" \t\r", start);
        // For "  cafe.png  a cup", start is 2 and end is 10, so the 8 characters "cafe.png" are
        // inserted. Without a description end is npos and the rest of the line is taken. Repeated
        // names collapse in the set.
        out.insert(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    }
    return true;
}

std::string issueLine(const bookLint::Issue& issue, const Input& input) {
    std::string where;
    // An issue whose path has no source location is labelled "story" instead of a file and line.
    if (input.compiled) {
        const Location at = locate(*input.compiled, issue.path);
        where = at.file.empty() ? "story" : toString(at);
    } else {
        where = input.bookFile;
    }
    return where + ": " + bookLint::format(issue);
}

namespace {

// Passes null through, so lookups can be chained without a test at each step; a value of another
// type or an index past the end gives null too.
const engine::Value* element(const engine::Value* v, std::size_t i) {
    if (v == nullptr || v->getType() != engine::Value::Type::Vector) {
        return nullptr;
    }
    const auto& list = v->asValueVector();
    return i < list.size() ? &list[i] : nullptr;
}

int length(const engine::Value* v) {
    return v != nullptr && v->getType() == engine::Value::Type::Vector
               ? static_cast<int>(v->asValueVector().size())
               : 0;
}

// The number of records in a list of lists.
int nestedLength(const engine::Value* v) {
    // A null or non-list v gives 0, and so does each entry that is not a list. Inner lists of 3, 0
    // and 2 records give 5.
    int total = 0;
    for (int i = 0; i < length(v); ++i) {
        total += length(element(v, static_cast<std::size_t>(i)));
    }
    return total;
}

}  // namespace

// follower counts from 1, the book's lists from 0. Follower 0 would wrap to the largest size_t,
// which element() turns into null, so the counts taken from the lists would be 0.
Figures figures(const engine::ValueMap& book, int follower) {
    auto root = [&](const char* key) -> const engine::Value* {
        auto it = book.find(key);
        return it == book.end() ? nullptr : &it->second;
    };
    const std::size_t f = static_cast<std::size_t>(follower - 1);
    Figures out;
    out.follower = follower;
    // The walk supplies the choice and path figures; the tmeet counts below come from the lists
    // themselves.
    const bookPaths::Walk walk = bookPaths::walk(book, follower);
    out.sets = walk.sets;
    out.choices = walk.choices;
    out.replies = walk.replies;
    out.complete = walk.complete;
    out.longest = walk.longest;
    out.shortest = walk.shortest;
    out.shortestEnding = walk.shortestEnding;
    out.sequences = walk.sequences;
    // Each follower has a single record here rather than a list, so the count is 1 or 0.
    out.firstTmeets = element(root("first_tmeet"), f) != nullptr ? 1 : 0;
    out.ordinaryTmeets = nestedLength(element(root("tmeet"), f));
    out.specialTmeets = nestedLength(element(root("special_tmeet"), f));
    out.endTmeets = length(element(root("end_tmeet"), f));
    out.reactions = length(element(root("end_tmeet_mob"), f));
    out.threadTmeets = nestedLength(element(root("detail_tmeet"), f));
    return out;
}

std::string jsonReport(const std::vector<bookLint::Issue>& issues, const Input& input) {
    nlohmann::json report;
    report["errors"] = bookLint::errorCount(issues);
    // Whatever is not an error counts as a warning, so the two numbers add up to the length of the
    // issue list.
    report["warnings"] = issues.size() - bookLint::errorCount(issues);
    nlohmann::json list = nlohmann::json::array();
    for (const auto& issue : issues) {
        nlohmann::json item;
        item["severity"] = issue.severity == bookLint::Severity::Error ? "error" : "warning";
        item["path"] = issue.path;
        item["message"] = issue.message;
        if (input.compiled) {
            const Location at = locate(*input.compiled, issue.path);
            // Without a known location the three keys are left out, so a reader of the report has
            // to treat them as optional.
            if (!at.file.empty()) {
                item["file"] = at.file;
                item["line"] = at.line;
                item["column"] = at.column;
            }
        } else {
            item["file"] = input.bookFile;
        }
        list.push_back(item);
    }
    report["issues"] = list;
    nlohmann::json followers = nlohmann::json::array();
    for (int f = 1; f <= bookRules::kFollowers; ++f) {
        const Figures fig = figures(input.book, f);
        nlohmann::json item;
        item["follower"] = f;
        item["choice_sets"] = fig.sets;
        item["choices"] = fig.choices;
        item["replies"] = fig.replies;
        item["tmeets"] = {{"total", fig.tmeets()},          {"first", fig.firstTmeets},
                          {"ordinary", fig.ordinaryTmeets}, {"special", fig.specialTmeets},
                          {"end", fig.endTmeets},           {"reactions", fig.reactions},
                          {"threads", fig.threadTmeets}};
        // The path figures are written only when the walk was complete; otherwise the keys are
        // absent rather than holding partial numbers.
        if (fig.complete) {
            item["longest_path"] = fig.longest;
            item["shortest_path"] = fig.shortest;
            item["shortest_path_to_an_ending"] = fig.shortestEnding;
            item["choice_sequences"] = fig.sequences;
        }
        followers.push_back(item);
    }
    report["followers"] = followers;
    return report.dump(2) + "\n";
}

}  // namespace story
