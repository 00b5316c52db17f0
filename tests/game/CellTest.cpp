// The tmeet cell as a node tree: layout and heights, the list it grows, its taps and
// the picture viewer, the conversation list's marks and the menu badge.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Image.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "game/CellRules.h"
#include "game/Common.h"
#include "game/GameManager.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"
#include "game/TlLayout.h"
#include "platform/RecordingHost.h"
#include "tests/support/GameFixture.h"
#include "tests/support/SmallBook.h"

namespace {

using engine::Label;
using engine::Node;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using lumora::test::numbered;
using lumora::test::tmeet;

// Long enough to wrap past the icon, so that the text decides the height of the cell. CellHeights
// checks that this holds before it uses its formula.
const std::string kLongText =
    "とても長い本文です。何行にもわたって折り返され、アイコンの高さを超えるまで続きます。"
    "さらにもう一文、念のために書き足して、三行目に届くようにしておきます。";

// The book for the node tests. Records under tmeet[0][0] are picked by position: 0 short, 1 long,
// 2 with links and counts, 3 retweeted, then the wide, narrow and tall pictures at 4, 5 and 6.
// Inserting a record in the middle would shift the cases that name these numbers.
ValueMap book() {
    ValueMap b;
    b["name"] = numbered("F", 7);
    b["id"] = numbered("f", 7);
    b["name_mob"] = numbered("M", 19);
    b["id_mob"] = numbered("m", 19);
    b["tmeet"] = ValueVector{ValueVector{ValueVector{
                                 tmeet("hi"),
                                 tmeet(kLongText),
                                 tmeet("@alice hi #tag", {{"rt", 12345}, {"fav", 7}}),
                                 tmeet("retweeted", {{"rt_tmeet", true}}),
                                 tmeet("wide", {{"image", "cell_wide.jpg"}}),
                                 tmeet("narrow", {{"image", "cell_narrow.jpg"}}),
                                 tmeet("tall", {{"image", "cell_tall.jpg"}}),
                             }},
                             ValueVector{ValueVector{tmeet("from two")}}};
    b["tmeet_mob"] = ValueVector{ValueVector{tmeet("mob says")}};
    // The first row is empty because no case here uses a branch message of character 1; characters
    // 2, 3 and 4 read rows 1, 2 and 3.
    b["branch_tmeet"] =
        ValueVector{ValueVector{}, ValueVector{tmeet("message")}, ValueVector{tmeet("message 3")},
                    ValueVector{tmeet("message 4")}};
    b["branch"] = ValueVector{ValueVector{
        ValueVector{tmeet("my reply", {{"choice", "c"}, {"reply_id", 0}, {"fire_flag", 0}})}}};
    b["special_tmeet"] = ValueVector{ValueVector{ValueVector{tmeet("thread", {{"detail_id", 0}})}}};
    b["end_tmeet_mob"] = ValueVector{ValueVector{tmeet("pile-on", {{"mob_id", 13}})}};
    b["first_tmeet"] = numbered("first ", 7);
    // numbered yields plain strings, so they are turned into records in place; the loop variable
    // must be a reference for the list itself to change.
    for (Value& first : b["first_tmeet"].asValueVector()) {
        first = tmeet(first.asString());
    }
    b["detail_tmeet"] = ValueVector{ValueVector{ValueVector{tmeet("reply", {{"mob_id", 14}})}}};
    // The second promotion lacks a url, for the tap that must open nothing and log the missing
    // field.
    b["tmeet_ad"] = ValueVector{tmeet("promotion", {{"url", "https://example.org/promo"}}),
                                tmeet("promotion without a link")};
    return b;
}

std::string entry(int cls, int chara, int branch = 0, int index = 0) {
    return record::build("03/14", chara, cls, branch, index, 1, 1767225600LL);
}

// Compares frame objects rather than names. A node that is null, not a sprite or without a frame
// counts as not showing it, so an unknown frame name can't match by accident of two nulls.
bool shows(const Node* node, const std::string& frame) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite != nullptr && sprite->getSpriteFrame() != nullptr &&
           sprite->getSpriteFrame() ==
               engine::SpriteFrameCache::getInstance().findSpriteFrame(frame);
}

// Touches are given in world coordinates, while a cell's parts are placed relative to their
// parents, and some are scaled.
Vec2 worldCentre(const Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
}

class CellTest : public lumora::test::GameFixture {
  protected:
    // The pictures are added after the base set-up has run, and for each test, so the cells find
    // them in the texture cache without reading image files.
    void SetUp() override {
        GameFixture::SetUp();
        addPicture("cell_wide.jpg", 800, 200);
        addPicture("cell_narrow.jpg", 300, 120);
        addPicture("cell_tall.jpg", 300, 600);
    }

    static void addPicture(const std::string& name, int width, int height) {
        engine::Image image;
        image.width = width;
        image.height = height;
        // Four bytes per pixel, all 255: an opaque white picture. The tests depend on its size,
        // not on its content.
        image.pixels.assign(static_cast<std::size_t>(width * height * 4), 255);
        engine::TextureCache::getInstance().addImage(image, "jpg/" + name);
    }

    // A running screen layer with the fixture book and a list view over the window.
    Common* stage(int screen, float listHeight = 300) {
        // Several tests call stage once per case, so the previous scene is dropped before a new
        // one is shown.
        director->reset();
        GameManager::getInstance()->currentScreenId = screen;
        auto scene = engine::Scene::create();
        layer = scene->addChild(std::make_unique<Common>());
        // Replaces the book loaded by the constructor, and has to happen before the first cell is
        // built, because cells take their records from it.
        layer->book = lumora::test::typed(book());
        auto list = engine::ui::ListView::create();
        list->setContentSize({640, listHeight});
        // The layer needs this pointer to grow the list as cells are built; the tag lets the list
        // be found as a child too.
        layer->listView = layer->addChild(std::move(list), 0, nodeTag::kListView);
        director->runWithScene(std::move(scene));
        return layer;
    }

    TlLayout* push(const std::string& e) {
        // The layer builds the cell and the list takes it over, so the returned pointer is good
        // while the row remains in the list.
        return layer->listView->pushBackCustomItem(layer->getTimeLineCell(e));
    }

    // The cell at the top of a list scrolled off its first position by two rows below.
    TlLayout* pushTapped(const std::string& e) {
        TlLayout* cell = push(e);
        // The rows below push the content past the 300-point view, so the inner container ends up
        // at a negative y that the tap tests can recognise when it is saved.
        push(entry(0, 1));
        push(entry(0, 1));
        return cell;
    }

    float innerY() const { return layer->listView->getInnerContainerPosition().y; }

    Common* layer = nullptr;
};

TEST_F(CellTest, TimelineCellLaysOutItsParts) {
    stage(ScreenId::TimeLine);
    const std::string e = entry(0, 1);
    TlLayout* cell = push(e);

    // Shorter than its icon: icon 100 + 10 + footer 28 + 10, then the separator (2).
    EXPECT_FLOAT_EQ(cell->cellHeight, 150);
    EXPECT_EQ(cell->getContentSize(), engine::Size(640, 150));
    EXPECT_EQ(cell->getAnchorPoint(), Vec2(0.5f, 1));
    EXPECT_EQ(cell->entry, e);
    EXPECT_EQ(cell->charaId, 1);
    EXPECT_EQ(cell->classId, 0);
    // The seconds are the last field of the packed entry, carried over to the cell unchanged.
    EXPECT_EQ(cell->postSeconds, 1767225600);
    EXPECT_FALSE(cell->hasPicture);

    Node* icon = cell->getChildByName("icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(shows(icon, "divizov_icon_01.png"));
    // The icon hangs from its top left corner, 10 points below the top edge: 150 - 10 = 140.
    EXPECT_EQ(icon->getPosition(), Vec2(10, 140));
    EXPECT_EQ(icon->getAnchorPoint(), Vec2(0, 1));
    auto* iconButton = icon->getChildByName<engine::ui::Button>("iconButton");
    ASSERT_NE(iconButton, nullptr);
    // The button is invisible but still takes touches. It is centred on the 100-point icon and
    // scaled to cover it.
    EXPECT_EQ(iconButton->getOpacity(), 0);
    EXPECT_EQ(iconButton->getPosition(), Vec2(50, 50));
    EXPECT_FLOAT_EQ(iconButton->getBoundingBox().size.width, 100);

    auto* name = cell->getChildByName<Label>("name");
    auto* handle = cell->getChildByName<Label>("handle");
    auto* date = cell->getChildByName<Label>("date");
    auto* text = cell->getChildByName<Label>("text");
    // Stops the test here if a label is missing, since the lines below dereference the four
    // pointers.
    ASSERT_TRUE(name && handle && date && text);
    EXPECT_EQ(name->getString(), "F1");
    EXPECT_EQ(handle->getString(), "f1");
    EXPECT_EQ(date->getString(), "03/14");
    EXPECT_EQ(text->getString(), "hi");
    const float nameY = 150 - name->getContentSize().height - 7;
    EXPECT_EQ(name->getPosition(), Vec2(120, nameY));
    // The handle follows the name with a gap of 5, counting the name's content width at 0.48. A
    // width of 100 would put it at 120 + 48 + 5 = 173.
    EXPECT_FLOAT_EQ(handle->getPositionX(), 120 + name->getContentSize().width * 0.48f + 5);
    EXPECT_FLOAT_EQ(handle->getPositionY(), nameY);
    EXPECT_EQ(handle->getColor(), cellRules::kGrey);
    // Anchored at its right edge, so the date stays 10 points from the side of the 640-point cell
    // however wide it is.
    EXPECT_EQ(date->getPosition(), Vec2(630, nameY));
    EXPECT_EQ(date->getAnchorPoint(), Vec2(1, 0));
    EXPECT_EQ(text->getPosition(), Vec2(120, nameY - text->getContentSize().height));

    Node* footer = cell->getChildByName("TmRtFav");
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->getPosition(), Vec2(320, 5));
    EXPECT_EQ(footer->getChildByName("rt"), nullptr) << "no counts in the record";
    EXPECT_EQ(cell->getChildByName("separator")->getPosition(), Vec2(320, 0));

    Node* highlight = cell->getChildByName("highlight");
    ASSERT_NE(highlight, nullptr);
    // The highlight lies at order 0 and the parts at 5, so a press tints the background without
    // covering text or icon.
    EXPECT_EQ(highlight->getLocalZOrder(), 0);
    EXPECT_EQ(highlight->getPosition(), Vec2(320, 0));
    EXPECT_EQ(highlight->getBoundingBox().size, engine::Size(640, 150));
    for (const char* part : {"icon", "name", "text", "TmRtFav", "separator"}) {
        EXPECT_EQ(cell->getChildByName(part)->getLocalZOrder(), 5) << part;
    }
}

TEST_F(CellTest, CellHeights) {
    struct Case {
        const char* what;
        std::string entry;
        int screen;
        float exact;         // 0: from the parts' sizes
        float pictureScale;  // 0: no picture
    };
    // On the conversation list a cell has no footer, so the fixed height is 150 - 28 = 122, and
    // pictures and long texts don't enlarge it. The retweet banner doesn't either while the
    // content is short: the parts move down inside the same 150 points.
    const Case cases[] = {
        {"short", entry(0, 1), ScreenId::TimeLine, 150, 0},
        {"short on the conversation list", entry(2, 2), ScreenId::Talk, 122, 0},
        {"retweeted", entry(0, 1, 0, 3), ScreenId::TimeLine, 150, 0},
        {"long", entry(0, 1, 0, 1), ScreenId::TimeLine, 0, 0},
        {"long on the conversation list (a preview)", entry(0, 1, 0, 1), ScreenId::Talk, 122, 0},
        {"picture 800 wide", entry(0, 1, 0, 4), ScreenId::TimeLine, 0, 0.5f},
        {"picture 300 wide", entry(0, 1, 0, 5), ScreenId::TimeLine, 0, 1},
        {"no picture on the conversation list", entry(0, 1, 0, 4), ScreenId::Talk, 122, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stage(c.screen, 900);
        TlLayout* cell = push(c.entry);
        // The banner takes 34 points at the top, which shifts the icon and the text down by as
        // much.
        const float R = cell->getChildByName("banner") ? 34 : 0;
        const float nameH = cell->getChildByName("name")->getContentSize().height;
        const float textH = cell->getChildByName("text")->getContentSize().height;
        auto* picture = cell->getChildByName<engine::ui::Button>("picture");
        EXPECT_EQ(picture != nullptr, c.pictureScale > 0);
        EXPECT_EQ(cell->hasPicture, c.pictureScale > 0);
        float content = R + nameH + 7 + textH;
        if (picture != nullptr) {
            EXPECT_FLOAT_EQ(picture->getScale(), c.pictureScale);
            // A picture counts at its scaled height: 800 x 200 at 0.5 adds 100 points, and 300 x
            // 120 at full size adds 120.
            content += picture->getContentSize().height * c.pictureScale;
            EXPECT_EQ(picture->getPosition(),
                      Vec2(120, cell->getChildByName("text")->getPositionY() -
                                    picture->getContentSize().height * c.pictureScale));
        }
        if (c.exact > 0) {
            EXPECT_FLOAT_EQ(cell->cellHeight, c.exact);
        } else {
            // The formula below holds only where text or picture sets the height. If fonts or
            // texts change so that the icon wins, this stops the case with a clear reason.
            ASSERT_GE(content, 120) << "a case taller than the icon";
            // Below the content come the footer (28), a margin (10) and the separator (2), 40
            // points together.
            EXPECT_FLOAT_EQ(cell->cellHeight, content + 28 + 10 + 2);
        }
        const float H = cell->cellHeight;
        EXPECT_EQ(cell->getContentSize().height, H);
        // With a banner and H = 150 the icon's top is at 150 - 10 - 34 = 106.
        EXPECT_EQ(cell->getChildByName("icon")->getPositionY(), H - 10 - R);
        if (R > 0) {
            Node* banner = cell->getChildByName("banner");
            EXPECT_TRUE(shows(banner, "rt.png"));
            EXPECT_EQ(banner->getPosition(), Vec2(75, H - 10));
            EXPECT_EQ(banner->getLocalZOrder(), 0);
        }
    }
}

TEST_F(CellTest, RowsGrowTheListByWholePointsAndWithoutAListOnlyTheHeight) {
    stage(ScreenId::TimeLine, 100);
    float listed = 0;
    for (int index : {1, 5, 4, 1}) {
        std::unique_ptr<TlLayout> cell = layer->getTimeLineCell(entry(0, 1, 0, index));
        const float total = listed + cell->cellHeight;
        // Building a cell already grows the list, before the row is added. The check therefore
        // comes ahead of pushBackCustomItem.
        EXPECT_FLOAT_EQ(layer->listContentHeight, total);
        EXPECT_FLOAT_EQ(layer->listView->getInnerContainerSize().height, total);
        // The rows above count in whole points: a total of 310.6 goes into the next sum as 310.
        // Adding up exact heights here would drift away from the list.
        listed = static_cast<float>(static_cast<int>(total));
        layer->listView->pushBackCustomItem(std::move(cell));
    }

    Common bare;
    bare.book = lumora::test::typed(book());
    // The cell is a temporary and is destroyed at the end of this statement, so its height is
    // copied out at once.
    const float h1 = bare.getTimeLineCell(entry(0, 1, 0, 1))->cellHeight;
    EXPECT_FLOAT_EQ(bare.listContentHeight, h1);
    const float h2 = bare.getTimeLineCell(entry(0, 1))->cellHeight;
    EXPECT_FLOAT_EQ(bare.listContentHeight, h2) << "no list view: no rows above";
}

TEST_F(CellTest, MobAndPromotionalCells) {
    stage(ScreenId::TimeLine);
    // Character 11 is the first mob and reads row 0 of tmeet_mob.
    TlLayout* mob = push(entry(1, 11));
    EXPECT_TRUE(shows(mob->getChildByName("icon"), "mobu_icon_11.png"));
    EXPECT_EQ(mob->getChildByName("icon")->getChildByName("iconButton"), nullptr);
    EXPECT_EQ(mob->getChildByName("highlight"), nullptr) << "a mob tmeet takes no tap";

    // The entry names character 1, but the record's mob_id of 13 decides the icon, the name and
    // the stored charaId. Unlike the plain mob cell, this one keeps its highlight.
    TlLayout* reaction = push(entry(6, 1));
    EXPECT_EQ(reaction->charaId, 13);
    EXPECT_TRUE(shows(reaction->getChildByName("icon"), "mobu_icon_13.png"));
    EXPECT_EQ(reaction->getChildByName<Label>("name")->getString(), "M13");
    EXPECT_EQ(reaction->getChildByName("icon")->getChildByName("iconButton"), nullptr);
    EXPECT_NE(reaction->getChildByName("highlight"), nullptr);

    TlLayout* promotion = push(entry(10, 1));
    EXPECT_TRUE(shows(promotion->getChildByName("icon"), "velkor_icon_01.png"));
    EXPECT_EQ(promotion->getChildByName("icon")->getChildByName("iconButton"), nullptr);
    for (const char* part : {"name", "handle", "date"}) {
        EXPECT_EQ(promotion->getChildByName(part), nullptr) << part;
    }
    Node* text = promotion->getChildByName("text");
    // Without a name row the text moves up to the top of the cell, 7 points below the edge, where
    // the name would otherwise be.
    EXPECT_EQ(text->getPosition(),
              Vec2(120, promotion->cellHeight - text->getContentSize().height - 7));

    TlLayout* first = push(entry(7, 2));
    EXPECT_TRUE(shows(first->getChildByName("icon")->getChildByName("firstMark"),
                      "divizov_icon_batch.png"));
}

TEST_F(CellTest, IconTaps) {
    struct Case {
        const char* what;
        std::string entry;
        int screen;
        bool tutorialEnd;
        int target;    // screen afterwards
        int follower;  // current follower afterwards
    };
    // A tap on the player's icon ends with follower 0, one on a follower's icon with that
    // follower's id. The last two cases keep the 5 set beforehand, which shows that nothing was
    // selected.
    const Case cases[] = {
        {"a follower opens their home", entry(0, 2), ScreenId::TimeLine, true, ScreenId::Home, 2},
        {"the player opens my page", entry(3, 1), ScreenId::Reply, true, ScreenId::MyPage, 0},
        {"not from the home screen", entry(0, 2), ScreenId::Home, true, ScreenId::Home, 5},
        {"nothing during the tutorial", entry(0, 2), ScreenId::TimeLine, false, ScreenId::TimeLine,
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        *GameManager::getInstance() = GameManager();
        // Differs from the ids the taps select, so an unchanged value can be told from a newly
        // written one.
        GameManager::getInstance()->currentFollowerId = 5;
        store->setBoolForKey(saveKey::kTutorialEnd, c.tutorialEnd);
        stage(c.screen);
        TlLayout* cell = pushTapped(c.entry);
        const float scrolled = innerY();
        // With an unscrolled list the saved position would be 0 and say little about whether the
        // real offset was read.
        ASSERT_LT(scrolled, 0) << "the list is scrolled";
        tap(cell->getChildByName("icon")->getChildByName("iconButton"));

        GameManager* gm = GameManager::getInstance();
        EXPECT_EQ(gm->currentScreenId, c.target);
        EXPECT_EQ(gm->currentFollowerId, c.follower);
        // Outside the tutorial the scroll position is saved even when the tap leads nowhere, as on
        // the home screen. During the tutorial the tap is ignored before that point, and the -1 of
        // a fresh GameManager remains.
        EXPECT_EQ(gm->savedTimelineScroll, c.tutorialEnd ? scrolled : -1.0f);
        if (c.target != c.screen) {
            EXPECT_EQ(gm->previousScreenId, c.screen);
        }
    }
}

TEST_F(CellTest, CellTaps) {
    struct Case {
        const char* what;
        std::string entry;
        int screen;
        int target;
        int follower;  // -1: unchanged
        bool lightsUp;
    };
    // The highlight lights up only for cells that lead somewhere. The plain tmeet and the mob
    // reply in a thread do have a highlight node, but it stays at opacity 0 while pressed.
    const Case cases[] = {
        {"a first tmeet opens the conversation", entry(7, 3), ScreenId::TimeLine, ScreenId::Reply,
         3, true},
        {"a row of the conversation list", entry(2, 2), ScreenId::Talk, ScreenId::Reply, 2, true},
        {"a detail tmeet from the home page", entry(4, 1), ScreenId::Home, ScreenId::Detail, -1,
         true},
        {"a plain tmeet", entry(0, 1), ScreenId::TimeLine, ScreenId::TimeLine, -1, false},
        {"a thread's mob reply without a thread", entry(9, 1), ScreenId::Detail, ScreenId::Detail,
         -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        *GameManager::getInstance() = GameManager();
        // Stands for no follower, so the cases that expect -1 show that the tap selected nobody.
        GameManager::getInstance()->currentFollowerId = -1;
        stage(c.screen);
        TlLayout* cell = pushTapped(c.entry);
        const float scrolled = innerY();
        Node* highlight = cell->getChildByName("highlight");
        ASSERT_NE(highlight, nullptr);

        const Vec2 at = worldCentre(highlight);
        // Press and release are sent separately because the highlight can be seen only in between:
        // opacity 30 while held, 0 afterwards.
        director->getTouchDispatcher().touchBegan(1, at);
        EXPECT_EQ(highlight->getOpacity(), c.lightsUp ? 30 : 0);
        director->getTouchDispatcher().touchEnded(1, at);
        EXPECT_EQ(highlight->getOpacity(), 0);

        GameManager* gm = GameManager::getInstance();
        // The position is saved for every case in the table, including the taps that open no other
        // screen.
        EXPECT_EQ(gm->savedTimelineScroll, scrolled);
        EXPECT_EQ(gm->currentScreenId, c.target);
        EXPECT_EQ(gm->currentFollowerId, c.follower);
        // Opening a conversation also remembers where the header's back button leads and puts the
        // follower on the conversation list.
        if (c.target == ScreenId::Reply) {
            EXPECT_EQ(gm->headerBackTarget, c.screen);
            EXPECT_TRUE(store->getBoolForKey(saveKey::followerAddTalklist(c.follower), false));
        }
        if (c.target != c.screen) {
            EXPECT_EQ(gm->previousScreenId, c.screen);
        }
        // The entry is handed over only when the tap moves to the detail screen. The case that
        // starts there must leave it empty.
        const bool toDetail = c.target == ScreenId::Detail && c.screen != ScreenId::Detail;
        EXPECT_EQ(gm->detailTmeetEntry, toDetail ? c.entry : "");
    }

    // A cancelled press turns the highlight off again.
    stage(ScreenId::TimeLine);
    Node* highlight = pushTapped(entry(7, 3))->getChildByName("highlight");
    director->getTouchDispatcher().touchBegan(1, worldCentre(highlight));
    // The finger is lifted far above the 300-point list, so the press ends outside the cell and
    // must not count as a tap.
    director->getTouchDispatcher().touchEnded(1, {320, 1130});
    EXPECT_EQ(highlight->getOpacity(), 0);
    EXPECT_EQ(GameManager::getInstance()->currentScreenId, ScreenId::TimeLine);
}

TEST_F(CellTest, PromotionalCellsOpenTheirLink) {
    stage(ScreenId::TimeLine);
    TlLayout* linked = push(entry(10, 1));
    TlLayout* unlinked = push(entry(10, 2));

    tap(linked->getChildByName("highlight"));
    // Taking the calls empties the record, so the check after the second tap sees only what that
    // tap caused.
    const std::vector<platform::RecordingHost::Call> calls = host->takeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "showOpenUrl");
    EXPECT_EQ(calls[0].args, std::vector<std::string>{"https://example.org/promo"});

    tap(unlinked->getChildByName("highlight"));
    EXPECT_TRUE(host->takeCalls().empty());
    // Character 2 maps to row 1, and the log names the missing field by its full path.
    EXPECT_TRUE(logged("no tmeet_ad[1].url"));
    EXPECT_EQ(GameManager::getInstance()->currentScreenId, ScreenId::TimeLine);
}

TEST_F(CellTest, PictureViewer) {
    // The cell shows a picture at most 400 points wide, hence 0.5 for the 800-point one. The
    // viewer takes the smaller fit: 640 / 800 = 0.8 for the wide picture, and for the tall one 900
    // / 600 = 1.5 rather than 640 / 300.
    struct Case {
        int index;
        float cellScale;
        float viewerScale;
    };
    // 800 x 200 fits the window width; 300 x 600 is tall and fits 900 points high.
    for (const Case& c : {Case{4, 0.5f, 0.8f}, Case{6, 1, 1.5f}}) {
        SCOPED_TRACE(c.index);
        store->setBoolForKey(saveKey::kTutorialEnd, true);  // the icon would open a profile
        stage(ScreenId::TimeLine, 900);
        TlLayout* cell = push(entry(0, 1, 0, c.index));
        auto* picture = cell->getChildByName<engine::ui::Button>("picture");
        ASSERT_NE(picture, nullptr);
        EXPECT_FLOAT_EQ(picture->getScale(), c.cellScale);

        auto& touches = director->getTouchDispatcher();
        touches.touchBegan(1, worldCentre(picture));
        // The picture darkens while it is held and gets its own colour back on release, also when
        // the viewer opens.
        EXPECT_EQ(picture->getColor(), engine::Color3B(200, 200, 200));
        touches.touchEnded(1, worldCentre(picture));
        EXPECT_EQ(picture->getColor(), engine::Color3B::WHITE);

        // The viewer is a child of the layer, not of the cell, so it can cover the whole 640 x
        // 1136 window above the list.
        auto* viewer = layer->getChildByTag<engine::ui::Layout>(nodeTag::kTouchBlocker);
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->getLocalZOrder(), 110);
        EXPECT_EQ(viewer->getContentSize(), engine::Size(640, 1136));
        // No time has passed yet: the viewer starts transparent with the picture at its cell
        // scale, then fades in and grows together.
        EXPECT_EQ(viewer->getOpacity(), 0);
        Node* shown = viewer->getChildByName("picture");
        EXPECT_FLOAT_EQ(shown->getScale(), c.cellScale);
        advance(0.2);
        EXPECT_EQ(viewer->getOpacity(), 255);
        EXPECT_FLOAT_EQ(shown->getScale(), c.viewerScale);
        // The picture rests 50 points above the middle of the window: 1136 / 2 + 50 = 618.
        EXPECT_EQ(shown->getPosition(), Vec2(320, 618));

        // The tutorial is over, so this tap would open the follower's home page if it got through.
        tap(cell->getChildByName("icon"));
        EXPECT_EQ(GameManager::getInstance()->currentScreenId, ScreenId::TimeLine)
            << "the viewer swallows taps on what lies under it";

        tap(viewer->getChildByName("close")->getChildByName("btnClose"));
        // The viewer fades out before it is removed, so it is looked for only after the animation
        // has had time to finish.
        advance(0.2);
        EXPECT_EQ(layer->getChildByTag(nodeTag::kTouchBlocker), nullptr);
    }
}

TEST_F(CellTest, LinksCountsAndTheConversationListPreview) {
    stage(ScreenId::TimeLine);
    TlLayout* cell = push(entry(0, 1, 0, 2));
    auto* text = cell->getChildByName<Label>("text");
    // Letters 0 to 5 are "@alice" and 10 to 13 are "#tag"; "hi" at 7 and 8 must keep the label's
    // own colour.
    const std::vector<int> links = {0, 1, 2, 3, 4, 5, 10, 11, 12, 13};
    for (int k = 0; k < text->getStringLength(); ++k) {
        const Label::Letter* letter = text->getLetter(k);
        if (letter == nullptr) {
            continue;  // the spaces
        }
        const bool link = std::find(links.begin(), links.end(), k) != links.end();
        // Compares both ways: a link letter without the link colour fails, and so does an ordinary
        // letter that has it.
        EXPECT_EQ(letter->ownColor && letter->color == cellRules::kLinkColor, link) << k;
    }
    Node* footer = cell->getChildByName("TmRtFav");
    auto* rt = footer->getChildByName<Label>("rt");
    auto* fav = footer->getChildByName<Label>("fav");
    ASSERT_TRUE(rt && fav);
    EXPECT_EQ(rt->getString(), "12345");
    EXPECT_EQ(rt->getPosition(), Vec2(160, 0));
    EXPECT_EQ(rt->getColor(), cellRules::kGrey);
    EXPECT_EQ(fav->getString(), "7");
    EXPECT_EQ(fav->getPosition(), Vec2(262, 0));

    stage(ScreenId::Talk);
    cell = push(entry(0, 1, 0, 2));
    // The text is short enough to be kept whole, but the preview still adds its dots.
    EXPECT_EQ(cell->getChildByName<Label>("text")->getString(), "@alice hi #tag...");
    EXPECT_EQ(cell->getChildByName("TmRtFav"), nullptr);
}

TEST_F(CellTest, ConversationListMarks) {
    // Follower 2 is flaming now and was cleared before. The large mark shows the first, the small
    // clear mark the second, and the small flame stays off because followerFire is not set.
    store->setBoolForKey(saveKey::followerFireNow(2), true);
    store->setBoolForKey(saveKey::followerClear(2), true);
    stage(ScreenId::Talk);
    TlLayout* cell = push(entry(2, 2));
    const float H = cell->cellHeight;
    const float nameY = cell->getChildByName("name")->getPositionY();
    Node* status = cell->getChildByName("statusMark");
    EXPECT_TRUE(shows(status, "mark_flaming.png"));
    EXPECT_EQ(status->getAnchorPoint(), Vec2(0.5f, 1));
    // Hung from its top edge a little above the middle: for a height of 122 that is 61 + 10 = 71.
    EXPECT_EQ(status->getPosition(), Vec2(600, H * 0.5f + 10));
    EXPECT_TRUE(shows(cell->getChildByName("clearMark"), "clear_on.png"));
    EXPECT_EQ(cell->getChildByName("clearMark")->getPosition(), Vec2(505, nameY + 5));
    EXPECT_TRUE(shows(cell->getChildByName("flameMark"), "flamingend_off.png"));
    EXPECT_EQ(cell->getChildByName("flameMark")->getPosition(), Vec2(535, nameY + 5));

    // The player owes follower 3 a reply.
    store->setBoolForKey(saveKey::followerRelease(3), true);
    store->setBoolForKey(saveKey::followerAddTalklist(3), true);
    // One line is stored and it comes from the follower, so the next move is the player's and the
    // badge appears.
    store->setIntegerForKey(saveKey::replyLineIndex(3), 1);
    store->setStringForKey(saveKey::replyLine(3, 0), entry(2, 3));
    status = push(entry(2, 3))->getChildByName("statusMark");
    EXPECT_TRUE(shows(status, cellRules::kBadgeFrame));
    // The badge is built from two sprites; the mark sits on the frame as its single child.
    ASSERT_EQ(status->getChildrenCount(), 1u);
    EXPECT_TRUE(shows(status->getChildren()[0], cellRules::kBadgeMarkFrame));
    EXPECT_EQ(status->getChildren()[0]->getPosition(), Vec2(20, 20));

    // Follower 4 has no keys set, so there is no status and no node for it at all.
    EXPECT_EQ(push(entry(2, 4))->getChildByName("statusMark"), nullptr);
}

TEST_F(CellTest, MenuBadge) {
    // A bare layer without a scene is enough, since the answer depends on the store alone.
    Common screen;
    const int id = 3;
    // Both keys must be true for a badge, and one true key from the blocking list is enough to
    // hide it. The loops below flip one key at a time to show that each counts.
    const std::vector<std::string> needed = {saveKey::followerRelease(id),
                                             saveKey::followerAddTalklist(id)};
    const std::vector<std::string> blocking = {
        saveKey::followerBlock(id), saveKey::followerClearNow(id), saveKey::followerFireNow(id)};
    auto reset = [&](int lastClass) {
        for (const std::string& key : store->allKeys()) {
            store->deleteValueForKey(key);
        }
        for (const std::string& key : needed) {
            store->setBoolForKey(key, true);
        }
        store->setIntegerForKey(saveKey::replyLineIndex(id), 2);
        store->setStringForKey(saveKey::replyLine(id, 0), entry(2, id));
        store->setStringForKey(saveKey::replyLine(id, 1), entry(lastClass, id));
    };
    reset(record::kClassBranchTmeet);
    EXPECT_TRUE(screen.isMenuBadge(id));
    EXPECT_FALSE(screen.isMenuBadge(id + 1));
    for (const std::string& key : needed) {
        // Resetting inside the loop undoes the previous change, so a failure points at exactly one
        // key.
        reset(record::kClassBranchTmeet);
        store->setBoolForKey(key, false);
        EXPECT_FALSE(screen.isMenuBadge(id)) << key;
    }
    for (const std::string& key : blocking) {
        reset(record::kClassBranchTmeet);
        store->setBoolForKey(key, true);
        EXPECT_FALSE(screen.isMenuBadge(id)) << key;
    }
    reset(record::kClassPlayerReply);
    EXPECT_FALSE(screen.isMenuBadge(id)) << "the player's reply is the last line";
    reset(record::kClassBranchTmeet);
    // The two lines are still stored, but an index of 0 says there are none; the index is what
    // counts.
    store->setIntegerForKey(saveKey::replyLineIndex(id), 0);
    EXPECT_FALSE(screen.isMenuBadge(id)) << "no reply lines";
}

TEST_F(CellTest, AMissingRecordBuildsAnEmptyCell) {
    stage(ScreenId::TimeLine);
    // Branch 5 doesn't exist for character 1. The list must still get a row, with an empty text
    // and the height of a short cell.
    TlLayout* cell = push(entry(0, 1, 5, 0));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getChildByName<Label>("text")->getString(), "");
    EXPECT_FLOAT_EQ(cell->cellHeight, 150);
    push(entry(0, 1, 5, 0));
    const std::vector<std::string> lines = takeLog();
    // Two cells were built from the same missing record, and the path is logged for the first of
    // them only.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.find("no tmeet[0][5][0]") != std::string::npos;
                            }),
              1);
}

}  // namespace
