// My page and the profile editor: the id check and the id field's refusal, the three
// switches and their effects, the buttons, and the save with its rebuild of my page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/NotificationCenter.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Widget.h"
#include "game/GameManager.h"
#include "game/SaveKeys.h"
#include "platform/Config.h"
#include "platform/HostCalls.h"
#include "screens/ScreenRegistry.h"
#include "screens/TmMyPageScene.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::Node;
using engine::ValueMap;
using Call = platform::RecordingHost::Call;
using Calls = std::vector<Call>;
using Ids = std::vector<int>;

constexpr const char* kRefusal = "IDは半角英数字で入力してください";

// Two entries of this book reach the host through the buttons: share.base is the text that
// btnTwitter and btnLine hand over, and app.PACKAGE_NAME ends up as the id in the address that
// btnReview opens.
ValueMap book() {
    return ValueMap{{"share", ValueMap{{"base", engine::Value("遊んでね #lumora")}}},
                    {"app", ValueMap{{"PACKAGE_NAME", engine::Value("org.example.lumora")}}}};
}

// Frames are compared by address, so the sprite must hold the very object that the cache returns
// for the name. The null test ahead of it keeps a sprite without a frame from matching a name
// whose lookup yields null.
bool showsFrame(const Node* node, const std::string& name) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite != nullptr && sprite->getSpriteFrame() != nullptr &&
           sprite->getSpriteFrame() ==
               engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
}

std::string textOf(const Node* node) {
    const auto* label = dynamic_cast<const engine::Label*>(node);
    return label != nullptr ? label->getString() : "?";
}

class MyPageTest : public lumora::test::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        registerScreens();
        useBook(book());
        platform::Config config = platform::Config::get();
        config.storeWebHost = "store.example.org";
        platform::Config::set(config);
        store->setBoolForKey(saveKey::kTutorialEnd, true);
        store->setStringForKey(saveKey::kUserName, "まどか");
        store->setStringForKey(saveKey::kUserId, "madoka_01");
        store->setIntegerForKey(saveKey::kUserIcon, 2);
    }
    void TearDown() override {
        // The observers count into a local variable of the test body, captured by reference, and
        // the center outlives the test. Removing them here also covers a test that an ASSERT ended
        // early; tests that added none pass through the same call.
        engine::NotificationCenter::getInstance().removeObserver(this, "profile_setting_end");
        GameFixture::TearDown();
    }

    // A fresh my page, entered from the timeline, as the only scene.
    TmMyPageScene* openMyPage() {
        director->reset();
        GameManager* gm = GameManager::getInstance();
        gm->currentScreenId = ScreenId::MyPage;
        gm->previousScreenId = ScreenId::TimeLine;
        director->runWithScene(TmMyPageScene::createScene());
        // Half a second lets the entrance run; the two calls after it then discard the sounds and
        // host calls it caused, so a test sees what its own taps produce.
        advance(0.5);
        takeSounds();
        host->takeCalls();
        return runningMyPage();
    }
    TmMyPageScene* runningMyPage() const {
        for (Node* child : director->getRunningScene()->getChildren()) {
            if (auto* layer = dynamic_cast<TmMyPageScene*>(child)) {
                return layer;
            }
        }
        return nullptr;
    }

    static std::vector<Node*> dialogs(const Common* layer) {
        std::vector<Node*> out;
        for (Node* child : layer->getChildren()) {
            if (child->getTag() == nodeTag::kDialog) {
                out.push_back(child);
            }
        }
        return out;
    }
    static std::string topDialog(const Common* layer) {
        const std::vector<Node*> open = dialogs(layer);
        return open.empty() ? "" : open.back()->getName();
    }
    // Searches by name rather than taking the topmost dialog, because the refusal dialog can lie
    // over the editor while its fields are still read. Null means that the editor is closed, which
    // the opening's test uses as its check.
    static Node* editorBg(const Common* layer) {
        for (Node* dialog : dialogs(layer)) {
            if (dialog->getName() == "ProfileLayer") {
                return dialog->getChildByName("bg");
            }
        }
        return nullptr;
    }
    // Tag 0 is the name field and tag 1 the id field. Null when the editor is closed or has no
    // edit box with that tag.
    static engine::ui::EditBox* field(const Common* layer, int tag) {
        Node* bg = editorBg(layer);
        return bg != nullptr ? bg->getChildByTag<engine::ui::EditBox>(tag) : nullptr;
    }
    // The text shown by the topmost dialog's panel ("" when it shows none).
    static std::string topDialogText(const Common* layer) {
        const std::vector<Node*> open = dialogs(layer);
        if (open.empty()) {
            return "";
        }
        Node* panel = open.back()->findDescendantByName("spriteDialog");
        for (Node* child : panel != nullptr ? panel->getChildren() : std::vector<Node*>{}) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) {
                return label->getString();
            }
        }
        return "";
    }
    // Types text into the field and presses Return.
    static void enter(Common* layer, int tag, const std::string& text) {
        // setText stands for the typing; the direct call of editBoxReturn plays the Return key and
        // sets off the layer's check. The ASSERT leaves this helper but not the calling test,
        // which goes on with a recorded failure.
        engine::ui::EditBox* box = field(layer, tag);
        ASSERT_NE(box, nullptr) << "field " << tag;
        box->setText(text);
        layer->editBoxReturn(box);
    }
    // Follows a path of child names separated by slashes. For "a/b" the first pass takes "a" and
    // sets from to 2; the second finds no slash, takes the rest, "b", and sets from to 4, past the
    // size of 3, which ends the loop. A null root or a missing step ends it too, and the ASSERT
    // names the path.
    void press(Node* root, const std::string& path) {
        Node* node = root;
        std::size_t from = 0;
        while (node != nullptr && from <= path.size()) {
            const std::size_t slash = path.find('/', from);
            node = node->getChildByName(path.substr(from, slash - from));
            from = slash == std::string::npos ? path.size() + 1 : slash + 1;
        }
        ASSERT_NE(node, nullptr) << path;
        tap(node);
    }
    static engine::ui::Widget* sw(const Common* layer, const char* name) {
        Node* sounds = layer->screenRoot->getChildByName("layoutSounds");
        return sounds->getChildByName<engine::ui::Widget>(name);
    }
};

TEST_F(MyPageTest, IdAlphabetCheck) {
    // Letters, digits, '-' and '_' pass, and one character is enough. The refused rows cover the
    // near misses: an empty text, a space, a letter with an accent, a full-width letter that looks
    // like an ASCII one, and a newline at the end, which a pattern closed with $ may let through.
    struct Case {
        const char* text;
        bool valid;
    } const cases[] = {
        {"homu_homu", true}, {"abc-XYZ_09", true}, {"-", true},          {"", false},
        {"ab c", false},     {"abé", false},       {"ａbc", false},      {"ほむ", false},
        {"abc\n", false},    {"a@b", false},       {"1234567890", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Common::checkTextValidate(c.text), c.valid) << "\"" << c.text << "\"";
    }
}

TEST_F(MyPageTest, TheIdFieldRefusesTextOutsideTheAlphabetKeepsItAndTheSaveKeepsThePreviousId) {
    // The refused rows have to come first: they expect madoka_01 in the store, and the save of the
    // first accepted row replaces it with homu-9_x. The last row is ten characters long, the
    // field's maximum.
    struct Case {
        const char* text;
        bool accepted;
    } const cases[] = {
        {"ab c", false},      // a space
        {"mado€", false},     // non-ASCII
        {"ｍａｄｏ", false},  // full-width letters
        {"", false},          // empty
        {"homu-9_x", true},  {"abc0123456", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TmMyPageScene* page = openMyPage();
        ASSERT_NE(page, nullptr);
        page->createProfilePage(true);
        advance(0.5);
        enter(page, 1, c.text);
        advance(0.5);
        if (c.accepted) {
            EXPECT_EQ(page->profileEditId, c.text);
            EXPECT_EQ(topDialog(page), "ProfileLayer");
            EXPECT_EQ(field(page, 1)->getText(), c.text);
        } else {
            // The box and the pending id part ways here: the box shows the refused text, while
            // profileEditId still holds the stored id, and that is what the save below writes.
            EXPECT_EQ(page->profileEditId, "madoka_01");
            EXPECT_EQ(field(page, 1)->getText(), c.text) << "the refused id stays to be corrected";
            EXPECT_EQ(topDialog(page), "DialogNormal");
            EXPECT_EQ(topDialogText(page), kRefusal);
            EXPECT_TRUE(logged("半角じゃない！"));
        }
        takeLog();
        press(editorBg(page), "btnOk");
        // Read before any time passes: the save writes on the tap, not after the editor has faded
        // out.
        EXPECT_EQ(store->getStringForKey(saveKey::kUserId, ""), c.accepted ? c.text : "madoka_01");
        advance(0.5);
    }
}

TEST_F(MyPageTest, TheMusicSwitchStopsTheMusicAtOnceAndStartsTheScreensMusic) {
    TmMyPageScene* page = openMyPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(audio->isBackgroundMusicPlaying());
    engine::ui::Widget* bgm = sw(page, "btnBgm");
    EXPECT_TRUE(bgm->isBright());

    tap(bgm);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // The default is the opposite of the expected value, here and when the switch goes back on, so
    // a key that was never written fails the test.
    EXPECT_FALSE(store->getBoolForKey(saveKey::kBgmOn, true));
    EXPECT_FALSE(bgm->isBright());
    EXPECT_EQ(takeSounds().effects, Ids{20});

    tap(bgm);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(store->getBoolForKey(saveKey::kBgmOn, false));
    EXPECT_TRUE(bgm->isBright());
    // Taken once and kept, because takeSounds empties the record: a second call for the music
    // would find nothing.
    const Played played = takeSounds();
    EXPECT_EQ(played.effects, Ids{20});
    EXPECT_EQ(played.music, Ids{2});
}

TEST_F(MyPageTest, TheEffectAndNoticeSwitchesChangeOnlyTheirKeyBrightnessAndLabel) {
    const struct {
        const char* button;
        const char* key;
    } cases[] = {{"btnSe", saveKey::kSeOn}, {"btnNotice", saveKey::kNoticeOn}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Both keys are turned on before the one under test is turned off, so the previous row's
        // outcome does not carry over and the page opens with a single one of the two switches
        // dark.
        store->setBoolForKey(saveKey::kSeOn, true);
        store->setBoolForKey(saveKey::kNoticeOn, true);
        store->setBoolForKey(c.key, false);
        TmMyPageScene* page = openMyPage();
        engine::ui::Widget* button = sw(page, c.button);
        // The state is told in words too, not only by the greyed tile.
        auto said = [&] {
            auto* label = dynamic_cast<engine::Label*>(
                button->getChildByName("switchState")->getChildByName("labelState"));
            return label != nullptr ? label->getString() : std::string("(none)");
        };
        EXPECT_FALSE(button->isBright());
        EXPECT_EQ(said(), "OFF");

        tap(button);
        EXPECT_TRUE(store->getBoolForKey(c.key, false));
        EXPECT_TRUE(button->isBright());
        EXPECT_EQ(said(), "ON");
        tap(button);
        EXPECT_FALSE(store->getBoolForKey(c.key, true));
        EXPECT_FALSE(button->isBright());
        EXPECT_EQ(said(), "OFF");

        EXPECT_TRUE(audio->isBackgroundMusicPlaying());
        EXPECT_TRUE(takeSounds().music.empty());
        EXPECT_TRUE(host->takeCalls().empty());
        EXPECT_TRUE(sw(page, "btnBgm")->isBright());
    }
}

TEST_F(MyPageTest, ThePageShowsTheStoredProfile) {
    TmMyPageScene* page = openMyPage();
    Node* layout = page->screenRoot;
    Node* icon = layout->getChildByName("userIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(showsFrame(icon, "myicon_big_02.png"));
    EXPECT_FLOAT_EQ(icon->getPositionX(), 50);
    EXPECT_FLOAT_EQ(icon->getPositionY(), layout->getContentSize().height - 220);
    Node* name = layout->getChildByName("userName");
    EXPECT_EQ(textOf(name), "まどか");
    EXPECT_FLOAT_EQ(name->getPositionY(),
                    icon->getPositionY() - icon->getContentSize().height * 0.5f - 50);
    Node* id = layout->getChildByName("userId");
    EXPECT_EQ(textOf(id), "@madoka_01");
    // The id follows the width of the name, counted at 0.66, with a gap of 10: a name 150 wide
    // puts it at x = 50 + 99 + 10 = 159. A longer name therefore pushes the id to the right.
    EXPECT_FLOAT_EQ(id->getPositionX(), 50 + name->getContentSize().width * 0.66f + 10);
    EXPECT_FLOAT_EQ(id->getPositionY(), name->getPositionY() + 7);
}

TEST_F(MyPageTest, AStoredIconOutsideTheSixIsReportedAndTheFirstShown) {
    store->setIntegerForKey(saveKey::kUserIcon, 9);
    TmMyPageScene* page = openMyPage();
    EXPECT_TRUE(showsFrame(page->screenRoot->getChildByName("userIcon"), "myicon_big_01.png"));
    EXPECT_TRUE(logged("user_icon 9 is outside 1..6"));
}

TEST_F(MyPageTest, TheButtonsOpenTheirDialogsAndHostCalls) {
    const std::string shareText = "遊んでね #lumora";
    // An empty dialog name means that no dialog is open after the tap, and an empty list that the
    // host was not called. Both are compared for every row, so a button that opened a dialog and
    // also called the host would fail.
    const struct {
        const char* button;
        const char* dialog;
        Calls calls;
    } cases[] = {
        {"btnHowTo", "DialogHelp", {}},
        {"btnProfile", "ProfileLayer", {}},
        {"btnCredit", "DialogCredit", {}},
        {"btnInquiry", "DialogUserReport", {}},
        {"btnTwitter",
         "",
         {{"showShareDialog", {shareText, ext::AppShare::packageForTarget(0), "shareimg.jpg"}}}},
        {"btnLine",
         "",
         {{"showShareDialog", {shareText, ext::AppShare::packageForTarget(2), "shareimg.jpg"}}}},
        {"btnReview",
         "",
         {{"showOpenUrl", {"https://store.example.org/store/apps/details?id=org.example.lumora"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        TmMyPageScene* page = openMyPage();
        press(page->screenRoot, c.button);
        EXPECT_EQ(takeSounds().effects, Ids{20});
        EXPECT_EQ(topDialog(page), c.dialog);
        EXPECT_EQ(host->takeCalls(), c.calls);
        EXPECT_TRUE(errors().empty());
    }
}

TEST_F(MyPageTest, ShareWithoutTheBookTextIsReportedAndSharesNothing) {
    useBook(ValueMap{});
    TmMyPageScene* page = openMyPage();
    press(page->screenRoot, "btnTwitter");
    EXPECT_TRUE(host->takeCalls().empty());
    EXPECT_TRUE(logged("share.base is missing"));
}

TEST_F(MyPageTest, TheSaveStoresTheProfileTellsTheOpeningAndRebuildsMyPage) {
    int posted = 0;
    engine::NotificationCenter::getInstance().addObserver(
        this, "profile_setting_end", [&posted](const engine::Value&) { ++posted; });
    TmMyPageScene* page = openMyPage();
    press(page->screenRoot, "btnProfile");
    advance(0.5);
    Node* bg = editorBg(page);
    ASSERT_NE(bg, nullptr);
    EXPECT_FALSE(bg->getChildByName("labelAlert")->isVisible());
    EXPECT_EQ(field(page, 0)->getText(), "まどか");
    EXPECT_EQ(field(page, 0)->getMaxLength(), 7);
    EXPECT_EQ(field(page, 1)->getText(), "madoka_01");
    EXPECT_EQ(field(page, 1)->getMaxLength(), 10);
    Node* frame = bg->getChildByName("iconFrame");
    // Button names count from 0 and stored icons from 1: the stored icon 2 puts the frame on
    // btnIcon01, and btnIcon04 below is saved as 5 and shown as myicon_big_05.png.
    EXPECT_EQ(frame->getPosition(), bg->getChildByName("btnIcon01")->getPosition());

    enter(page, 0, "ほむら");
    enter(page, 1, "homura_x");
    takeSounds();
    press(bg, "btnIcon04");
    EXPECT_EQ(takeSounds().effects, Ids{20});
    EXPECT_EQ(frame->getPosition(), bg->getChildByName("btnIcon04")->getPosition());
    EXPECT_EQ(store->getStringForKey(saveKey::kUserName, ""), "まどか");  // not before the save
    // Clears whatever the edits reported, so the list compared below holds the save's own two
    // events.
    host->takeCalls();

    press(bg, "btnOk");
    EXPECT_EQ(takeSounds().effects, Ids{20});
    EXPECT_EQ(store->getStringForKey(saveKey::kUserName, ""), "ほむら");
    EXPECT_EQ(store->getStringForKey(saveKey::kUserId, ""), "homura_x");
    EXPECT_EQ(store->getIntegerForKey(saveKey::kUserIcon, 0), 5);
    // The order counts: the id is reported before the name. The new icon has no event.
    const Calls tracked{{"trackEvent", {"ユーザ情報", "変更", "ID:homura_x"}},
                        {"trackEvent", {"ユーザ情報", "変更", "名前:ほむら"}}};
    EXPECT_EQ(host->takeCalls(), tracked);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(GameManager::getInstance()->currentScreenId, ScreenId::MyPage);
    EXPECT_EQ(GameManager::getInstance()->previousScreenId, ScreenId::MyPage);

    advance(0.5);
    TmMyPageScene* rebuilt = runningMyPage();
    ASSERT_NE(rebuilt, nullptr);
    // The old pointer is compared but not followed, since its scene may be gone by now.
    EXPECT_NE(rebuilt, page);
    EXPECT_EQ(textOf(rebuilt->screenRoot->getChildByName("userName")), "ほむら");
    EXPECT_EQ(textOf(rebuilt->screenRoot->getChildByName("userId")), "@homura_x");
    EXPECT_TRUE(showsFrame(rebuilt->screenRoot->getChildByName("userIcon"), "myicon_big_05.png"));
    EXPECT_EQ(posted, 1);
}

TEST_F(MyPageTest, TheEditorOfTheOpeningKeepsItsAlertAndTheScreen) {
    int posted = 0;
    engine::NotificationCenter::getInstance().addObserver(
        this, "profile_setting_end", [&posted](const engine::Value&) { ++posted; });
    director->reset();
    GameManager::getInstance()->currentScreenId = ScreenId::Opening;
    GameManager::getInstance()->previousScreenId = ScreenId::Loading;
    auto scene = engine::Scene::create();
    // A bare Common layer plays the opening, which shows that the editor needs no my page around
    // it. The scene owns the layer and the director the scene, so layer and running are plain
    // pointers into them.
    Common* layer = scene->addChild(std::make_unique<Common>());
    director->runWithScene(std::move(scene));
    engine::Scene* running = director->getRunningScene();
    layer->createProfilePage(false);
    advance(0.5);
    Node* bg = editorBg(layer);
    ASSERT_NE(bg, nullptr);
    EXPECT_TRUE(bg->getChildByName("labelAlert")->isVisible());

    enter(layer, 0, "さやか");
    press(bg, "btnOk");
    press(bg, "btnOk");  // during the fade-out: no second save
    EXPECT_EQ(store->getStringForKey(saveKey::kUserName, ""), "さやか");
    EXPECT_EQ(posted, 1);
    advance(0.5);
    // The counterpart to the save on my page: the same scene runs on, the screen id stays, and the
    // editor is gone once the half second is over.
    EXPECT_EQ(director->getRunningScene(), running);
    EXPECT_EQ(GameManager::getInstance()->currentScreenId, ScreenId::Opening);
    EXPECT_EQ(editorBg(layer), nullptr);
}

}  // namespace
