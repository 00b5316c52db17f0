// The mail screen: the bubbles of the follower's mails and the player's replies, the
// unsent drafts of set 9 below the outcome threshold, the rows under an ended
// conversation and the dialog after the flaming.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "game/Common.h"
#include "game/GameManager.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"
#include "game/ScreenSwitch.h"
#include "game/TlLayout.h"
#include "screens/ScreenRegistry.h"
#include "screens/TmMailScene.h"
#include "tests/support/GameFixture.h"
#include "tests/support/SmallBook.h"

namespace {

using engine::Node;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using lumora::test::numbered;
using lumora::test::tmeet;

// Followers count from 1, so this one's texts sit at position 5 of the book's lists, which is how
// errors name them.
constexpr int kMail = 6;
constexpr float kWidth = 640;

// Every follower: mail 0 offers set 0; mail 1 offers set 1. Sets 0 to 9 hold one reply
// each, the text naming the set; set 9 is the drafts' set.
ValueMap book() {
    ValueMap b;
    b["name"] = numbered("F", 7);
    b["id"] = numbered("f", 7);
    b["profile"] = numbered("profile ", 7);
    b["gauge"] = ValueVector(7, Value(30.0));
    // A mail's branch_id decides which set of choices it opens, so the mail at index 1 leads to
    // "pick 1".
    const ValueVector mails{tmeet("hi", {{"branch_id", 0}}),
                            tmeet("a mail long enough to take two lines of the bubble for sure, "
                                  "since it goes on and on",
                                  {{"branch_id", 1}})};
    // Ten sets are needed although the mails open two of them, because a player's line is looked
    // up by its set number and the drafts belong to set 9.
    ValueVector sets;
    for (int s = 0; s <= 9; ++s) {
        sets.emplace_back(ValueVector{
            tmeet("reply " + std::to_string(s),
                  {{"choice", "pick " + std::to_string(s)}, {"reply_id", 1}, {"fire_flag", 0}})});
    }
    b["branch_tmeet"] = ValueVector(7, Value(mails));
    b["branch"] = ValueVector(7, Value(sets));
    ValueMap dialog;
    for (int kind = 0; kind <= 4; ++kind) {
        dialog["game_over0" + std::to_string(kind)] = "game over " + std::to_string(kind);
    }
    // Written after the loop so that it replaces the plain text of kind 2 with one that takes a
    // name.
    dialog["game_over02"] = "%s flamed";
    b["dialog"] = dialog;
    b["normal_end"] = numbered("the end ", 7);
    return b;
}

// The lines share one date and second, so their times cannot decide the order of the rows; the
// stored order does. The index picks a follower's mail, and set with index picks a player's reply.
std::string line(int cls, int set, int index) {
    return record::build("03/14", kMail, cls, set, index, 1, 1767200000LL);
}

// Searches depth first for a label with exactly this text, the node itself included, and returns
// it so that a test can also check its position. The result is nullptr when the text is not shown.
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

class MailTest : public lumora::test::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        registerScreens();
        useBook(book());
    }

    // The flags put the game past its tutorial with the follower released. With profileSeen true
    // the profile card stays closed and does not mix with the dialogs other tests look for. The
    // count, written last, bounds the conversation: lines left from a longer earlier call lie
    // beyond it.
    void conversation(const std::vector<std::string>& lines, bool profileSeen = true) {
        store->setBoolForKey(saveKey::kTutorialEnd, true);
        store->setBoolForKey(saveKey::followerRelease(kMail), true);
        store->setBoolForKey(saveKey::followerProfileDialog(kMail), profileSeen);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            store->setStringForKey(saveKey::replyLine(kMail, static_cast<int>(i)), lines[i]);
        }
        store->setIntegerForKey(saveKey::replyLineIndex(kMail), static_cast<int>(lines.size()));
    }

    // Switches to the mail screen as the footer's tab does and runs the frame that
    // enters it.
    TmMailScene* open() {
        screenSwitch::Switch change = screenSwitch::withPrevious(ScreenId::Mail);
        change.followerId = kMail;
        screenSwitch::switchTo(change);
        advance(1.0 / 60);
        for (Node* child : director->getRunningScene()->getChildren()) {
            if (auto* layer = dynamic_cast<TmMailScene*>(child)) {
                return layer;
            }
        }
        ADD_FAILURE() << "no mail screen is running";
        return nullptr;
    }

    static const TlLayout* row(const Common* layer, std::size_t i) {
        return dynamic_cast<const TlLayout*>(layer->listView->getItem(i));
    }
    // Counts dialogs, not labels: a dialog showing the text twice still adds one.
    static int dialogsShowing(const Common* layer, const std::string& text) {
        int n = 0;
        for (const Node* child : layer->getChildren()) {
            n += child->getTag() == nodeTag::kDialog && labelShowing(child, text) != nullptr;
        }
        return n;
    }
    static bool offers(const Common* layer, const char* label) {
        const Node* bar = layer->getChildByTag(nodeTag::kReplyBar);
        return bar != nullptr && labelShowing(bar, label) != nullptr;
    }
};

TEST_F(MailTest, TheFollowersMailsSitLeftUnderTheIconAndThePlayersRightInBlue) {
    // A null text means that the body's string is not compared. Each case is a conversation of one
    // line, so row 0 is the cell under test and the list's content height equals that cell's.
    const struct {
        const char* what;
        std::string line;
        const char* text;
        bool follower;
    } cases[] = {
        {"a short mail of the follower", line(record::kClassBranchTmeet, 0, 0), "hi", true},
        {"a long mail of the follower", line(record::kClassBranchTmeet, 0, 1), nullptr, true},
        {"the player's reply", line(record::kClassPlayerReply, 0, 0), "reply 0", false},
    };
    for (const auto& c : cases) {
        conversation({c.line});
        TmMailScene* screen = open();
        ASSERT_NE(screen, nullptr);
        const TlLayout* cell = row(screen, 0);
        ASSERT_NE(cell, nullptr) << c.what;
        EXPECT_EQ(cell->entry, c.line);
        EXPECT_EQ(cell->charaId, kMail);
        const Node* bubble = cell->getChildByName("bubble");
        const auto* body = dynamic_cast<const engine::Label*>(bubble->getChildByName("body"));
        const auto* caption = dynamic_cast<const engine::Label*>(cell->getChildByName("caption"));
        const auto* tail = dynamic_cast<const engine::Sprite*>(bubble->getChildByName("tail"));
        ASSERT_TRUE(body && caption && tail) << c.what;
        if (c.text != nullptr) {
            EXPECT_EQ(body->getString(), c.text);
        }
        EXPECT_EQ(caption->getString(), "03/14") << c.what;
        const float captionHeight = caption->getContentSize().height;
        // The body counts at 0.44 of its width, plus 20 points of padding. A body 100 wide gives w
        // = 64, and a player's bubble then starts at 640 - 94 = 546, leaving 30 points to the
        // right edge.
        const float w = 20 + body->getContentSize().width * 0.44f;
        const float h = body->getContentSize().height + 20;
        EXPECT_FLOAT_EQ(bubble->getPosition().y, captionHeight + 5) << c.what;
        const Node* icon = cell->getChildByName("icon");
        if (c.follower) {
            ASSERT_NE(icon, nullptr) << c.what;
            const engine::Size iconSize = icon->getContentSize();
            EXPECT_EQ(icon->getPosition(), engine::Vec2(15, captionHeight));
            EXPECT_FLOAT_EQ(bubble->getPosition().x, iconSize.width + 35) << c.what;
            EXPECT_EQ(caption->getPosition(), engine::Vec2(iconSize.width + 35, 0));
            EXPECT_EQ(tail->getAnchorPoint(), engine::Vec2(1, 0));
            EXPECT_EQ(body->getColor(), engine::Color3B::BLACK);
            // The taller of bubble and icon counts, so a short mail still leaves room for the
            // icon. With a bubble of 50, an icon of 80 and a caption of 20 the cell is 80 + 20 +
            // 25 = 125 high. A player's cell has no icon and uses the bubble alone.
            EXPECT_FLOAT_EQ(cell->cellHeight, std::max(h, iconSize.height) + captionHeight + 25)
                << c.what;
        } else {
            EXPECT_EQ(icon, nullptr);
            EXPECT_FLOAT_EQ(bubble->getPosition().x, kWidth - (w + 30));
            EXPECT_EQ(caption->getAnchorPoint(), engine::Vec2(1, 0));
            EXPECT_FLOAT_EQ(caption->getPosition().x, kWidth - 35);
            EXPECT_EQ(tail->getPosition(), engine::Vec2(w, 10));
            EXPECT_EQ(body->getColor(), engine::Color3B::WHITE);
            EXPECT_FLOAT_EQ(cell->cellHeight, h + captionHeight + 25);
        }
        EXPECT_FLOAT_EQ(cell->getContentSize().height, cell->cellHeight);
        EXPECT_FLOAT_EQ(screen->listContentHeight, cell->cellHeight);
    }
    EXPECT_TRUE(errors().empty());
}

// The last line is mail 1, whose branch_id is 1, so the bar offers "pick 1". The first mail's set
// has been answered by the line between them.
TEST_F(MailTest, TheRowsStackAndTheFollowersMailOffersItsChoiceSet) {
    const std::vector<std::string> lines{line(record::kClassBranchTmeet, 0, 0),
                                         line(record::kClassPlayerReply, 0, 0),
                                         line(record::kClassBranchTmeet, 0, 1)};
    conversation(lines);
    TmMailScene* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->listView->getItems().size(), 3u);
    float sum = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        sum += row(screen, i)->cellHeight;
    }
    EXPECT_FLOAT_EQ(screen->listContentHeight, sum);
    EXPECT_TRUE(offers(screen, "pick 1"));
    // The default is true, so a key that was not written would fail here; the store must hold
    // false.
    EXPECT_FALSE(store->getBoolForKey(saveKey::kMailNoticeBadge, true)) << "cleared on entry";
}

// Runs a whole exchange: mail 0 offers set 0, the panel is opened and its single choice tapped,
// and the pick and the answer join the stored lines, making three. The half second lets the panel
// open before its button is tapped. The undo takes both away again and leaves the mail.
TEST_F(MailTest, APickItsAnswerAndAnUndoAreShownAsBubbles) {
    conversation({line(record::kClassBranchTmeet, 0, 0)});
    TmMailScene* screen = open();
    ASSERT_NE(screen, nullptr);
    Node* panel = screen->getChildByTag(nodeTag::kReplyBar)->getChildByName("spriteChoice");
    ASSERT_NE(panel, nullptr);
    tap(panel->getChildByName("btnOpen"));
    advance(0.5);
    tap(panel->getChildByName("spriteBg")->getChildByName("btnChoice00"));
    advance(5);  // the effect lands, the wait runs out and the answer arrives
    const auto bubbles = [&] {
        std::size_t n = 0;
        for (const Node* item : screen->listView->getItems()) {
            n += item->getChildByName("bubble") != nullptr;
        }
        return n;
    };
    ASSERT_EQ(record::replyLineCount(*store, kMail), 3);
    EXPECT_EQ(screen->listView->getItems().size(), 3u);
    EXPECT_EQ(bubbles(), 3u) << "the mail, the pick and the answer";

    screen->retryFollowerReply(kMail);
    EXPECT_EQ(screen->listView->getItems().size(), 1u);
    EXPECT_EQ(bubbles(), 1u);
}

// The threshold itself counts as sent: 59 withholds the draft, 60 does not. Either way the draft
// has its row at position 1; what changes is its caption, badge and place.
TEST_F(MailTest, ADraftOfSetNineIsNotSentWhileTheGaugeIsBelowSixty) {
    const struct {
        float gauge;
        bool notSent;
    } cases[] = {{59, true}, {60, false}};
    for (const auto& c : cases) {
        conversation(
            {line(record::kClassBranchTmeet, 0, 0), line(record::kClassPlayerReply, 9, 0)});
        store->setFloatForKey(saveKey::followerFireGauge(kMail), c.gauge);
        TmMailScene* screen = open();
        ASSERT_NE(screen, nullptr);
        const TlLayout* cell = row(screen, 1);
        ASSERT_NE(cell, nullptr);
        const auto* caption = dynamic_cast<const engine::Label*>(cell->getChildByName("caption"));
        const Node* bubble = cell->getChildByName("bubble");
        const auto* body = dynamic_cast<const engine::Label*>(bubble->getChildByName("body"));
        ASSERT_TRUE(caption && body);
        const float w = 20 + body->getContentSize().width * 0.44f;
        const Node* badge = cell->getChildByName("notSent");
        EXPECT_EQ(caption->getString(), c.notSent ? "送信されませんでした" : "03/14")
            << "gauge " << c.gauge;
        EXPECT_EQ(badge != nullptr, c.notSent) << "gauge " << c.gauge;
        // An unsent bubble moves another 30 points left, which makes room for the badge at the
        // edge. With w = 64 it starts at 516, where a sent one starts at 546.
        EXPECT_FLOAT_EQ(bubble->getPosition().x, kWidth - (w + (c.notSent ? 60 : 30)))
            << "gauge " << c.gauge;
        if (badge != nullptr) {
            EXPECT_EQ(badge->getPosition(),
                      engine::Vec2(kWidth - 9, caption->getContentSize().height + 8));
            EXPECT_NE(badge->getChildByName("mark"), nullptr);
        }
    }
}

// The first visit shows the dialog and stores that it did, so the second shows none although the
// flaming flag is still set. The badge is raised again before each visit to show that clearing it
// does not depend on the dialog.
TEST_F(MailTest, AFlamedConversationShowsItsGameOverOnceAndClearsTheMailBadgeEachTime) {
    conversation({line(record::kClassBranchTmeet, 0, 0), line(record::kClassPlayerReply, 0, 0)});
    store->setBoolForKey(saveKey::followerFireNow(kMail), true);
    const int expected[] = {1, 0};
    for (int shown : expected) {
        store->setBoolForKey(saveKey::kMailNoticeBadge, true);
        TmMailScene* screen = open();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(dialogsShowing(screen, "game over 3"), shown);
        EXPECT_TRUE(store->getBoolForKey(saveKey::followerFireDialog(kMail), false));
        EXPECT_FALSE(store->getBoolForKey(saveKey::kMailNoticeBadge, true));
    }
}

// Clearing wins over flaming, as the second case shows. In the last case no row is added, so the
// last row is the player's reply and must hold neither the closing text nor the replay button.
TEST_F(MailTest, AnEndedConversationEndsInTheClosingRowOrTheReplayRow) {
    const struct {
        const char* what;
        bool clear, fire;
        bool closing, replay;
    } cases[] = {
        {"cleared", true, false, true, false},
        {"cleared and flamed", true, true, true, false},
        {"flamed", false, true, false, true},
        {"going on", false, false, false, false},
    };
    const std::vector<std::string> lines{line(record::kClassBranchTmeet, 0, 0),
                                         line(record::kClassPlayerReply, 0, 0)};
    for (const auto& c : cases) {
        conversation(lines);
        store->setBoolForKey(saveKey::followerClearNow(kMail), c.clear);
        store->setBoolForKey(saveKey::followerFireNow(kMail), c.fire);
        // Marks the game over as already seen, so its dialog does not open over the rows.
        store->setBoolForKey(saveKey::followerFireDialog(kMail), true);
        TmMailScene* screen = open();
        ASSERT_NE(screen, nullptr);
        const std::size_t rows = screen->listView->getItems().size();
        ASSERT_EQ(rows, lines.size() + (c.closing || c.replay)) << c.what;
        const TlLayout* last = row(screen, rows - 1);
        const float before = row(screen, 0)->cellHeight + row(screen, 1)->cellHeight;
        const engine::Label* closing =
            labelShowing(last, "今後、この方にメールを送ることはできません。");
        EXPECT_EQ(closing != nullptr, c.closing) << c.what;
        EXPECT_EQ(last->getChildByName("btnPlayback") != nullptr, c.replay) << c.what;
        // The height of the extra row alone: 70 for the closing text, 120 for the replay button, 0
        // when there is none.
        const float extra = c.closing ? 70 : (c.replay ? 120 : 0);
        EXPECT_FLOAT_EQ(screen->listContentHeight, before + extra) << c.what;
        if (closing != nullptr) {
            EXPECT_EQ(closing->getPosition(), engine::Vec2(10, 5));
        }
        if (c.replay) {
            // Empties the sound record, so that the effect compared next comes from the tap.
            takeSounds();
            tap(last->getChildByName("btnPlayback"));
            EXPECT_EQ(takeEffects(), std::vector<int>{20});
            EXPECT_EQ(GameManager::getInstance()->currentScreenId, ScreenId::FireEnding);
        }
    }
}

// The conversation is set up once, so the second visit sees what the first one stored. Calling
// conversation again with false in between would reset the flag.
TEST_F(MailTest, TheFirstVisitOpensTheFollowersProfileCard) {
    conversation({line(record::kClassBranchTmeet, 0, 0)}, false);
    EXPECT_EQ(dialogsShowing(open(), "profile 6"), 1);
    EXPECT_EQ(dialogsShowing(open(), "profile 6"), 0);
}

// The previous screen matters as much as the new one, because the home page's back arrow returns
// to Mail by that recorded id.
TEST_F(MailTest, TappingTheFollowersIconOpensItsHomePage) {
    conversation({line(record::kClassBranchTmeet, 0, 0)});
    TmMailScene* screen = open();
    ASSERT_NE(screen, nullptr);
    const Node* icon = row(screen, 0)->getChildByName("icon");
    ASSERT_NE(icon, nullptr);
    tap(icon->getChildByName("iconButton"));
    EXPECT_EQ(GameManager::getInstance()->currentScreenId, ScreenId::Home);
    EXPECT_EQ(GameManager::getInstance()->previousScreenId, ScreenId::Mail);
    EXPECT_EQ(GameManager::getInstance()->currentFollowerId, kMail);
}

// The follower has two mails, so index 7 points past the end. The row is still made, and at least
// one logged error must name the place, where [5] stands for follower 6. Other errors may be
// logged beside it.
TEST_F(MailTest, ALineWhoseRecordIsMissingGetsAnEmptyBubbleAndANamedError) {
    conversation({line(record::kClassBranchTmeet, 0, 7)});
    TmMailScene* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->listView->getItems().size(), 1u);
    bool named = false;
    for (const std::string& e : errors()) {
        named = named || e.find("branch_tmeet[5][7]") != std::string::npos;
    }
    EXPECT_TRUE(named);
}

}  // namespace
