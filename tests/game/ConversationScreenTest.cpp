// The conversation screen as it opens on each state of a conversation: the tutorial,
// a reply awaiting its answer, the follower's turn, a block and the two endings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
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
#include "screens/TmReplyScene.h"
#include "tests/support/GameFixture.h"
#include "tests/support/SmallBook.h"

namespace {

using engine::Node;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using lumora::test::numbered;
using lumora::test::tmeet;

// Every follower: opening 0 offers set 0 ("first"), whose only choice is answered by
// answer 1, which offers set 1 ("second").
ValueMap book() {
    ValueMap b;
    b["name"] = numbered("F", 7);
    b["id"] = numbered("f", 7);
    b["profile"] = numbered("profile ", 7);
    b["gauge"] = ValueVector(7, Value(30.0));
    // The position in this list is the answer's number, which a choice names in reply_id. Picking
    // "first" in set 0 gives reply_id 1, so replies[1], "answer", follows, and its branch_id 1
    // leads to set 1 with "second".
    const ValueVector replies{tmeet("hello", {{"branch_id", 0}}),
                              tmeet("answer", {{"branch_id", 1}})};
    const ValueVector sets{
        ValueVector{tmeet("sent", {{"choice", "first"}, {"reply_id", 1}, {"fire_flag", 0}})},
        ValueVector{tmeet("sent", {{"choice", "second"}, {"reply_id", 1}, {"fire_flag", 1}})},
    };
    b["branch_tmeet"] = ValueVector(7, Value(replies));
    b["branch"] = ValueVector(7, Value(sets));
    ValueMap dialog;
    for (int kind = 0; kind <= 4; ++kind) {
        // Each text carries its own number, so a test can tell from the label which game over was
        // chosen.
        dialog["game_over0" + std::to_string(kind)] = "game over " + std::to_string(kind);
    }
    // Must come after the loop, which would otherwise put "game over 2" back. The placeholder
    // takes the follower's name, giving "F2 flamed" for follower 2.
    dialog["game_over02"] = "%s flamed";
    b["dialog"] = dialog;
    b["normal_end"] = numbered("the end ", 7);
    return b;
}

// Date and time are fixed, so two calls with the same arguments give the same string and rows can
// be compared with the stored lines directly.
std::string line(int f, int cls, int set, int index) {
    return record::build("01/01", f, cls, set, index, 1, 1767200000LL);
}

// Searches depth first, starting with the node itself, and wants the whole text to match, not a
// part of it. The node must not be null, since its children are read when it is no match; callers
// check the bar before passing it.
const engine::Label* labelShowing(const Node* node, const std::string& text) {
    if (const auto* label = dynamic_cast<const engine::Label*>(node);
        label != nullptr && label->getString() == text) {
        return label;
    }
    for (const Node* child : node->getChildren()) {
        if (const engine::Label* found = labelShowing(child, text)) {
            return found;
        }
    }
    return nullptr;
}

class ConversationScreenTest : public lumora::test::GameFixture {
  protected:
    void SetUp() override {
        // The base fixture is set up first; the screens and the book must be in place before a
        // test calls open.
        GameFixture::SetUp();
        registerScreens();
        useBook(book());
    }

    // Follower f released with these reply lines, its profile card already seen.
    void conversation(int f, const std::vector<std::string>& lines) {
        // Without this flag the tutorial would run and any opening would lead to follower 1,
        // whichever follower was asked for.
        store->setBoolForKey(saveKey::kTutorialEnd, true);
        store->setBoolForKey(saveKey::followerRelease(f), true);
        store->setBoolForKey(saveKey::followerProfileDialog(f), true);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            store->setStringForKey(saveKey::replyLine(f, static_cast<int>(i)), lines[i]);
        }
        // The count is written anew on each call, so a test can call this again for the same
        // follower with other lines. Block, flaming and clear flags are left as they were, and
        // tests that need them set them separately.
        store->setIntegerForKey(saveKey::replyLineIndex(f), static_cast<int>(lines.size()));
    }
    // The opening, the player's reply to it and the follower's answer.
    std::vector<std::string> exchange(int f) {
        // Both of the follower's lines have set 0 and differ in the index: 0 is "hello", 1 is
        // "answer". As the last line is answer 1, the choice on offer after a full exchange is
        // "second".
        return {line(f, record::kClassBranchTmeet, 0, 0), line(f, record::kClassPlayerReply, 0, 0),
                line(f, record::kClassBranchTmeet, 0, 1)};
    }

    // Switches to the conversation of follower f, as a row tap does, and runs the frame
    // that enters it.
    TmReplyScene* open(int f) {
        screenSwitch::Switch change = screenSwitch::withPrevious(ScreenId::Reply);
        change.followerId = f;
        screenSwitch::switchTo(change);
        // The new screen is entered during a frame, so the running scene is searched only after
        // this step. The returned layer belongs to that scene, and tests stop using it once they
        // have switched to another screen.
        advance(1.0 / 60);
        for (Node* child : director->getRunningScene()->getChildren()) {
            if (auto* layer = dynamic_cast<TmReplyScene*>(child)) {
                return layer;
            }
        }
        // This records a failure but does not end the test, so a caller that goes on to use the
        // pointer should assert on it first.
        ADD_FAILURE() << "no conversation screen is running";
        return nullptr;
    }

    static std::vector<std::string> rows(const Common* layer) {
        std::vector<std::string> out;
        for (const Node* item : layer->listView->getItems()) {
            const auto* row = dynamic_cast<const TlLayout*>(item);
            // An item that is not a TlLayout still takes a place, as "?", so the size of the
            // result always equals the number of items in the list.
            out.push_back(row != nullptr ? row->entry : "?");
        }
        return out;
    }
    static const engine::ui::Button* replayButton(const Common* layer) {
        const std::vector<Node*>& items = layer->listView->getItems();
        // Only the last item is looked at, so the button counts only if it closes the list. An
        // empty list, or a last item without that child, gives nullptr.
        return items.empty() ? nullptr
                             : dynamic_cast<const engine::ui::Button*>(
                                   items.back()->getChildByName("btnPlayback"));
    }
    static bool offers(const Common* layer, const char* label) {
        const Node* bar = layer->getChildByTag(nodeTag::kReplyBar);
        return bar != nullptr && labelShowing(bar, label) != nullptr;
    }
    // The bar is there and its open button takes no touch.
    static bool barDisabled(const Common* layer) {
        // A missing bar, panel or button gives false, the same as an enabled button. Expecting
        // true therefore also proves that the bar was built; expecting false would prove little.
        const Node* bar = layer->getChildByTag(nodeTag::kReplyBar);
        const Node* panel = bar != nullptr ? bar->getChildByName("spriteChoice") : nullptr;
        const auto* open =
            panel != nullptr
                ? dynamic_cast<const engine::ui::Button*>(panel->getChildByName("btnOpen"))
                : nullptr;
        return open != nullptr && !open->isEnabled();
    }
    static int dialogsShowing(const Common* layer, const std::string& text) {
        int n = 0;
        for (const Node* child : layer->getChildren()) {
            // The comparison and the label test are joined before the sum, so a dialog adds 1 at
            // most, however many of its labels match. Only direct children of the layer are
            // counted.
            n += child->getTag() == nodeTag::kDialog && labelShowing(child, text) != nullptr;
        }
        return n;
    }
};

TEST_F(ConversationScreenTest, EachOpeningDuringTheTutorialStartsFollowerOnesConversationAgain) {
    // The tutorial is still open here because its end flag isn't set. Starting from follower 4
    // shows that the screen itself moves the current follower to 1.
    GameManager::getInstance()->currentFollowerId = 4;
    for (int opening = 1; opening <= 2; ++opening) {
        TmReplyScene* screen = open(4);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(GameManager::getInstance()->currentFollowerId, 1);
        // Each opening appends one more line, so the count equals the number of the opening and
        // the newest line is at opening - 1.
        ASSERT_EQ(store->getIntegerForKey(saveKey::replyLineIndex(1), 0), opening);
        const std::string last = store->getStringForKey(saveKey::replyLine(1, opening - 1), "");
        EXPECT_EQ(record::getTmeetNo(last), "010200000");
        EXPECT_EQ(record::getTmeetPostSec(last), clock->unixSeconds());
        // On the second opening the store holds two lines, yet the list shows just the newest one.
        EXPECT_EQ(rows(screen), std::vector<std::string>{last}) << "only the appended row";
        EXPECT_TRUE(store->getBoolForKey(saveKey::followerProfileDialog(1), false))
            << "follower 1's profile card opened";
        EXPECT_TRUE(offers(screen, "first"));

        ASSERT_NE(screen->replyBar, nullptr);
        // The arrow is looked up in the reply bar, so the position expected below is relative to
        // the bar and not to the screen.
        const Node* arrow = screen->replyBar->getChildByTag(nodeTag::kTutorialArrow);
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->getLocalZOrder(), nodeZ::kTutorialArrow);
        EXPECT_EQ(arrow->getPosition(), engine::Vec2(550, 40));
        EXPECT_FLOAT_EQ(arrow->getRotation(), 180);
    }
}

TEST_F(ConversationScreenTest, TheBarFollowsWhoseTurnItIs) {
    const std::vector<std::string> lines = exchange(2);
    const struct {
        const char* what;
        std::vector<std::string> lines;
        const char* offered;  // nullptr: the bar is disabled
    } cases[] = {
        {"the follower's opening", {lines[0]}, "first"},
        {"the player's reply awaits", {lines[0], lines[1]}, nullptr},
        {"the follower answered", lines, "second"},
    };
    for (const auto& c : cases) {
        conversation(2, c.lines);
        TmReplyScene* screen = open(2);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(rows(screen), c.lines) << c.what;
        if (c.offered != nullptr) {
            EXPECT_TRUE(offers(screen, c.offered)) << c.what;
        } else {
            EXPECT_TRUE(barDisabled(screen)) << c.what;
        }
        EXPECT_NE(screen->getChildByTag(nodeTag::kHeader), nullptr);
        EXPECT_NE(screen->getChildByTag(nodeTag::kFireGauge), nullptr);
    }
}

TEST_F(ConversationScreenTest, ALongConversationOpensAtItsEnd) {
    std::vector<std::string> lines;
    // Twelve pairs make 24 rows, meant to overflow the list.
    for (int i = 0; i < 12; ++i) {
        lines.push_back(exchange(2)[0]);
        lines.push_back(exchange(2)[1]);
    }
    conversation(2, lines);
    const engine::ui::ListView* list = open(2)->listView;
    // Asserted first because a scroll percentage says nothing about the end of the list if all
    // rows fit.
    ASSERT_GT(list->getInnerContainerSize().height, list->getContentSize().height);
    EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 100);
    // Below the header and the gauge strip (56), above the reply bar.
    EXPECT_EQ(list->getPosition(), engine::Vec2(0, 1136 - 116 - 56));
    // The list's position is its top edge at 1136 - 116 - 56 = 964, and its height is 889, which
    // leaves the 75 at the bottom for the reply bar.
    EXPECT_FLOAT_EQ(list->getContentSize().height, 1136 - 116 - 56 - 75);
}

TEST_F(ConversationScreenTest, AWaitingReplyGetsItsAnswerAndTheLiveBarWithoutReopening) {
    const std::vector<std::string> lines = exchange(3);
    conversation(3, {lines[0], lines[1]});
    // The wait is stored in seconds. With 2 set, the first full second must leave two rows and the
    // next one must bring the third.
    store->setIntegerForKey(saveKey::replyTime(3), 2);
    TmReplyScene* screen = open(3);
    ASSERT_TRUE(barDisabled(screen));
    // The same layer is used from here on, so the answer has to reach the list and the bar while
    // the screen stays open.
    advance(1.0);
    EXPECT_EQ(rows(screen).size(), 2u) << "one second left";
    advance(1.0);
    ASSERT_EQ(rows(screen).size(), 3u);
    // The player's line picked the choice with reply_id 1, so the new row is follower 3's answer
    // 1: the number starts with 03 and ends in 001.
    EXPECT_EQ(record::getTmeetNo(rows(screen)[2]), "030200001");
    EXPECT_TRUE(offers(screen, "second"));
}

TEST_F(ConversationScreenTest, TheProfileCardOpensUntilItHasBeenSeen) {
    conversation(2, {exchange(2)[0]});
    // Has to follow conversation(), which marks the card as seen. The first opening shows the card
    // and records that itself, so the second finds nothing to show.
    store->setBoolForKey(saveKey::followerProfileDialog(2), false);
    EXPECT_EQ(dialogsShowing(open(2), "profile 2"), 1);
    EXPECT_EQ(dialogsShowing(open(2), "profile 2"), 0);
}

TEST_F(ConversationScreenTest, ABlockedFollowerShowsTheGameOverEveryTime) {
    const std::vector<std::string> lines = exchange(2);
    conversation(2, lines);
    store->setBoolForKey(saveKey::followerBlock(2), true);
    // Unlike the flaming game over, this one isn't limited to a single showing, so both rounds
    // expect exactly one dialog. The exchange ends on the follower's answer, which would normally
    // offer "second"; the block must win over that.
    for (int opening = 0; opening < 2; ++opening) {
        TmReplyScene* screen = open(2);
        EXPECT_EQ(rows(screen), lines) << "the whole conversation";
        EXPECT_EQ(dialogsShowing(screen, "game over 1"), 1) << "opening " << opening;
        EXPECT_TRUE(barDisabled(screen)) << "though the follower spoke last";
    }
}

TEST_F(ConversationScreenTest, AFlamedConversationShowsItsGameOverOnceAndKeepsTheReplayRow) {
    const struct {
        int follower;
        const char* text;
    } cases[] = {{2, "F2 flamed"}, {7, "game over 4"}};
    for (const auto& c : cases) {
        // The conversation ended on the player's pick of an ending choice.
        const std::vector<std::string> lines = exchange(c.follower);
        conversation(c.follower, {lines[0], lines[1]});
        store->setBoolForKey(saveKey::followerFireNow(c.follower), true);
        // The first opening shows the dialog and sets the followerFireDialog flag, which keeps the
        // second from showing it again. The replay row doesn't depend on that flag and is there
        // both times.
        TmReplyScene* first = open(c.follower);
        EXPECT_EQ(dialogsShowing(first, c.text), 1) << c.follower;
        EXPECT_NE(replayButton(first), nullptr);
        EXPECT_TRUE(store->getBoolForKey(saveKey::followerFireDialog(c.follower), false));

        TmReplyScene* again = open(c.follower);
        EXPECT_EQ(dialogsShowing(again, c.text), 0) << c.follower;
        EXPECT_NE(replayButton(again), nullptr);
        EXPECT_EQ(rows(again).size(), 3u) << "two lines and the replay row";
        EXPECT_TRUE(barDisabled(again));
    }
}

TEST_F(ConversationScreenTest, TheReplayButtonReplaysTheEnding) {
    const struct {
        int follower;
        bool cleared;
        int screen;  // where the tap leads
    } cases[] = {
        {2, true, ScreenId::Reply},        // the normal-end dialog
        {2, false, ScreenId::FireEnding},  // the flaming ending
        {7, true, ScreenId::TrueEnding},   // the true ending
        {7, false, ScreenId::Reply},       // follower 7's flaming shows the normal end
    };
    // Followers 2 and 7 each come up twice in the same store, so every case writes both the clear
    // and the flaming flag, always as opposites. Otherwise the flag from the earlier case would
    // still be set.
    for (const auto& c : cases) {
        conversation(c.follower, exchange(c.follower));
        store->setBoolForKey(saveKey::followerClearNow(c.follower), c.cleared);
        store->setBoolForKey(saveKey::followerFireNow(c.follower), !c.cleared);
        // Marks the flaming game over as already shown, so that opening the screen doesn't add
        // that dialog before the button is tapped.
        store->setBoolForKey(saveKey::followerFireDialog(c.follower), true);
        TmReplyScene* screen = open(c.follower);
        const engine::ui::Button* replay = replayButton(screen);
        ASSERT_NE(replay, nullptr);
        // Reset for each case because a tap that leads to an ending stores Reply here. Without it
        // the last case, which expects 0, would see the value left by the true ending before it.
        GameManager::getInstance()->endingReturnScreen = 0;
        tap(replay);
        const GameManager* gm = GameManager::getInstance();
        EXPECT_EQ(gm->currentScreenId, c.screen) << c.follower << " cleared " << c.cleared;
        EXPECT_EQ(gm->endingReturnScreen, c.screen == ScreenId::Reply ? 0 : ScreenId::Reply);
        // The layer is used after the tap only if the conversation is still the current screen; in
        // the other cases it has been switched away from.
        if (c.screen == ScreenId::Reply) {
            EXPECT_EQ(dialogsShowing(screen, "the end " + std::to_string(c.follower)), 1);
        }
        advance(1.5);  // let an ending's fade finish before the next case
        // Leaves the ending or the conversation, so the next case opens its conversation from the
        // timeline.
        screenSwitch::switchTo(screenSwitch::to(ScreenId::TimeLine));
        advance(1.0 / 60);
    }
}

}  // namespace
