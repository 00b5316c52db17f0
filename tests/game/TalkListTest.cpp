// The conversation list: which followers get a row, which message the row shows, and
// the order of the rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/ListView.h"
#include "game/Common.h"
#include "game/GameManager.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"
#include "game/TlLayout.h"
#include "screens/TmTalkScene.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Seven followers share the same texts, so the tests can tell rows apart only by the packed lines,
// not by what they say.
ValueMap book() {
    ValueMap b;
    ValueVector names, ids, replies;
    for (int i = 1; i <= 7; ++i) {
        names.emplace_back("F" + std::to_string(i));
        ids.emplace_back("f" + std::to_string(i));
    }
    b["name"] = names;
    b["id"] = ids;
    // Index 0 of a branch tmeet line is "hello" and index 1 is "answer".
    const ValueVector messages{ValueMap{{"tmeet", "hello"}}, ValueMap{{"tmeet", "answer"}}};
    b["branch_tmeet"] = ValueVector(7, Value(messages));
    b["branch"] = ValueVector(
        7, Value(ValueVector{ValueVector{ValueMap{{"choice", "c"}, {"tmeet", "sent"}}}}));
    return b;
}

// Fixes the date, branch 0 and view flag 1, leaving follower, class, index and time to vary. These
// decide whether a line can supply a row and where the row stands.
std::string line(int f, int cls, int index, long long seconds) {
    return record::build("01/01", f, cls, 0, index, 1, seconds);
}

class TalkListTest : public lumora::test::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        useBook(book());
        store->setBoolForKey(saveKey::kTutorialEnd, true);
    }

    // Writes the lines from index 0 and then their number. The number bounds the conversation, so
    // an empty list leaves the follower with no messages whatever was stored before.
    void follower(int f, bool released, bool added, const std::vector<std::string>& lines) {
        store->setBoolForKey(saveKey::followerRelease(f), released);
        store->setBoolForKey(saveKey::followerAddTalklist(f), added);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            store->setStringForKey(saveKey::replyLine(f, static_cast<int>(i)), lines[i]);
        }
        store->setIntegerForKey(saveKey::replyLineIndex(f), static_cast<int>(lines.size()));
    }

    // Starts from a reset director and sets the screen id before the scene is built. The returned
    // layer belongs to the scene, which is handed to the director, so don't use the pointer after
    // another call to open().
    TmTalkScene* open() {
        director->reset();
        GameManager::getInstance()->currentScreenId = ScreenId::Talk;
        auto scene = TmTalkScene::createScene();
        TmTalkScene* layer = nullptr;
        for (engine::Node* child : scene->getChildren()) {
            // Keeps the first child of the right type; the result is null if there is none.
            layer = layer != nullptr ? layer : dynamic_cast<TmTalkScene*>(child);
        }
        director->runWithScene(std::move(scene));
        return layer;
    }

    // Reads the rows from the top. An item of another type becomes "?", so it fails the comparison
    // instead of vanishing from it.
    static std::vector<std::string> rows(const Common* layer) {
        std::vector<std::string> out;
        for (const engine::Node* item : layer->listView->getItems()) {
            const auto* row = dynamic_cast<const TlLayout*>(item);
            out.push_back(row != nullptr ? row->entry : "?");
        }
        return out;
    }
};

TEST_F(TalkListTest, ListsOpenedConversationsByTheirLatestMessage) {
    const std::string hello2 = line(2, record::kClassBranchTmeet, 0, 100);
    const std::string answer2 = line(2, record::kClassBranchTmeet, 1, 300);
    const std::string reply2 = line(2, record::kClassPlayerReply, 0, 400);
    follower(1, true, false, {line(1, record::kClassBranchTmeet, 0, 500)});  // not opened
    // The player's reply at 400 is the latest line, yet the row takes the answer at 300, as
    // replies don't count as messages.
    follower(2, true, true, {hello2, line(2, record::kClassPlayerReply, 0, 200), answer2, reply2});
    follower(3, false, true, {line(3, record::kClassBranchTmeet, 0, 600)});  // not released
    follower(4, true, true,
             {line(4, record::kClassPlayerReply, 0, 700),
              line(4, record::kClassSpecialTmeet, 0, 800)});  // no message
    // Released and opened, but with no lines there is nothing to show.
    follower(5, true, true, {});
    EXPECT_EQ(rows(open()), std::vector<std::string>{answer2})
        << "the newest message of follower 2, behind the player's waiting reply";
}

TEST_F(TalkListTest, RowsAreSortedNewestFirstAndEqualTimesNeverSwapWithEachOther) {
    // Ties follow from exchanging rows, not from a stable sort. For times 5, 5, 7 a stable sort
    // would give 3, 1, 2; exchanging the first row with the third gives 3, 2, 1. Replacing the
    // sort with a stable one would break this case.
    const struct {
        long long a, b, c;
        std::vector<int> order;  // follower ids from the top
    } cases[] = {
        {5, 5, 7, {3, 2, 1}},  // A moves behind B when it is swapped with the newer C
        {7, 5, 5, {1, 2, 3}},
        {5, 7, 5, {2, 1, 3}},
        {1, 2, 3, {3, 2, 1}},
    };
    for (const auto& c : cases) {
        const long long times[] = {c.a, c.b, c.c};
        for (int f = 1; f <= 3; ++f) {
            follower(f, true, true, {line(f, record::kClassBranchTmeet, 0, times[f - 1])});
        }
        std::vector<int> order;
        for (const std::string& row : rows(open())) {
            order.push_back(record::getCharaId(row));
        }
        EXPECT_EQ(order, c.order) << c.a << ", " << c.b << ", " << c.c;
    }
}

TEST_F(TalkListTest, TheScreenHasItsListHeaderAndFooter) {
    follower(1, true, true, {line(1, record::kClassBranchTmeet, 0, 5)});
    TmTalkScene* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getChildByTag(nodeTag::kListView), screen->listView);
    // The list sits at y 1020, and its height is 1020 - 75 = 945.
    EXPECT_EQ(screen->listView->getPosition(), engine::Vec2(0, 1136 - 116));
    EXPECT_FLOAT_EQ(screen->listView->getContentSize().height, 1136 - 116 - 75);
    EXPECT_NE(screen->getChildByTag(nodeTag::kHeader), nullptr);
    EXPECT_NE(screen->getChildByTag(nodeTag::kFooter), nullptr);

    follower(2, true, true, {line(2, record::kClassBranchTmeet, 0, 9)});
    // Follower 2 became listable after the screen opened. Adding to the old row would give three
    // rows, not two.
    screen->reloadTalkList();
    EXPECT_EQ(rows(screen).size(), 2u) << "a reload rebuilds the rows rather than adding";
}

}  // namespace
