#include "game/Exchange.h"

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

}  // namespace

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
    out.released = releaseRules::followerRelease(store, book, follower, set) != 0;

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
