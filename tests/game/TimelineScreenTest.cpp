// The timeline screen on each way in (the tutorial, the saved scroll, follower 6
// joining, the true-end dialog) and the tmeet detail screen's thread.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "game/Common.h"
#include "game/GameManager.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"
#include "game/ScreenSwitch.h"
#include "game/TlLayout.h"
#include "screens/ScreenRegistry.h"
#include "tests/support/GameFixture.h"
#include "tests/support/SmallBook.h"

namespace {

using engine::Node;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using lumora::test::numbered;
using lumora::test::tmeet;

// Follower 2's special group 0 holds a tmeet without a thread and one whose thread
// (detail 1) has three replies, the second by mob 15. Follower 6's release group is
// its last special group, of two tmeets.
ValueMap book() {
    // The lists count from 0 while followers are numbered from 1, so special[1] and details[1]
    // belong to follower 2 and special[5] to follower 6.
    ValueMap b;
    b["name"] = numbered("F", 7);
    b["id"] = numbered("f", 7);
    b["name_mob"] = numbered("M", 19);
    b["id_mob"] = numbered("m", 19);
    ValueVector firsts;
    for (int f = 1; f <= 7; ++f) {
        firsts.push_back(tmeet("first of " + std::to_string(f)));
    }
    b["first_tmeet"] = firsts;
    b["tmeet_mob"] = ValueVector(9, Value(ValueVector{tmeet("mob says")}));
    b["branch_tmeet"] = ValueVector(7, Value(ValueVector{tmeet("hello by mail")}));
    ValueVector special(7, Value(ValueVector{ValueVector{tmeet("special")}}));
    // detail_id is an index into the same follower's detail_tmeet list: 1 picks the thread of
    // three set below, while index 0 would list "another thread".
    special[1] = ValueVector{ValueVector{tmeet("no thread"), tmeet("thread", {{"detail_id", 1}})}};
    // With two groups the release group has index 1, so its records carry branch 01; taking the
    // first group instead would post "old" with branch 00.
    special[5] =
        ValueVector{ValueVector{tmeet("old")}, ValueVector{tmeet("six joins"), tmeet("six again")}};
    b["special_tmeet"] = special;
    ValueVector details(7, Value(ValueVector{}));
    details[1] =
        ValueVector{ValueVector{tmeet("another thread")},
                    ValueVector{tmeet("one"), tmeet("two", {{"mob_id", 15}}), tmeet("three")}};
    b["detail_tmeet"] = details;
    return b;
}

// These entries differ only in their post seconds, so the seconds alone tell one row from another.
std::string mobEntry(long long seconds) {
    return record::build("01/01", 11, record::kClassMobTmeet, 0, 0, 1, seconds);
}

// A test writes save keys to the store, enters a screen through open(), then reads the layer's
// rows, dialog and scroll position. The layer belongs to the running scene, so each open() hands
// out a new pointer and the earlier one must not be used after it.
class TimelineScreenTest : public lumora::test::GameFixture {
  protected:
    // The base set-up runs first because the store and the director come from it; the screens and
    // the book must be in place before the first open().
    void SetUp() override {
        GameFixture::SetUp();
        registerScreens();
        useBook(book());
    }

    // Fills slots 0 to count - 1, each entry one second newer than the one before, then sets the
    // index to count, the next free slot. Later slots are not erased, but an entry left there by
    // an earlier case lies past the index and is no longer part of the timeline.
    void feed(int count) {
        for (int i = 0; i < count; ++i) {
            store->setStringForKey(saveKey::timeLine(i), mobEntry(1767225600LL + i));
        }
        store->setIntegerForKey(saveKey::kTimeLineIndex, count);
    }

    // Switches from screen `from` to screen, as the game does, and runs the frame that
    // enters it.
    Common* open(int screen, int from, const std::string& detailEntry = "") {
        // withPrevious() is given only the target screen, so the screen being left has to be in
        // the game manager before the call.
        GameManager::getInstance()->currentScreenId = from;
        screenSwitch::Switch change = screenSwitch::withPrevious(screen);
        if (!detailEntry.empty()) {
            change.detailEntry = detailEntry;
        }
        screenSwitch::switchTo(change);
        advance(1.0 / 60);
        for (Node* child : director->getRunningScene()->getChildren()) {
            if (auto* layer = dynamic_cast<Common*>(child)) {
                return layer;
            }
        }
        // ADD_FAILURE() records the failure but does not leave the function, so the caller still
        // receives nullptr.
        ADD_FAILURE() << "no screen layer is running";
        return nullptr;
    }

    // The stored entry of each list item, top to bottom. An item that is not a TlLayout becomes
    // "?", which keeps its place in the list and makes the comparison fail visibly.
    static std::vector<std::string> rows(const Common* layer) {
        std::vector<std::string> out;
        for (const Node* item : layer->listView->getItems()) {
            const auto* row = dynamic_cast<const TlLayout*>(item);
            out.push_back(row != nullptr ? row->entry : "?");
        }
        return out;
    }
    static std::string dialog(const Common* layer) {
        const Node* node = layer->getChildByTag(nodeTag::kDialog);
        return node != nullptr ? node->getName() : "";
    }
    float innerY(const Common* layer) const {
        return layer->listView->getInnerContainerPosition().y;
    }
};

// Both cases start from the same three stored entries, so only the tutorial flag decides whether
// they are listed. The second case also runs with the first one's appended entry still in slot 3,
// which feed(3) puts past the index again.
TEST_F(TimelineScreenTest, TutorialShowsFollowerOnesFirstTmeetOnlyAndTheNotice) {
    const struct {
        bool tutorialEnd;
        std::vector<std::string> rows;  // "": the first tmeet appended on entry
        const char* dialog;
    } cases[] = {
        {false, {""}, "DialogTmeetNotice"},
        {true, {mobEntry(1767225602LL), mobEntry(1767225601LL), mobEntry(1767225600LL)}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tutorialEnd ? "after the tutorial" : "during the tutorial");
        store->setBoolForKey(saveKey::kTutorialEnd, c.tutorialEnd);
        store->setBoolForKey(saveKey::kTimelineBadge, true);
        feed(3);
        const Common* layer = open(ScreenId::TimeLine, ScreenId::Loading);
        ASSERT_NE(layer, nullptr);

        std::vector<std::string> expected = c.rows;
        // The expected row carries the time of entry and so cannot stand in the table; it is read
        // back from slot 3, the first one free after feed(3). Its number 010700000 reads as
        // follower 01, class 07, branch 00, index 000.
        if (expected == std::vector<std::string>{""}) {
            const std::string first = store->getStringForKey(saveKey::timeLine(3), "");
            EXPECT_EQ(record::getTmeetNo(first), "010700000");
            EXPECT_EQ(record::getTmeetPostSec(first),
                      static_cast<int>(engine::Clock::get().unixSeconds()));
            expected = {first};
        }
        EXPECT_EQ(rows(layer), expected);
        EXPECT_EQ(dialog(layer), c.dialog);
        // The default is the opposite of what is expected, so a badge key that was removed rather
        // than set to false fails too.
        EXPECT_FALSE(store->getBoolForKey(saveKey::kTimelineBadge, true));
        EXPECT_EQ(errors(), std::vector<std::string>{});
    }
}

TEST_F(TimelineScreenTest, SavedScrollIsRestoredOnlyComingBackFromDetailOrHome) {
    store->setBoolForKey(saveKey::kTutorialEnd, true);
    feed(29);
    GameManager* gm = GameManager::getInstance();
    // Coming from Talk restores nothing, so this entry gives the unscrolled position that the
    // cases below are measured against. Entering also saves the position the list ends up at.
    const float top = innerY(open(ScreenId::TimeLine, ScreenId::Talk));
    EXPECT_EQ(gm->savedTimelineScroll, top);
    const float scrolled = top + 300;

    const struct {
        int from;
        float saved;
        bool restored;
    } cases[] = {
        {ScreenId::Detail, scrolled, true},  {ScreenId::Home, scrolled, true},
        {ScreenId::Talk, scrolled, false},   {ScreenId::Reply, scrolled, false},
        {ScreenId::MyPage, scrolled, false}, {ScreenId::TimeLine, scrolled, false},
        {ScreenId::Detail, -1.0f, false},
    };
    // The saved position is set again for each case because every entry overwrites it. With -1
    // even the way back from Detail opens at the top, and the top is then what is saved.
    for (const auto& c : cases) {
        SCOPED_TRACE(ScreenId::className(c.from));
        gm->savedTimelineScroll = c.saved;
        const Common* layer = open(ScreenId::TimeLine, c.from);
        const float expected = c.restored ? scrolled : top;
        EXPECT_EQ(innerY(layer), expected);
        EXPECT_EQ(gm->savedTimelineScroll, expected);
    }
}

TEST_F(TimelineScreenTest, FollowerSixJoinsOnceAndTheTrueEndDialogWaitsItsTurn) {
    store->setBoolForKey(saveKey::kTutorialEnd, true);
    store->setBoolForKey(saveKey::kFollowerMysteryNotice, true);
    store->setBoolForKey(saveKey::kShowTrueEnd, true);
    // Discards the effects started so far, so that the check after the entry sees only those of
    // the entry itself.
    takeEffects();

    const Common* layer = open(ScreenId::TimeLine, ScreenId::Reply);
    ASSERT_EQ(store->getIntegerForKey(saveKey::replyLineIndex(6), 0), 1);
    const std::string opening = store->getStringForKey(saveKey::replyLine(6, 0), "");
    EXPECT_EQ(record::getTmeetNo(opening), "060200000");
    EXPECT_EQ(record::getViewFlag(opening), 1);
    EXPECT_TRUE(store->getBoolForKey(saveKey::followerRelease(6), false));
    EXPECT_FALSE(store->getBoolForKey(saveKey::kFollowerMysteryNotice, true));
    EXPECT_TRUE(store->getBoolForKey(saveKey::kMailNoticeBadge, false));
    EXPECT_TRUE(store->getBoolForKey(saveKey::mobFollowerRelease(17), false));
    // Nothing was fed to the timeline, so its two entries are "six joins" in slot 0 and "six
    // again" in slot 1. The latter's number 060401001 is follower 06, class 04, group 01, index
    // 001.
    ASSERT_EQ(store->getIntegerForKey(saveKey::kTimeLineIndex, 0), 2) << "the release group";
    EXPECT_EQ(record::getTmeetNo(store->getStringForKey(saveKey::timeLine(1), "")), "060401001");
    EXPECT_EQ(dialog(layer), "") << "the true-end dialog waits for the next entry";
    EXPECT_EQ(takeEffects(), std::vector<int>{28}) << "the mail tab's badge";

    // The footer's "notice" bounces the mail tab.
    const Node* mail = layer->footerTabs[3];
    ASSERT_NE(mail, nullptr);
    // The bounce is sampled part-way, while the tab is enlarged, and again once it has settled at
    // its normal size. Both come before the next open(), which replaces the layer that holds the
    // tab.
    advance(10.0 / 60);
    EXPECT_GT(mail->getScaleX(), 1.1f);
    advance(2);
    EXPECT_FLOAT_EQ(mail->getScaleX(), 1.0f);

    // The first entry cleared the mystery notice, so this one adds no reply line or timeline entry
    // and the dialog gets its turn.
    layer = open(ScreenId::TimeLine, ScreenId::Mail);
    EXPECT_EQ(store->getIntegerForKey(saveKey::replyLineIndex(6), 0), 1) << "joined once";
    EXPECT_EQ(store->getIntegerForKey(saveKey::kTimeLineIndex, 0), 2);
    EXPECT_EQ(dialog(layer), "DialogTrueEnd");
    EXPECT_TRUE(store->getBoolForKey(saveKey::kShowTrueEndDialog, false));

    layer = open(ScreenId::TimeLine, ScreenId::Talk);
    EXPECT_EQ(dialog(layer), "") << "the true-end dialog shows once";
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(TimelineScreenTest, DetailListsTheThreadOfTheSelectedSpecialTmeet) {
    store->setBoolForKey(saveKey::kTutorialEnd, true);
    // f counts from 1, group and index from 0: selected(2, 0, 1) is the tmeet "thread" and
    // selected(2, 0, 0) is "no thread".
    const auto selected = [](int f, int group, int index) {
        return record::build("02/14", f, record::kClassSpecialTmeet, group, index, 1, 1000LL);
    };
    const struct {
        const char* what;
        std::string entry;
        std::vector<std::string> numbers;  // tmeet numbers of the rows
        bool error;
    } cases[] = {
        {"a thread of three", selected(2, 0, 1), {"020801000", "020901001", "020801002"}, false},
        {"no detail_id", selected(2, 0, 0), {}, false},
        {"no such special tmeet", selected(2, 3, 0), {}, true},
    };
    // A tmeet without a thread gives an empty list and no error, while group 3, which follower 2
    // does not have, gives an empty list and one error. The rows take the selected entry's date,
    // 02/14. In 020901001 the class is 09 for a mob's reply instead of 08, but the number still
    // begins with follower 02.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Common* layer = open(ScreenId::Detail, ScreenId::TimeLine, c.entry);
        ASSERT_NE(layer, nullptr);
        std::vector<std::string> numbers;
        for (const std::string& row : rows(layer)) {
            numbers.push_back(record::getTmeetNo(row));
            EXPECT_EQ(record::getTlDate(row), "02/14");
            EXPECT_EQ(record::getViewFlag(row), 1);
        }
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(errors().size(), c.error ? 1u : 0u);
    }
    // The thread is opened again because the loop ended on the entry that lists nothing. Row 1 is
    // "two": its number names follower 2, so the mob can only be seen in charaId.
    const Common* layer = open(ScreenId::Detail, ScreenId::TimeLine, selected(2, 0, 1));
    const auto* mobRow = dynamic_cast<const TlLayout*>(layer->listView->getItems().at(1));
    ASSERT_NE(mobRow, nullptr);
    EXPECT_EQ(mobRow->charaId, 15) << "the thread record's mob";
}

}  // namespace
