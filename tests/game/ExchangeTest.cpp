// The exchange rules without a node: what a pick stores and where it leads, for every
// follower, each kind of choice and a gauge on either side of 60.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "game/Exchange.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"
#include "tests/game/TempStore.h"

namespace {

using exchange::Move;
using exchange::Outcome;

// The order must stay the same as that of the names array in name(), which uses the value as an
// index.
enum class Kind { Cool, Warm, Oil, Block, End };

// Builds a choice that differs from the default only in what its kind needs. Block and End leave
// fireFlag alone, and expected() has the gauge unchanged for both.
book::Choice choiceOf(Kind kind) {
    book::Choice choice;
    choice.label = "reply";
    // Every kind has the same span, so the test can expect a stored reply time of 3 for all of
    // them.
    choice.span = 3;
    switch (kind) {
        case Kind::Cool:
            choice.fireFlag = 0;
            break;
        case Kind::Warm:
            choice.fireFlag = 1;
            break;
        case Kind::Oil:
            choice.fireFlag = 2;
            break;
        case Kind::Block:
            choice.block = true;
            break;
        case Kind::End:
            choice.end = true;
            // Gives a clear its special posts. expected() counts two timeline entries for
            // followers 1 to 6 and none for follower 7, whose clear is the true ending.
            choice.special = book::SpecialPost{0, 2};
            break;
    }
    return choice;
}

// Two mob reactions to each follower's flaming.
book::Book book() {
    // Everything else in the book stays at its defaults. With two reactions per follower, a
    // flaming adds two timeline entries for each of them.
    book::Book b;
    for (book::Follower& f : b.followers) {
        f.endMobTmeets.resize(2);
        f.endMobTmeets[0].text = "wow";
        f.endMobTmeets[1].text = "lol";
    }
    return b;
}

// What one pick must leave behind, both in the returned Pick and in the store, so that the two
// cannot drift apart unnoticed.
struct Expected {
    Move move;
    float gauge;  // stored after the pick
    Outcome outcome;
    bool blocked, cleared, flamed;
    int posts;  // timeline entries the pick adds
};

// States the rules a second time as a plain table, independent of the code under test. A gauge of
// 59 ends as 54, 61 or 64 after Cool, Warm or Oil, so the limits 0 and 100 play no part here.
Expected expected(int follower, float gauge, Kind kind) {
    // 60 itself already counts as hot: an End pick at 59 clears the follower and one at 60 flames.
    // The other four kinds ignore this.
    const bool hot = gauge >= 60;
    switch (kind) {
        case Kind::Cool:
            return {Move::Cool, gauge - 5, Outcome::Goes, false, false, false, 0};
        case Kind::Warm:
            return {Move::Warm, gauge + 2, Outcome::Goes, false, false, false, 0};
        case Kind::Oil:
            return {Move::Oil, gauge + 5, Outcome::Goes, false, false, false, 0};
        case Kind::Block:
            return {Move::Block, gauge, Outcome::Blocked, true, false, false, 0};
        case Kind::End:
            break;
    }
    if (!hot) {
        // Follower 7 is the only one whose clear posts nothing.
        if (follower == 7)
            return {Move::End, gauge, Outcome::TrueEnding, false, true, false, 0};
        if (follower == 6)  // the mail closes: follower 6 blocks further mail
            return {Move::End, gauge, Outcome::MailClosed, true, true, false, 2};
        return {Move::End, gauge, Outcome::Cleared, false, true, false, 2};
    }
    // Stores the same flags and number of posts as any other flaming; only the outcome differs.
    if (follower == 7)
        return {Move::End, gauge, Outcome::FlamedQuiet, false, false, true, 2};
    // The mob reactions; a flaming posts no special group.
    return {Move::End, gauge, Outcome::Flamed, false, false, true, 2};
}

const char* name(Kind kind) {
    static const char* const names[] = {"cool", "warm", "oil", "block", "end"};
    return names[static_cast<int>(kind)];
}

// Runs 7 followers, 2 gauges and 5 kinds, 70 picks in all. The trace names the combination, since
// the checks inside are shared by all of them.
TEST(ExchangeTest, EachPickStoresItsLineItsGaugeAndItsOutcomeTogether) {
    const book::Book rules = book();
    for (int follower = 1; follower <= 7; ++follower) {
        for (float gauge : {59.0f, 60.0f}) {
            for (Kind kind : {Kind::Cool, Kind::Warm, Kind::Oil, Kind::Block, Kind::End}) {
                SCOPED_TRACE("follower " + std::to_string(follower) + ", gauge " +
                             std::to_string(gauge) + ", " + name(kind));
                // A new store for each pick, so the line and post counts start at 0 and no flag is
                // left from the pick before.
                TempStore store;
                store->setFloatForKey(saveKey::followerFireGauge(follower), gauge);
                store->setBoolForKey(saveKey::followerRelease(6), true);  // no mail announced
                // The 4 and the 1 must come back from the packed reply line as its branch and its
                // index. They differ so that a mix-up of the two would show.
                const exchange::Pick picked = exchange::pick(*store, rules, follower, 4, 1,
                                                             choiceOf(kind), "06/01", 1780282800);
                const Expected e = expected(follower, gauge, kind);

                EXPECT_EQ(picked.move, e.move);
                EXPECT_EQ(picked.outcome, e.outcome);
                EXPECT_FLOAT_EQ(picked.gaugeBefore, gauge);
                EXPECT_FLOAT_EQ(picked.gaugeAfter, e.gauge);
                // The gauge is checked twice, as returned and as stored, because callers use the
                // first and the next pick starts from the second.
                EXPECT_FLOAT_EQ(store->getFloatForKey(saveKey::followerFireGauge(follower), 0),
                                e.gauge);
                EXPECT_EQ(store->getIntegerForKey(saveKey::replyLineIndex(follower), 0), 1);
                EXPECT_EQ(store->getStringForKey(saveKey::replyLine(follower, 0)),
                          picked.replyLine);
                EXPECT_EQ(record::getClassId(picked.replyLine), record::kClassPlayerReply);
                EXPECT_EQ(record::getBranchId(picked.replyLine), 4);
                EXPECT_EQ(record::getTmeetIndex(picked.replyLine), 1);
                EXPECT_EQ(store->getBoolForKey(saveKey::followerBlock(follower), false), e.blocked);
                EXPECT_EQ(store->getBoolForKey(saveKey::followerClearNow(follower), false),
                          e.cleared);
                EXPECT_EQ(store->getBoolForKey(saveKey::followerFireNow(follower), false),
                          e.flamed);
                EXPECT_EQ(store->getIntegerForKey(saveKey::kTimeLineIndex, 0), e.posts);
                // An answer is due after every kind of pick, a block and an ending included.
                EXPECT_TRUE(picked.answerDue);
                EXPECT_EQ(store->getIntegerForKey(saveKey::replyTime(follower), 0), 3);
                // Nothing may be left waiting when pick() returns. Otherwise the line could be
                // saved without its gauge or its flags.
                EXPECT_EQ(store->pendingWriteCount(), 0u) << "all of it flushed";
            }
        }
    }
}

// The gauge stays within 0..100, and the last of the five flamings calls follower 6.
TEST(ExchangeTest, TheGaugeIsClampedAndTheFifthFlamingCallsTheMail) {
    // Oil takes 98 to 103, held at 100, and Cool takes 3 to -2, held at 0. Two followers are used
    // so that neither gauge affects the other.
    const book::Book rules = book();
    TempStore store;
    store->setFloatForKey(saveKey::followerFireGauge(1), 98);
    EXPECT_FLOAT_EQ(
        exchange::pick(*store, rules, 1, 0, 0, choiceOf(Kind::Oil), "06/01", 0).gaugeAfter, 100);
    store->setFloatForKey(saveKey::followerFireGauge(2), 3);
    EXPECT_FLOAT_EQ(
        exchange::pick(*store, rules, 2, 0, 0, choiceOf(Kind::Cool), "06/01", 0).gaugeAfter, 0);

    // Marks four followers as flamed before, through followerFire and not the followerFireNow key.
    // The pick for follower 5 at gauge 80 is then the fifth flaming. followerRelease(6) is left
    // unset here, unlike in the test above, so the mail can still be announced.
    for (int f = 1; f <= 4; ++f)
        store->setBoolForKey(saveKey::followerFire(f), true);
    store->setFloatForKey(saveKey::followerFireGauge(5), 80);
    const exchange::Pick last =
        exchange::pick(*store, rules, 5, 0, 0, choiceOf(Kind::End), "06/01", 0);
    EXPECT_EQ(last.outcome, Outcome::Flamed);
    EXPECT_TRUE(last.mailDue);
    EXPECT_TRUE(store->getBoolForKey(saveKey::kFollowerMysteryNotice, false));
}

TEST(ExchangeTest, TheChoicesAfterAnAnswerAreTheSetItsBranchIdNames) {
    book::Book rules;
    // Makes an answer that carries nothing but the set it leads to; std::nullopt stands for an
    // answer without one.
    const auto answerTo = [](std::optional<int> set) {
        book::Answer a;
        a.nextSet = set;
        return a;
    };
    book::Follower& first = rules.followers[0];
    // The answers name set 1, no set and set 5. With only sets 0 and 1 in the book, the last one
    // points past the end.
    first.answers = {answerTo(1), answerTo(std::nullopt), answerTo(5)};
    first.choiceSets.resize(2);
    first.choiceSets[1].resize(2);
    first.choiceSets[1][0].label = "a";
    first.choiceSets[1][1].label = "b";
    // The two failures differ in the set they report: when no set is named it is -1, but a named
    // set the book lacks keeps its number, 5, with a null choices pointer. Follower 2 is an empty
    // default record with no answers.
    const struct {
        const char* what;
        int follower, replyId, set;
        bool offered;
    } cases[] = {
        {"the set named", 1, 0, 1, true},         {"an answer without branch_id", 1, 1, -1, false},
        {"a set the book lacks", 1, 2, 5, false}, {"an answer the book lacks", 1, 9, -1, false},
        {"no answer index", 1, -1, -1, false},    {"a follower the book lacks", 2, 0, -1, false},
    };
    for (const auto& c : cases) {
        const book::Offer next = exchange::choicesAfter(rules, c.follower, c.replyId);
        EXPECT_EQ(next.set, c.set) << c.what;
        EXPECT_EQ(next.choices != nullptr, c.offered) << c.what;
    }
    // The offer points into the book, so it holds only as long as the book lives and its choice
    // sets are not resized.
    EXPECT_EQ(exchange::choicesAfter(rules, 1, 0).choices, &first.choiceSets[1])
        << "the book's own records, not a copy";
}

}  // namespace
