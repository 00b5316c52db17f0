/*
 * Draws one follower's part of the book as a Graphviz graph and can have the dot program turn such
 * a graph into an SVG. The text is built in one pass: a title from the walk's statistics, then
 * reply nodes, the two shared end nodes, and the choice sets with an edge for each choice. Nodes
 * are tied together by identifiers alone, "r" plus a reply index and "s" plus a set index, so an
 * edge can be written before the node it points to. The writers' names only add to labels; without
 * them the graph has the same shape. Rendering is a separate step that works on files and reports
 * failure through an error string.
 */
#include "tools/book/StoryGraph.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "game/BookLayout.h"
#include "game/BookPaths.h"
#include "game/BookRules.h"

extern char** environ;

namespace story {

namespace {

using bookPaths::element;
using bookPaths::member;
using bookPaths::sizeOf;
using engine::Value;

// Escapes a label for a DOT string.
std::string quote(const std::string& s) {
    // Quotes and backslashes get a backslash in front, so they show as typed instead of ending the
    // string or starting a DOT escape. A real newline becomes the two characters \n, which DOT
    // draws as a line break; callers therefore join label lines with plain newlines and quote the
    // whole label once, at the end.
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The first characters of a text, on one line.
std::string excerpt(const std::string& text, std::size_t characters) {
    // Decoding first makes the limit count characters rather than bytes, so a multi-byte character
    // is never cut in half.
    std::u32string chars = bookLayout::decode(text);
    std::string out;
    std::size_t n = 0;
    for (char32_t c : chars) {
        // Tested only when a further character exists: with a limit of 18, a text of 18 characters
        // comes back whole, and one of 19 becomes 18 characters plus the ellipsis.
        if (n == characters) {
            return out + "…";
        }
        out += c == U'\n' ? std::string(" ") : bookLayout::encode(c);
        ++n;
    }
    return out;
}

// Gives an empty string for a missing table, an unknown follower or an index out of range, which
// callers take as "no name". The negative test must come before the cast, which would turn -1 into
// a huge index.
std::string nameOf(const std::map<int, std::vector<std::string>>* table, int follower, int i) {
    if (table == nullptr) {
        return "";
    }
    auto it = table->find(follower);
    if (it == table->end() || i < 0 || static_cast<std::size_t>(i) >= it->second.size()) {
        return "";
    }
    return it->second[static_cast<std::size_t>(i)];
}

std::string textOf(const Value* record) {
    const Value* t = member(record, "tmeet");
    return t != nullptr ? t->asString() : "";
}

}  // namespace

// Followers count from 1 while the book's lists count from 0, so follower must be at least 1. A
// null names leaves the symbolic names out of the labels.
std::string toDot(const engine::ValueMap& book, int follower, const Names* names) {
    const std::size_t f = static_cast<std::size_t>(follower - 1);
    auto rootList = [&](const char* key) -> const Value* {
        auto it = book.find(key);
        return it == book.end() ? nullptr : &it->second;
    };
    const Value* sets = element(rootList("branch"), f);
    const Value* replies = element(rootList("branch_tmeet"), f);
    const Value* specials = element(rootList("special_tmeet"), f);
    const Value* name = element(rootList("name"), f);
    const bookPaths::Walk walk = bookPaths::walk(book, follower);

    std::ostringstream out;
    std::string title = "follower " + std::to_string(follower);
    if (name != nullptr) {
        title += " " + name->asString();
    }
    title += "\n" + std::to_string(walk.sets) + " choice sets, " + std::to_string(walk.choices) +
             " choices, " + std::to_string(walk.replies) + " replies";
    // The path lengths go into the title only when the walk reports itself complete; the counts
    // above are shown either way.
    if (walk.complete) {
        title += "\nlongest " + std::to_string(walk.longest) + " player replies, shortest " +
                 std::to_string(walk.shortest) + " (to an ending " +
                 std::to_string(walk.shortestEnding) + ")";
    }
    out << "digraph follower" << follower << " {\n"
        << "  graph [rankdir=TB, labelloc=t, fontname=\"Noto Sans CJK JP\", fontsize=16, label="
        << quote(title) << "];\n"
        << "  node [fontname=\"Noto Sans CJK JP\", fontsize=10];\n"
        << "  edge [fontname=\"Noto Sans CJK JP\", fontsize=9];\n";

    const Names* n = names;
    // Serves both reply records and ending choices, since either may carry a special_id. An empty
    // result means nothing is posted, and the caller then adds no line.
    auto specialLabel = [&](const Value* record) -> std::string {
        const Value* id = member(record, "special_id");
        if (id == nullptr) {
            return "";
        }
        std::string label = "posts special " + std::to_string(id->asInt());
        const std::string special = nameOf(n ? &n->specials : nullptr, follower, id->asInt());
        if (!special.empty()) {
            label += " " + special;
        }
        // The release group is the last one, so with 5 groups only id 4 is marked, and only for a
        // follower that posts such a group.
        if (static_cast<std::size_t>(id->asInt()) + 1 == sizeOf(specials) &&
            bookRules::postsReleaseGroup(follower)) {
            label += " (release group)";
        }
        return label;
    };

    // Replies.
    for (std::size_t r = 0; r < sizeOf(replies); ++r) {
        const Value* record = element(replies, r);
        std::string label = "reply " + std::to_string(r);
        const std::string symbolic =
            nameOf(n ? &n->replies : nullptr, follower, static_cast<int>(r));
        if (!symbolic.empty()) {
            label += " " + symbolic;
        }
        label += "\n" + excerpt(textOf(record), 18);
        const std::string special = specialLabel(record);
        if (!special.empty()) {
            label += "\n" + special;
        }
        // An index beyond the walk's list counts as not reached, and such replies are drawn gray.
        const bool reached = r < walk.replyReached.size() && walk.replyReached[r];
        out << "  r" << r << " [shape=ellipse, label=" << quote(label)
            << (r == 0 ? ", style=filled, fillcolor=\"#d9ead3\"" : "")
            << (reached ? "" : ", color=gray, fontcolor=gray") << "];\n";
        if (const Value* next = member(record, "branch_id")) {
            out << "  r" << r << " -> s" << next->asInt() << " [style=dashed, arrowhead=empty];\n";
        }
    }
    // These labels bypass quote(), so their line breaks are already written as DOT escapes.
    out << "  blocked [shape=octagon, style=filled, fillcolor=\"#f4cccc\", label=\"blocked\\n"
           "(game over)\"];\n"
        << "  ending [shape=doublecircle, style=filled, fillcolor=\"#fff2cc\", label=\"ending\\n"
           "below 60: cleared\\n60 or more: flamed\"];\n";

    // Choice sets and their choices.
    const int chain = bookRules::chainSet(follower);
    for (std::size_t s = 0; s < sizeOf(sets); ++s) {
        const Value* set = element(sets, s);
        std::string label = "set " + std::to_string(s);
        const std::string symbolic = nameOf(n ? &n->sets : nullptr, follower, static_cast<int>(s));
        if (!symbolic.empty()) {
            label += " " + symbolic;
        }
        std::string style;
        if (static_cast<int>(s) == chain) {
            label += "\nreleases follower " + std::to_string(bookRules::chainReleases(follower));
            style = ", style=filled, fillcolor=\"#cfe2f3\", penwidth=2";
        }
        // Assigns the style instead of appending, so the draft colour would replace the chain
        // colour if one set were both.
        if (follower == bookRules::kMailFollower &&
            static_cast<int>(s) == bookRules::kMailDraftSet) {
            label += "\ndrafts: not sent while below 60";
            style = ", style=filled, fillcolor=\"#d9d2e9\", penwidth=2";
        }
        out << "  s" << s << " [shape=box, label=" << quote(label) << style << "];\n";
        for (std::size_t c = 0; c < sizeOf(set); ++c) {
            const Value* choice = element(set, c);
            const std::string button =
                excerpt(member(choice, "choice") ? member(choice, "choice")->asString() : "", 14);
            const Value* block = member(choice, "block");
            const Value* end = member(choice, "end");
            const int reply = member(choice, "reply_id") ? member(choice, "reply_id")->asInt() : -1;
            std::string edge = std::to_string(c) + ": ";
            // Block is tested before end and wins if both are set. The choice leads to its reply,
            // and that reply leads on to the blocked node.
            if (block != nullptr && block->asBool()) {
                out << "  s" << s << " -> r" << reply
                    << " [color=red, fontcolor=red, label=" << quote(edge + "block\n" + button)
                    << "];\n";
                out << "  r" << reply << " -> blocked [color=red];\n";
                continue;
            }
            if (end != nullptr && end->asBool()) {
                std::string endLabel = edge + "end\n" + button;
                const std::string special = specialLabel(choice);
                if (!special.empty()) {
                    endLabel += "\n" + special;
                }
                out << "  s" << s
                    << " -> ending [color=orange3, fontcolor=orange3, label=" << quote(endLabel)
                    << "];\n";
                continue;
            }
            std::string move = "±0";
            std::string colour = "gray40";
            // Only a choice with no end member moves the gauge; one whose end is present but false
            // keeps the gray "±0". A delta of -1 gives a blue "-1", 2 a dark orange "+2", 3 a red
            // "+3", and 0 a dark orange "+0".
            if (end == nullptr) {
                const int flag =
                    member(choice, "fire_flag") ? member(choice, "fire_flag")->asInt() : -1;
                const int delta = bookRules::gaugeDelta(flag);
                move = delta < 0 ? std::to_string(delta) : "+" + std::to_string(delta);
                colour = delta < 0 ? "blue" : (delta > 2 ? "red3" : "darkorange");
            }
            out << "  s" << s << " -> r" << reply << " [color=" << colour
                << ", fontcolor=" << colour << ", label=" << quote(edge + move + "\n" + button)
                << "];\n";
        }
    }
    out << "}\n";
    return out.str();
}

bool haveDot() {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // The bound includes the size itself so that an empty last entry is still a valid substr
    // start. For "/a:/b" the passes take "/a" from 0 and "/b" from 3, then stop as no colon is
    // left.
    while (start <= dirs.size()) {
        const std::size_t end = dirs.find(':', start);
        const std::string dir =
            dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && ::access((dir + "/dot").c_str(), X_OK) == 0) {
            return true;
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return false;
}

bool dotToSvg(const std::string& dotFile, const std::string& svgFile, std::string& error) {
    if (!haveDot()) {
        error = "Graphviz's dot is not installed";
        return false;
    }
    // The argument array needs writable char pointers, so each argument lives in its own string
    // that outlasts the spawn call.
    std::string program = "dot", format = "-Tsvg", output = "-o" + svgFile, input = dotFile;
    char* argv[] = {program.data(), format.data(), output.data(), input.data(), nullptr};
    pid_t pid = 0;
    // No shell is involved: each file name reaches dot as part of a single argument, so spaces in
    // it need no quoting.
    if (posix_spawnp(&pid, "dot", nullptr, nullptr, argv, environ) != 0) {
        error = "cannot start dot";
        return false;
    }
    int status = 0;
    // Waiting also reaps the child. The exit code has meaning only after a normal exit, hence the
    // order of the tests; a dot killed by a signal counts as failed.
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "dot failed on " + dotFile;
        return false;
    }
    return true;
}

}  // namespace story
