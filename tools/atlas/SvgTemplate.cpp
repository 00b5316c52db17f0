/*
 * Reads parameter sets from a text file and expands nested tokens in a template by rewriting one
 * working string until no closed token is left. The two public functions share no state: the
 * caller merges the sets it wants into one Params map and passes that to the expansion. Each pass
 * finds the first closing braces, pairs them with the nearest opening braces before them, and
 * splices in a parameter value or a part file's text. The result is then rescanned, so inserted
 * text goes through the same path. Errors stop the work at once and are returned as text.
 */
#include "tools/atlas/SvgTemplate.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace atlas {

namespace {

// Strips blanks, tabs and carriage returns, so files with CRLF line ends parse the same; newlines
// are kept.
std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

// Expansions are bounded so that a part including itself ends with an error (the
// largest source includes a few dozen parts).
constexpr int kMaxTokens = 200000;
constexpr int kMaxIncludes = 2000;
// Tested before each replacement, so the text can pass this size by one replacement before the
// error comes.
constexpr std::size_t kMaxBytes = 64u * 1024u * 1024u;

}  // namespace

bool readSets(const std::string& path, std::map<std::string, Params>& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot read the sets file";
        return false;
    }
    std::string line, current;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string t = trim(line);
        if (t.empty() || t[0] == '#')
            continue;
        if (t.front() == '[') {
            if (t.back() != ']' || t.size() < 3) {
                error = path + ":" + std::to_string(number) + ": expected [set name]";
                return false;
            }
            current = trim(t.substr(1, t.size() - 2));
            // Creates the set even if no values follow, so looking it up succeeds; a repeated
            // header adds to the existing set.
            out[current];
            continue;
        }
        const auto eq = t.find('=');
        if (eq == std::string::npos || current.empty()) {
            error =
                path + ":" + std::to_string(number) +
                (current.empty() ? ": a value before the first [set]" : ": expected key = value");
            return false;
        }
        const std::string key = trim(t.substr(0, eq));
        if (key.empty()) {
            error = path + ":" + std::to_string(number) + ": empty key";
            return false;
        }
        // Only the first '=' splits the line, so "a = b=c" stores "b=c". A repeated key keeps its
        // last value.
        out[current][key] = trim(t.substr(eq + 1));
    }
    return true;
}

bool expandTemplate(const std::string& text, const std::string& sourceName, const Params& params,
                    const std::vector<std::string>& includeDirs, Expansion& out,
                    std::string& error) {
    namespace fs = std::filesystem;
    std::string s = text;
    // The file list is filled during the run, but the text is assigned only on success; after a
    // failure the list may be partial.
    out.files.clear();
    int tokens = 0, includes = 0;
    std::size_t from = 0;
    while (true) {
        const std::size_t close = s.find("}}", from);
        if (close == std::string::npos)
            break;
        const std::size_t open = s.rfind("{{", close);
        if (open == std::string::npos || open < from) {
            // A stray "}}" (not ours): skip it.
            from = close + 2;
            continue;
        }
        // The '>' must directly follow the braces; "{{ >x}}" is looked up as a parameter.
        const bool include = close > open + 2 && s[open + 2] == '>';
        if (++tokens > kMaxTokens || (include && ++includes > kMaxIncludes) ||
            s.size() > kMaxBytes) {
            error = sourceName +
                    ": the template does not stop expanding (a part including "
                    "itself?)";
            return false;
        }
        const std::string token = s.substr(open + 2, close - open - 2);
        std::string replacement;
        if (include) {
            const std::string file = trim(token.substr(1));
            bool found = false;
            // The first folder holding the file wins, so the order of includeDirs decides which of
            // two equally named parts is used.
            for (const std::string& dir : includeDirs) {
                const std::string candidate = (fs::path(dir) / file).string();
                if (readFile(candidate, replacement)) {
                    if (std::find(out.files.begin(), out.files.end(), candidate) == out.files.end())
                        out.files.push_back(candidate);
                    found = true;
                    break;
                }
            }
            if (!found) {
                error = sourceName + ": part \"" + file + "\" not found";
                for (const std::string& dir : includeDirs)
                    error += " in " + dir;
                return false;
            }
            // A part's own XML declaration would be misplaced inside another file.
            if (replacement.rfind("<?xml", 0) == 0) {
                const auto end = replacement.find("?>");
                replacement.erase(0, end == std::string::npos ? 0 : end + 2);
            }
        } else {
            const auto bar = token.find('|');
            const std::string name = trim(token.substr(0, bar));
            auto it = params.find(name);
            // A parameter set to an empty value still beats the fallback. Tokens inside a fallback
            // were expanded earlier, so an unset one there fails even when this parameter is set.
            if (it != params.end()) {
                replacement = it->second;
            } else if (bar != std::string::npos) {
                replacement = token.substr(bar + 1);
            } else {
                error = sourceName + ": parameter \"" + name + "\" is not set";
                return false;
            }
        }
        s.replace(open, close + 2 - open, replacement);
        // Scan again from the start of the replacement: it may hold tokens itself, and
        // an enclosing token may now be complete.
        from = 0;
        // With hair=long, "{{>hair_{{hair}}.svg}}" has its inner token at 8; after the splice this
        // search finds 0, and the next pass reads "{{>hair_long.svg}}".
        const std::size_t previousOpen = s.rfind("{{", open);
        if (previousOpen != std::string::npos)
            from = previousOpen;
    }
    if (const auto left = s.find("{{"); left != std::string::npos) {
        error = sourceName + ": unclosed \"{{\" near \"" + s.substr(left, 40) + "\"";
        return false;
    }
    out.text = std::move(s);
    return true;
}

}  // namespace atlas
