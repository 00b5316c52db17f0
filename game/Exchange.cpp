/*
 * Carries one exchange of a conversation through the save: the player's pick, the follower's
 * answer, and the undo or restart of what was said. pick appends a reply line that packs the set
 * and index of the choice; deliverAnswer later reads that line back to find the answer, so nothing
 * has to be remembered in between. After the answer, choicesAfter finds the next set of choices.
 * The helpers that post to the timeline do not flush; the public functions that write flush at
 * their end, apart from storeGaugeMove, which leaves it to its caller.
 */
#include "game/Exchange.h"

#include <cstdio>
#include <initializer_list>
#include <optional>

#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/BookRules.h"
#include "game/ConversationRules.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"

namespace exchange {

namespace {

constexpr int kMainFollowers = 5;  // 1..5 flame one after another; then 6 writes

void raiseTimelineBadges(engine::KeyValueStore& store) {
    store.setBoolForKey(saveKey::kTimelineBadge, true);
    store.setBoolForKey(saveKey::kHeaderBackBadge, true);
}

// The special group an ending choice or an answer posts to the timeline.
void postSpecialGroup(engine::KeyValueStore& store, int follower,
                      const std::optional<book::SpecialPost>& special, const std::string& date,
                      long long now) {
    // Without a special post the badges stay as they are, since nothing new reached the timeline.
    if (!special) {
        return;
    }
    for (int j = 0; j < special->count; ++j) {
        // j is packed as the tmeet index, which withdrawSpecialTmeet later uses to find this very
        // entry.
        record::appendTimeLine(store, record::build(date, follower, record::kClassSpecialTmeet,
                                                    special->group, j, 1, now));
    }
    raiseTimelineBadges(store);
}

// The mob reactions to a flaming, all at once.
void postEndMobTmeets(engine::KeyValueStore& store, const book::Book& book, int follower,
                      const std::string& date, long long now) {
    const book::Follower* f = book.follower(follower);
    const int count = f != nullptr ? static_cast<int>(f->endMobTmeets.size()) : 0;
    for (int i = 0; i < count; ++i) {
        // The lines carry the flamed follower's id although mobs speak; the class is what tells
        // them apart, and isLumora relies on it.
        record::appendTimeLine(
            store, record::build(date, follower, record::kClassEndTmeetMob, 0, i, 1, now));
    }
}

Outcome clear(engine::KeyValueStore& store, int follower, const book::Choice& choice,
              const std::string& date, long long now) {
    store.setBoolForKey(saveKey::followerClear(follower), true);
    // restart drops this key but not followerClear, so the one speaks of the current run and the
    // other outlasts it.
    store.setBoolForKey(saveKey::followerClearNow(follower), true);
    if (follower == 7) {
        return Outcome::TrueEnding;
    }
    postSpecialGroup(store, follower, choice.special, date, now);
    if (follower == 6) {
        // The mail is closed for good: follower 6 writes no more.
        store.setBoolForKey(saveKey::followerBlock(6), true);
        return Outcome::MailClosed;
    }
    return Outcome::Cleared;
}

Outcome flame(engine::KeyValueStore& store, const book::Book& book, int follower,
              const book::Choice& choice, const std::string& date, long long now, bool& mailDue) {
    store.setBoolForKey(saveKey::followerFire(follower), true);
    store.setBoolForKey(saveKey::followerFireNow(follower), true);
    // Follower 7 leaves early: no part in the count of flamed followers, no mob reactions, and
    // badges only if the choice has a special post.
    if (follower == 7) {
        postSpecialGroup(store, follower, choice.special, date, now);
        return Outcome::FlamedQuiet;
    }
    // The key of this follower was set above, so it already counts: with 1 to 4 flamed earlier,
    // the flaming of 5 makes this true. The keys outlast a restart, so the flamings need not fall
    // in one run.
    bool allFlamed = true;
    for (int id = 1; id <= kMainFollowers; ++id) {
        allFlamed = allFlamed && store.getBoolForKey(saveKey::followerFire(id), false);
    }
    if (allFlamed && !store.getBoolForKey(saveKey::followerRelease(6), false)) {
        // Follower 6 appears on the next visit to the timeline.
        store.setBoolForKey(saveKey::kFollowerMysteryNotice, true);
        store.setBoolForKey(saveKey::kHeaderBackBadge, true);
        mailDue = true;
    }
    postEndMobTmeets(store, book, follower, date, now);
    raiseTimelineBadges(store);
    return Outcome::Flamed;
}

// The withdrawal of an answer's special tmeets looks no further back than this many
// visible timeline entries.
constexpr int kWithdrawalReach = 30;

// Withdraws (view flag 0) the newest timeline entry of special_tmeet[f-1][group][j]
// posted by follower f, looking no further back than the newest 30 visible entries
// (and the hidden ones among them).
void withdrawSpecialTmeet(engine::KeyValueStore& store, const book::Book& book, int f, int group,
                          int j) {
    // Built to match record::getTmeetNo: two digits each for follower, class and group, then three
    // for the index. Follower 3, group 1, index 4 gives 03, the class, 01, 004.
    char number[32];
    std::snprintf(number, sizeof number, "%02d%02d%02d%03d", f, record::kClassSpecialTmeet, group,
                  j);
    int visible = 0;
    // Runs from the newest entry back, so if the same tmeet was posted twice, the later one is
    // withdrawn.
    for (int i = record::timeLineCount(store) - 1; i >= 0 && visible < kWithdrawalReach; --i) {
        const std::string key = saveKey::timeLine(i);
        std::string entry = store.getStringForKey(key, "");
        // The tmeet number names the follower too.
        if (record::getTmeetNo(entry) == number && entry.size() > record::kViewOffset) {
            // The entry is hidden rather than removed, so the numbers of the other timeline
            // entries do not shift.
            entry[record::kViewOffset] = '0';
            store.setStringForKey(key, entry);
            return;
        }
        // Only an entry that passes all three tests uses up the reach; the ones hidden by a
        // flaming, a block or a reset are passed over for free.
        if (!isLumora(store, book, entry) &&
            !store.getBoolForKey(saveKey::followerBlock(record::getCharaId(entry)), false) &&
            record::isAfterFollowerReset(store, entry)) {
            ++visible;
        }
    }
}

}  // namespace

Answer deliverAnswer(engine::KeyValueStore& store, const book::Book& book, int follower,
                     const std::string& date, long long now) {
    Answer out;
    const int f = follower;
    const int count = record::replyLineCount(store, f);
    const std::string last =
        count > 0 ? store.getStringForKey(saveKey::replyLine(f, count - 1), "") : "";
    // Also stops a second delivery: once the answer is appended, the last line is no longer the
    // player's.
    if (record::getClassId(last) != record::kClassPlayerReply) {
        engine::logError(
            "reply", "follower %d has no reply of the player to answer (%d reply lines)", f, count);
        return out;
    }
    const int set = record::getBranchId(last);
    const int index = record::getTmeetIndex(last);
    const char* noAnswer = "the answer cannot be delivered";
    const book::Choice* picked = book.choice(f, set, index);
    // Both lookups come before the first write, so a gap in the book leaves the save as it was. A
    // line with set 4 and index 1 leads to choice (4, 1); if its replyId is 9, answer 9 is
    // delivered and packed into the new line.
    if (picked == nullptr) {
        book::missing(book::pathOf("branch", {f - 1, set, index}), noAnswer);
        return out;
    }
    const int r = picked->replyId;
    const book::Answer* answer = book.answer(f, r);
    if (answer == nullptr) {
        book::missing(book::pathOf("branch_tmeet", {f - 1, r}), noAnswer);
        return out;
    }
    out.blocks = picked->blocks();
    // Tests whether block is present, not its value: a choice with block set to false offers no
    // choices either.
    out.offersChoices = !picked->block;
    out.replyId = r;
    out.line = record::build(date, f, record::kClassBranchTmeet, 0, r, 1, now);
    record::appendReplyLine(store, f, out.line);
    postSpecialGroup(store, f, answer->special, date, now);
    store.flush();
    out.delivered = true;
    return out;
}

book::Offer choicesAfter(const book::Book& book, int follower, int replyId) {
    const int f = follower;
    const char* noChoices = "the reply bar stays disabled";
    const book::Offer offer = book.setAfter(f, replyId);
    if (offer.choices != nullptr) {
        return offer;
    }
    // The offer is returned as it is; these cases just pick the book path to report: no such
    // answer, an answer that leads to no set, or a set that does not exist.
    if (book.answer(f, replyId) == nullptr) {
        book::missing(book::pathOf("branch_tmeet", {f - 1, replyId}), noChoices);
    } else if (offer.set < 0) {
        book::missing(book::pathOf("branch_tmeet", {f - 1, replyId}) + ".branch_id", noChoices);
    } else {
        book::missing(book::pathOf("branch", {f - 1, offer.set}), noChoices);
    }
    return offer;
}

Undo undoLastExchange(engine::KeyValueStore& store, const book::Book& book, int follower) {
    Undo out;
    const int f = follower;
    const int count = record::replyLineCount(store, f);
    const std::string last =
        count > 0 ? store.getStringForKey(saveKey::replyLine(f, count - 1), "") : "";
    const bool answered = record::getClassId(last) != record::kClassPlayerReply;
    // An exchange is the reply plus its answer, if that has come. Five lines ending in an answer
    // keep 3; four lines ending in a reply also keep 3.
    const int kept = count - (answered ? 2 : 1);
    // Line 0 is the follower's opening message, which always stays.
    if (kept < 1) {
        engine::logError("reply", "follower %d has no exchange to undo (%d reply lines)", f, count);
        return out;
    }
    if (answered) {
        const int r = record::getTmeetIndex(last);
        const book::Answer* answer = book.answer(f, r);
        // A gap in the book does not stop the undo: the lines are still cut, and just the special
        // posts remain.
        if (answer == nullptr) {
            book::missing(book::pathOf("branch_tmeet", {f - 1, r}),
                          "its special tmeets stay posted");
        } else if (const std::optional<book::SpecialPost>& special = answer->special) {
            for (int j = 0; j < special->count; ++j) {
                withdrawSpecialTmeet(store, book, f, special->group, j);
            }
        }
    }
    // Lowers the count without deleting the cut lines, unlike restart, which deletes them.
    store.setIntegerForKey(saveKey::replyLineIndex(f), kept);
    // Opens the conversation again if the undone choice had closed it.
    store.setBoolForKey(saveKey::followerBlock(f), false);
    store.flush();
    out.undone = true;
    out.kept = kept;
    // The last line kept is an answer or the opening, and its index is the reply id it was built
    // with; with one line kept, that is the opening's 0.
    out.lastReplyId =
        record::getTmeetIndex(store.getStringForKey(saveKey::replyLine(f, kept - 1), ""));
    return out;
}

void restart(engine::KeyValueStore& store, const book::Book& book, int follower, long long now) {
    const int f = follower;
    // Clears the state of the current run. followerClear and followerFire are left alone, so what
    // was reached before still counts.
    store.setBoolForKey(saveKey::followerBlock(f), false);
    store.setBoolForKey(saveKey::followerClearNow(f), false);
    store.setBoolForKey(saveKey::followerFireNow(f), false);
    const book::Follower* record = book.follower(f);
    if (record == nullptr || !record->gauge) {
        book::missing(book::pathOf("gauge", {f - 1}), "the fire gauge keeps its value");
    } else {
        store.setFloatForKey(saveKey::followerFireGauge(f), static_cast<float>(*record->gauge));
    }
    const int count = record::replyLineCount(store, f);
    // Deletes by the old count, so this must run before the count is lowered: with 5 lines, 1 to 4
    // go and the count becomes 1.
    for (int i = 1; i < count; ++i) {
        store.deleteValueForKey(saveKey::replyLine(f, i));
    }
    // Line 0, the opening message, stays; a conversation without one stays empty.
    store.setIntegerForKey(saveKey::replyLineIndex(f), count > 0 ? 1 : 0);
    store.setIntegerForKey(saveKey::followerInitTime(f), static_cast<int>(now));
    store.flush();
}

bool isLumora(const engine::KeyValueStore& store, const book::Book& book,
              const std::string& entry) {
    const int chara = record::getCharaId(entry);
    // The range test comes first, so no key is read for an id outside 1 to 7. The flag is the one
    // restart clears, so a restarted follower's entries no longer match.
    if (chara < 1 || chara > 7 || !store.getBoolForKey(saveKey::followerFireNow(chara), false)) {
        return false;
    }
    switch (record::getClassId(entry)) {
        case record::kClassTmeet:
        case record::kClassEndTmeet:
        case record::kClassFirstTmeet:
        case record::kClassDetailTmeet:
            return true;
        case record::kClassSpecialTmeet: {
            const book::Tmeet* tmeet =
                book.specialTmeet(chara, record::getBranchId(entry), record::getTmeetIndex(entry));
            // Special tmeets can be spoken by a mob under the follower's id; those do not count.
            // One that is missing from the book is treated as the follower's own.
            return tmeet == nullptr || !tmeet->mobId;
        }
        default:
            return false;
    }
}

Move moveOf(const book::Choice& choice) {
    // The first field present decides, in the order block, end, fire flag. A block set to false
    // gives None even when end is true.
    if (choice.block) {
        return *choice.block ? Move::Block : Move::None;
    }
    if (choice.end) {
        return *choice.end ? Move::End : Move::None;
    }
    // A choice without a fire flag becomes -1 and falls to the default case.
    switch (choice.fireFlag.value_or(-1)) {
        case 0:
            return Move::Cool;
        case 1:
            return Move::Warm;
        case 2:
            return Move::Oil;
        default:
            return Move::None;
    }
}

float storeGaugeMove(engine::KeyValueStore& store, int follower, int fireFlag) {
    const std::string key = saveKey::followerFireGauge(follower);
    // The fraction is dropped before the move: 40.7 counts as 40. The clamped sum is what gets
    // stored and returned.
    const int value = static_cast<int>(store.getFloatForKey(key, 0));
    const auto moved =
        static_cast<float>(bookRules::clampGauge(value + bookRules::gaugeDelta(fireFlag)));
    store.setFloatForKey(key, moved);
    return moved;
}

Pick pick(engine::KeyValueStore& store, const book::Book& book, int follower, int set, int index,
          const book::Choice& choice, const std::string& date, long long now) {
    Pick out;
    out.move = moveOf(choice);
    // Without block or end the loader guarantees a fire flag.
    const bool moves = !choice.block && !choice.end;
    if (moves) {
        out.fireFlag = choice.fireFlag.value_or(-1);
    }

    // The reply line and its gauge move reach the save in one flush.
    out.gaugeBefore = store.getFloatForKey(saveKey::followerFireGauge(follower), 0);
    out.gaugeAfter = out.gaugeBefore;
    // set and index must be packed here, as deliverAnswer finds the choice from this line alone.
    out.replyLine = record::build(date, follower, record::kClassPlayerReply, set, index, 1, now);
    record::appendReplyLine(store, follower, out.replyLine);
    if (moves) {
        out.gaugeAfter = storeGaugeMove(store, follower, out.fireFlag);
    }
    store.flush();
    // Called for every pick; the result is 0 unless this set is the follower's place in the chain
    // and the next one is not yet released.
    out.releasedFollower = releaseRules::followerRelease(store, book, follower, set);

    if (out.move == Move::Block) {
        store.setBoolForKey(saveKey::followerBlock(follower), true);
        out.outcome = Outcome::Blocked;
    } else if (out.move == Move::End) {
        // A choice with an end moves no gauge, so gaugeAfter is the value built up by earlier
        // picks. Below kOutcomeThreshold the follower is cleared; a value equal to it already
        // flames.
        out.outcome = out.gaugeAfter < static_cast<float>(bookRules::kOutcomeThreshold)
                          ? clear(store, follower, choice, date, now)
                          : flame(store, book, follower, choice, date, now, out.mailDue);
    }
    // It is enough that a span is present; the wait stored is kAnswerWaitSeconds.
    if (choice.span) {
        store.setIntegerForKey(saveKey::replyTime(follower), kAnswerWaitSeconds);
        out.answerDue = true;
    }
    // Saves the block, ending and wait written since the flush above.
    store.flush();
    return out;
}

}  // namespace exchange
