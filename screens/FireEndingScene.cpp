/*
 * Shows the ending in which the current follower's post goes up in flames. init() loads the layout
 * numbered after the follower, fills its card with the post and starts the animation, while a
 * repeating timer drives three counters upwards. The animation's end, or a short timer when
 * nothing can be played, calls showEnded(), which stops the counting and leaves. Missing parts of
 * the layout are logged and skipped, so the scene still reaches its end.
 */
#include "screens/FireEndingScene.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/core/Clock.h"
#include "engine/core/Scheduler.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/LayoutTimeline.h"
#include "engine/scene/Label.h"
#include "engine/store/KeyValueStore.h"
#include "game/Calendar.h"
#include "game/CellRules.h"
#include "game/GameManager.h"
#include "game/GameRandom.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"
#include "game/Sounds.h"

namespace {

constexpr const char* kTag = "ending";
constexpr int kSeChime = 28;
constexpr float kCountStart = 0.1f;
constexpr float kCountInterval = 0.05f;
constexpr float kReturnFade = 1.5f;
constexpr const char* kCountKey = "countUp";
constexpr const char* kFont = "res/font.fnt";
constexpr const char* kBoldFont = "res/font_bold.fnt";
constexpr int kCardLines = 3;
constexpr float kCardTextWidth = 528;
constexpr engine::Color3B kCardInk{31, 35, 40};
constexpr engine::Color3B kCardGrey{140, 140, 140};
constexpr engine::Color3B kCaptionRed{242, 69, 43};

// Accepts a null parent, since the batch label is looked up inside a node that may be missing
// itself. The cast also gives null for a node that is not a label. Null is a valid result here:
// showCount() ignores it.
engine::Label* labelNamed(const std::string& file, engine::Node* parent, const char* name) {
    auto* label =
        dynamic_cast<engine::Label*>(parent != nullptr ? parent->getChildByName(name) : nullptr);
    if (label == nullptr) {
        engine::logError(kTag, "%s: no text \"%s\"; its count is not shown", file.c_str(), name);
    }
    return label;
}

// The follower's own post that caught fire: its newest post on the timeline (flaming
// hides them there), or its first post when the timeline has none.
std::string flamingPost(const engine::KeyValueStore& store, int followerId) {
    // The index is the number of the next entry, so the search starts one below it and runs down:
    // with 5 stored it looks at 4, 3, 2, 1, 0. The first match is therefore the newest.
    for (int i = store.getIntegerForKey(saveKey::kTimeLineIndex, 0) - 1; i >= 0; --i) {
        std::string entry = store.getStringForKey(saveKey::timeLine(i), "");
        const int classId = record::getClassId(entry);
        if (record::getCharaId(entry) == followerId &&
            (classId == record::kClassTmeet || classId == record::kClassFirstTmeet)) {
            return entry;
        }
    }
    // Built only to be shown on the card; it is not written to the store.
    return record::build(calendar::getDateString(), followerId, record::kClassFirstTmeet, 0, 0, 1,
                         engine::Clock::get().unixSeconds());
}

std::unique_ptr<engine::Label> cardLabel(const std::string& text, const char* font, int size,
                                         engine::Color3B color) {
    auto label = Common::createWithFont(text, font, size);
    label->setColor(color);
    label->setAnchorPoint({0, 0.5f});
    return label;
}

// At most kCardLines lines of text, cut with "…" when longer.
void fitLines(engine::Label& label, const std::string& text) {
    std::vector<std::string_view> chars = engine::utf8::characters(text);
    label.setString(text);
    while (label.getStringNumLines() > kCardLines && !chars.empty()) {
        chars.pop_back();
        std::string shorter;
        for (std::string_view c : chars) {
            shorter.append(c);
        }
        label.setString(shorter + "…");
    }
}

void showCount(engine::Label* label, int count) {
    if (label != nullptr) {
        label->setString(std::to_string(count));
    }
}

}  // namespace

std::unique_ptr<engine::Scene> FireEndingScene::createScene() {
    return createScreenScene<FireEndingScene>();
}

bool FireEndingScene::init() {
    if (!Common::init()) {
        return false;
    }
    const int followerId = GameManager::getInstance()->currentFollowerId;
    char file[40];
    // Two digits with a leading zero: follower 3 gives "res/FireEnding03.csb". The buffer holds
    // the name for any int, so an id out of range can still be logged further down.
    std::snprintf(file, sizeof file, "res/FireEnding%02d.csb", followerId);

    std::unique_ptr<engine::Node> layout;
    if (followerId >= 1 && followerId <= 7) {
        layout = engine::LayoutLoader::createNode(file);
    } else {
        engine::logError(kTag, "current follower id %d has no flaming ending", followerId);
    }
    std::unique_ptr<engine::LayoutTimeline> timeline;
    if (layout) {
        centreSceneLayout(layout.get());
        timeline = engine::LayoutLoader::createTimeline(file);
        // screenRoot has to be set before the lookups and fillCard(), which search beneath it. If
        // the layout is missing, the three labels stay null and the counters run unseen.
        screenRoot = addChild(std::move(layout));
        shareLabel = labelNamed(file, screenRoot, "labelRt");
        favLabel = labelNamed(file, screenRoot, "labelFav");
        thirdLabel = labelNamed(file, screenRoot->getChildByName("spriteBatch"), "labelBatch");
        fillCard(followerId);
    }

    bool playing = false;
    if (timeline) {
        engine::LayoutTimeline* show = timeline.get();
        // Both arguments are ignored: every frame event in the animation plays the chime, whatever
        // its name.
        show->setFrameEventCallback(
            [](const std::string&, engine::Node*) { Sounds::playSE(kSeChime); });
        show->setLastFrameCallback([this] { showEnded(); });
        screenRoot->runAction(std::move(timeline));
        playing = show->play("show", false);
    }
    if (!playing) {
        // Without its animation the ending would never end: go back at once.
        engine::logError(kTag, "%s: the flaming ending is not played", file);
        scheduleOnce([this](float) { showEnded(); }, kCountStart, "fireEndingFallback");
    }

    // Runs every 0.05 seconds, 20 times a second, after a first wait of 0.1. It has no end of its
    // own; showEnded() stops it by its key.
    schedule([this](float dt) { countUp(dt); }, kCountInterval, engine::Scheduler::kRepeatForever,
             kCountStart, kCountKey);
    return true;
}

void FireEndingScene::fillCard(int followerId) {
    engine::Node* card = screenRoot->getChildByName("spriteCard");
    if (card == nullptr) {
        engine::logError(kTag, "the flaming ending has no spriteCard: its post is not shown");
        return;
    }
    // The stored record holds ids rather than text, so the post's wording and the names to show
    // are looked up in the book.
    const std::string entry = flamingPost(*store, followerId);
    const cellRules::Source source = cellRules::lookUp(*book, entry, false);
    const cellRules::Names shown = cellRules::names(*book, *store, source, false);
    engine::Label* name =
        card->addChild(cardLabel(shown.name, kBoldFont, 24, kCardInk), 1, "labelName");
    name->setPosition(140, 282);
    engine::Label* handle =
        card->addChild(cardLabel(shown.handle, kFont, 18, kCardGrey), 1, "labelHandle");
    handle->setPosition(140, 252);

    // The source may have no post, in which case the card keeps its names and has an empty text.
    std::string text = source.tmeet != nullptr ? source.tmeet->text : "";
    // The placeholders are filled before the text is fitted, because the player's id and name
    // change its length. The defaults apply when the player has stored none.
    text = strReplace(text, "[ID]", store->getStringForKey(saveKey::kUserId, "homu_homu"));
    text = strReplace(text, "[NAME]", store->getStringForKey(saveKey::kUserName, "zoz"));
    auto label = createWithFont("", kFont, 21);
    label->setColor(kCardInk);
    // The width is measured before the node's scale is applied, so it is divided by it: at scale
    // 0.5 a limit of 1056 gives 528 on the card.
    label->setMaxLineWidth(kCardTextWidth / label->getScale());
    label->setAlignment(engine::TextHAlign::Left);
    // Anchored at the top left, so one line or three start at the same height below the handle.
    label->setAnchorPoint({0, 1});
    label->setPosition(36, 222);
    fitLines(*label, text);
    card->addChild(std::move(label), 1, "labelText");

    // What the racing numbers count.
    engine::Label* shares =
        card->addChild(cardLabel("拡散", kBoldFont, 16, kCaptionRed), 1, "labelRtCaption");
    shares->setPosition(102, 26);
    engine::Label* likes =
        card->addChild(cardLabel("いいね", kBoldFont, 16, kCaptionRed), 1, "labelFavCaption");
    likes->setPosition(368, 26);
    if (engine::Node* bubble = screenRoot->getChildByName("spriteBatch")) {
        auto caption = cardLabel("通知", kBoldFont, 16, engine::Color3B::WHITE);
        // Centred with its lower edge 2 above the bubble: for a bubble 60 wide and 40 high it
        // stands at (30, 42). As a child of the bubble it moves with it.
        caption->setAnchorPoint({0.5f, 0});
        caption->setPosition(bubble->getContentSize().width * 0.5f,
                             bubble->getContentSize().height + 2);
        bubble->addChild(std::move(caption), 1, "labelBatchCaption");
    }
}

void FireEndingScene::onEnterTransitionDidFinish() {
    Common::onEnterTransitionDidFinish();
}

// The elapsed time is ignored, so each call adds one random step of up to 10 to each counter. The
// counters are kept apart from the labels and grow even where a label is missing.
void FireEndingScene::countUp(float) {
    shareCount += gameRandom::uniform(1, 10);
    favCount += gameRandom::uniform(1, 10);
    thirdCount += gameRandom::uniform(1, 10);
    showCount(shareLabel, shareCount);
    showCount(favLabel, favCount);
    showCount(thirdLabel, thirdCount);
}

void FireEndingScene::showEnded() {
    // Stopped before leaving, so the numbers stand still during the 1.5 second fade.
    unschedule(kCountKey);
    leaveEnding(kReturnFade);
}
