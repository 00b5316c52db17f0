#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace book {
struct Book;
}

// Checks a scenario book against everything the game reads from it. The types and the
// fields each record requires are the loader's (game/BookLoader), whose faults the lint
// reports as errors; the lint adds what types cannot say: the root keys, the seven
// per-follower entries, every index that points into another list, the groups and
// lists the game draws from, the format strings, and, optionally, the story's own
// rules (every conversation reaches both outcomes and a block, no dead end or loop,
// the release chain on every path) and the fit of texts in their boxes.
//
// Issues name the book path of the offending value, e.g. "branch[2][5][1].reply_id".
namespace bookLint {

enum class Severity { Error, Warning };

struct Issue {
    Severity severity = Severity::Error;
    std::string path;
    std::string message;
};

struct Options {
    // The story's rules: both outcomes and a block reachable, the length of each
    // conversation, the release chain on every path, the mail drafts' set, content that
    // nothing reaches, promotional links on reserved example domains.
    bool design = true;
    // Texts fit the boxes the screens draw them in, with characters the typeface has.
    bool layout = true;
    // Picture names the art provides; when given, every `image` must be one of them.
    const std::set<std::string>* pictures = nullptr;
};

std::vector<Issue> lint(const engine::ValueMap& book, const Options& options = {});
// The same for a book whose records were read already without a fault.
std::vector<Issue> lint(const engine::ValueMap& book, const book::Book& typed,
                        const Options& options = {});

std::size_t errorCount(const std::vector<Issue>& issues);

// "error: branch[2][5][1].reply_id: ..."
std::string format(const Issue& issue);

// The game's start-up check: reads the book through the file utility's search paths
// (the read and the records the screens share) and checks what the game needs to run
// (no story or layout rules). On failure returns nullptr and sets message to the
// file's full path, the book path and what is wrong.
std::shared_ptr<const engine::ValueMap> loadChecked(std::string& message);

}  // namespace bookLint
