// The dialog kit of the base layer, driven as a player would: every builder's dialog,
// its buttons pressed through the touch dispatcher, and what each press leads to.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "engine/base/FileUtils.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "engine/ui/WebView.h"
#include "game/Common.h"
#include "game/GameManager.h"
#include "game/SaveKeys.h"
#include "game/ScreenSwitch.h"
#include "game/Sounds.h"
#include "platform/Config.h"
#include "platform/RecordingHost.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::Node;
using engine::Vec2;

// Runs a bare Common layer in a scene of its own. Tests open dialogs by calling the layer
// directly, press buttons with simulated touches, move time forward by hand, and then read the
// effects, log lines and host calls that were recorded.
class DialogKitTest : public lumora::test::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto recording = std::make_unique<platform::RecordingHost>(30, "1.2.3");
        // The raw pointer is taken before the move, because install receives the ownership. It is
        // what tests later use to read the recorded calls.
        host = recording.get();
        platform::Host::install(std::move(recording));
        // Works on a copy of the current configuration, so the fields not set here keep their
        // values. The mail and credit tests compare against these two.
        platform::Config config = platform::Config::get();
        config.supportMail = "support@example.org";
        config.socialPageUrl = "https://social.example.org/lumora_game";
        platform::Config::set(config);

        auto scene = engine::Scene::create();
        // The scene owns the layer, so this pointer is valid only as long as that scene lives.
        layer = scene->addChild(std::make_unique<Common>());
        director->runWithScene(std::move(scene));
        advance(0.2);
        // Drops whatever starting the scene produced, so that a test sees only its own effects and
        // messages.
        takeEffects();
        takeLog();
    }
    void TearDown() override { GameFixture::TearDown(); }

    // The dialogs on the layer, bottom first.
    std::vector<Node*> dialogs() const {
        std::vector<Node*> out;
        for (Node* child : layer->getChildren()) {
            if (child->getTag() == nodeTag::kDialog) {
                out.push_back(child);
            }
        }
        return out;
    }
    // The name of the one dialog open ("" when none, "2 dialogs" when more).
    std::string openDialog() const {
        const std::vector<Node*> open = dialogs();
        if (open.size() > 1) {
            return std::to_string(open.size()) + " dialogs";
        }
        return open.empty() ? "" : open.front()->getName();
    }
    // Gives null when either level is missing, but the dialog itself must not be null.
    static Node* panelOf(Node* dialog) {
        Node* bg = dialog->getChildByName("bg");
        return bg != nullptr ? bg->getChildByName("spriteDialog") : nullptr;
    }

    // A tap at the world centre of the button name under root, as the player makes it.
    void press(Node* root, const std::string& name) {
        // The search starts at root, so a button of the same name in another dialog is not picked
        // up. A failed ASSERT leaves only this helper, and the calling test carries on.
        Node* button = root->findDescendantByName(name);
        ASSERT_NE(button, nullptr) << name;
        const engine::Size size = button->getContentSize();
        // The centre is computed in the button's own coordinates and then converted: a 100 by 40
        // button is touched at its local point (50, 20). Going through the dispatcher rather than
        // calling the button lets the normal touch routing decide who receives it.
        const Vec2 at = button->convertToWorldSpace({size.width / 2, size.height / 2});
        director->getTouchDispatcher().touchBegan(0, at);
        director->getTouchDispatcher().touchEnded(0, at);
    }
    // Presses name on the topmost dialog once its entrance has played.
    void pressOnTop(const std::string& name) {
        advance(0.5);
        const std::vector<Node*> open = dialogs();
        ASSERT_FALSE(open.empty()) << "no dialog to press " << name << " on";
        press(open.back(), name);
    }

    Common* layer = nullptr;
};

using Effects = std::vector<int>;

// Pairs a builder with the name its dialog must carry. The same name also gives the layout file,
// for example res/DialogHelp.csb.
struct Builder {
    const char* name;  // the layout file's root
    std::function<void(Common&)> open;
};

const Builder kBuilders[] = {
    {"DialogNormal", [](Common& c) { c.createNormalDialog("おしらせ", 23); }},
    {"DialogHelp", [](Common& c) { c.createHelpDialog(); }},
    {"DialogTutorial00", [](Common& c) { c.createTutorial00(); }},
    {"DialogTutorial01", [](Common& c) { c.createTutorial01(); }},
    {"DialogTmeetNotice", [](Common& c) { c.createTmeetNotice(); }},
    {"DialogNotMail", [](Common& c) { c.createNotMailDialog(); }},
    {"DialogCredit", [](Common& c) { c.createCreditDialog(); }},
    {"DialogUserReport", [](Common& c) { c.createUserReportDialog(); }},
    {"DialogProfile", [](Common& c) { c.createProfileDialog(1); }},
};

TEST_F(DialogKitTest, EveryBuilderEntersOneDialogAtTheDialogSlotWithItsShow) {
    store->setBoolForKey(saveKey::kTutorialEnd, true);  // a profile card only closes
    for (const Builder& b : kBuilders) {
        SCOPED_TRACE(b.name);
        b.open(*layer);
        ASSERT_EQ(openDialog(), b.name);
        Node* root = dialogs().front();
        EXPECT_EQ(root->getLocalZOrder(), nodeZ::kDialog);
        // With the anchor at the top left corner and the position at the window's full height, the
        // dialog hangs from the top left of the screen.
        EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 1));
        EXPECT_EQ(root->getPosition(), Vec2(0, director->getWinSize().height));
        EXPECT_NE(panelOf(root), nullptr);

        // The entrance animation is looked up by the invalid tag, that is, as an action that was
        // given no tag. The cast yields null if some other kind of action is found.
        auto* show = dynamic_cast<engine::LayoutTimeline*>(
            root->getActionByTag(engine::Action::kInvalidTag));
        ASSERT_NE(show, nullptr);
        const std::string file = "res/" + std::string(b.name) + ".csb";
        // The expected frames come from the layout document itself, so retiming the show animation
        // there does not break this test.
        const engine::LayoutRange* range =
            engine::LayoutLoader::loadDocument(file)->timeline.findRange("show");
        ASSERT_NE(range, nullptr);
        EXPECT_TRUE(show->isPlaying());
        EXPECT_FALSE(show->isLooping());
        EXPECT_EQ(show->getStartFrame(), range->start);
        EXPECT_EQ(show->getEndFrame(), range->end);

        // Closing: effect 22, a 0.1 s fade, then the dialog is gone. The two tutorial
        // steps that open more are checked on their own below.
        if (std::string(b.name) != "DialogTutorial00") {
            // Removes the effects of opening, leaving only those of the press to compare.
            takeEffects();
            pressOnTop("btnClose");
            EXPECT_EQ(takeEffects(), Effects{22});
            // 0.05 s is halfway through the 0.1 s fade. The next step brings the total to 0.15 s,
            // past its end.
            advance(0.05);
            EXPECT_EQ(openDialog(), b.name) << "still fading";
            advance(0.1);
            EXPECT_EQ(openDialog(), "");
        } else {
            // Removed directly rather than closed, since closing this one opens DialogTutorial01
            // and the next round expects a single dialog.
            root->removeFromParentAndCleanup(true);
        }
        EXPECT_EQ(errors(), std::vector<std::string>{});
    }
}

TEST_F(DialogKitTest, DialogsStackInTheOrderTheyOpen) {
    // Both are opened without any time passing between them, so the order rests on the calls
    // alone.
    layer->createNotMailDialog();
    layer->createCreditDialog();
    const std::vector<Node*> open = dialogs();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0]->getName(), "DialogNotMail");
    EXPECT_EQ(open[1]->getName(), "DialogCredit");
    pressOnTop("btnClose");
    advance(0.2);
    EXPECT_EQ(openDialog(), "DialogNotMail") << "the press reached the dialog on top only";
}

TEST_F(DialogKitTest, HelpPagesTurnOneAtATimeAndTheEndArrowsHide) {
    // A value left over from earlier use. Opening must set it back to 0, which the first check
    // below confirms.
    layer->helpPage = 3;
    layer->createHelpDialog();
    Node* root = dialogs().front();
    Node* panel = panelOf(root);
    Node* left = root->findDescendantByName("spriteLeft");
    Node* right = root->findDescendantByName("spriteRight");
    ASSERT_TRUE(panel && left && right);
    // Compares the page number, the pictures and the arrows together, so a page that changes
    // without its picture, or two pictures visible at once, is caught.
    auto check = [&](int page, bool leftShown, bool rightShown) {
        EXPECT_EQ(layer->helpPage, page);
        for (int p = 0; p <= 5; ++p) {
            char name[16];
            // Two digits are padded in, so page 5 looks for spriteHelp05. That is 12 characters
            // and a terminator, within the 16 available.
            std::snprintf(name, sizeof name, "spriteHelp%02d", p);
            EXPECT_EQ(panel->getChildByName(name)->isVisible(), p == page) << name;
        }
        EXPECT_EQ(left->isVisible(), leftShown);
        EXPECT_EQ(right->isVisible(), rightShown);
    };
    check(0, false, true);
    // Both arrows are expected under a common parent placed at the middle of the panel, which is
    // reached here through the left one.
    Node* pair = left->getParent();
    EXPECT_EQ(pair->getParent(), panel);
    EXPECT_EQ(pair->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(pair->getPosition(),
              Vec2(panel->getContentSize().width / 2, panel->getContentSize().height / 2));

    // Walks from page 0 up to 5, back down to 0 and one step forward again. Both ends are reached,
    // and each arrow is seen to come back after it was hidden. Finishing on page 1 matters too:
    // the reopening check below would prove nothing from page 0.
    const struct {
        const char* button;
        int page;
        bool leftShown, rightShown;
    } steps[] = {
        {"btnRight", 1, true, true}, {"btnRight", 2, true, true},  {"btnRight", 3, true, true},
        {"btnRight", 4, true, true}, {"btnRight", 5, true, false}, {"btnLeft", 4, true, true},
        {"btnLeft", 3, true, true},  {"btnLeft", 2, true, true},   {"btnLeft", 1, true, true},
        {"btnLeft", 0, false, true}, {"btnRight", 1, true, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.button) + " to page " + std::to_string(s.page));
        pressOnTop(s.button);
        check(s.page, s.leftShown, s.rightShown);
        EXPECT_EQ(takeEffects(), Effects{20});
    }

    pressOnTop("btnClose");
    advance(0.2);
    layer->createHelpDialog();
    EXPECT_EQ(layer->helpPage, 0) << "every opening starts on the first page";
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(DialogKitTest, NormalDialogOnTheCreditsRollLeadsToTheTimeline) {
    // The destructor clears the registration on every way out, including a failed ASSERT and the
    // early return, so later tests do not find this screen registered.
    struct Restore {
        ~Restore() { screenSwitch::registerScreen(ScreenId::TimeLine, nullptr); }
    } restore;
    // A plain Common takes the place of the timeline screen, which is why the cast further down
    // looks for that type.
    screenSwitch::registerScreen(ScreenId::TimeLine, &createScreenScene<Common>);

    for (int screen : {ScreenId::EndRoll, ScreenId::MyPage, ScreenId::Reply}) {
        SCOPED_TRACE("screen " + std::to_string(screen));
        GameManager::getInstance()->currentScreenId = screen;
        engine::Scene* before = director->getRunningScene();
        layer->createNormalDialog("ありがとうございました", 23);
        pressOnTop("btnClose");
        EXPECT_EQ(takeEffects(), Effects{22});
        // A single frame at 60 per second is enough for the change of screen to begin, while the
        // 0.5 s fade is still running.
        advance(1.0 / 60);
        if (screen == ScreenId::EndRoll) {
            EXPECT_EQ(GameManager::getInstance()->currentScreenId, ScreenId::TimeLine);
            // During the change the running scene is the transition itself, so its type and
            // duration can be read here.
            auto* fade = dynamic_cast<engine::TransitionFade*>(director->getRunningScene());
            ASSERT_NE(fade, nullptr);
            EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
            // Longer than the 0.5 s fade, so the running scene is now the new screen and no longer
            // the transition.
            advance(0.6);
            ASSERT_NE(director->getRunningScene()->getChildrenCount(), 0u);
            EXPECT_NE(dynamic_cast<Common*>(director->getRunningScene()->getChildren().front()),
                      nullptr)
                << "the timeline screen runs";
            return;  // the layer under test is gone with its scene
        }
        EXPECT_EQ(GameManager::getInstance()->currentScreenId, screen);
        EXPECT_EQ(director->getRunningScene(), before);
        advance(0.2);
        EXPECT_EQ(openDialog(), "") << "elsewhere it only closes";
    }
}

TEST_F(DialogKitTest, NormalDialogCentresItsMessageAboveThePanelCentre) {
    const std::string text = "一行目\n二行目の方が長いメッセージ";
    layer->createNormalDialog(text, 23);
    Node* panel = panelOf(dialogs().front());
    engine::Label* message = nullptr;
    // The panel holds other children as well, so the label is recognised by its exact text.
    for (Node* child : panel->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(child);
        if (label != nullptr && label->getString() == text) {
            message = label;
        }
    }
    ASSERT_NE(message, nullptr);
    const engine::Size size = panel->getContentSize();
    // Heights grow upwards, so adding 43 moves the text above the centre: in a panel 600 high it
    // sits at 343.
    EXPECT_EQ(message->getPosition(), Vec2(size.width * 0.5f, size.height * 0.5f + 43));
    EXPECT_EQ(message->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The requested size of 23 is reached by scaling, 23 / 50 = 0.46. The line height of 60 is the
    // value before scaling and comes to 27.6 on the panel.
    EXPECT_FLOAT_EQ(message->getScale(), 23 / 50.0f);
    EXPECT_FLOAT_EQ(message->getLineHeight(), 60);
    const std::vector<engine::TextLine>& lines = message->getLayout().lines;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_GT(lines[0].x, 0) << "the shorter line is centred";
    // Centred lines share a midpoint whatever their widths. Half a unit is allowed for rounding.
    EXPECT_NEAR(lines[0].x + lines[0].width / 2, lines[1].x + lines[1].width / 2, 0.5f);
}

TEST_F(DialogKitTest, FirstProfileCardLeadsThroughBothTutorialPagesUntilTheTutorialEnds) {
    layer->createProfileDialog(1);
    EXPECT_EQ(takeEffects(), Effects{24});
    // The card is marked as seen when it opens, before any button is pressed.
    EXPECT_TRUE(store->getBoolForKey(saveKey::followerProfileDialog(1), false));

    // Each row gives the dialog that must be open, the effects of closing it and the dialog that
    // must follow. An empty next means that none is left.
    const struct {
        const char* open;
        Effects onClose;
        const char* next;
    } chain[] = {
        {"DialogProfile", {20}, "DialogTutorial00"},
        {"DialogTutorial00", {22}, "DialogTutorial01"},
        {"DialogTutorial01", {22}, ""},
    };
    for (const auto& step : chain) {
        SCOPED_TRACE(step.open);
        ASSERT_EQ(openDialog(), step.open);
        pressOnTop("btnClose");
        EXPECT_EQ(takeEffects(), step.onClose);
        // Outlasts the 0.1 s fade, so the closed dialog is gone and only its successor can be
        // reported. If both were still there, openDialog would return "2 dialogs".
        advance(0.2);
        EXPECT_EQ(openDialog(), step.next);
    }

    // With the flag set, the close button gives effect 22 instead of the 20 seen on the first
    // card, and no tutorial page follows.
    store->setBoolForKey(saveKey::kTutorialEnd, true);
    layer->createProfileDialog(2);
    takeEffects();
    pressOnTop("btnClose");
    EXPECT_EQ(takeEffects(), Effects{22});
    advance(0.2);
    EXPECT_EQ(openDialog(), "") << "after the tutorial a card only closes";
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(DialogKitTest, ProfileCardShowsTheFollowersNamePortraitAndBookText) {
    const int id = 3;
    layer->createProfileDialog(id);
    Node* panel = panelOf(dialogs().front());
    const engine::Size size = panel->getContentSize();
    std::vector<engine::Sprite*> sprites;
    engine::Label* text = nullptr;
    // The text is read from the book instead of being repeated here. Follower 3 must have a
    // profile, because the optional is dereferenced without a check.
    const std::string expected = *layer->book->follower(id)->profile;
    for (Node* child : panel->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child);
            label && label->getString() == expected)
            text = label;
        // Sprites that carry a name are left out. The two unnamed ones are told apart only by
        // their order among the children: name plate first, portrait second.
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child);
            sprite && sprite->getName().empty())
            sprites.push_back(sprite);
    }
    ASSERT_EQ(sprites.size(), 2u) << "the name plate and the portrait";
    EXPECT_EQ(sprites[0]->getPosition(), Vec2(size.width * 0.5f, size.height - 30));
    EXPECT_EQ(sprites[0]->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The portrait is anchored at its top edge, so it hangs down from 70 below the panel's top
    // whatever its height. The name plate is centred on its own point, 30 below the top.
    EXPECT_EQ(sprites[1]->getPosition(), Vec2(size.width * 0.5f, size.height - 70));
    EXPECT_EQ(sprites[1]->getAnchorPoint(), Vec2(0.5f, 1.0f));
    EXPECT_GT(sprites[0]->getContentSize().width, 0) << "chara_name_03.png was found";
    EXPECT_GT(sprites[1]->getContentSize().width, 0) << "chara_03.png was found";
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getPosition(), Vec2(size.width * 0.5f, size.height * 0.5f - 155));
    EXPECT_FLOAT_EQ(text->getScale(), 20 / 50.0f);
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(DialogKitTest, ProfileCardOfAFollowerTheBookDoesNotKnowShowsNoTextAndSaysSo) {
    const auto& followers = layer->book->followers;
    // Only followers with a profile text are counted. With 8 of them the ids tried are 9, just
    // past the last, and 0, just before the first; this relies on ids running from 1 without gaps.
    const auto known = std::count_if(followers.begin(), followers.end(),
                                     [](const book::Follower& f) { return f.profile.has_value(); });
    for (int id : {static_cast<int>(known) + 1, 0}) {
        SCOPED_TRACE("follower " + std::to_string(id));
        layer->createProfileDialog(id);
        ASSERT_EQ(openDialog(), "DialogProfile");
        EXPECT_TRUE(logged("none for follower " + std::to_string(id)));
        takeLog();
        // Without the flag, closing the card would open the first tutorial page and the last
        // expectation would fail.
        store->setBoolForKey(saveKey::kTutorialEnd, true);
        pressOnTop("btnClose");
        advance(0.2);
        EXPECT_EQ(openDialog(), "");
    }
}

TEST_F(DialogKitTest, TmeetNoticeLeavesTheTutorialArrowBehind) {
    layer->createTmeetNotice();
    // The arrow must not exist while the notice is open, so finding it later shows that closing
    // the notice created it.
    EXPECT_EQ(layer->getChildByTag(nodeTag::kTutorialArrow), nullptr);
    pressOnTop("btnClose");
    EXPECT_EQ(takeEffects(), Effects{22});
    advance(0.2);
    EXPECT_EQ(openDialog(), "");
    Node* arrow = layer->getChildByTag(nodeTag::kTutorialArrow);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getLocalZOrder(), nodeZ::kTutorialArrow);
    // Below the first post's icon, pointing up at it: clear of the post's text.
    EXPECT_EQ(arrow->getPosition(), Vec2(60, director->getWinSize().height - 116 - 190));
    EXPECT_FLOAT_EQ(arrow->getRotation(), 0);
}

TEST_F(DialogKitTest, CreditButtonOpensTheConfiguredAccountPage) {
    layer->createCreditDialog();
    // Empties the record so that the single call expected below can only come from the press.
    host->takeCalls();
    pressOnTop("btnTwitter");
    EXPECT_EQ(takeEffects(), Effects{20});
    const auto calls = host->takeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "showOpenUrl");
    EXPECT_EQ(calls[0].args, std::vector<std::string>{"https://social.example.org/lumora_game"});
    EXPECT_EQ(openDialog(), "DialogCredit") << "the dialog stays";
}

TEST_F(DialogKitTest, UserReportShowsOnlyThePrivacyPageAndMailsTheSupport) {
    layer->createUserReportDialog();
    Node* panel = panelOf(dialogs().front());
    engine::ui::WebView* web = nullptr;
    // The web view is found by its type, as the test does not rely on it having a name.
    for (Node* child : panel->getChildren()) {
        if (auto* w = dynamic_cast<engine::ui::WebView*>(child))
            web = w;
    }
    ASSERT_NE(web, nullptr);
    const engine::Size size = panel->getContentSize();
    EXPECT_EQ(web->getAnchorPoint(), Vec2(0.5f, 1.0f));
    // The width leaves 40 free, and since the view is centred that makes 20 on each side, matching
    // the 20 above it.
    EXPECT_EQ(web->getContentSize(), engine::Size(size.width - 40, 480));
    EXPECT_EQ(web->getPosition(), Vec2(size.width * 0.5f, size.height - 20));
    EXPECT_TRUE(web->isScalesPageToFit());

    // Gives the view time to load before its address and document are read.
    advance(0.1);
    const std::string page = web->getUrl();
    EXPECT_NE(page.find("webview/privacy.html"), std::string::npos) << page;
    EXPECT_FALSE(web->getDocument().blocks.empty());

    // Any other navigation is refused and the privacy page stays.
    web->loadFile("webview/other.html");
    advance(0.1);
    EXPECT_EQ(web->getUrl(), page);
    web->loadHTMLString("<p>elsewhere</p>", "file:///tmp/");
    advance(0.1);
    EXPECT_EQ(web->getUrl(), page);
    // A reload asks for the page again, so whatever refuses other addresses has to let this one
    // through.
    web->reload();
    advance(0.1);
    EXPECT_EQ(web->getUrl(), page) << "the privacy page itself loads again";

    host->takeCalls();
    pressOnTop("btnReport");
    EXPECT_EQ(takeEffects(), Effects{20});
    std::vector<platform::RecordingHost::Call> mails;
    // Calls of other kinds are passed over, and only the mail request is counted.
    for (const auto& call : host->takeCalls()) {
        if (call.name == "showOpenMail")
            mails.push_back(call);
    }
    ASSERT_EQ(mails.size(), 1u);
    // The address is the one set in the configuration, and the 1.2.3 in the subject is the version
    // handed to the recording host in SetUp.
    EXPECT_EQ(mails[0].args, (std::vector<std::string>{"support@example.org",
                                                       "【LumoraAndroid1.2.3】お問い合わせ"}));
}

TEST_F(DialogKitTest, ADialogWhoseLayoutIsMissingIsNotShownAndSaysWhy) {
    // Replaced only now, after the fixture has started the layer, so that the builders are the
    // ones that fail to find their files.
    engine::FileUtils::getInstance().setSearchPaths({"no-such-folder"});
    layer->createNotMailDialog();
    layer->createProfileDialog(1);
    EXPECT_EQ(openDialog(), "");
    EXPECT_TRUE(logged("res/DialogNotMail.csb"));
    EXPECT_TRUE(logged("res/DialogProfile.csb"));
    EXPECT_FALSE(store->getBoolForKey(saveKey::followerProfileDialog(1), false))
        << "a card that was not shown is not marked as seen";
}

}  // namespace
