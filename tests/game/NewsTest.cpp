// The news list and the news article: which rows the list shows and what each shows,
// the hint row's texts, a row's tap into its article, and an opened article counting as
// read for the news tab's badge.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "game/GameManager.h"
#include "game/GameRandom.h"
#include "game/SaveKeys.h"
#include "screens/ScreenRegistry.h"
#include "screens/TmNewsDetailScene.h"
#include "screens/TmNewsScene.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::Node;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

constexpr int kUserIcon = 3;

ValueMap book() {
    // Headline texts count from 1 while the list's indexes count from 0: follower n's headline
    // "news n" sits at news[n-1]. The hints use the same number in text and index.
    ValueVector news, hints;
    for (int i = 1; i <= 6; ++i) {
        news.emplace_back("news " + std::to_string(i));
    }
    for (int i = 0; i <= 3; ++i) {
        hints.emplace_back("hint " + std::to_string(i));
    }
    return ValueMap{{"news", news}, {"hints", hints}};
}

bool showsFrame(const Node* node, const std::string& name) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite != nullptr && sprite->getSpriteFrame() != nullptr &&
           sprite->getSpriteFrame() ==
               engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
}

std::string textOf(const Node* row) {
    const auto* label = dynamic_cast<const engine::Label*>(row->getChildByName("text"));
    return label != nullptr ? label->getString() : "?";
}

class NewsTest : public lumora::test::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        registerScreens();
        useBook(book());
        store->setBoolForKey(saveKey::kTutorialEnd, true);
        store->setIntegerForKey(saveKey::kUserIcon, kUserIcon);
    }

    void flame(const std::vector<int>& followers) {
        for (int f : followers) {
            store->setBoolForKey(saveKey::followerFire(f), true);
        }
    }

    // A fresh screen T (id screen, entered from the timeline) running as the only scene.
    template <class T>
    T* open(int screen, int newsId = 0) {
        director->reset();
        GameManager* gm = GameManager::getInstance();
        gm->currentScreenId = screen;
        gm->previousScreenId = ScreenId::TimeLine;
        // The article screen takes the id of its news from currentFollowerId, so it has to be in
        // place before createScene.
        gm->currentFollowerId = newsId;
        auto scene = T::createScene();
        // Found before the scene moves to the director. No time passes here, so tests see the
        // screen as built, and the pointer holds until the next open resets the director.
        T* layer = layerOf<T>(scene.get());
        director->runWithScene(std::move(scene));
        return layer;
    }

    // Searches direct children and gives null when none is a T. During a transition the running
    // scene is the transition itself, so the test of the row's tap lets it end before asking for
    // the article's layer.
    template <class T>
    static T* layerOf(Node* scene) {
        for (Node* child : scene->getChildren()) {
            if (auto* layer = dynamic_cast<T*>(child)) {
                return layer;
            }
        }
        return nullptr;
    }

    // The icon every row of news id shows.
    static std::string iconOf(int newsId) {
        if (newsId == 0) {
            return "hints_icon.png";
        }
        char name[48];
        // News 6 wears the stored user icon, here divizov_icon_my_03.png, while news 4 gives
        // divizov_icon_04.png. The longest of these names takes 23 bytes with its terminator, well
        // inside the 48.
        if (newsId == 6) {
            std::snprintf(name, sizeof name, "divizov_icon_my_%02d.png", kUserIcon);
        } else {
            std::snprintf(name, sizeof name, "divizov_icon_%02d.png", newsId);
        }
        return name;
    }
};

TEST_F(NewsTest, TheListShowsTheHintRowAndOneRowPerFlamedFollower) {
    const std::set<std::string> randomHints{"hint 0", "hint 1", "hint 2"};
    const std::set<std::string> mailHint{"hint 3"};
    // Rows come out by ascending id, whatever the order of flaming: {3, 1} gives 0, 1, 3. Row 0 is
    // the hint, drawn from the first three texts until followers 1 to 5 are all flamed, then fixed
    // to hint 3, and dropped once the normal end was seen. Follower 7 adds no row.
    const struct {
        const char* what;
        std::vector<int> flamed;
        bool normalEndSeen;  // the mail follower's normal-end dialog was dismissed
        std::vector<int> rows;
        std::set<std::string> hints;  // the texts the hint row can show
    } cases[] = {
        {"nothing flamed", {}, false, {0}, randomHints},
        {"some flamed", {3, 1}, false, {0, 1, 3}, randomHints},
        {"all but follower 5", {1, 2, 3, 4, 6}, false, {0, 1, 2, 3, 4, 6}, randomHints},
        {"followers 1 to 5", {1, 2, 3, 4, 5}, false, {0, 1, 2, 3, 4, 5}, mailHint},
        {"follower 7 has no article", {1, 2, 3, 4, 5, 7}, false, {0, 1, 2, 3, 4, 5}, mailHint},
        {"the mail's normal end was seen", {1, 2, 3, 4, 5, 6}, true, {1, 2, 3, 4, 5, 6}, {}},
        {"no hint, nothing flamed", {}, true, {}, {}},
    };
    // A fixed seed makes the random hints the same on every run, so the check of the texts seen
    // cannot fail now and then.
    gameRandom::seed(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The store lasts across the rows of the table and flame clears nothing, so the previous
        // row's flags are reset first.
        for (int f = 1; f <= 7; ++f) {
            store->setBoolForKey(saveKey::followerFire(f), false);
        }
        flame(c.flamed);
        store->setBoolForKey(saveKey::showNormalEndDialog(6), c.normalEndSeen);
        TmNewsScene* screen = open<TmNewsScene>(ScreenId::News);
        ASSERT_NE(screen, nullptr);

        const std::vector<Node*>& items = screen->listView->getItems();
        ASSERT_EQ(items.size(), c.rows.size());
        for (std::size_t k = 0; k < items.size(); ++k) {
            const int id = c.rows[k];
            SCOPED_TRACE("row " + std::to_string(k) + ", news " + std::to_string(id));
            EXPECT_TRUE(showsFrame(items[k]->getChildByName("icon"), iconOf(id)));
            if (id == 0) {
                EXPECT_EQ(c.hints.count(textOf(items[k])), 1u) << textOf(items[k]);
            } else {
                EXPECT_EQ(textOf(items[k]), "news " + std::to_string(id));
            }
            EXPECT_EQ(items[k]->getChildByName("tapArea") != nullptr, id != 0);
        }

        // Each hint row built draws its hint anew.
        if (!c.hints.empty()) {
            std::set<std::string> seen;
            // Sixty draws are plenty to meet all three texts: if they are equally likely, the
            // chance of missing one is about 3 * (2/3)^60, below one in a billion. Comparing whole
            // sets also catches a text that should not turn up.
            for (int n = 0; n < 60; ++n) {
                seen.insert(textOf(screen->getNewsCell(0).get()));
            }
            EXPECT_EQ(seen, c.hints);
        }
        EXPECT_EQ(errors(), std::vector<std::string>{});
    }
}

TEST_F(NewsTest, RowsFitTheWindowAndTheTapAreaCoversTheRow) {
    ValueMap b = book();
    ValueVector news = b["news"].asValueVector();
    news[1] = std::string(40, 'W') + " " + std::string(40, 'W');
    b["news"] = news;
    useBook(b);
    flame({2});
    TmNewsScene* screen = open<TmNewsScene>(ScreenId::News);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->listView->getItems().size(), 2u);
    Node* row = screen->listView->getItems()[1];
    EXPECT_EQ(row->getContentSize(), engine::Size(640, 130));

    const auto* text = dynamic_cast<const engine::Label*>(row->getChildByName("text"));
    ASSERT_NE(text, nullptr);
    EXPECT_GE(text->getStringNumLines(), 2) << "a long headline wraps";
    const engine::Rect textBox = text->getBoundingBox();
    EXPECT_FLOAT_EQ(textBox.getMinX(), 10);
    EXPECT_FLOAT_EQ(textBox.getMaxY(), 115);
    // Together the two bounds pin the wrap: the text's right edge must lie between 495 and 525.5,
    // since 640 - 115 is 525. The lower one catches a label that breaks much too early.
    EXPECT_LE(textBox.getMaxX(), 640 - 115 + 0.5f) << "the text stays clear of the icon";
    EXPECT_GT(textBox.getMaxX(), 640 - 115 - 30) << "and wraps only at that width";

    const engine::Rect icon = row->getChildByName("icon")->getBoundingBox();
    EXPECT_EQ(icon.getMaxX(), 630);
    EXPECT_EQ(icon.getMinY() + icon.size.height / 2, 65);

    const Node* tapArea = row->getChildByName("tapArea");
    ASSERT_NE(tapArea, nullptr);
    const engine::Rect area = tapArea->getBoundingBox();
    EXPECT_EQ(area.origin, Vec2(0, 0));
    EXPECT_EQ(area.size, engine::Size(640, 130));
    EXPECT_EQ(tapArea->getOpacity(), 0);
    EXPECT_EQ(tapArea->getColor(), engine::Color3B::BLACK);
}

TEST_F(NewsTest, AMissingHeadlineOrHintIsNamedAndTheRowStaysEmpty) {
    useBook(ValueMap{{"news", ValueVector{"news 1"}}, {"hints", ValueVector{"hint 0"}}});
    // With followers 1 to 5 flamed the hint row asks for hints[3], but the book has hints[0]
    // alone. Of the headlines just news[0] exists, so followers 2 to 5 lack theirs, and the log is
    // checked for the first and last of these, news[1] and news[4].
    flame({1, 2, 3, 4, 5});
    TmNewsScene* screen = open<TmNewsScene>(ScreenId::News);
    ASSERT_NE(screen, nullptr);
    const std::vector<Node*>& items = screen->listView->getItems();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(textOf(items[0]), "");
    EXPECT_EQ(textOf(items[1]), "news 1");
    EXPECT_EQ(textOf(items[2]), "");
    EXPECT_TRUE(logged("settings.plist has no text hints[3]"));
    EXPECT_TRUE(logged("settings.plist has no text news[1]"));
    EXPECT_TRUE(logged("settings.plist has no text news[4]"));

    // A hint that is not a text.
    useBook(ValueMap{{"hints", ValueVector{5, 5, 5}}});
    // Clearing follower 5 sends the hint row back to drawing among the first three hints. All
    // three are integers, so the message names hints[0] and counts the other two.
    store->setBoolForKey(saveKey::followerFire(5), false);
    takeLog();
    EXPECT_EQ(textOf(open<TmNewsScene>(ScreenId::News)->listView->getItems()[0]), "");
    EXPECT_TRUE(logged("settings.plist: hints[0] is not a string (found an integer) (and 2 more)"));
}

TEST_F(NewsTest, TappingARowOpensItsArticleAndTheHintRowTakesNoTap) {
    flame({2, 6});
    TmNewsScene* screen = open<TmNewsScene>(ScreenId::News);
    ASSERT_NE(screen, nullptr);
    const std::vector<Node*> items = screen->listView->getItems();
    ASSERT_EQ(items.size(), 3u);

    // The hint row has no tap area; one frame later the list must still be the running screen.
    tap(items[0]);
    advance(1.0 / 60);
    EXPECT_EQ(GameManager::getInstance()->currentScreenId, ScreenId::News);
    EXPECT_EQ(layerOf<TmNewsScene>(director->getRunningScene()), screen);

    // A press darkens the row; sliding off cancels it.
    Node* tapArea = items[2]->getChildByName("tapArea");
    const Vec2 centre = tapArea->convertToWorldSpace({0.5f, 0.5f});
    director->getTouchDispatcher().touchBegan(1, centre);
    EXPECT_EQ(tapArea->getOpacity(), 30);
    // The touch ends near the top of the 1136 high screen, away from the row: the darkening goes,
    // and the article does not open.
    director->getTouchDispatcher().touchEnded(1, {320, 1130});
    EXPECT_EQ(tapArea->getOpacity(), 0);
    EXPECT_EQ(GameManager::getInstance()->currentScreenId, ScreenId::News);

    tap(tapArea);
    EXPECT_EQ(tapArea->getOpacity(), 0);
    const GameManager* gm = GameManager::getInstance();
    // The ids change on the tap itself; the scene follows a frame later, first as the transition
    // and, once its 0.3 seconds are over, as the article.
    EXPECT_EQ(gm->currentScreenId, ScreenId::NewsDetail);
    EXPECT_EQ(gm->previousScreenId, ScreenId::News);
    EXPECT_EQ(gm->currentFollowerId, 6) << "the news id is handed over";
    advance(1.0 / 60);
    const auto* move = dynamic_cast<engine::TransitionMoveInR*>(director->getRunningScene());
    ASSERT_NE(move, nullptr) << "the article moves in from the right";
    EXPECT_FLOAT_EQ(move->getDuration(), 0.3f);

    advance(0.5);
    auto* article = layerOf<TmNewsDetailScene>(director->getRunningScene());
    ASSERT_NE(article, nullptr);
    EXPECT_TRUE(
        showsFrame(article->listView->getItems().at(0)->getChildByName("picture"), "news06.png"));
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(NewsTest, AnArticleShowsItsPictureAndCountsAsRead) {
    // Id 0, which no article row carries, falls back to the picture of news 6.
    const struct {
        int newsId;
        const char* picture;
    } cases[] = {{1, "news01.png"}, {4, "news04.png"}, {6, "news06.png"}, {0, "news06.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE("news " + std::to_string(c.newsId));
        TmNewsDetailScene* article = open<TmNewsDetailScene>(ScreenId::NewsDetail, c.newsId);
        ASSERT_NE(article, nullptr);
        // The read flag is set while the article is being opened, before any time has passed.
        EXPECT_TRUE(store->getBoolForKey(saveKey::followerShowNews(c.newsId), false));
        ASSERT_EQ(article->listView->getItems().size(), 1u);
        Node* row = article->listView->getItems()[0];
        Node* picture = row->getChildByName("picture");
        EXPECT_TRUE(showsFrame(picture, c.picture));
        EXPECT_EQ(picture->getBoundingBox().origin, Vec2(15, 15));
        // The picture starts 15 above the row's lower edge, and the same margin over it makes the
        // row 30 higher than the picture. The row's top edge then lies at 1136 - 116 = 1020.
        EXPECT_EQ(row->getContentSize(), engine::Size(640, picture->getContentSize().height + 30));
        EXPECT_EQ(row->convertToWorldSpace({0, row->getContentSize().height}).y, 1136 - 116)
            << "the article starts under the header";
        EXPECT_NE(article->getChildByTag(nodeTag::kHeader), nullptr);
        EXPECT_NE(article->getChildByTag(nodeTag::kFooter), nullptr);
    }
}

TEST_F(NewsTest, ReadingArticlesLowersTheNewsBadge) {
    flame({2, 4, 7});  // follower 7 has no article to read
    // The news tab's badge count as a fresh footer shows it ("" for none).
    const auto badge = [this](Common* layer) -> std::string {
        // "" means a tab without children, so no badge; "?" means a first child that does not hold
        // a single label, which then fails the comparison.
        const engine::ui::Button* tab = layer->footerTabs[2];
        if (tab == nullptr || tab->getChildrenCount() == 0) {
            return "";
        }
        const Node* disc = tab->getChildren().front();
        const auto* label = disc->getChildrenCount() == 1
                                ? dynamic_cast<const engine::Label*>(disc->getChildren().front())
                                : nullptr;
        return label != nullptr ? label->getString() : "?";
    };
    // The steps build on each other: of the unread articles 2 and 4, opening 2 leaves one, opening
    // it again changes nothing, and opening 4 leaves none, which removes the badge rather than
    // showing 0.
    const struct {
        int open;
        int countAfter;
        const char* badgeAfter;
    } steps[] = {{2, 1, "1"}, {2, 1, "1"}, {4, 0, ""}};
    EXPECT_EQ(badge(open<TmNewsScene>(ScreenId::News)), "2");
    for (const auto& s : steps) {
        SCOPED_TRACE("article " + std::to_string(s.open));
        Common* article = open<TmNewsDetailScene>(ScreenId::NewsDetail, s.open);
        ASSERT_NE(article, nullptr);
        // The count is read before the next open, which resets the director and with it the
        // article. The badge comes from a newly built list, whose footer reflects the new count.
        EXPECT_EQ(article->getNewsMenuBadgeCount(), s.countAfter);
        EXPECT_EQ(badge(open<TmNewsScene>(ScreenId::News)), s.badgeAfter);
    }
}

}  // namespace
