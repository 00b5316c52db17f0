#include "game/Exchange.h"

#include <cstdio>
#include <initializer_list>
#include <optional>

#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/BookPaths.h"
#include "game/BookRules.h"
#include "game/ConversationRules.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"

namespace exchange {

namespace {

constexpr int kMainFollowers = 5;  // 1..5 flame one after another; then 6 writes

bool flag(const engine::ValueMap& choice, const char* key) {
    auto it = choice.find(key);
    return it != choice.end() && it->second.asBool();
}

void raiseTimelineBadges(engine::KeyValueStore& store) {
    store.setBoolForKey(saveKey::kTimelineBadge, true);
    store.setBoolForKey(saveKey::kHeaderBackBadge, true);
}

// The choice's special group goes to the timeline.
void postSpecialGroup(engine::KeyValueStore& store, int follower, const engine::ValueMap& choice,
                      const std::string& date, long long now) {
    auto id = choice.find("special_id");
    if (id == choice.end()) {
        return;
    }
    const int group = id->second.asInt();
    auto count = choice.find("special_count");
    if (count == choice.end()) {
        engine::logError("book",
                         "a choice of follower %d with special_id %d has no special_count; "
                         "nothing of the group is posted",
                         follower, group);
    }
    const int posts = count != choice.end() ? count->second.asInt() : 0;
    for (int j = 0; j < posts; ++j) {
        record::appendTimeLine(
            store, record::build(date, follower, record::kClassSpecialTmeet, group, j, 1, now));
    }
    raiseTimelineBadges(store);
}

// The mob reactions to a flaming, all at once.
void postEndMobTmeets(engine::KeyValueStore& store, const engine::ValueMap& book, int follower,
                      const std::string& date, long long now) {
    auto list = book.find("end_tmeet_mob");
    const engine::Value* posts = bookPaths::element(list != book.end() ? &list->second : nullptr,
                                                    static_cast<std::size_t>(follower - 1));
    if (posts == nullptr || posts->getType() != engine::Value::Type::Vector) {
        engine::logError("book", "end_tmeet_mob[%d] is missing: no mob reacts to the flaming",
                         follower - 1);
        return;
    }
    const int count = static_cast<int>(bookPaths::sizeOf(posts));
    for (int i = 0; i < count; ++i) {
        record::appendTimeLine(
            store, record::build(date, follower, record::kClassEndTmeetMob, 0, i, 1, now));
    }
}

Outcome clear(engine::KeyValueStore& store, int follower, const engine::ValueMap& choice,
              const std::string& date, long long now) {
    store.setBoolForKey(saveKey::followerClear(follower), true);
    store.setBoolForKey(saveKey::followerClearNow(follower), true);
    if (follower == 7) {
        return Outcome::TrueEnding;
    }
    postSpecialGroup(store, follower, choice, date, now);
    if (follower == 6) {
        // The mail is closed for good: follower 6 writes no more.
        store.setBoolForKey(saveKey::followerBlock(6), true);
        return Outcome::MailClosed;
    }
    return Outcome::Cleared;
}

Outcome flame(engine::KeyValueStore& store, const engine::ValueMap& book, int follower,
              const engine::ValueMap& choice, const std::string& date, long long now,
              bool& mailDue) {
    store.setBoolForKey(saveKey::followerFire(follower), true);
    store.setBoolForKey(saveKey::followerFireNow(follower), true);
    if (follower == 7) {
        postSpecialGroup(store, follower, choice, date, now);
        return Outcome::FlamedQuiet;
    }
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

using bookPaths::atOrLog;
using bookPaths::fieldOrLog;

// The special group an answer (branch_tmeet[f-1][r]) posts to the timeline, if any.
struct SpecialGroup {
    int group = 0;
    int count = 0;
};
std::optional<SpecialGroup> specialGroupOf(const engine::Value* answer, int f, int r) {
    const engine::Value* group = bookPaths::member(answer, "special_id");
    if (group == nullptr) {
        return std::nullopt;
    }
    const engine::Value* count = fieldOrLog(answer, "special_count", "branch_tmeet", {f - 1, r},
                                            "its special tmeets are left alone");
    if (count == nullptr) {
        return std::nullopt;
    }
    return SpecialGroup{group->asInt(), count->asInt()};
}

// The withdrawal of an answer's special tmeets looks no further back than this many
// visible timeline entries.
constexpr int kWithdrawalReach = 30;

// Withdraws (view flag 0) the newest timeline entry of special_tmeet[f-1][group][j]
// posted by follower f, looking no further back than the newest 30 visible entries
// (and the hidden ones among them).
void withdrawSpecialTmeet(engine::KeyValueStore& store, const engine::ValueMap& book, int f,
                          int group, int j) {
    char number[32];
    std::snprintf(number, sizeof number, "%02d%02d%02d%03d", f, record::kClassSpecialTmeet, group,
                  j);
    int visible = 0;
    for (int i = record::timeLineCount(store) - 1; i >= 0 && visible < kWithdrawalReach; --i) {
        const std::string key = saveKey::timeLine(i);
        std::string entry = store.getStringForKey(key, "");
        // The tmeet number names the follower too.
        if (record::getTmeetNo(entry) == number && entry.size() > record::kViewOffset) {
            entry[record::kViewOffset] = '0';
            store.setStringForKey(key, entry);
            return;
        }
        if (!isLumora(store, book, entry) &&
            !store.getBoolForKey(saveKey::followerBlock(record::getCharaId(entry)), false) &&
            record::isAfterFollowerReset(store, entry)) {
            ++visible;
        }
    }
}

}  // namespace

Answer deliverAnswer(engine::KeyValueStore& store, const engine::ValueMap& book, int follower,
                     const std::string& date, long long now) {
    Answer out;
    const int f = follower;
    const int count = record::replyLineCount(store, f);
    const std::string last =
        count > 0 ? store.getStringForKey(saveKey::replyLine(f, count - 1), "") : "";
    if (record::getClassId(last) != record::kClassPlayerReply) {
        engine::logError(
            "reply", "follower %d has no reply of the player to answer (%d reply lines)", f, count);
        return out;
    }
    const int set = record::getBranchId(last);
    const int index = record::getTmeetIndex(last);
    const char* noAnswer = "the answer cannot be delivered";
    const engine::Value* picked = atOrLog(book, "branch", {f - 1, set, index}, noAnswer);
    const engine::Value* replyId =
        fieldOrLog(picked, "reply_id", "branch", {f - 1, set, index}, noAnswer);
    if (replyId == nullptr) {
        return out;
    }
    const int r = replyId->asInt();
    const engine::Value* answer = atOrLog(book, "branch_tmeet", {f - 1, r}, noAnswer);
    if (answer == nullptr) {
        return out;
    }
    const engine::Value* block = bookPaths::member(picked, "block");
    out.blocks = block != nullptr && block->asBool();
    out.offersChoices = block == nullptr;
    out.replyId = r;
    out.line = record::build(date, f, record::kClassBranchTmeet, 0, r, 1, now);
    record::appendReplyLine(store, f, out.line);
    if (const std::optional<SpecialGroup> special = specialGroupOf(answer, f, r)) {
        for (int j = 0; j < special->count; ++j) {
            record::appendTimeLine(store, record::build(date, f, record::kClassSpecialTmeet,
                                                        special->group, j, 1, now));
        }
        raiseTimelineBadges(store);
    }
    store.flush();
    out.delivered = true;
    return out;
}

NextChoices choicesAfter(const engine::ValueMap& book, int follower, int replyId) {
    const int f = follower;
    const char* noChoices = "the reply bar stays disabled";
    const engine::Value* answer = atOrLog(book, "branch_tmeet", {f - 1, replyId}, noChoices);
    const engine::Value* next =
        fieldOrLog(answer, "branch_id", "branch_tmeet", {f - 1, replyId}, noChoices);
    if (next == nullptr) {
        return {};
    }
    const int set = next->asInt();
    const engine::Value* choices = atOrLog(book, "branch", {f - 1, set}, noChoices);
    if (choices == nullptr) {
        return {};
    }
    if (choices->getType() != engine::Value::Type::Vector) {
        engine::logError("book", "settings.plist: %s is not a list of choices: %s",
                         bookPaths::pathOf("branch", {f - 1, set}).c_str(), noChoices);
        return {};
    }
    return {set, &choices->asValueVector()};
}

Undo undoLastExchange(engine::KeyValueStore& store, const engine::ValueMap& book, int follower) {
    Undo out;
    const int f = follower;
    const int count = record::replyLineCount(store, f);
    const std::string last =
        count > 0 ? store.getStringForKey(saveKey::replyLine(f, count - 1), "") : "";
    const bool answered = record::getClassId(last) != record::kClassPlayerReply;
    const int kept = count - (answered ? 2 : 1);
    // Line 0 is the follower's opening message, which always stays.
    if (kept < 1) {
        engine::logError("reply", "follower %d has no exchange to undo (%d reply lines)", f, count);
        return out;
    }
    if (answered) {
        const int r = record::getTmeetIndex(last);
        const engine::Value* answer =
            atOrLog(book, "branch_tmeet", {f - 1, r}, "its special tmeets stay posted");
        if (const std::optional<SpecialGroup> special = specialGroupOf(answer, f, r)) {
            for (int j = 0; j < special->count; ++j) {
                withdrawSpecialTmeet(store, book, f, special->group, j);
            }
        }
    }
    store.setIntegerForKey(saveKey::replyLineIndex(f), kept);
    store.setBoolForKey(saveKey::followerBlock(f), false);
    store.flush();
    out.undone = true;
    out.kept = kept;
    out.lastReplyId =
        record::getTmeetIndex(store.getStringForKey(saveKey::replyLine(f, kept - 1), ""));
    return out;
}

void restart(engine::KeyValueStore& store, const engine::ValueMap& book, int follower,
             long long now) {
    const int f = follower;
    store.setBoolForKey(saveKey::followerBlock(f), false);
    store.setBoolForKey(saveKey::followerClearNow(f), false);
    store.setBoolForKey(saveKey::followerFireNow(f), false);
    if (const engine::Value* gauge =
            atOrLog(book, "gauge", {f - 1}, "the fire gauge keeps its value")) {
        store.setFloatForKey(saveKey::followerFireGauge(f), gauge->asFloat());
    }
    const int count = record::replyLineCount(store, f);
    for (int i = 1; i < count; ++i) {
        store.deleteValueForKey(saveKey::replyLine(f, i));
    }
    // Line 0, the opening message, stays; a conversation without one stays empty.
    store.setIntegerForKey(saveKey::replyLineIndex(f), count > 0 ? 1 : 0);
    store.setIntegerForKey(saveKey::followerInitTime(f), static_cast<int>(now));
    store.flush();
}

bool isLumora(const engine::KeyValueStore& store, const engine::ValueMap& book,
              const std::string& entry) {
    const int chara = record::getCharaId(entry);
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
            const engine::Value* tmeet = bookPaths::at(
                book, "special_tmeet",
                {chara - 1, record::getBranchId(entry), record::getTmeetIndex(entry)});
            return bookPaths::member(tmeet, "mob_id") == nullptr;
        }
        default:
            return false;
    }
}

Move moveOf(const engine::ValueMap& choice) {
    if (choice.count("block") != 0) {
        return flag(choice, "block") ? Move::Block : Move::None;
    }
    if (choice.count("end") != 0) {
        return flag(choice, "end") ? Move::End : Move::None;
    }
    auto fire = choice.find("fire_flag");
    switch (fire != choice.end() ? fire->second.asInt() : -1) {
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
    const int value = static_cast<int>(store.getFloatForKey(key, 0));
    const auto moved =
        static_cast<float>(bookRules::clampGauge(value + bookRules::gaugeDelta(fireFlag)));
    store.setFloatForKey(key, moved);
    return moved;
}

Pick pick(engine::KeyValueStore& store, const engine::ValueMap& book, int follower, int set,
          int index, const engine::ValueMap& choice, const std::string& date, long long now) {
    Pick out;
    out.move = moveOf(choice);
    const bool moves = choice.count("block") == 0 && choice.count("end") == 0;
    if (moves) {
        auto fire = choice.find("fire_flag");
        if (fire == choice.end()) {
            engine::logError("book",
                             "branch[%d][%d][%d] has no fire_flag: the pick leaves the gauge as "
                             "it is",
                             follower - 1, set, index);
        } else {
            out.fireFlag = fire->second.asInt();
        }
    }

    // The reply line and its gauge move reach the save in one flush.
    out.gaugeBefore = store.getFloatForKey(saveKey::followerFireGauge(follower), 0);
    out.gaugeAfter = out.gaugeBefore;
    out.replyLine = record::build(date, follower, record::kClassPlayerReply, set, index, 1, now);
    record::appendReplyLine(store, follower, out.replyLine);
    if (moves) {
        out.gaugeAfter = storeGaugeMove(store, follower, out.fireFlag);
    }
    store.flush();
    out.releasedFollower = releaseRules::followerRelease(store, book, follower, set);
    out.released = out.releasedFollower != 0;

    if (out.move == Move::Block) {
        store.setBoolForKey(saveKey::followerBlock(follower), true);
        out.outcome = Outcome::Blocked;
    } else if (out.move == Move::End) {
        out.outcome = out.gaugeAfter < static_cast<float>(bookRules::kOutcomeThreshold)
                          ? clear(store, follower, choice, date, now)
                          : flame(store, book, follower, choice, date, now, out.mailDue);
    }
    if (choice.count("span") != 0) {
        store.setIntegerForKey(saveKey::replyTime(follower), kAnswerWaitSeconds);
        out.answerDue = true;
    }
    store.flush();
    return out;
}

}  // namespace exchange
