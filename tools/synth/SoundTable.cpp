/*
 * Turns the text of a sound table into checked rows, and such rows into an XML property list.
 * parseSoundTable goes through the text once, cuts each line into fields that remember their
 * position, and checks a row completely before storing it. Two maps kept for the whole pass hold
 * the line where an id or file was first used; they catch repeats, and the id map also drives the
 * final search for missing ids. soundTablePlist checks nothing and keeps the order it is given, so
 * it relies on the parser for both.
 */
#include "tools/synth/SoundTable.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace synth {

namespace {

struct Field {
    std::string text;
    SourcePos pos;
};

// The size test must come first: with a longer suffix the unsigned subtraction would wrap and
// compare would throw std::out_of_range.
bool endsWith(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Works on the text alone and never looks at the disk. Two dots in a row are refused anywhere, so
// "a..b.ogg" fails as well as "../b.ogg"; "music/1.ogg" passes only with allowFolders.
bool safeFileName(const std::string& s, bool allowFolders) {
    if (s.empty() || s.front() == '/' || s.back() == '/' || s.find("//") != std::string::npos ||
        s.find("..") != std::string::npos) {
        return false;
    }
    return std::all_of(s.begin(), s.end(), [&](char c) {
        // The cast matters where char is signed: isalnum is undefined for the negative values that
        // bytes above 127 would give.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' ||
               (allowFolders && c == '/');
    });
}

}  // namespace

bool isMusicId(int id) {
    return id >= 1 && id <= 9;
}
bool isEffectId(int id) {
    return id >= 20 && id <= 29;
}

std::vector<SoundEntry> parseSoundTable(std::string_view text) {
    std::vector<SoundEntry> entries;
    std::map<int, int> idLines;
    std::map<std::string, int> fileLines;
    int lineNo = 0;
    std::size_t start = 0;
    // The test is <= so that empty text and the empty piece after a final newline still count as a
    // line. For "a\n" the passes start at 0 and 2, lineNo ends at 2, and start becomes 3, which
    // stops the loop.
    while (start <= text.size()) {
        ++lineNo;
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // A '#' starts a comment even in the middle of a word. Cutting only the end of the line
        // leaves the columns of the remaining fields unchanged.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        std::vector<Field> fields;
        // '\r' counts as a blank, so a file with Windows line ends does not carry it into the last
        // field.
        for (std::size_t i = 0; i < line.size();) {
            if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
                ++i;
                continue;
            }
            const std::size_t from = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                ++i;
            }
            fields.push_back({std::string(line.substr(from, i - from)),
                              SourcePos{lineNo, static_cast<int>(from) + 1}});
        }
        if (fields.empty()) {
            continue;
        }
        // A surplus column is reported where it stands; a missing one has no position, so the
        // row's first field is used.
        if (fields.size() != 4) {
            throw SynthError(fields.size() > 4 ? fields[4].pos : fields.front().pos,
                             "expected four columns: id, kind, file, source");
        }
        SoundEntry e;
        e.pos = fields[0].pos;
        const std::string& id = fields[0].text;
        const bool digits = std::all_of(id.begin(), id.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        });
        // A field has at least one character, so id[0] exists. Three digits at most keep std::stoi
        // within int; "0", "07" and "+5" are all refused here.
        if (!digits || id.size() > 3 || id[0] == '0') {
            throw SynthError(fields[0].pos,
                             "sound id '" + id + "' must be decimal without leading zeros");
        }
        e.id = std::stoi(id);
        if (fields[1].text == "music") {
            e.music = true;
        } else if (fields[1].text != "effect") {
            throw SynthError(fields[1].pos,
                             "kind must be 'music' or 'effect', found '" + fields[1].text + "'");
        }
        // The range depends on the kind, so this must follow the kind column. Ids 10 to 19 fit
        // neither kind.
        if (e.music && !isMusicId(e.id)) {
            throw SynthError(fields[0].pos, "music ids are 1 to 9, found " + id);
        }
        if (!e.music && !isEffectId(e.id)) {
            throw SynthError(fields[0].pos, "effect ids are 20 to 29, found " + id);
        }
        if (auto it = idLines.find(e.id); it != idLines.end()) {
            throw SynthError(fields[0].pos, "sound " + id + " is listed twice (first on line " +
                                                std::to_string(it->second) + ")");
        }
        idLines[e.id] = lineNo;

        e.file = fields[2].text;
        if (!safeFileName(e.file, true)) {
            throw SynthError(fields[2].pos, "file '" + e.file +
                                                "' must be a relative path of letters, digits, "
                                                "'_', '-', '.' and '/'");
        }
        if (e.music ? !endsWith(e.file, ".ogg")
                    : !(endsWith(e.file, ".wav") || endsWith(e.file, ".ogg"))) {
            throw SynthError(fields[2].pos, e.music ? "music is written as .ogg"
                                                    : "effects are written as .wav or .ogg");
        }
        if (auto it = fileLines.find(e.file); it != fileLines.end()) {
            throw SynthError(fields[2].pos, "file '" + e.file + "' is used twice (first on line " +
                                                std::to_string(it->second) + ")");
        }
        fileLines[e.file] = lineNo;

        e.source = fields[3].text;
        // With folders disallowed the name has no '/', which keeps the source in the table's own
        // directory.
        if (!safeFileName(e.source, false) || !endsWith(e.source, ".sound")) {
            throw SynthError(fields[3].pos,
                             "source '" + e.source + "' must be a .sound file beside the table");
        }
        entries.push_back(std::move(e));
    }
    // Ranges and repeats were checked row by row, so passing this loop means exactly 19 rows: 9
    // music and 10 effects. A gap belongs to no row and is reported at the last line counted.
    for (int id = 1; id <= 29; ++id) {
        if ((isMusicId(id) || isEffectId(id)) && idLines.count(id) == 0) {
            throw SynthError(SourcePos{lineNo, 1}, "sound " + std::to_string(id) +
                                                       " is missing (the game plays music 1-9 "
                                                       "and effects 20-29)");
        }
    }
    // Ids are distinct by now, so the order is fully determined although std::sort is not stable.
    std::sort(entries.begin(), entries.end(),
              [](const SoundEntry& a, const SoundEntry& b) { return a.id < b.id; });
    return entries;
}

std::string soundTablePlist(const std::vector<SoundEntry>& entries) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    // File names are restricted to characters that need no escaping.
    for (const SoundEntry& e : entries) {
        out += "\t<key>" + std::to_string(e.id) + "</key>\n\t<string>" + e.file + "</string>\n";
    }
    out += "</dict>\n</plist>\n";
    return out;
}

}  // namespace synth
