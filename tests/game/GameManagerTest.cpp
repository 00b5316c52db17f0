/*
 * Pins down the state the shared GameManager instance starts with and the mapping from screen ids
 * to scene class names. The first test reads the instance without preparing it, so it depends on
 * running before anything in the same process writes to those fields. The second walks a table of
 * id and name pairs and then probes both ends of the id range.
 */
#include "game/GameManager.h"

#include <gtest/gtest.h>

#include <string>

TEST(GameManager, StartsWithTheRegistryValuesAndIsOneInstance) {
    GameManager* gm = GameManager::getInstance();
    EXPECT_EQ(gm, GameManager::getInstance());
    EXPECT_EQ(gm->apiLevel, 0);
    EXPECT_EQ(gm->labelFontMode, 1);
    EXPECT_EQ(gm->detailTmeetEntry, "");
    EXPECT_FLOAT_EQ(gm->savedTimelineScroll, -1.0f);
    EXPECT_EQ(gm->currentFollowerId, 0);
    EXPECT_EQ(gm->currentScreenId, ScreenId::Splash);
    EXPECT_EQ(gm->endingReturnScreen, 0);
    EXPECT_EQ(gm->headerBackTarget, 0);
    EXPECT_EQ(gm->previousScreenId, 0);
}

TEST(GameManager, ScreenIdsNameTheirClasses) {
    const std::pair<int, const char*> cases[] = {
        {ScreenId::Splash, "SplashScene"},       {ScreenId::Loading, "LoadingScene"},
        {ScreenId::Opening, "OpeningScene"},     {ScreenId::FireEnding, "FireEndingScene"},
        {ScreenId::EndRoll, "EndRollScene"},     {ScreenId::TrueEnding, "TrueEndingScene"},
        {ScreenId::TimeLine, "TmTimeLineScene"}, {ScreenId::Reply, "TmReplyScene"},
        {ScreenId::Home, "TmHomeScene"},         {ScreenId::Talk, "TmTalkScene"},
        {ScreenId::News, "TmNewsScene"},         {ScreenId::NewsDetail, "TmNewsDetailScene"},
        {ScreenId::Mail, "TmMailScene"},         {ScreenId::MyPage, "TmMyPageScene"},
        {ScreenId::Detail, "TmDetailScene"},
    };
    for (auto [id, name] : cases)
        EXPECT_STREQ(ScreenId::className(id), name) << id;
    // Ties the table to kCount, so a screen added without a row here fails. With 15 rows, 15 and
    // -1 are the nearest ids outside the range.
    EXPECT_EQ(std::size(cases), static_cast<std::size_t>(ScreenId::kCount));
    EXPECT_STREQ(ScreenId::className(15), "");
    EXPECT_STREQ(ScreenId::className(-1), "");
}
