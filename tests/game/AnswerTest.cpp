// A follower's answer arriving on each kind of screen, undoing the last exchange after a
// video (and the video's end as the screen sees it), and restarting a conversation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/NotificationCenter.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "game/Common.h"
#include "game/GameEvents.h"
#include "game/GameManager.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"
#include "game/Sounds.h"
#include "game/TlLayout.h"
#include "platform/Adfurikun.h"
#include "platform/Config.h"
#include "screens/ScreenRegistry.h"
#include "screens/TmMailScene.h"
#include "screens/TmReplyScene.h"
#include "screens/TmTalkScene.h"
#include "screens/TmTimeLineScene.h"
#include "tests/support/GameFixture.h"
#include "tests/support/SmallBook.h"

namespace {

using engine::Node;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using lumora::test::numbered;
using lumora::test::tmeet;

constexpr long long kEarlier = 1767200000;  // before the fixture clock's start

// Builds one thing the player can say. extra is taken by value, and its "choice" and "reply_id"
// entries are overwritten here. reply_id is the row of the follower's branch_tmeet list that
// answers: choice("c1", 2, ...) leads to row 2, "blocked you".
Value choice(const std::string& label, int replyId, ValueMap extra = {}) {
    extra["choice"] = label;
    extra["reply_id"] = replyId;
    return tmeet("sent " + label, std::move(extra));
}
// Follower 1: opening 0 offers set 0. Its choices: c0 (answer 1, which posts the two
// tmeets of special group 0 and offers set 1), c1 (blocks; answer 2 posts special
// group 1), c2 (block present but false; answer 3). Followers 2 and 6: opening 0 and
// answer 1, neither posting anything.
ValueMap book() {
    // The per-follower lists hold follower f at index f - 1, so an unused follower still needs its
    // empty ValueVector to keep the later ones in place.
    ValueMap b;
    b["name"] = numbered("F", 7);
    b["id"] = numbered("f", 7);
    b["name_mob"] = numbered("M", 7);
    b["id_mob"] = numbered("m", 7);
    b["profile"] = numbered("profile ", 7);
    // The starting gauges. Follower 1's 30 is the value the restart test expects back after
    // raising the gauge to 85.
    b["gauge"] = ValueVector{30.0, 40.0, 50.0, 50.0, 50.0, 50.0, 50.0};
    b["first_tmeet"] = ValueVector(7, tmeet("first"));
    b["tmeet_mob"] = ValueVector{ValueVector{tmeet("mob")}};
    // Row 0 is the opening and row 1 the answer. Both name branch_id 0, so the same choice set is
    // on offer again once the answer has arrived.
    const ValueVector twoLines{
        tmeet("hello", {{"branch_id", 0}}),
        tmeet("answer", {{"branch_id", 0}}),
    };
    // One set with one choice, d0, whose reply_id 1 picks the "answer" row of twoLines.
    const ValueVector oneSet{ValueVector{choice("d0", 1, {{"fire_flag", 1}, {"span", 1}})}};
    // Indexed by follower, then by row. branch_id is the choice set offered after the row, and
    // special_id with special_count name the group and how many of its rows go to the timeline:
    // "answer one" offers set 1 and posts rows 0 and 1 of group 0.
    b["branch_tmeet"] = ValueVector{
        ValueVector{
            tmeet("hello", {{"branch_id", 0}}),
            tmeet("answer one", {{"branch_id", 1}, {"special_id", 0}, {"special_count", 2}}),
            tmeet("blocked you", {{"special_id", 1}, {"special_count", 1}}),
            tmeet("answer three", {{"branch_id", 1}}),
        },
        twoLines,
        ValueVector{},
        ValueVector{},
        ValueVector{},
        twoLines,
        ValueVector{}};
    // Indexed by follower, set and choice, as in the logged path branch[0][0][7]: follower 1, set
    // 0, choice 7. c1 and c2 both carry a "block" key and differ in its value, which the tests on
    // blocking rely on.
    b["branch"] = ValueVector{ValueVector{
                                  ValueVector{choice("c0", 1, {{"fire_flag", 0}, {"span", 1}}),
                                              choice("c1", 2, {{"block", true}, {"span", 1}}),
                                              choice("c2", 3, {{"block", false}, {"span", 1}})},
                                  ValueVector{choice("next", 1, {{"fire_flag", 2}})},
                              },
                              oneSet,
                              ValueVector{},
                              ValueVector{},
                              ValueVector{},
                              oneSet,
                              ValueVector{}};
    // Indexed by follower, group and row. Group sizes must agree with the special_count of the
    // answers above: two rows in group 0, one in group 1.
    b["special_tmeet"] = ValueVector{
        ValueVector{ValueVector{tmeet("special a"), tmeet("special b")},
                    ValueVector{tmeet("block special")}, ValueVector{tmeet("release")}},
    };
    // Each game-over text ends in its own number, so a test can tell which of the dialogs opened.
    ValueMap dialog;
    for (int kind = 0; kind <= 4; ++kind) {
        dialog["game_over0" + std::to_string(kind)] = "game over " + std::to_string(kind);
    }
    dialog["not_movie"] = "no video now";
    b["dialog"] = dialog;
    return b;
}

// Packs a record with a fixed date and a view flag of 1, which marks it as shown; withdrawing an
// entry turns that flag into 0.
std::string line(int f, int cls, int set, int index, long long seconds = kEarlier) {
    return record::build("01/01", f, cls, set, index, 1, seconds);
}
// The opening is row 0 of the follower's branch_tmeet list, so opening(f) equals answer(f, 0).
std::string opening(int f) {
    return line(f, record::kClassBranchTmeet, 0, 0);
}
// A reply has its own class, and its set and index name the choice picked: reply(1, 0, 1) is
// follower 1's c1.
std::string reply(int f, int set, int index) {
    return line(f, record::kClassPlayerReply, set, index);
}
// Here index is a branch_tmeet row, not a choice, and the set field stays 0: answer(1, 2) is
// "blocked you", the answer to reply(1, 0, 1).
std::string answer(int f, int index) {
    return line(f, record::kClassBranchTmeet, 0, index);
}
// A timeline entry for row j of a special group. The time can be given so that two copies of the
// same entry can differ in age.
std::string special(int f, int group, int j, long long seconds = kEarlier) {
    return line(f, record::kClassSpecialTmeet, group, j, seconds);
}

// The first label under node showing text, or nullptr.
const engine::Label* labelShowing(const Node* node, const std::string& text) {
    // The node itself is tested before its children, and the text must match in full. node must
    // not be null, because its children are read when it is not the label sought.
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

// Each test stores a conversation as packed lines, puts a screen on show with open, calls the
// layer's method or posts the video's end, then compares the store and the rows on show. The
// helpers read the store afresh at every call, so they show what the game wrote and not what the
// test set up.
class AnswerTest : public lumora::test::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        registerScreens();
        useBook(book());
        // The tutorial and the profile dialogs are marked as done before any test opens a screen,
        // so the tests start from a player past both.
        store->setBoolForKey(saveKey::kTutorialEnd, true);
        for (int f = 1; f <= 7; ++f) {
            store->setBoolForKey(saveKey::followerProfileDialog(f), true);
        }
    }

    // Replaces follower f's conversation and releases the follower. Older lines beyond the new
    // length stay in the store, but the count written last puts them out of linesOf's reach.
    void setLines(int f, const std::vector<std::string>& lines) {
        store->setBoolForKey(saveKey::followerRelease(f), true);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            store->setStringForKey(saveKey::replyLine(f, static_cast<int>(i)), lines[i]);
        }
        // The index key holds the number of lines, which is also the next free slot: three lines
        // at 0, 1 and 2 give 3.
        store->setIntegerForKey(saveKey::replyLineIndex(f), static_cast<int>(lines.size()));
    }
    // Reads as many lines as the stored count says. A line missing below that count comes back as
    // an empty string, so a gap fails the comparison instead of shortening the list.
    std::vector<std::string> linesOf(int f) const {
        std::vector<std::string> out;
        for (int i = 0; i < store->getIntegerForKey(saveKey::replyLineIndex(f), 0); ++i) {
            out.push_back(store->getStringForKey(saveKey::replyLine(f, i), ""));
        }
        return out;
    }
    // Entries go in oldest first, so the last element is the newest post. As with setLines, the
    // count decides what is read back.
    void setTimeline(const std::vector<std::string>& entries) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            store->setStringForKey(saveKey::timeLine(static_cast<int>(i)), entries[i]);
        }
        store->setIntegerForKey(saveKey::kTimeLineIndex, static_cast<int>(entries.size()));
    }
    std::vector<std::string> timeline() const {
        std::vector<std::string> out;
        for (int i = 0; i < store->getIntegerForKey(saveKey::kTimeLineIndex, 0); ++i) {
            out.push_back(store->getStringForKey(saveKey::timeLine(i), ""));
        }
        return out;
    }
    bool flag(const std::string& key) const { return store->getBoolForKey(key, false); }
    // The record expected for something posted at this moment, without its date, which the tests
    // cut from the stored record too. The seconds are part of what remains, so the clock must not
    // move between the post and this call.
    std::string now(int f, int cls, int set, int index) const {
        return record::build("01/01", f, cls, set, index, 1, clock->unixSeconds())
            .substr(record::kCharaOffset);
    }

    // The screen's layer (the screen class for 6, 7, 9 and 12, a bare layer with the
    // header elsewhere) running as the only scene, showing follower.
    Common* open(int screen, int follower) {
        // The scene shown before is destroyed here, so a layer returned by an earlier open must
        // not be used any more.
        director->reset();
        GameManager* gm = GameManager::getInstance();
        // The ids are in place before the scene is built, so the screen comes up for this
        // follower. previousScreenId is left alone; a test that needs it sets it before calling
        // open.
        gm->currentScreenId = screen;
        gm->currentFollowerId = follower;
        if (screen == ScreenId::TimeLine) {
            director->runWithScene(TmTimeLineScene::createScene());
        } else if (screen == ScreenId::Reply) {
            director->runWithScene(TmReplyScene::createScene());
        } else if (screen == ScreenId::Talk) {
            director->runWithScene(TmTalkScene::createScene());
        } else if (screen == ScreenId::Mail) {
            director->runWithScene(TmMailScene::createScene());
        } else {
            auto scene = engine::Scene::create();
            // addChild hands back the layer it now owns, and the header has to be asked for
            // because a bare Common is used here without a screen class.
            scene->addChild(std::make_unique<Common>())->createHeader();
            director->runWithScene(std::move(scene));
        }
        return running();
    }
    // Finds the Common layer directly under the running scene, or nullptr. During a transition the
    // running scene is the transition itself, so ask again once it has ended.
    Common* running() const {
        engine::Node* scene = director->getRunningScene();
        if (scene == nullptr) {
            return nullptr;
        }
        for (engine::Node* child : scene->getChildren()) {
            if (auto* layer = dynamic_cast<Common*>(child)) {
                return layer;
            }
        }
        return nullptr;
    }
    // The records of the list's rows from top to bottom. A row of another type becomes "?", so a
    // stray item breaks the comparison instead of being skipped.
    static std::vector<std::string> rows(const Common* layer) {
        std::vector<std::string> out;
        for (const Node* item : layer->listView->getItems()) {
            const auto* row = dynamic_cast<const TlLayout*>(item);
            out.push_back(row != nullptr ? row->entry : "?");
        }
        return out;
    }
    // The reply bar offers label's choice (live), or shows no choice at all (nullptr).
    static bool offers(const Common* layer, const char* label) {
        // A missing bar and a bar without that text both count as not offered.
        const Node* bar = layer->getChildByTag(nodeTag::kReplyBar);
        return bar != nullptr && labelShowing(bar, label) != nullptr;
    }
    static bool showsBackBadge(const Common* layer) {
        // The badge is the header's child with tag 1000. A layer without a header shows none.
        return layer->header != nullptr && layer->header->getChildByTag(1000) != nullptr;
    }
    // Goes through all children tagged as dialogs, so a second dialog on the layer does not hide
    // the text of the first.
    static bool showsDialogText(const Common* layer, const std::string& text) {
        for (const Node* child : layer->getChildren()) {
            if (child->getTag() == nodeTag::kDialog && labelShowing(child, text) != nullptr) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(AnswerTest, AnAnswerIsStoredWithTheSpecialTmeetsItPosts) {
    setLines(1, {opening(1), reply(1, 0, 0)});
    setLines(2, {opening(2), reply(2, 0, 0)});
    store->setIntegerForKey(saveKey::replyTime(1), 1);
    Common* layer = open(ScreenId::News, 0);  // not the timeline, which reads its badge away

    // Follower 2 goes first, since the empty timeline and the lowered badge can only be checked
    // before follower 1's answer posts anything.
    layer->addReplyTmeet(2);
    EXPECT_EQ(linesOf(2).back().substr(record::kCharaOffset),
              now(2, record::kClassBranchTmeet, 0, 1));
    EXPECT_TRUE(timeline().empty()) << "answer 1 of follower 2 posts nothing";
    EXPECT_FALSE(flag(saveKey::kTimelineBadge));

    layer->addReplyTmeet(1);
    // Reply c0 has reply_id 1, so row 1 is stored as the third line. That row names special group
    // 0 with a count of 2, which gives timeline entries (0, 0) and (0, 1) in that order.
    const std::vector<std::string> lines = linesOf(1);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].substr(record::kCharaOffset), now(1, record::kClassBranchTmeet, 0, 1));
    const std::vector<std::string> posted = timeline();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].substr(record::kCharaOffset), now(1, record::kClassSpecialTmeet, 0, 0));
    EXPECT_EQ(posted[1].substr(record::kCharaOffset), now(1, record::kClassSpecialTmeet, 0, 1));
    EXPECT_TRUE(flag(saveKey::kTimelineBadge));
    EXPECT_EQ(store->getIntegerForKey(saveKey::replyTime(1), 0), 1) << "the wait key is kept";
}

TEST_F(AnswerTest, TheMailBadgeRisesForFollowerSixOutsideTheMailScreen) {
    const struct {
        int screen, follower;
        bool badge;
    } cases[] = {
        {ScreenId::TimeLine, 6, true},
        {ScreenId::Reply, 6, true},
        {ScreenId::Mail, 6, false},
        {ScreenId::TimeLine, 2, false},
    };
    for (const auto& c : cases) {
        // The store is shared by all cases, so a badge raised by the case before has to be lowered
        // first.
        store->setBoolForKey(saveKey::kMailNoticeBadge, false);
        // Puts the conversation back to two lines, which is why three are expected in every case
        // although follower 6 appears three times.
        setLines(c.follower, {opening(c.follower), reply(c.follower, 0, 0)});
        open(c.screen, 1)->addReplyTmeet(c.follower);
        EXPECT_EQ(flag(saveKey::kMailNoticeBadge), c.badge)
            << "follower " << c.follower << " on screen " << c.screen;
        EXPECT_EQ(linesOf(c.follower).size(), 3u);
    }
}

TEST_F(AnswerTest, TheTimelineOnShowListsTheSpecialTmeetsOfTheAnswer) {
    setLines(1, {opening(1), reply(1, 0, 0)});
    Common* layer = open(ScreenId::TimeLine, 0);
    ASSERT_TRUE(rows(layer).empty());

    layer->addReplyTmeet(1);
    const std::vector<std::string> posted = timeline();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(rows(layer), (std::vector<std::string>{posted[1], posted[0]})) << "newest first";
}

TEST_F(AnswerTest, TheMailOnShowShowsFollowerSixsAnswerAndItsChoices) {
    setLines(6, {opening(6), reply(6, 0, 0)});
    Common* layer = open(ScreenId::Mail, 6);
    // The player spoke last, so no choice is offered until the answer is in.
    EXPECT_FALSE(offers(layer, "d0"));

    layer->addReplyTmeet(6);
    EXPECT_EQ(rows(layer), linesOf(6));
    EXPECT_TRUE(offers(layer, "d0"));
    EXPECT_FALSE(flag(saveKey::kMailNoticeBadge)) << "read as it arrives";
}

TEST_F(AnswerTest, OnlyTheScreenOnShowHearsAnAnswerAndAScreenGoneHearsNothing) {
    setLines(1, {opening(1), reply(1, 0, 0)});
    Common* shown = open(ScreenId::Reply, 1);
    // The same screen built again but not on show, as the outgoing one of a transition.
    std::unique_ptr<engine::Scene> aside = TmReplyScene::createScene();
    // Relies on the screen's layer being the scene's first child. The ids set by open still name
    // this screen and follower, so the second copy shows the same conversation.
    auto* hidden = dynamic_cast<Common*>(aside->getChildren().front());
    ASSERT_NE(hidden, nullptr);
    const std::vector<std::string> before = rows(hidden);

    shown->addReplyTmeet(1);
    EXPECT_EQ(rows(shown), linesOf(1));
    EXPECT_EQ(rows(hidden), before);
    EXPECT_FALSE(offers(hidden, "next"));

    // Kept as a plain address to ask the center about. The layer dies with aside on the next line,
    // so nothing may be read through it.
    const void* gone = hidden;
    aside.reset();
    auto& center = engine::NotificationCenter::getInstance();
    EXPECT_FALSE(center.hasObserver(gone, gameEvents::kAnswer));
    EXPECT_FALSE(center.hasObserver(gone, gameEvents::kRelease));
    // Destroys the layer that was on show as well, so the two announcements below find neither
    // screen.
    director->reset();
    // Nothing is left to call into the layers destroyed.
    gameEvents::announce(gameEvents::Answer{1, linesOf(1).back(), 1, false, true});
    gameEvents::announce(gameEvents::Release{2});
}

TEST_F(AnswerTest, OnTheOpenConversationTheAnswerIsARowAndItsChoicesAreOffered) {
    setLines(1, {opening(1), reply(1, 0, 0)});
    Common* layer = open(ScreenId::Reply, 1);
    EXPECT_FALSE(offers(layer, "next"));

    layer->addReplyTmeet(1);
    const std::vector<std::string> shown = rows(layer);
    EXPECT_EQ(shown, linesOf(1)) << "the answer is appended to the conversation";
    EXPECT_TRUE(offers(layer, "next")) << "set 1 follows answer 1";
}

TEST_F(AnswerTest, AnotherFollowersAnswerOnlyRaisesTheBackBadge) {
    setLines(1, {opening(1), reply(1, 0, 0)});
    setLines(2, {opening(2), reply(2, 0, 0)});
    Common* layer = open(ScreenId::Reply, 1);
    const std::vector<std::string> before = rows(layer);

    layer->addReplyTmeet(2);
    EXPECT_EQ(rows(layer), before);
    // d0 would be follower 2's choice; it must not appear in follower 1's conversation.
    EXPECT_FALSE(offers(layer, "d0"));
    EXPECT_TRUE(showsBackBadge(layer));
}

TEST_F(AnswerTest, TheAnswerToABlockOpensTheGameOverAfterThreeSeconds) {
    setLines(1, {opening(1), reply(1, 0, 1)});
    // The state right after picking c1: the block is already stored while the follower's answer is
    // still to come.
    store->setBoolForKey(saveKey::followerBlock(1), true);
    store->setBoolForKey(saveKey::followerProfileDialog(1), true);
    Common* layer = open(ScreenId::Reply, 1);
    // The blocker of the pick that chose the block.
    layer->addChild(engine::ui::Layout::create(), 110, nodeTag::kTouchBlocker);
    ASSERT_TRUE(showsDialogText(layer, "game over 1")) << "opened on a blocked follower";
    // Cleared so that the dialog opened for an already blocked follower is out of the way before
    // the answer brings its own.
    layer->removeChildByTag(nodeTag::kDialog);

    layer->addReplyTmeet(1);
    EXPECT_EQ(rows(layer).back(), linesOf(1).back());
    EXPECT_FALSE(offers(layer, "next"));
    // 2.9 s and then 0.2 s more, 3.1 s in all, bracket the three-second wait: the blocker must
    // still be up before it and gone after it.
    advance(2.9);
    EXPECT_NE(layer->getChildByTag(nodeTag::kTouchBlocker), nullptr);
    EXPECT_FALSE(showsDialogText(layer, "game over 0"));
    advance(0.2);
    EXPECT_EQ(layer->getChildByTag(nodeTag::kTouchBlocker), nullptr);
    EXPECT_TRUE(showsDialogText(layer, "game over 0"));
}

// c2 has a "block" key that is false. Its answer, row 3, names branch_id 1, yet set 1 is not
// offered: the key's presence holds back the choices, while its value decides whether the
// game-over dialog opens.
TEST_F(AnswerTest, TheAnswerToABlockThatIsFalseOffersNothing) {
    setLines(1, {opening(1), reply(1, 0, 2)});
    Common* layer = open(ScreenId::Reply, 1);
    layer->addReplyTmeet(1);
    EXPECT_EQ(rows(layer).back(), linesOf(1).back());
    EXPECT_FALSE(offers(layer, "next"));
    // Past the three seconds after which a real block would open its dialog.
    advance(3.5);
    EXPECT_FALSE(showsDialogText(layer, "game over 0"));
}

TEST_F(AnswerTest, OnTheConversationListTheListIsRebuilt) {
    setLines(1, {opening(1), reply(1, 0, 0)});
    store->setBoolForKey(saveKey::followerAddTalklist(1), true);
    Common* layer = open(ScreenId::Talk, 0);
    // The row carries the follower's latest line, not the conversation's last one, which is the
    // player's reply.
    ASSERT_EQ(rows(layer), std::vector<std::string>{opening(1)});
    // The same button is looked at before and after the answer; a child on it is the badge.
    const engine::ui::Button* talkTab = layer->footerTabs[1];
    ASSERT_NE(talkTab, nullptr);
    EXPECT_TRUE(talkTab->getChildren().empty()) << "the player's reply awaits its answer";

    layer->addReplyTmeet(1);
    EXPECT_EQ(rows(layer), std::vector<std::string>{linesOf(1).back()});
    EXPECT_FALSE(talkTab->getChildren().empty()) << "now the player owes a reply";
}

TEST_F(AnswerTest, ABrokenConversationIsReportedAndLeftAsItIs) {
    const struct {
        const char* what;
        std::vector<std::string> lines;
        const char* logged;
    } cases[] = {
        {"no reply lines", {}, "no reply of the player"},
        {"the follower spoke last", {opening(1)}, "no reply of the player"},
        {"a choice the book lacks", {opening(1), reply(1, 0, 7)}, "branch[0][0][7]"},
        {"a choice set the book lacks", {opening(1), reply(1, 9, 0)}, "branch[0][9][0]"},
    };
    // One layer serves all cases; the lines are stored after it is built, so addReplyTmeet has to
    // read them from the store at the call.
    Common* layer = open(ScreenId::TimeLine, 0);
    for (const auto& c : cases) {
        setLines(1, c.lines);
        // Takes away what is logged so far. The first two cases expect the same text, so the
        // second could otherwise pass on the first one's message.
        takeLog();
        layer->addReplyTmeet(1);
        EXPECT_EQ(linesOf(1), c.lines) << c.what;
        EXPECT_TRUE(logged(c.logged)) << c.what;
    }
}

TEST_F(AnswerTest, UndoingBeforeTheAnswerDropsThePlayersReply) {
    setLines(1, {opening(1), reply(1, 0, 1)});
    store->setBoolForKey(saveKey::followerBlock(1), true);
    // An entry of group 0, while the pending reply c1 would post group 1 and has not been
    // answered. The undo must leave it visible.
    setTimeline({special(1, 0, 0)});
    Common* layer = open(ScreenId::Reply, 1);
    layer->removeChildByTag(nodeTag::kDialog);
    // The resting height is 1136 - 116 - 56 = 964, so the list starts 300 higher, at 1264, and the
    // undo must bring it back to 964.
    layer->listView->setPosition(0, 1136 - 116 - 56 + 300);  // as the open choices leave it

    layer->retryFollowerReply(1);
    EXPECT_EQ(layer->listView->getPosition(), engine::Vec2(0, 1136 - 116 - 56))
        << "back under the header and the gauge strip";
    EXPECT_EQ(linesOf(1), std::vector<std::string>{opening(1)});
    EXPECT_FALSE(flag(saveKey::followerBlock(1)));
    EXPECT_EQ(timeline(), std::vector<std::string>{special(1, 0, 0)}) << "nothing withdrawn";
    EXPECT_EQ(rows(layer), linesOf(1));
    EXPECT_TRUE(offers(layer, "c0")) << "the choices of the opening again";
}

TEST_F(AnswerTest, UndoingAfterTheAnswerWithdrawsThatAnswersSpecialTmeetsOnly) {
    setLines(1, {opening(1), reply(1, 0, 0), answer(1, 1)});
    const std::vector<std::string> feed = {
        special(1, 0, 0, kEarlier - 50),  // an earlier copy: only the newest is withdrawn
        special(1, 0, 0),
        special(1, 0, 1),
        special(1, 1, 0),
        special(2, 0, 0),  // the same group number of another follower
        line(11, record::kClassMobTmeet, 0, 0),
    };
    setTimeline(feed);
    Common* layer = open(ScreenId::Reply, 1);

    layer->retryFollowerReply(1);
    EXPECT_EQ(linesOf(1), std::vector<std::string>{opening(1)});
    // Withdrawing keeps the entry and changes one character, its view flag. Answer 1 posted rows 0
    // and 1 of group 0, so the entries at 1 and 2 change, and the older copy at 0 stays visible.
    std::vector<std::string> expected = feed;
    expected[1][record::kViewOffset] = '0';
    expected[2][record::kViewOffset] = '0';
    EXPECT_EQ(timeline(), expected);
    EXPECT_EQ(rows(layer), linesOf(1));
    EXPECT_TRUE(offers(layer, "c0"));
}

TEST_F(AnswerTest, UndoingABlockWithdrawsItsSpecialTmeetAndUnblocks) {
    // c1 is answered by row 2, which posted group 1, so the one timeline entry belongs to the
    // exchange being undone.
    setLines(1, {opening(1), reply(1, 0, 1), answer(1, 2)});
    store->setBoolForKey(saveKey::followerBlock(1), true);
    setTimeline({special(1, 1, 0)});
    open(ScreenId::Reply, 1)->retryFollowerReply(1);
    EXPECT_EQ(linesOf(1).size(), 1u);
    EXPECT_FALSE(flag(saveKey::followerBlock(1)));
    EXPECT_EQ(record::getViewFlag(timeline()[0]), 0);
}

TEST_F(AnswerTest, TheWithdrawalLooksBackThroughTheNewestThirtyVisibleEntries) {
    // Entries of follower 3 posted before its retry are hidden and are not counted.
    store->setIntegerForKey(saveKey::followerInitTime(3), static_cast<int>(kEarlier + 10));
    const struct {
        int visibleNewer, hiddenNewer;
        bool withdrawn;
    } cases[] = {{29, 0, true}, {30, 0, false}, {29, 40, true}, {0, 45, true}};
    for (const auto& c : cases) {
        std::vector<std::string> feed = {special(1, 0, 0)};
        for (int i = 0; i < c.hiddenNewer; ++i) {
            feed.push_back(line(3, record::kClassTmeet, 0, 0, kEarlier));
        }
        for (int i = 0; i < c.visibleNewer; ++i) {
            feed.push_back(line(11, record::kClassMobTmeet, 0, 0));
        }
        setTimeline(feed);
        // Stored anew for each case, because the undo before it cut the conversation down to its
        // opening.
        setLines(1, {opening(1), reply(1, 0, 0), answer(1, 1)});
        Common* layer = open(ScreenId::Reply, 1);
        layer->retryFollowerReply(1);
        EXPECT_EQ(record::getViewFlag(timeline()[0]), c.withdrawn ? 0 : 1)
            << c.visibleNewer << " visible and " << c.hiddenNewer << " hidden entries newer";
    }
}

TEST_F(AnswerTest, NothingIsUndoneOnTheOpeningMessageAlone) {
    setLines(1, {opening(1)});
    Common* layer = open(ScreenId::Reply, 1);
    takeLog();
    layer->retryFollowerReply(1);
    EXPECT_EQ(linesOf(1), std::vector<std::string>{opening(1)});
    EXPECT_TRUE(logged("no exchange to undo"));
}

TEST_F(AnswerTest, RestartingKeepsTheOpeningAndResetsTheConversation) {
    // Three lines follow the opening, so the restart has to clear slots 1 to 3.
    setLines(1, {opening(1), reply(1, 0, 0), answer(1, 1), reply(1, 1, 0)});
    for (const std::string& key : {saveKey::followerBlock(1), saveKey::followerClearNow(1),
                                   saveKey::followerFireNow(1), saveKey::followerFire(1)}) {
        store->setBoolForKey(key, true);
    }
    store->setFloatForKey(saveKey::followerFireGauge(1), 85);
    // Opened for follower 2, so the checks at the end can tell that the restart makes follower 1
    // current and leaves the screen as it was.
    open(ScreenId::TimeLine, 2)->retryFollower(1);

    EXPECT_EQ(linesOf(1), std::vector<std::string>{opening(1)});
    for (int i = 1; i <= 3; ++i) {
        // Asks for the key itself, since linesOf stops at the count and would not show a line left
        // behind.
        EXPECT_FALSE(store->hasKey(saveKey::replyLine(1, i))) << "line " << i;
    }
    EXPECT_FALSE(flag(saveKey::followerBlock(1)));
    EXPECT_FALSE(flag(saveKey::followerClearNow(1)));
    EXPECT_FALSE(flag(saveKey::followerFireNow(1)));
    EXPECT_TRUE(flag(saveKey::followerFire(1))) << "having flamed once stays";
    EXPECT_FLOAT_EQ(store->getFloatForKey(saveKey::followerFireGauge(1), 0), 30);
    // The retry time is the present second; it is what hides the follower's older timeline
    // entries, as in the test of the thirty entries.
    EXPECT_EQ(store->getIntegerForKey(saveKey::followerInitTime(1), 0), clock->unixSeconds());
    EXPECT_EQ(GameManager::getInstance()->currentFollowerId, 1);
    EXPECT_EQ(GameManager::getInstance()->currentScreenId, ScreenId::TimeLine);
}

TEST_F(AnswerTest, RestartingFromTheConversationReloadsItWithAFade) {
    setLines(1, {opening(1), reply(1, 0, 0), answer(1, 1)});
    // Set before open, which does not touch it, so that the check at the end can see whether the
    // reload overwrote it.
    GameManager::getInstance()->previousScreenId = ScreenId::Talk;
    Common* before = open(ScreenId::Reply, 1);
    ASSERT_EQ(rows(before).size(), 3u);

    before->retryFollower(1);
    // A short step lets the scene change begin. The next 1.1 s carry it past the end of the fade,
    // after which the running scene is the new screen.
    advance(0.1);
    EXPECT_NE(dynamic_cast<engine::TransitionFade*>(director->getRunningScene()), nullptr);
    advance(1.1);
    // Fetched again because the reload builds a new layer; before belongs to the old scene.
    Common* after = running();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(dynamic_cast<TmReplyScene*>(after), nullptr);
    EXPECT_EQ(rows(after), std::vector<std::string>{opening(1)});
    EXPECT_TRUE(offers(after, "c0"));
    const GameManager* gm = GameManager::getInstance();
    EXPECT_EQ(gm->currentScreenId, ScreenId::Reply);
    EXPECT_EQ(gm->previousScreenId, ScreenId::Talk) << "the reload records nothing";
}

}  // namespace

// The video's end, as every screen hears it: "movie_show".
void movieShow() {
    // Posts the event directly, so a test can send a video's end without playing one.
    engine::NotificationCenter::getInstance().postNotification("movie_show");
}

TEST_F(AnswerTest, AWatchedVideoRestartsTheMusicAndUndoesTheLastReplyOnce) {
    Adfurikun::ADFMovieReward::initializeWithAppID(platform::Config::get().videoAppId);
    advance(Adfurikun::ADFMovieReward::kPrepareSeconds + 0.1);  // a video is prepared
    setLines(1, {opening(1), reply(1, 0, 0), answer(1, 1)});
    store->setIntegerForKey(saveKey::kPlayBgmId, 2);
    Common* layer = open(ScreenId::Reply, 1);
    // Removes a dialog already on show, so that the one found at the end is the one the undo
    // opened.
    layer->removeChildByTag(nodeTag::kDialog);
    takeSounds();

    layer->startMovie();
    EXPECT_EQ(store->getIntegerForKey(saveKey::kBeforeBgmId, 0), 2);
    // The default of -1 tells a stored 0, music stopped, from a key that was not written.
    EXPECT_EQ(store->getIntegerForKey(saveKey::kPlayBgmId, -1), 0) << "the music stopped";
    ASSERT_NE(director->getOverlay(), nullptr);
    EXPECT_TRUE(director->isPaused());
    EXPECT_FALSE(director->isAnimating());
    // The video's running time is over, but its overlay stays until btnClose is tapped; the undo
    // waits for that close and not for the end of the playing.
    advance(Adfurikun::ADFMovieReward::kVideoSeconds + 0.1);
    EXPECT_FALSE(director->isPaused()) << "finished: the game runs again under the video";
    EXPECT_EQ(linesOf(1).size(), 3u) << "nothing undone before the video closes";
    tap(director->getOverlay()->getChildByName("btnClose"));
    EXPECT_EQ(director->getOverlay(), nullptr);
    // 0.2 s and another 0.2 s fall on either side of the 0.3 s delay.
    advance(0.2);
    EXPECT_EQ(linesOf(1).size(), 3u) << "the close is answered 0.3 s later";
    advance(0.2);
    EXPECT_EQ(linesOf(1), std::vector<std::string>{opening(1)}) << "the answer and the reply";
    EXPECT_EQ(takeSounds().music, std::vector<int>{2});
    const Node* dialog = layer->getChildByTag(nodeTag::kDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getName(), "DialogMovieRetry");

    // The first event used up the pending undo and the music restart, so a repeat must leave both
    // the lines and the sounds alone.
    movieShow();  // a second one changes nothing
    EXPECT_EQ(linesOf(1).size(), 1u);
    EXPECT_TRUE(takeSounds().music.empty());
    EXPECT_TRUE(logged("movie callBack"));
}

TEST_F(AnswerTest, AVideoEndWithoutAVideoStartedHereOnlyRestartsTheMusicOnce) {
    setLines(1, {opening(1), reply(1, 0, 0)});
    open(ScreenId::Reply, 1);
    Sounds::stopBgm();
    // Discards the sounds made so far, so that the list read next holds what the video's end
    // started.
    takeSounds();
    movieShow();
    EXPECT_EQ(takeSounds().music, std::vector<int>{2});
    // Silence again, so a second restart would show up in the sounds; none may come. The two lines
    // stay because no video was started from this screen.
    Sounds::stopBgm();
    movieShow();
    EXPECT_TRUE(takeSounds().music.empty());
    EXPECT_EQ(linesOf(1).size(), 2u);
}

TEST_F(AnswerTest, WithNoVideoReadyTheStartShowsTheNotMovieTextAndSendsNothingAgain) {
    setLines(1, {opening(1), reply(1, 0, 0)});
    store->setIntegerForKey(saveKey::kPlayBgmId, 2);
    Common* layer = open(ScreenId::Reply, 1);
    layer->removeChildByTag(nodeTag::kDialog);
    layer->startMovie();  // the layer was never initialised: nothing is prepared
    EXPECT_TRUE(showsDialogText(layer, "no video now"));
    EXPECT_EQ(director->getOverlay(), nullptr);
    EXPECT_EQ(store->getIntegerForKey(saveKey::kPlayBgmId, 0), 2) << "the music plays on";
    // A start that failed must not leave an undo waiting for the next video's end, so both lines
    // are still there.
    movieShow();
    EXPECT_EQ(linesOf(1).size(), 2u);
}

TEST_F(AnswerTest, WhileATransitionShowsTwoScreensOnlyTheIncomingOneCountsTheSeconds) {
    setLines(1, {opening(1), reply(1, 0, 0)});
    // Follower 1's answer is due in 4 s. The first second on the Reply screen takes one tick,
    // leaving 3 here and 19 on the timeline's counter.
    store->setIntegerForKey(saveKey::replyTime(1), 4);
    store->setIntegerForKey(saveKey::kTlTmeetTime, 20);
    open(ScreenId::Reply, 1);
    advance(1.0);  // the first tick, 0.1 s after the layer was built
    auto next = engine::Scene::create();
    next->addChild(std::make_unique<Common>());
    // A two-second transition, so that both layers are alive through the 1.9 s that follow.
    director->replaceScene(engine::TransitionMoveInR::create(2.0f, std::move(next)));
    advance(1.9);  // both screens are up for the transition's two seconds
    ASSERT_NE(dynamic_cast<engine::TransitionScene*>(director->getRunningScene()), nullptr);
    // The new layer ticks at 0.1 s and 1.1 s, so 19 becomes 17 and 3 becomes 1. If the outgoing
    // layer ticked as well, there would be two more ticks: the counter would read 15 and the
    // answer's wait would have run out.
    EXPECT_EQ(store->getIntegerForKey(saveKey::kTlTmeetTime, 0), 17);
    EXPECT_EQ(store->getIntegerForKey(saveKey::replyTime(1), 0), 1);
    EXPECT_EQ(linesOf(1).size(), 2u) << "no answer yet, and none twice";
}
