// A follower's answer arriving, and the two ways of undoing conversation progress.
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/ListView.h"
#include "game/BookPaths.h"
#include "game/Calendar.h"
#include "game/Common.h"
#include "game/ConversationRules.h"
#include "game/GameManager.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"
#include "game/ScreenSwitch.h"
#include "game/TlLayout.h"

namespace {

constexpr const char* kTag = "reply";
constexpr float kBlockDialogDelay = 3.0f;
constexpr float kRestartFade = 1.0f;
constexpr int kGameOverBlocked = 0;
// The withdrawal of an answer's special tmeets looks no further back than this many
// visible timeline entries.
constexpr int kWithdrawalReach = 30;

std::string pathOf(const char* list, std::initializer_list<int> indexes) {
    std::string path = list;
    for (int index : indexes) {
        path += "[" + std::to_string(index) + "]";
    }
    return path;
}

// The element of the book's list under the indexes, or nullptr after logging the
// book path that is missing ("branch[0][3][1]") and what could not be done.
const engine::Value* bookAt(const engine::ValueMap& book, const char* list,
                            std::initializer_list<int> indexes, const char* consequence) {
    const auto it = book.find(list);
    const engine::Value* v = it == book.end() ? nullptr : &it->second;
    for (int index : indexes) {
        v = index < 0 ? nullptr : bookPaths::element(v, static_cast<std::size_t>(index));
    }
    if (v == nullptr) {
        engine::logError("book", "settings.plist has no %s: %s", pathOf(list, indexes).c_str(),
                         consequence);
    }
    return v;
}

// A field of the book record at list[indexes], or nullptr after logging that it is
// missing.
const engine::Value* fieldOf(const engine::Value* record, const char* key, const char* list,
                             std::initializer_list<int> indexes, const char* consequence) {
    const engine::Value* v = bookPaths::member(record, key);
    if (v == nullptr && record != nullptr) {
        engine::logError("book", "settings.plist has no %s.%s: %s", pathOf(list, indexes).c_str(),
                         key, consequence);
    }
    return v;
}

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
    const engine::Value* count = fieldOf(answer, "special_count", "branch_tmeet", {f - 1, r},
                                         "its special tmeets are left alone");
    if (count == nullptr) {
        return std::nullopt;
    }
    return SpecialGroup{group->asInt(), count->asInt()};
}

// Offers the choice set that follows follower f's answer branch_tmeet[f-1][r].
void offerChoicesAfter(Common& layer, int f, int r) {
    const char* noBar = "no choices are offered after it";
    const engine::Value* answer = bookAt(layer.settings, "branch_tmeet", {f - 1, r}, noBar);
    const engine::Value* next = fieldOf(answer, "branch_id", "branch_tmeet", {f - 1, r}, noBar);
    if (next == nullptr) {
        return;
    }
    const int set = next->asInt();
    if (const engine::Value* choices = bookAt(layer.settings, "branch", {f - 1, set}, noBar)) {
        layer.createReplyBar(set, choices->asValueVector());
    }
}

// Withdraws (view flag 0) the newest timeline entry of special_tmeet[f-1][group][j]
// posted by follower f, looking no further back than the newest 30 visible entries
// (and the hidden ones among them).
void withdrawSpecialTmeet(Common& layer, int f, int group, int j) {
    char number[32];
    std::snprintf(number, sizeof number, "%02d%02d%02d%03d", f, record::kClassSpecialTmeet, group,
                  j);
    engine::KeyValueStore& store = *layer.store;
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
        if (!layer.isLumora(entry) && !layer.isBlocked(record::getCharaId(entry)) &&
            record::isAfterFollowerReset(store, entry)) {
            ++visible;
        }
    }
}

long long now() {
    return engine::Clock::get().unixSeconds();
}

int currentScreen() {
    return GameManager::getInstance()->currentScreenId;
}

}  // namespace

int Common::getReplyNumber(int followerId) const {
    return conversationRules::getReplyNumber(*store, followerId);
}

int Common::getCurrentTmeetIndex(int followerId) const {
    return conversationRules::getCurrentTmeetIndex(*store, followerId);
}

void Common::addReplyTmeet(int followerId) {
    const int f = followerId;
    const int count = record::replyLineCount(*store, f);
    const std::string last =
        count > 0 ? store->getStringForKey(saveKey::replyLine(f, count - 1), "") : "";
    if (record::getClassId(last) != record::kClassPlayerReply) {
        engine::logError(kTag, "follower %d has no reply of the player to answer (%d reply lines)",
                         f, count);
        return;
    }
    const int set = record::getBranchId(last);
    const int index = record::getTmeetIndex(last);
    const char* noAnswer = "the answer cannot be delivered";
    const engine::Value* picked = bookAt(settings, "branch", {f - 1, set, index}, noAnswer);
    const engine::Value* replyId =
        fieldOf(picked, "reply_id", "branch", {f - 1, set, index}, noAnswer);
    if (replyId == nullptr) {
        return;
    }
    const int r = replyId->asInt();
    const engine::Value* answer = bookAt(settings, "branch_tmeet", {f - 1, r}, noAnswer);
    if (answer == nullptr) {
        return;
    }
    const engine::Value* block = bookPaths::member(picked, "block");
    const bool blocks = block != nullptr && block->asBool();

    const std::string date = calendar::getDateString();
    const std::string line = record::build(date, f, record::kClassBranchTmeet, 0, r, 1, now());
    record::appendReplyLine(*store, f, line);
    if (const std::optional<SpecialGroup> special = specialGroupOf(answer, f, r)) {
        for (int j = 0; j < special->count; ++j) {
            record::appendTimeLine(*store, record::build(date, f, record::kClassSpecialTmeet,
                                                         special->group, j, 1, now()));
        }
        store->setBoolForKey(saveKey::kTimelineBadge, true);
        store->setBoolForKey(saveKey::kHeaderBackBadge, true);
    }
    store->flush();

    const int screen = currentScreen();
    if (screen == ScreenId::TimeLine) {
        reloadTimeLine();
    } else if (screen == ScreenId::Talk) {
        reloadTalkList();
    } else if ((screen == ScreenId::Reply || screen == ScreenId::Mail) &&
               f != GameManager::getInstance()->currentFollowerId) {
        store->setBoolForKey(saveKey::kHeaderBackBadge, true);
        store->flush();
    } else if (screen == ScreenId::Reply || screen == ScreenId::Mail) {
        if (listView != nullptr) {
            listView->pushBackCustomItem(screen == ScreenId::Reply ? getTimeLineCell(line)
                                                                   : getMailCell(line));
            listView->jumpToBottom();
        }
        if (blocks) {
            scheduleOnce(
                [this](float) {
                    removeChildByTag(nodeTag::kTouchBlocker);
                    createGameOverDialog(kGameOverBlocked);
                },
                kBlockDialogDelay, "blockGameOver");
        } else if (block == nullptr) {
            offerChoicesAfter(*this, f, r);
        }
    }
    if (f == 6 && screen != ScreenId::Mail) {
        store->setBoolForKey(saveKey::kMailNoticeBadge, true);
        store->flush();
    }
    updateHeader();
    updateFooterBadge(true);
}

void Common::retryFollowerReply(int followerId) {
    const int f = followerId;
    const int count = record::replyLineCount(*store, f);
    const std::string last =
        count > 0 ? store->getStringForKey(saveKey::replyLine(f, count - 1), "") : "";
    const bool answered = record::getClassId(last) != record::kClassPlayerReply;
    const int kept = count - (answered ? 2 : 1);
    // Line 0 is the follower's opening message, which always stays.
    if (kept < 1) {
        engine::logError(kTag, "follower %d has no exchange to undo (%d reply lines)", f, count);
        return;
    }
    if (answered) {
        const int r = record::getTmeetIndex(last);
        const engine::Value* answer =
            bookAt(settings, "branch_tmeet", {f - 1, r}, "its special tmeets stay posted");
        if (const std::optional<SpecialGroup> special = specialGroupOf(answer, f, r)) {
            for (int j = 0; j < special->count; ++j) {
                withdrawSpecialTmeet(*this, f, special->group, j);
            }
        }
    }
    store->setIntegerForKey(saveKey::replyLineIndex(f), kept);
    store->setBoolForKey(saveKey::followerBlock(f), false);
    store->flush();

    offerChoicesAfter(
        *this, f,
        record::getTmeetIndex(store->getStringForKey(saveKey::replyLine(f, kept - 1), "")));

    if (listView != nullptr) {
        const bool mail = currentScreen() == ScreenId::Mail;
        listView->setPosition(
            listView->getPosition().x,
            engine::Director::getInstance()->getWinSize().height - screenBars::kHeaderHeight);
        listView->removeAllItems();
        for (int i = 0; i < kept; ++i) {
            const std::string entry = store->getStringForKey(saveKey::replyLine(f, i), "");
            listView->pushBackCustomItem(mail ? getMailCell(entry) : getTimeLineCell(entry));
        }
        listView->jumpToBottom();
    }
    createMovieRetryDialog();
}

void Common::retryFollower(int followerId) {
    const int f = followerId;
    store->setBoolForKey(saveKey::followerBlock(f), false);
    store->setBoolForKey(saveKey::followerClearNow(f), false);
    store->setBoolForKey(saveKey::followerFireNow(f), false);
    if (const engine::Value* gauge =
            bookAt(settings, "gauge", {f - 1}, "the fire gauge keeps its value")) {
        store->setFloatForKey(saveKey::followerFireGauge(f), gauge->asFloat());
    }
    const int count = record::replyLineCount(*store, f);
    for (int i = 1; i < count; ++i) {
        store->deleteValueForKey(saveKey::replyLine(f, i));
    }
    // Line 0, the opening message, stays; a conversation without one stays empty.
    store->setIntegerForKey(saveKey::replyLineIndex(f), count > 0 ? 1 : 0);
    store->setIntegerForKey(saveKey::followerInitTime(f), static_cast<int>(now()));
    store->flush();

    GameManager::getInstance()->currentFollowerId = f;
    const int screen = currentScreen();
    if (screen == ScreenId::Reply || screen == ScreenId::Mail) {
        screenSwitch::switchTo(
            screenSwitch::to(screen, screenSwitch::Transition::fade(kRestartFade)));
    }
}
