/*
 * Shows one news picture in a scrolling list and marks its article as read. The news id is read
 * from GameManager::currentFollowerId, so it must be set before init runs.
 */
#include "screens/TmNewsDetailScene.h"

#include <cstdio>
#include <string>

#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "game/GameManager.h"
#include "game/SaveKeys.h"

namespace {
constexpr int kPlayerNews = 6;  // news id 0 shows the article about the player
constexpr float kMargin = 15;
}  // namespace

std::unique_ptr<engine::Scene> TmNewsDetailScene::createScene() {
    return createScreenScene<TmNewsDetailScene>();
}

bool TmNewsDetailScene::init() {
    if (!Common::init()) {
        return false;
    }
    const int newsId = GameManager::getInstance()->currentFollowerId;
    const std::string read = saveKey::followerShowNews(newsId);
    // Written only on the first visit. The key uses the id as handed over, so id 0 marks its own
    // key and not that of article 6.
    if (!store->getBoolForKey(read, false)) {
        store->setBoolForKey(read, true);
        store->flush();
    }

    createHeader();
    createFooter();
    createScreenListView(0);

    // The article is one picture with a margin around it.
    const float W = engine::Director::getInstance()->getWinSize().width;
    char frame[32];
    // Id 3 gives news03.png, and id 0 gives news06.png.
    std::snprintf(frame, sizeof frame, "news%02d.png", newsId == 0 ? kPlayerNews : newsId);
    auto picture = engine::Sprite::createWithSpriteFrameName(frame);
    picture->setAnchorPoint({0, 0});
    picture->setPosition(kMargin, kMargin);
    // The margin counts above and below: a picture 900 high makes a row of 930.
    const float height = picture->getContentSize().height + 2 * kMargin;
    auto row = engine::ui::Layout::create();
    row->setContentSize({W, height});
    row->addChild(std::move(picture), 0, "picture");
    listView->setInnerContainerSize({W, height});
    listView->pushBackCustomItem(std::move(row));
    return true;
}
