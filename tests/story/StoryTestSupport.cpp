/*
 * Gives the story tests the shipped book, in-place access to nested values by path, and a quick
 * build of small source texts. A path is split into key and index steps, and at() follows them
 * from the root map down; erase() uses at() to reach the parent of what it removes. The shipped
 * book and picture list are function-local statics, so each is loaded on first use and then
 * shared.
 */
#include "tests/story/StoryTestSupport.h"

#include <stdexcept>

#include "tools/book/StoryTool.h"

namespace storytest {

namespace {

struct Step {
    bool index = false;
    std::size_t position = 0;
    std::string key;
};

// Splits a path at its dots and brackets: "branch[2].reply_id" becomes the key branch, the index 2
// and the key reply_id. An empty path gives no steps.
std::vector<Step> parsePath(const std::string& path) {
    std::vector<Step> steps;
    std::size_t i = 0;
    while (i < path.size()) {
        if (path[i] == '[') {
            const std::size_t close = path.find(']', i);
            steps.push_back({true, std::stoul(path.substr(i + 1, close - i - 1)), ""});
            i = close + 1;
        } else {
            if (path[i] == '.') {
                ++i;
            }
            const std::size_t end = path.find_first_of(".[", i);
            steps.push_back({false, 0, path.substr(i, end == std::string::npos ? end : end - i)});
            i = end == std::string::npos ? path.size() : end;
        }
    }
    return steps;
}

// An index past the end throws with the whole path as the message. A missing key is inserted with
// a default value, so the reference can be assigned to.
engine::Value& step(engine::Value& v, const Step& s, const std::string& path) {
    if (s.index) {
        auto& list = v.asValueVector();
        if (s.position >= list.size()) {
            throw std::out_of_range(path);
        }
        return list[s.position];
    }
    auto& map = v.asValueMap();
    auto it = map.find(s.key);
    if (it == map.end()) {
        return map[s.key];  // a new key: callers set it
    }
    return it->second;
}

}  // namespace

const story::Compiled& shipped() {
    // The initializer runs once per process, so a failed expectation is recorded against the first
    // test that asks.
    static const story::Compiled compiled = [] {
        story::Source source;
        std::vector<story::Diagnostic> diagnostics;
        story::Compiled out;
        const bool ok = story::parseFiles({LUMORA_STORY_DIR}, source, diagnostics) &&
                        story::compile(source, out, diagnostics);
        EXPECT_TRUE(ok) << listDiagnostics(diagnostics);
        return out;
    }();
    return compiled;
}

const std::set<std::string>& shippedPictures() {
    static const std::set<std::string> pictures = [] {
        std::set<std::string> names;
        std::string error;
        EXPECT_TRUE(
            story::readPictureList(std::string(LUMORA_STORY_DIR) + "/pictures.txt", names, error))
            << error;
        return names;
    }();
    return pictures;
}

engine::Value& at(engine::ValueMap& book, const std::string& path) {
    const auto steps = parsePath(path);
    // The root is a map, so a path must begin with a key; at() on the map throws by itself when
    // that key is missing.
    if (steps.empty() || steps[0].index) {
        throw std::out_of_range(path);
    }
    engine::Value* v = &book.at(steps[0].key);
    for (std::size_t i = 1; i < steps.size(); ++i) {
        v = &step(*v, steps[i], path);
    }
    return *v;
}

void erase(engine::ValueMap& book, const std::string& path) {
    const std::size_t cut = path.find_last_of(".[");
    if (cut == std::string::npos) {
        book.erase(path);
        return;
    }
    engine::Value& parent = at(book, path.substr(0, cut));
    if (path[cut] == '[') {
        auto& list = parent.asValueVector();
        // For "a[3]" the text after the cut is "3]", and stoul stops at the bracket. Later
        // elements move down by one, so their paths change.
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(std::stoul(path.substr(cut + 1))));
    } else {
        parent.asValueMap().erase(path.substr(cut + 1));
    }
}

Built build(const std::string& text, const std::string& file) {
    Built out;
    story::Source source;
    story::parse(file, text, source, out.diagnostics);
    out.ok = story::compile(source, out.compiled, out.diagnostics);
    for (const auto& d : out.diagnostics) {
        // The result of parse is not kept, so its errors count here: ok survives only if compile
        // succeeded and each diagnostic is a warning.
        out.ok = out.ok && d.warning;
    }
    return out;
}

std::string listIssues(const std::vector<bookLint::Issue>& issues) {
    std::string out;
    for (const auto& issue : issues) {
        out += bookLint::format(issue) + "\n";
    }
    return out;
}

std::string listDiagnostics(const std::vector<story::Diagnostic>& diagnostics) {
    std::string out;
    for (const auto& d : diagnostics) {
        out += story::toString(d) + "\n";
    }
    return out;
}

}  // namespace storytest
