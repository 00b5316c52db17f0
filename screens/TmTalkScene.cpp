#include "screens/TmTalkScene.h"

#include "engine/ui/ListView.h"

std::unique_ptr<engine::Scene> TmTalkScene::createScene() {
    return createScreenScene<TmTalkScene>();
}

bool TmTalkScene::init() {
    if (!Common::init()) {
        return false;
    }
    // The list's inner container starts as tall as the list itself.
    createScreenListView(0);
    listView->setInnerContainerSize(listView->getContentSize());
    reloadTalkList();
    createHeader();
    createFooter();
    // Each row shows a conversation's latest message.
    observeAnswers([this](const gameEvents::Answer&) { reloadTalkList(); });
    return true;
}
