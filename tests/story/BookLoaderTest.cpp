// The typed book: the shipped book reads into records that hold what its map holds, and
// a value that does not fit its record is named by its book path.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "game/Book.h"
#include "game/BookLoader.h"
#include "tests/story/StoryTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

std::string listFaults(const std::vector<book::Fault>& faults) {
    std::string out;
    for (const book::Fault& f : faults) {
        out += book::describe(f) + "\n";
    }
    return out;
}

bool has(const ValueMap& m, const char* key) {
    return m.count(key) != 0;
}

TEST(BookLoader, ShippedBookReadsIntoRecordsThatHoldItsValues) {
    // The shipped book is read both as a raw map and as records, and the two are compared key by
    // key, so the expectations follow the book when its text changes.
    const ValueMap& map = storytest::shipped().book;
    book::Book b;
    const auto faults = book::load(map, b);
    ASSERT_TRUE(faults.empty()) << listFaults(faults);

    for (int f = 1; f <= bookRules::kFollowers; ++f) {
        // Followers are numbered from 1 in the lookups of the records and from 0 in the arrays of
        // the map, so follower 1 is name[0].
        const std::size_t fi = static_cast<std::size_t>(f - 1);
        const book::Follower& follower = *b.follower(f);
        EXPECT_EQ(follower.name, map.at("name").asValueVector()[fi].asString());
        EXPECT_EQ(follower.gauge, map.at("gauge").asValueVector()[fi].asDouble());
        EXPECT_TRUE(follower.firstTmeet.has_value());

        const ValueVector& sets = map.at("branch").asValueVector()[fi].asValueVector();
        ASSERT_EQ(follower.choiceSets.size(), sets.size()) << "follower " << f;
        for (std::size_t s = 0; s < sets.size(); ++s) {
            const ValueVector& choices = sets[s].asValueVector();
            ASSERT_EQ(follower.choiceSets[s].size(), choices.size());
            for (std::size_t c = 0; c < choices.size(); ++c) {
                const ValueMap& m = choices[c].asValueMap();
                const book::Choice& choice = follower.choiceSets[s][c];
                SCOPED_TRACE("branch[" + std::to_string(fi) + "][" + std::to_string(s) + "][" +
                             std::to_string(c) + "]");
                EXPECT_EQ(choice.label, m.at("choice").asString());
                EXPECT_EQ(choice.sent.text, m.at("tmeet").asString());
                EXPECT_EQ(choice.replyId, m.at("reply_id").asInt());
                // For the optional keys the test compares presence, so a key left out of the map
                // has to stay empty in the record and not turn into a default.
                EXPECT_EQ(choice.fireFlag.has_value(), has(m, "fire_flag"));
                EXPECT_EQ(choice.block.has_value(), has(m, "block"));
                EXPECT_EQ(choice.end.has_value(), has(m, "end"));
                EXPECT_EQ(choice.span.has_value(), has(m, "span"));
                EXPECT_EQ(choice.special.has_value(), has(m, "special_id"));
                // special_id and special_count are two keys in the map and one optional in the
                // record; reading the count with at() would throw if the map had the id alone.
                if (choice.special) {
                    EXPECT_EQ(choice.special->group, m.at("special_id").asInt());
                    EXPECT_EQ(choice.special->count, m.at("special_count").asInt());
                }
            }
        }
        const ValueVector& answers = map.at("branch_tmeet").asValueVector()[fi].asValueVector();
        ASSERT_EQ(follower.answers.size(), answers.size());
        for (std::size_t r = 0; r < answers.size(); ++r) {
            const ValueMap& m = answers[r].asValueMap();
            const book::Answer& answer = follower.answers[r];
            EXPECT_EQ(answer.text, m.at("tmeet").asString());
            EXPECT_EQ(answer.nextSet.has_value(), has(m, "branch_id"));
            if (answer.nextSet) {
                // setAfter takes the follower counted from 1 and the answer counted from 0, and
                // gives the set number from branch_id together with the choices it leads to. The
                // choices are compared as pointers, so it has to hand out the book's own list, the
                // same one that choiceSet finds.
                const book::Offer offer = b.setAfter(f, static_cast<int>(r));
                EXPECT_EQ(offer.set, m.at("branch_id").asInt());
                EXPECT_EQ(offer.choices, b.choiceSet(f, offer.set));
            }
            EXPECT_EQ(answer.special.has_value(), has(m, "special_id"));
        }
        const ValueVector& groups = map.at("special_tmeet").asValueVector()[fi].asValueVector();
        ASSERT_EQ(follower.specialGroups.size(), groups.size());
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const ValueVector& tmeets = groups[g].asValueVector();
            ASSERT_EQ(follower.specialGroups[g].size(), tmeets.size());
            for (std::size_t i = 0; i < tmeets.size(); ++i) {
                const ValueMap& m = tmeets[i].asValueMap();
                const book::Tmeet& t = follower.specialGroups[g][i];
                EXPECT_EQ(t.image.has_value(), has(m, "image"));
                EXPECT_EQ(t.detailId.has_value(), has(m, "detail_id"));
                EXPECT_EQ(t.mobId.has_value(), has(m, "mob_id"));
                // A plain flag, unlike the optionals above: a missing rt_tmeet reads as false.
                // has() comes first because at() throws on a missing key.
                EXPECT_EQ(t.retweet, has(m, "rt_tmeet") && m.at("rt_tmeet").asBool());
            }
        }
    }
    EXPECT_EQ(b.mobNames.size(), map.at("name_mob").asValueVector().size());
    EXPECT_EQ(b.mobTmeets.size(), map.at("tmeet_mob").asValueVector().size());
    // The two mob lists start at different numbers: name_mob at mob 1, so mob 11 is element 10,
    // and tmeet_mob at mob 11, so the same mob is element 0 there.
    EXPECT_EQ(*b.mobName(11), map.at("name_mob").asValueVector()[10].asString());
    EXPECT_EQ(b.mobTmeetList(11), &b.mobTmeets[0]) << "tmeet_mob starts at mob 11";
    ASSERT_FALSE(b.ads.empty());
    EXPECT_EQ(b.ads[0].url,
              map.at("tmeet_ad").asValueVector()[0].asValueMap().at("url").asString());
    EXPECT_EQ(b.news.size(), map.at("news").asValueVector().size());
    EXPECT_EQ(b.hints.size(), map.at("hints").asValueVector().size());
    EXPECT_TRUE(b.notice && b.shareBase && b.packageName && b.blockHome);
    EXPECT_TRUE(b.dialogs.notMovie && b.dialogs.endRollAfter);
    for (const auto& text : b.dialogs.gameOver) {
        EXPECT_TRUE(text.has_value());
    }
}

// The path of the first element of list (at path) whose map has key (and not `without`).
std::string firstWith(ValueMap& map, const std::string& path, const char* key,
                      const char* without = nullptr) {
    // Searches the book for the record instead of using a fixed index, so a case that needs a
    // certain mix of keys keeps working when records move.
    const ValueVector& list = storytest::at(map, path).asValueVector();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ValueMap& m = list[i].asValueMap();
        // The second condition passes over records where another key would excuse the missing one:
        // taking fire_flag from a choice that has end is no fault.
        if (has(m, key) && (without == nullptr || !has(m, without))) {
            return path + "[" + std::to_string(i) + "]";
        }
    }
    throw std::logic_error(path + " has no record with " + key);
}

TEST(BookLoader, AValueThatDoesNotFitItsRecordIsNamedByItsPath) {
    // Each case breaks one value of a copy of the shipped book and returns the fault
    // expected.
    auto set = [](std::string path, Value v, std::string message) {
        // Captures by value, since the returned function runs after set's parameters are gone. It
        // breaks the map and builds the expected text from the same path, so the two cannot drift
        // apart.
        return [=](ValueMap& m) {
            storytest::at(m, path) = v;
            return path + " " + message;
        };
    };
    auto erase = [](std::function<std::string(ValueMap&)> where, const char* key,
                    std::string message) {
        return [=](ValueMap& m) {
            // The path is worked out while the key is still in the map; firstWith would pass over
            // this record once the key was erased.
            const std::string path = where(m) + "." + key;
            storytest::erase(m, path);
            return path + " " + message;
        };
    };
    // 1 << 40 is 1099511627776, a proper integer in the map but above 2147483647, the largest
    // 32-bit int, so the fault is about range and not about kind. A container of the wrong kind,
    // such as name set to 3, is reported once at its own path and not again for the elements it
    // should have held.
    const std::function<std::string(ValueMap&)> cases[] = {
        set("branch[0][0][0].tmeet", Value(5), "is not a string (found an integer)"),
        set("branch[2][1]", Value("x"), "is not an array (found a string)"),
        set("name", Value(3), "is not an array (found an integer)"),
        set("gauge[2]", Value("warm"), "is not a number (found a string)"),
        set("end_tmeet[0][0]", Value("text"), "is not a dictionary (found a string)"),
        set("tmeet_mob[0][0].rt", Value(1.5), "is not an integer (found a real number)"),
        set("branch[0][0][0].reply_id", Value(std::int64_t{1} << 40),
            "is out of range (1099511627776)"),
        set("first_tmeet[3].rt_tmeet", Value(1), "is not a boolean (found an integer)"),
        set("hints[1]", Value(ValueMap{}), "is not a string (found a dictionary)"),
        set("dialog.game_over02", Value(true), "is not a string (found a boolean)"),
        set("branch[1][0][0].block", Value("yes"), "is not a boolean (found a string)"),
        set("other_text", Value(ValueVector{}), "is not a dictionary (found an array)"),
        set("special_tmeet[0][0][0].tmeet", Value(), "is not a string (found nothing)"),
        erase([](ValueMap&) { return std::string("branch[0][0][0]"); }, "reply_id", "is missing"),
        erase([](ValueMap&) { return std::string("tmeet[0][0][0]"); }, "tmeet", "is missing"),
        erase([](ValueMap& m) { return firstWith(m, "branch[0][0]", "fire_flag", "end"); },
              "fire_flag", "is missing: required unless block or end is present"),
        erase([](ValueMap& m) { return firstWith(m, "branch_tmeet[1]", "special_id"); },
              "special_count", "is missing: required with special_id"),
    };
    for (const auto& breakIt : cases) {
        // A fresh copy for each case; with one map for all, the earlier breaks would add their
        // faults to the later ones.
        ValueMap map = storytest::shipped().book;
        const std::string expected = breakIt(map);
        book::Book b;
        const auto faults = book::load(map, b);
        // Exactly one fault is allowed, so a broken value must not set off others further down.
        // Stopping here also keeps faults[0] from being read in an empty list.
        ASSERT_EQ(faults.size(), 1u) << expected << "\n" << listFaults(faults);
        EXPECT_EQ(faults[0].path + " " + faults[0].message, expected);
        EXPECT_EQ(book::describe(faults[0]), "settings.plist: " + expected);
    }
}

TEST(BookLoader, LeftOutKeysReadAsAbsentAndLookupsOutsideTheBookFindNothing) {
    // The nesting is follower, set, choice, so the one choice is branch[0][0][0] and is looked up
    // below as choice(1, 0, 0).
    const ValueMap map{
        {"news", ValueVector{Value("one")}},
        {"branch", ValueVector{Value(ValueVector{Value(ValueVector{Value(ValueMap{
                       {"choice", "c"}, {"tmeet", "t"}, {"reply_id", 0}, {"end", false}})})})}}};
    book::Book b;
    // The choice has no fire_flag, which is accepted because end is present, even though its value
    // is false.
    const auto faults = book::load(map, b);
    ASSERT_TRUE(faults.empty()) << listFaults(faults);
    EXPECT_EQ(b.news, std::vector<std::string>{"one"});
    EXPECT_TRUE(b.hints.empty());
    EXPECT_FALSE(b.notice.has_value());
    EXPECT_FALSE(b.follower(1)->name.has_value());

    const book::Choice* choice = b.choice(1, 0, 0);
    ASSERT_NE(choice, nullptr);
    EXPECT_TRUE(choice->end.has_value()) << "an end that is false is still present";
    EXPECT_FALSE(choice->ends());
    EXPECT_FALSE(choice->fireFlag.has_value());

    EXPECT_EQ(b.follower(0), nullptr);
    EXPECT_EQ(b.follower(8), nullptr);
    EXPECT_EQ(b.choice(1, 0, 1), nullptr);
    EXPECT_EQ(b.choice(1, -1, 0), nullptr);
    // Follower 2 is a valid number, but the map gives it no sets; that is answered like an index
    // past the end, with null.
    EXPECT_EQ(b.choice(2, 0, 0), nullptr);
    EXPECT_EQ(b.answer(1, 0), nullptr);
    EXPECT_EQ(b.setAfter(1, 0).choices, nullptr);
    EXPECT_EQ(b.mobName(11), nullptr);
    // Mob 10 lies just below the first number tmeet_mob covers, so its place in the list would be
    // 10 - 11 = -1.
    EXPECT_EQ(b.mobTmeetList(10), nullptr);
}

}  // namespace
