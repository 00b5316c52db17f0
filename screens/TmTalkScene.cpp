#include "screens/TmTalkScene.h"

#include "engine/scene/Director.h"
#include "engine/ui/ListView.h"

namespace {
constexpr float kHeaderHeight = 116;
constexpr float kFooterHeight = 75;
}  // namespace

std::unique_ptr<engine::Scene> TmTalkScene::createScene() {
    return createScreenScene<TmTalkScene>();
}

bool TmTalkScene::init() {
    if (!Common::init()) {
        return false;
    }
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    listViewHeight = window.height - kHeaderHeight - kFooterHeight;
    auto list = engine::ui::ListView::create();
    list->setDirection(engine::ui::ScrollDirection::Vertical);
    list->setScrollBarEnabled(false);
    list->setBounceEnabled(true);
    list->setContentSize({window.width, listViewHeight});
    list->setInnerContainerSize({window.width, listViewHeight});
    list->setBackGroundColorType(engine::ui::BackGroundColorType::Solid);
    list->setBackGroundColor({166, 166, 166});
    list->setBackGroundColorOpacity(0);
    list->setAnchorPoint({0, 1});
    list->setPosition(0, window.height - kHeaderHeight);
    listView = addChild(std::move(list), 5, nodeTag::kListView);

    reloadTalkList();
    createHeader();
    createFooter();
    return true;
}
