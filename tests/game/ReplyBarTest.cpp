// The reply bar played as a player plays it: the choice buttons, opening and closing
// the panel (and the end of the tutorial), and each kind of pick with what it stores,
// shows and leads to: the gauge effect, a block, and the endings by the stored gauge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "engine/base/FileUtils.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "game/Calendar.h"
#include "game/Common.h"
#include "game/GameManager.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"
#include "game/Sounds.h"
#include "game/TlLayout.h"
#include "platform/RecordingHost.h"
#include "tests/support/GameFixture.h"
#include "tests/support/SmallBook.h"

namespace {

using engine::Node;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using engine::ui::Button;
using lumora::test::tmeet;
using Effects = std::vector<int>;
using Strings = std::vector<std::string>;

// Builds one choice entry. The map is taken by value because the three common keys are written
// into it and it is then moved into the result; a caller's own "choice", "tmeet" or "reply_id"
// would be overwritten. What the pick does is decided by the keys passed in extra.
Value choice(const std::string& text, ValueMap extra) {
    extra["choice"] = text;
    extra["tmeet"] = "sent: " + text;
    extra["reply_id"] = 1;
    return Value(std::move(extra));
}

// Choice sets, the same for every follower:
//   0  the three gauge moves        1  one choice        2  block, block false, end false
//   3  three small raises (follower 1's set 3 releases follower 2)
//   4  an ending with a special group, one without, a lowering   5  two choices
ValueVector choiceSets() {
    // The position in the outer list is the set number handed to offer() and pick(), and the
    // position within a set is the choice number, so inserting or reordering entries shifts the
    // expected records, labels and hints. In set 0 the choice number equals its fire_flag, and the
    // gauge test relies on that.
    return {
        ValueVector{choice("冷ます [NAME]", {{"fire_flag", 0}, {"span", 10}}),
                    choice("あたためる", {{"fire_flag", 1}, {"span", 10}}),
                    choice("油を注ぐ", {{"fire_flag", 2}, {"span", 10}})},
        ValueVector{choice("ひとつだけ", {{"fire_flag", 1}})},
        ValueVector{choice("ブロック", {{"block", true}, {"fire_flag", 2}, {"span", 10}}),
                    choice("ブロックしない", {{"block", false}, {"span", 10}}),
                    choice("終わらない", {{"end", false}})},
        ValueVector{choice("a", {{"fire_flag", 1}, {"span", 1}}),
                    choice("b", {{"fire_flag", 1}, {"span", 1}}),
                    choice("c", {{"fire_flag", 1}, {"span", 1}})},
        ValueVector{choice("おわり",
                           {{"end", true}, {"special_id", 0}, {"special_count", 2}, {"span", 10}}),
                    choice("しずかなおわり", {{"end", true}}),
                    choice("さげる", {{"fire_flag", 0}})},
        ValueVector{choice("左", {{"fire_flag", 0}}), choice("右", {{"fire_flag", 2}})},
    };
}

// Assembles the whole content book for seven followers and nineteen mobs. The lists are filled in
// parallel in ascending number, so position 0 belongs to number 1 in each of them. Every follower
// gets the same choice sets; names and texts end in the follower's number so that a mix-up shows.
ValueMap book() {
    ValueMap b;
    ValueVector names, ids, mobNames, mobIds, normalEnds, firsts, branches, answers, specials,
        mobReactions;
    for (int f = 1; f <= 7; ++f) {
        const std::string n = std::to_string(f);
        names.emplace_back("F" + n);
        ids.emplace_back("f" + n);
        normalEnds.emplace_back("[NAME]さん、ありがとう。" + n);
        firsts.push_back(tmeet("first " + n));
        branches.emplace_back(choiceSets());
        answers.emplace_back(ValueVector{tmeet("opening " + n, {{"branch_id", 0}}),
                                         tmeet("answer " + n, {{"branch_id", 0}})});
        // Group 0 holds three tmeets while the ending choice in set 4 asks for a special_count of
        // 2, so a test can tell that the count limits the posting. Group 1 is the pair posted when
        // a follower joins, as the tutorial test expects for follower 1.
        specials.emplace_back(
            ValueVector{ValueVector{tmeet("end a"), tmeet("end b"), tmeet("end c")},
                        ValueVector{tmeet("joins a"), tmeet("joins b")}});
        // Two reactions by different mobs let the flaming test check that the whole list is posted
        // and in order.
        mobReactions.emplace_back(ValueVector{tmeet("pile-on 1", {{"mob_id", 11}}),
                                              tmeet("pile-on 2", {{"mob_id", 12}})});
    }
    for (int m = 1; m <= 19; ++m) {
        mobNames.emplace_back("M" + std::to_string(m));
        mobIds.emplace_back("m" + std::to_string(m));
    }
    b["name"] = names;
    b["id"] = ids;
    b["name_mob"] = mobNames;
    b["id_mob"] = mobIds;
    b["normal_end"] = normalEnds;
    b["first_tmeet"] = firsts;
    b["branch"] = branches;
    b["branch_tmeet"] = answers;
    b["special_tmeet"] = specials;
    b["end_tmeet_mob"] = mobReactions;
    return b;
}

// Works from the content size in the node's own space, so the result does not depend on the anchor
// point.
Vec2 worldCentre(const Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
}

// Compares frame pointers from the shared cache instead of names. The null check matters: without
// it, a sprite that has no frame would match a lookup that finds nothing.
bool shows(const Node* node, const std::string& frame) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite != nullptr && sprite->getSpriteFrame() != nullptr &&
           sprite->getSpriteFrame() ==
               engine::SpriteFrameCache::getInstance().findSpriteFrame(frame);
}

// Fixture for playing the bar: stage() builds a screen, offer() puts a live bar on it, and
// togglePanel() or pick() taps it as a player would. Tests then read the store, the layer and the
// drained host records. Nothing advances by itself; time passes only through advance().
class ReplyBarTest : public lumora::test::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        freshStore();
    }
    void TearDown() override {
        // Any error line a test left in the log fails it here, even when its own expectations
        // passed.
        for (const std::string& line : takeLog()) {
            // The ending screens are not registered in this program.
            if (line.rfind("E ", 0) == 0 && line.find("has no builder") == std::string::npos) {
                ADD_FAILURE() << line;
            }
        }
        GameFixture::TearDown();
    }

    // The store of a game past its tutorial with every follower released.
    void freshStore() {
        // Wiping every key first is what lets a looped test call this between cases; a clear, fire
        // or block flag left by one case would otherwise decide the next.
        for (const std::string& k : store->allKeys()) {
            store->deleteValueForKey(k);
        }
        store->setBoolForKey(saveKey::kTutorialEnd, true);
        for (int id = 1; id <= 7; ++id) {
            store->setBoolForKey(saveKey::followerRelease(id), true);
        }
    }

    // A running conversation screen layer (or the mail screen) of follower with the
    // fixture book, the list laid out as the conversation screen lays it, the header
    // and the fire gauge showing gauge.
    Common* stage(int follower, float gauge = 50, int screen = ScreenId::Reply) {
        // Order matters in this method. The old scene goes first, then the current screen,
        // follower and stored gauge are set, and only then is the layer built, so that
        // createFireGauge() starts the bar from the value given here.
        director->reset();
        GameManager* gm = GameManager::getInstance();
        gm->currentScreenId = screen;
        gm->currentFollowerId = follower;
        store->setFloatForKey(saveKey::followerFireGauge(follower), gauge);
        auto scene = engine::Scene::create();
        layer = scene->addChild(std::make_unique<Common>());
        layer->book = lumora::test::typed(book());
        const engine::Size win = director->getWinSize();
        // Leaves out 116 at the top and 75 at the bottom. On the 1136 high screen that gives 945,
        // which the gauge strip later reduces to the 889 used by the panel test.
        layer->listViewHeight = win.height - 116 - 75;
        auto list = engine::ui::ListView::create();
        list->setContentSize({win.width, layer->listViewHeight});
        // Anchored at its top left corner, so the y below is the list's upper edge and a move of
        // the panel can be read directly from the list's y.
        list->setAnchorPoint({0, 1});
        list->setPosition(0, win.height - 116);
        layer->listView = layer->addChild(std::move(list), 5, nodeTag::kListView);
        layer->addChild(engine::LayoutLoader::createNode("res/Header.csb"), 10, nodeTag::kHeader);
        layer->createFireGauge();
        director->runWithScene(std::move(scene));
        advance(0.05);
        // Drops the sounds and host calls made while the screen was set up, so a test sees only
        // what its own taps cause.
        takeEffects();
        host->takeCalls();
        return layer;
    }

    // The live bar of choice set `set` of the current follower.
    void offer(int set) {
        const int f = GameManager::getInstance()->currentFollowerId;
        layer->createReplyBar(set, *layer->book->choiceSet(f, set));
    }

    // Looked up by tag on each call instead of being kept, since createReplyBar() swaps the node.
    Node* bar() const { return layer->getChildByTag(nodeTag::kReplyBar); }
    // Needs a bar on the layer. The result is null when no descendant has the name or when it is
    // not a button.
    Button* button(const std::string& name) const {
        return dynamic_cast<Button*>(bar()->findDescendantByName(name));
    }
    // Choice numbers start at 0, so 1 gives "btnChoice01". The name takes 12 bytes with its
    // terminator and fits the buffer.
    Button* choiceButton(int i) const {
        char name[16];
        std::snprintf(name, sizeof name, "btnChoice%02d", i);
        return button(name);
    }

    // Opens (or closes) the panel and lets it slide.
    void togglePanel() {
        tap(button("btnOpen"));
        advance(0.3);
    }
    // Offers set, opens the panel and picks choice i.
    void pick(int set, int i) {
        // The opening sound is drained between the two taps, so a sound recorded afterwards
        // belongs to the pick itself. No time passes after the last tap: the caller sees the state
        // at the instant of the pick and advances the clock as it needs.
        offer(set);
        togglePanel();
        takeEffects();
        tap(choiceButton(i));
    }

    // Labels of the analytics events since the last call; every one is a play event.
    Strings takeEvents() {
        Strings labels;
        for (const auto& call : host->takeCalls()) {
            if (call.name == "trackEvent") {
                EXPECT_EQ(call.args.at(0), "ユーザ情報");
                EXPECT_EQ(call.args.at(1), "プレイ状況");
                labels.push_back(call.args.at(2));
            }
        }
        return labels;
    }

    Node* blocker() const { return layer->getChildByTag(nodeTag::kTouchBlocker); }
    // The flying effect sprite, if one is on the layer.
    Node* effectSprite() const {
        // The effect is recognised by its picture, whichever of the three it is; null means no
        // effect is flying, either because none started or because it has landed and been removed.
        for (Node* child : layer->getChildren()) {
            for (const char* frame : {"effect_01.png", "effect_02.png", "effect_03.png"}) {
                if (shows(child, frame)) {
                    return child;
                }
            }
        }
        return nullptr;
    }
    Node* openDialog() const { return layer->getChildByTag(nodeTag::kDialog); }

    // Reads the timeline back in storage order. The index key holds the number of entries, so
    // entries run from 0 to n - 1, and each is reduced to its tmeet number because the full record
    // also carries a date and time.
    Strings timeline() const {
        Strings out;
        const int n = store->getIntegerForKey(saveKey::kTimeLineIndex, 0);
        for (int i = 0; i < n; ++i) {
            out.push_back(record::getTmeetNo(store->getStringForKey(saveKey::timeLine(i), "")));
        }
        return out;
    }
    // Expected number for timeline comparisons. Date, reply number and time are filler here, so
    // only the character, class, branch and index are meant to count.
    static std::string tmeetNo(int chara, int cls, int branch, int index) {
        return record::getTmeetNo(record::build("01/01", chara, cls, branch, index, 1, 0LL));
    }
    // An absent key reads as 0, which the tests use as "no waiting time was set". A choice with a
    // span of 10 stores 3.
    int replyTime(int f) const { return store->getIntegerForKey(saveKey::replyTime(f), 0); }
    // An absent key reads as false, so a false result covers both a cleared flag and one never
    // written.
    bool key(const std::string& k) const { return store->getBoolForKey(k, false); }

    // Owned by the scene, not by the fixture. Each stage() replaces the scene and points this at
    // the new layer, so copies held from before a restage must not be used.
    Common* layer = nullptr;
};

// Offers three sets in turn on one layer and checks texts, geometry and hints. In set 2 the first
// choice has both a block and a fire_flag of 2 and shows the block hint, so block takes precedence
// over the gauge hint.
TEST_F(ReplyBarTest, LiveBarOffersEachChoiceWithItsTextAndHint) {
    store->setStringForKey(saveKey::kUserName, "ミナ");
    stage(2);
    const struct {
        int set;
        const char* texts[3];
        const char* hints[3];  // nullptr: no icon
    } cases[] = {
        {0,
         {"冷ます ミナ", "あたためる", "油を注ぐ"},
         {"hint_down.png", "hint_up_02.png", "hint_up.png"}},
        // block, even when false, shows the block hint; an end choice none
        {2,
         {"ブロック", "ブロックしない", "終わらない"},
         {"hint_block.png", "hint_block.png", nullptr}},
        {4, {"おわり", "しずかなおわり", "さげる"}, {nullptr, nullptr, "hint_down.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("set " + std::to_string(c.set));
        offer(c.set);
        ASSERT_NE(bar(), nullptr);
        EXPECT_EQ(bar(), layer->replyBar);
        EXPECT_EQ(bar()->getLocalZOrder(), 10);
        EXPECT_EQ(bar()->getAnchorPoint(), Vec2(0.5f, 0));
        EXPECT_EQ(bar()->getPosition(), Vec2(320, 0));
        EXPECT_EQ(layer->choicePanel, bar()->getChildByName("spriteChoice"));
        EXPECT_TRUE(button("btnOpen")->isEnabled());
        for (int i = 0; i < 3; ++i) {
            Button* b = choiceButton(i);
            EXPECT_TRUE(b->isVisible());
            auto* label = b->getChildByName<engine::Label>("label");
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getString(), c.texts[i]);
            EXPECT_FLOAT_EQ(label->getScale(), 22.0f / 50);
            // The line width is set in unscaled units: 540 on screen at a scale of 22/50 means a
            // limit of about 1227 on the label itself.
            EXPECT_NEAR(label->getMaxLineWidth() * label->getScale(), 540, 0.01);
            EXPECT_EQ(label->getPosition(),
                      Vec2(b->getContentSize().width / 2, b->getContentSize().height / 2));
            Node* hint = b->getChildByName("hint");
            if (c.hints[i] == nullptr) {
                EXPECT_EQ(hint, nullptr) << i;
                continue;
            }
            ASSERT_NE(hint, nullptr) << i;
            EXPECT_TRUE(shows(hint, c.hints[i])) << i;
            EXPECT_EQ(hint->getPosition(),
                      Vec2(b->getContentSize().width - 30, b->getContentSize().height / 2));
        }
    }
    // Counted by hand because a lookup by tag yields a single child and would not reveal a
    // leftover bar.
    int bars = 0;
    for (Node* child : layer->getChildren()) {
        bars += child->getTag() == nodeTag::kReplyBar ? 1 : 0;
    }
    EXPECT_EQ(bars, 1) << "each live bar replaced the one before";
}

// With one choice, button 0 is moved onto the middle place and the other two are hidden, so the
// tap goes to the middle place but must record choice 0. Using the hidden button's position as the
// target proves that it does not swallow the touch.
TEST_F(ReplyBarTest, OneChoiceTakesTheMiddleButtonAndTwoChoicesHideTheThird) {
    stage(2);
    offer(1);
    const Vec2 middle = choiceButton(1)->getPosition();
    EXPECT_EQ(choiceButton(0)->getPosition(), middle);
    EXPECT_TRUE(choiceButton(0)->isVisible());
    EXPECT_FALSE(choiceButton(1)->isVisible());
    EXPECT_FALSE(choiceButton(2)->isVisible());
    togglePanel();
    tapAt(worldCentre(choiceButton(1)));  // where the middle button stands
    // The index key counts the stored lines of the conversation, so after one pick it is 1 and the
    // line itself stands at index 0.
    const int n = store->getIntegerForKey(saveKey::replyLineIndex(2), 0);
    ASSERT_EQ(n, 1);
    const std::string line = store->getStringForKey(saveKey::replyLine(2, 0), "");
    EXPECT_EQ(record::getBranchId(line), 1);
    EXPECT_EQ(record::getTmeetIndex(line), 0) << "the middle button carries choice 0";

    // A fresh bar on the same layer has to bring the layout back to normal: buttons 0 and 1 stand
    // apart again after button 0 was moved to the middle.
    offer(5);
    EXPECT_TRUE(choiceButton(0)->isVisible());
    EXPECT_TRUE(choiceButton(1)->isVisible());
    EXPECT_FALSE(choiceButton(2)->isVisible());
    EXPECT_NE(choiceButton(0)->getPosition(), choiceButton(1)->getPosition());
}

// Calling createReplyBar() without arguments makes the disabled bar. The two heights cover both
// sides of the limit at 50: a video button at 8 is raised to 108, one at 58 stays where it is.
TEST_F(ReplyBarTest, DisabledBarReplacesTheLiveOneAndWithdrawsTheVideoOffer) {
    for (float movieY : {8.0f, 58.0f}) {
        SCOPED_TRACE("video button at y " + std::to_string(movieY));
        stage(2);
        auto* movie = layer->getChildByTag(nodeTag::kHeader)->getChildByName<Button>("btnMovie");
        ASSERT_NE(movie, nullptr);
        // Enabled by hand so that finding it disabled later is due to the new bar and not to its
        // starting state.
        movie->setEnabled(true);
        movie->setPositionY(movieY);
        offer(0);
        layer->createReplyBar();
        int bars = 0;
        for (Node* child : layer->getChildren()) {
            bars += child->getTag() == nodeTag::kReplyBar ? 1 : 0;
        }
        EXPECT_EQ(bars, 1);
        EXPECT_EQ(bar()->getPosition(), Vec2(320, 0));
        EXPECT_FALSE(button("btnOpen")->isEnabled());
        EXPECT_FALSE(button("btnOpen")->isBright());
        EXPECT_FALSE(movie->isEnabled());
        EXPECT_FLOAT_EQ(movie->getPositionY(), movieY < 50 ? movieY + 100 : movieY);
        tap(button("btnOpen"));
        EXPECT_EQ(takeEffects(), Effects{}) << "a disabled toggle does nothing";
    }
}

// The list gives way only by the part of its content that the open panel would cover, and returns
// to its old place on closing.
TEST_F(ReplyBarTest, PanelMovesTheListOnlyAsFarAsItsContentHidesBehindIt) {
    // list view height 889 (945 less the gauge strip): content above 589 moves by
    // 300 - (889 - content), at most 300
    const struct { float content, shift; } cases[] = {{589, 0}, {600, 11}, {800, 211}, {2000, 300}};
    // For content of 600, 289 of the view is free, so 11 of the panel's 300 are missing and the
    // list moves by 11. Content of 589 leaves exactly 300 free and needs no move, while 2000
    // overfills the view and is held at 300.
    for (const auto& c : cases) {
        SCOPED_TRACE("content " + std::to_string(c.content));
        stage(2);
        offer(0);
        // Set directly instead of filling the list with rows, and before the toggle, because the
        // shift is worked out from it on opening.
        layer->listContentHeight = c.content;
        const float y = layer->listView->getPositionY();
        togglePanel();
        EXPECT_EQ(takeEffects(), Effects{20});
        EXPECT_FLOAT_EQ(layer->choicePanel->getPositionY(), 420) << "open";
        EXPECT_NEAR(layer->listView->getPositionY(), y + c.shift, 0.01);
        togglePanel();
        EXPECT_FLOAT_EQ(layer->choicePanel->getPositionY(), 75) << "closed";
        EXPECT_NEAR(layer->listView->getPositionY(), y, 0.01);
    }
}

// Starts from a store where the tutorial is unfinished and follower 1 is not yet released, undoing
// those two keys of freshStore() before the screen is built. The first opening then removes the
// arrow, ends the tutorial and releases the follower with three mobs.
TEST_F(ReplyBarTest, FirstOpeningEverEndsTheTutorialOnce) {
    store->setBoolForKey(saveKey::kTutorialEnd, false);
    store->setBoolForKey(saveKey::followerRelease(1), false);
    stage(1);
    offer(0);
    layer->replyBar->addChild(Common::getArrow(180), 6, nodeTag::kTutorialArrow);
    togglePanel();
    EXPECT_EQ(layer->replyBar->getChildByTag(nodeTag::kTutorialArrow), nullptr);
    EXPECT_TRUE(key(saveKey::kTutorialEnd));
    EXPECT_TRUE(key(saveKey::followerRelease(1)));
    // Runs over the neighbours as well, so a release of a mob other than 11, 12 and 18 is caught.
    for (int mob = 11; mob <= 19; ++mob) {
        EXPECT_EQ(key(saveKey::mobFollowerRelease(mob)), mob == 11 || mob == 12 || mob == 18)
            << mob;
    }
    // Class 4, branch 1: the two tmeets of special group 1 in the fixture book.
    const Strings joined{tmeetNo(1, 4, 1, 0), tmeetNo(1, 4, 1, 1)};
    EXPECT_EQ(timeline(), joined) << "follower 1's release group";

    // One tap closes and the next opens again; this second opening must find the tutorial ended
    // and post nothing more.
    togglePanel();
    togglePanel();
    EXPECT_EQ(timeline(), joined) << "later openings release nothing";
}

// Follows one pick from tap to landing. From the default gauge of 50, flag 0 takes off 5, flag 1
// adds 2 and flag 2 adds 5. Store, row and event are due at once; sound, panel and gauge bar
// follow as time advances.
TEST_F(ReplyBarTest, GaugePickStoresTheReplyFliesItsEffectAndMovesTheGauge) {
    const struct {
        int choice;
        const char* frame;
        int sound;
        float gauge;
    } cases[] = {
        {0, "effect_01.png", 25, 45}, {1, "effect_02.png", 26, 52}, {2, "effect_03.png", 27, 55}};
    for (const auto& c : cases) {
        SCOPED_TRACE("fire_flag " + std::to_string(c.choice));
        freshStore();
        stage(2);
        auto* movie = layer->getChildByTag(nodeTag::kHeader)->getChildByName<Button>("btnMovie");
        movie->setEnabled(true);
        pick(0, c.choice);
        // Built before any time advances, so the clock gives the same second as the one stored by
        // the tap.
        const std::string expected =
            record::build(calendar::getDateString(), 2, record::kClassPlayerReply, 0, c.choice, 1,
                          static_cast<long long>(clock->unixSeconds()));

        // This is the pick's own sound; the one from opening the panel was drained in pick().
        EXPECT_EQ(takeEffects(), Effects{20});
        EXPECT_FALSE(movie->isEnabled());
        ASSERT_NE(blocker(), nullptr);
        // Lies above the bar and header, both at 10, and above the effect at 11, so no second
        // choice can be tapped while the first plays out.
        EXPECT_EQ(blocker()->getLocalZOrder(), 110);
        // The header stays free: back works while the pick plays out.
        EXPECT_EQ(blocker()->getContentSize(),
                  engine::Size(director->getWinSize().width,
                               director->getWinSize().height - screenBars::kHeaderHeight));
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(choiceButton(i)->isEnabled()) << i;
        }
        EXPECT_FALSE(button("btnOpen")->isEnabled());
        EXPECT_EQ(choiceButton(c.choice)->getColor(), engine::Color3B::WHITE);
        EXPECT_FLOAT_EQ(store->getFloatForKey(saveKey::followerFireGauge(2), 0), c.gauge)
            << "stored at once, so that leaving now loses nothing";
        EXPECT_EQ(store->getIntegerForKey(saveKey::replyLineIndex(2), 0), 1);
        EXPECT_EQ(store->getStringForKey(saveKey::replyLine(2, 0), ""), expected);
        // The reply is also appended to the visible list, so the last row must carry exactly the
        // stored record.
        auto* row = dynamic_cast<TlLayout*>(layer->listView->getItems().back());
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->entry, expected);
        EXPECT_EQ(replyTime(2), 3);
        char label[64];
        std::snprintf(label, sizeof label, "フォロワー02:リプライ%02d", c.choice);
        EXPECT_EQ(takeEvents(), Strings{label});

        Node* effect = effectSprite();
        ASSERT_NE(effect, nullptr);
        EXPECT_TRUE(shows(effect, c.frame));
        EXPECT_EQ(effect->getLocalZOrder(), 11);
        EXPECT_EQ(effect->getPosition(), Vec2(320, 618));

        // The steps bracket the moment the effect leaves the middle: silent at 1.55 seconds, its
        // sound heard by 1.65. It has landed by 2.15, and the bar gets another half second to
        // reach the new value.
        advance(1.55);
        EXPECT_EQ(takeEffects(), Effects{}) << "still waiting in the middle";
        advance(0.1);
        EXPECT_EQ(takeEffects(), Effects{c.sound});
        EXPECT_FLOAT_EQ(layer->choicePanel->getPositionY(), 75) << "the pick closed the panel";
        // The move is saved with the reply line; the bar shows it once the effect lands.
        EXPECT_FLOAT_EQ(store->getFloatForKey(saveKey::followerFireGauge(2), 0), c.gauge);
        EXPECT_FLOAT_EQ(layer->fireGaugeBar->getPercentage(), 50) << "the bar waits for the mark";
        EXPECT_NE(blocker(), nullptr);

        advance(0.5);  // reaches the gauge
        EXPECT_EQ(effectSprite(), nullptr);
        EXPECT_EQ(blocker(), nullptr);
        advance(0.5);
        EXPECT_FLOAT_EQ(layer->fireGaugeBar->getPercentage(), c.gauge);
    }
}

// A block key alone, even when false, is enough for the block hint, but only a true value blocks.
// Likewise a false end is no ending. Both picks merely store the reply and keep the screen locked;
// the first has a span and so a waiting time, the second has neither.
TEST_F(ReplyBarTest, BlockPresentButFalseAndEndFalseOnlyAwaitTheAnswer) {
    for (int i : {1, 2}) {  // block false with span; end false without
        SCOPED_TRACE("choice " + std::to_string(i));
        freshStore();
        stage(2);
        pick(2, i);
        EXPECT_EQ(takeEvents(), Strings{});
        EXPECT_EQ(effectSprite(), nullptr);
        EXPECT_FALSE(key(saveKey::followerBlock(2)));
        EXPECT_EQ(replyTime(2), i == 1 ? 3 : 0);
        EXPECT_EQ(store->getIntegerForKey(saveKey::replyLineIndex(2), 0), 1);
        EXPECT_NE(blocker(), nullptr) << "the screen waits for the answer's bar";
        // Three seconds is longer than a whole gauge effect takes in the gauge test, about 2.65,
        // so a delayed move or dialog would have shown by now.
        advance(3);
        EXPECT_FLOAT_EQ(store->getFloatForKey(saveKey::followerFireGauge(2), 0), 50);
        EXPECT_EQ(openDialog(), nullptr);
    }
}

// The choice also carries a fire_flag of 2, which on its own would raise the gauge from 50 to 55.
// The block wins: the flag is stored at once, no effect flies and the gauge stays at 50.
TEST_F(ReplyBarTest, BlockPickBlocksAndKeepsTheBlocker) {
    stage(2);
    pick(2, 0);
    EXPECT_TRUE(key(saveKey::followerBlock(2)));
    EXPECT_EQ(takeEvents(), Strings{"ブロック！フォロワー02 選択肢:00"});
    EXPECT_EQ(effectSprite(), nullptr) << "fire_flag is not read";
    EXPECT_EQ(replyTime(2), 3);
    advance(3);
    EXPECT_NE(blocker(), nullptr);
    EXPECT_FLOAT_EQ(store->getFloatForKey(saveKey::followerFireGauge(2), 0), 50);
    EXPECT_EQ(openDialog(), nullptr) << "the block's answer opens the game-over dialog";
}

// A stored gauge below 60 clears the follower, and 60 itself already flames. Where that leads
// depends on the follower: 3 gets the dialog when cleared and the fire ending when flamed, 6 the
// same but without a retry, and 7 goes to the true ending when cleared and to the dialog when
// flamed.
TEST_F(ReplyBarTest, EndingChoiceClearsBelowSixtyAndFlamesFromSixty) {
    enum Lead { kDialogWithRetry, kDialogWithoutRetry, kSwitch };
    const struct {
        int follower, screen;
        float shown;
        bool cleared;
        Lead lead;
        int target;  // the screen switched to
    } cases[] = {
        {3, ScreenId::Reply, 59, true, kDialogWithRetry, 0},
        {3, ScreenId::Reply, 60, false, kSwitch, ScreenId::FireEnding},
        {3, ScreenId::Reply, 61, false, kSwitch, ScreenId::FireEnding},
        {6, ScreenId::Mail, 59, true, kDialogWithoutRetry, 0},
        {6, ScreenId::Mail, 60, false, kSwitch, ScreenId::FireEnding},
        {7, ScreenId::Reply, 59, true, kSwitch, ScreenId::TrueEnding},
        {7, ScreenId::Reply, 60, false, kDialogWithRetry, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("follower " + std::to_string(c.follower) + " at " + std::to_string(c.shown));
        freshStore();
        stage(c.follower, c.shown, c.screen);
        // The bar shows the other side of 60 (it would lag behind a move still flying):
        // the gauge as stored decides.
        layer->fireGaugeBar->setPercentage(100 - c.shown);
        pick(4, 0);
        char label[64];
        std::snprintf(label, sizeof label,
                      c.cleared ? "ノーマルエンド_フォロワー%02d" : "炎上_フォロワー%02d",
                      c.follower);
        EXPECT_EQ(takeEvents(), Strings{label});
        // Each outcome writes a lasting flag and a "now" flag, and the pair of the other outcome
        // must stay unset. That holds only because freshStore() ran for this case.
        EXPECT_EQ(key(saveKey::followerClear(c.follower)), c.cleared);
        EXPECT_EQ(key(saveKey::followerClearNow(c.follower)), c.cleared);
        EXPECT_EQ(key(saveKey::followerFire(c.follower)), !c.cleared);
        EXPECT_EQ(key(saveKey::followerFireNow(c.follower)), !c.cleared);
        EXPECT_EQ(replyTime(c.follower), 3);
        EXPECT_EQ(effectSprite(), nullptr);

        // The lead comes about one second after the pick: nothing has changed at 0.9 and
        // everything is in place at 1.1. Until then the blocker keeps the screen locked.
        advance(0.9);
        EXPECT_EQ(GameManager::getInstance()->currentScreenId, c.screen);
        EXPECT_EQ(openDialog(), nullptr);
        EXPECT_NE(blocker(), nullptr);
        advance(0.2);
        if (c.lead == kSwitch) {
            EXPECT_EQ(GameManager::getInstance()->currentScreenId, c.target);
            // The ending screen has to know whether it was entered from the conversation or from
            // the mail screen.
            EXPECT_EQ(GameManager::getInstance()->endingReturnScreen, c.screen);
            auto* fade = dynamic_cast<engine::TransitionFade*>(director->getRunningScene());
            ASSERT_NE(fade, nullptr);
            EXPECT_FLOAT_EQ(fade->getDuration(), 1.0f);
            // The checks below are for an ending that stays on its screen, where the blocker is
            // lifted and a dialog opens; they do not hold after a switch.
            continue;
        }
        EXPECT_EQ(GameManager::getInstance()->currentScreenId, c.screen);
        EXPECT_EQ(blocker(), nullptr);
        ASSERT_NE(openDialog(), nullptr);
        EXPECT_EQ(openDialog()->getName(), "DialogEnd");
        EXPECT_EQ(openDialog()->findDescendantByName("btnRetry")->isVisible(),
                  c.lead == kDialogWithRetry);
        EXPECT_EQ(layer->retryFromEnd, c.lead == kDialogWithRetry);
        EXPECT_EQ(layer->endRollPending, c.follower == 6) << "the credits are due";
    }
}

// Each part picks an ending in set 4 and reads what was posted. Choice 0 names a special group and
// choice 1 does not. A gauge of 40 clears and one of 80 flames, both well away from the limit of
// 60.
TEST_F(ReplyBarTest, EndingsPostTheirTmeets) {
    // Cleared with a special group: the group and the timeline badge (the header,
    // refreshed after it, shows the back badge at once).
    stage(3, 40);
    pick(4, 0);
    // Group 0 has three tmeets, but the choice's special_count of 2 stops after the second.
    EXPECT_EQ(timeline(), (Strings{tmeetNo(3, 4, 0, 0), tmeetNo(3, 4, 0, 1)}));
    EXPECT_TRUE(key(saveKey::kTimelineBadge));

    // Cleared without one: nothing posted, the badge left alone.
    freshStore();
    stage(3, 40);
    pick(4, 1);
    EXPECT_EQ(timeline(), Strings{});
    EXPECT_FALSE(key(saveKey::kTimelineBadge));

    freshStore();
    // Flamed: every mob reaction in order, not the special group.
    stage(3, 80);
    pick(4, 0);
    // Class 6 marks the mob reactions, as opposed to class 4 for a special group; the choice names
    // a group here too, yet it is not used.
    EXPECT_EQ(timeline(), (Strings{tmeetNo(3, 6, 0, 0), tmeetNo(3, 6, 0, 1)}));
    EXPECT_TRUE(key(saveKey::kTimelineBadge));
    EXPECT_TRUE(key(saveKey::kHeaderBackBadge));

    // Follower 7 flamed: its special group instead.
    freshStore();
    stage(7, 80);
    pick(4, 0);
    EXPECT_EQ(timeline(), (Strings{tmeetNo(7, 4, 0, 0), tmeetNo(7, 4, 0, 1)}));

    // The mail follower cleared: blocked, with the closing row.
    freshStore();
    stage(6, 40, ScreenId::Mail);
    pick(4, 1);
    EXPECT_TRUE(key(saveKey::followerBlock(6)));
    // The closing notice must be the last row, after the player's own reply.
    auto* row = dynamic_cast<TlLayout*>(layer->listView->getItems().back());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getContentSize(), engine::Size(640, 70));
    EXPECT_EQ(row->getAnchorPoint(), Vec2(0.5f, 1));
    ASSERT_EQ(row->getChildrenCount(), 1u);
    auto* text = dynamic_cast<engine::Label*>(row->getChildren().front());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "今後、この方にメールを送ることはできません。");
    EXPECT_EQ(text->getName(), "closing") << "the row the mail screen shows when reopened";
    EXPECT_EQ(text->getColor(), engine::Color3B(140, 140, 140));
    EXPECT_EQ(text->getPosition(), Vec2(10, 5));
    // The scroll area grows with the added row but is never shorter than the view itself.
    EXPECT_FLOAT_EQ(layer->listView->getInnerContainerSize().height,
                    std::max(layer->listViewHeight, layer->listContentHeight));
}

// The notice needs three things together: followers 1 to 4 already flamed, follower 5 flaming now,
// at a gauge of 90, and follower 6 not yet released. The second and third cases each take away one
// of them.
TEST_F(ReplyBarTest, LastOfTheFiveFlamingsAnnouncesTheMailFollower) {
    const struct {
        bool fourFlamed, sixReleased, notice;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fourFlamed) + std::to_string(c.sixReleased));
        freshStore();
        for (int id = 1; id <= 4; ++id) {
            store->setBoolForKey(saveKey::followerFire(id), c.fourFlamed);
        }
        // freshStore() releases every follower, so this key has to be written after it.
        store->setBoolForKey(saveKey::followerRelease(6), c.sixReleased);
        stage(5, 90);
        pick(4, 0);
        EXPECT_EQ(key(saveKey::kFollowerMysteryNotice), c.notice);
    }
}

// Any pick from follower 1's set 3 releases follower 2; here it is the middle one. The release
// starts follower 2's conversation with one line, posts the first tmeet and brings in mob 13.
TEST_F(ReplyBarTest, PickFromTheUnlockingSetReleasesTheNextFollower) {
    store->setBoolForKey(saveKey::followerRelease(2), false);
    stage(1);
    pick(3, 1);
    EXPECT_TRUE(key(saveKey::followerRelease(2)));
    // The line belongs to follower 2's conversation although the pick was made in follower 1's.
    EXPECT_EQ(store->getIntegerForKey(saveKey::replyLineIndex(2), 0), 1);
    EXPECT_EQ(record::getClassId(store->getStringForKey(saveKey::replyLine(2, 0), "")),
              record::kClassBranchTmeet);
    EXPECT_EQ(timeline().front(), tmeetNo(2, 7, 0, 0)) << "follower 2's first tmeet";
    EXPECT_TRUE(key(saveKey::mobFollowerRelease(13)));

    // The store is kept from the first half, with only follower 3 locked again, to show that the
    // same set number in another conversation unlocks nobody.
    store->setBoolForKey(saveKey::followerRelease(3), false);
    stage(2);
    pick(3, 0);
    EXPECT_FALSE(key(saveKey::followerRelease(3))) << "set 3 unlocks only in follower 1's";
}

}  // namespace
