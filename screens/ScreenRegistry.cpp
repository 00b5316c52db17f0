/*
 * Hands screenSwitch one static createScene function per ScreenId, so code that changes screens
 * can name an id instead of including the scene's class. Nothing is built here: only function
 * addresses are passed on, and a scene comes into being when its factory is called.
 */
#include "screens/ScreenRegistry.h"

#include "game/GameManager.h"
#include "game/ScreenSwitch.h"
#include "screens/EndRollScene.h"
#include "screens/FireEndingScene.h"
#include "screens/LoadingScene.h"
#include "screens/OpeningScene.h"
#include "screens/SplashScene.h"
#include "screens/TmDetailScene.h"
#include "screens/TmHomeScene.h"
#include "screens/TmMailScene.h"
#include "screens/TmMyPageScene.h"
#include "screens/TmNewsDetailScene.h"
#include "screens/TmNewsScene.h"
#include "screens/TmReplyScene.h"
#include "screens/TmTalkScene.h"
#include "screens/TmTimeLineScene.h"
#include "screens/TrueEndingScene.h"

// A new screen needs a line here as well as its ScreenId. The factories are static members, so no
// scene object has to exist when this runs, and the order of the calls carries no meaning as long
// as each id appears once.
void registerScreens() {
    using screenSwitch::registerScreen;
    registerScreen(ScreenId::Splash, &SplashScene::createScene);
    registerScreen(ScreenId::Loading, &LoadingScene::createScene);
    registerScreen(ScreenId::Opening, &OpeningScene::createScene);
    registerScreen(ScreenId::FireEnding, &FireEndingScene::createScene);
    registerScreen(ScreenId::EndRoll, &EndRollScene::createScene);
    registerScreen(ScreenId::TrueEnding, &TrueEndingScene::createScene);
    registerScreen(ScreenId::TimeLine, &TmTimeLineScene::createScene);
    registerScreen(ScreenId::Reply, &TmReplyScene::createScene);
    registerScreen(ScreenId::Home, &TmHomeScene::createScene);
    registerScreen(ScreenId::Talk, &TmTalkScene::createScene);
    registerScreen(ScreenId::News, &TmNewsScene::createScene);
    registerScreen(ScreenId::NewsDetail, &TmNewsDetailScene::createScene);
    registerScreen(ScreenId::Mail, &TmMailScene::createScene);
    registerScreen(ScreenId::MyPage, &TmMyPageScene::createScene);
    registerScreen(ScreenId::Detail, &TmDetailScene::createScene);
}
