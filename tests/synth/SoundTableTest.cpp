/*
 * Checks the parser of the table that ties sound ids to files, and the property list made from it.
 * fullTable builds a valid table, and withRow swaps or removes a single row, so that each rejected
 * text differs from a good one in one place. The expected line numbers rest on the layout that
 * fullTable writes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Plist.h"
#include "tools/synth/SoundTable.h"

namespace {

// Every id the game plays, one per line, with a header comment: lines 2 to 20.
std::string fullTable() {
    std::string text = "# id kind file source\n";
    for (int id = 1; id <= 29; ++id) {
        if (synth::isMusicId(id)) {
            text += std::to_string(id) + " music sounds/m" + std::to_string(id) + ".ogg m" +
                    std::to_string(id) + ".sound\n";
        } else if (synth::isEffectId(id)) {
            text += std::to_string(id) + " effect sounds/e" + std::to_string(id) + ".wav e" +
                    std::to_string(id) + ".sound\n";
        }
    }
    return text;
}

// The full table with the row of `id` replaced by `row` (or removed when empty).
std::string withRow(int id, const std::string& row) {
    std::string text = fullTable();
    // The newline in front and the space behind tie the match to a whole id at the start of a row,
    // so looking for 2 does not find 22. The header line gives even the first row a newline before
    // it. The id must be in the table.
    const std::string prefix = "\n" + std::to_string(id) + " ";
    const std::size_t at = text.find(prefix) + 1;
    const std::size_t end = text.find('\n', at);
    return text.substr(0, at) + row + (row.empty() ? "" : "\n") + text.substr(end + 1);
}

TEST(SynthSoundTable, AcceptsEveryIdAndWritesThePropertyList) {
    const std::vector<synth::SoundEntry> entries = synth::parseSoundTable(fullTable());
    ASSERT_EQ(entries.size(), 19u);
    EXPECT_EQ(entries.front().id, 1);
    EXPECT_TRUE(entries.front().music);
    EXPECT_EQ(entries.back().id, 29);
    EXPECT_EQ(entries.back().file, "sounds/e29.wav");
    EXPECT_EQ(entries.back().source, "e29.sound");

    // The game reads it back as a dictionary from decimal ids to file names.
    const std::string plist = synth::soundTablePlist(entries);
    engine::ValueMap map;
    std::string error;
    ASSERT_TRUE(engine::plist::parseMap(plist.data(), plist.size(), map, error)) << error;
    EXPECT_EQ(map.size(), 19u);
    EXPECT_EQ(map.at("1").asString(), "sounds/m1.ogg");
    EXPECT_EQ(map.at("25").asString(), "sounds/e25.wav");
    // An id that is not in use must be left out, not written with an empty name.
    EXPECT_EQ(map.count("10"), 0u);
}

TEST(SynthSoundTable, RejectsBadRowsAtTheirPlace) {
    struct Case {
        const char* name;
        std::string text;
        int line;
        int column;
        const char* message;
    };
    // Each case replaces the row of id 5 (line 6) or of id 22 (line 13).
    const std::vector<Case> cases = {
        {"three columns", withRow(5, "5 music sounds/m5.ogg"), 6, 1, "four columns"},
        {"five columns", withRow(5, "5 music sounds/m5.ogg m5.sound extra"), 6, 32, "four columns"},
        {"leading zero", withRow(5, "05 music sounds/m5.ogg m5.sound"), 6, 1,
         "without leading zeros"},
        {"not a number", withRow(5, "five music sounds/m5.ogg m5.sound"), 6, 1,
         "without leading zeros"},
        {"unknown kind", withRow(5, "5 song sounds/m5.ogg m5.sound"), 6, 3, "'music' or 'effect'"},
        {"music id as effect", withRow(5, "5 effect sounds/m5.wav m5.sound"), 6, 1,
         "effect ids are 20 to 29"},
        {"effect id as music", withRow(22, "22 music sounds/e22.ogg e22.sound"), 13, 1,
         "music ids are 1 to 9"},
        {"music as wav", withRow(5, "5 music sounds/m5.wav m5.sound"), 6, 9,
         "music is written as .ogg"},
        {"effect as mp3", withRow(22, "22 effect sounds/e22.mp3 e22.sound"), 13, 11,
         "effects are written as .wav or .ogg"},
        {"path leaves res", withRow(5, "5 music ../m5.ogg m5.sound"), 6, 9, "relative path"},
        {"absolute path", withRow(5, "5 music /tmp/m5.ogg m5.sound"), 6, 9, "relative path"},
        {"space-free but odd file", withRow(5, "5 music sounds/m5&.ogg m5.sound"), 6, 9,
         "relative path"},
        {"source in a folder", withRow(5, "5 music sounds/m5.ogg x/m5.sound"), 6, 23,
         "beside the table"},
        {"duplicate id", withRow(5, "4 music sounds/m5.ogg m5.sound"), 6, 1,
         "listed twice (first on line 5)"},
        {"duplicate file", withRow(5, "5 music sounds/m4.ogg m5.sound"), 6, 9,
         "used twice (first on line 5)"},
        {"missing id", withRow(27, ""), 20, 1, "sound 27 is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            synth::parseSoundTable(c.text);
            // Only reached when the table was accepted. The failure is recorded and the loop goes
            // on to the next case.
            ADD_FAILURE() << "accepted";
        } catch (const synth::SynthError& e) {
            EXPECT_EQ(e.pos().line, c.line) << e.what();
            EXPECT_EQ(e.pos().column, c.column) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
