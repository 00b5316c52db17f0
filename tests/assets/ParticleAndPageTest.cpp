// The particle files of the opening and the credits, and the privacy page of the
// inquiry dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/base/FileUtils.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/HtmlText.h"
#include "tests/assets/AssetFixture.h"
#include "tests/assets/AssetManifest.h"

namespace lumora::assets::test {
namespace {

using namespace engine;

class ParticleFileTest : public AssetFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(ParticleFileTest, LoadsAsAFiniteEffectWithAPicture) {
    ASSERT_FALSE(builtFile(GetParam(), "lumora_layout_assets").empty());
    ParticleConfig config;
    EXPECT_TRUE(ParticleSystem::loadConfig(GetParam(), config));
    const std::vector<std::string> complaints = takeLog();
    EXPECT_TRUE(complaints.empty()) << GetParam() << ":" << [&] {
        std::string all;
        for (const std::string& c : complaints)
            all += "\n  " + c;
        return all;
    }();
    // The game adds these systems to remove themselves when they are over.
    EXPECT_GT(config.duration, 0) << GetParam() << " emits for ever";
    if (!config.textureFile.empty()) {
        EXPECT_TRUE(FileUtils::getInstance().isFileExist(config.textureFile))
            << GetParam() << ": its picture " << config.textureFile << " is not built";
    } else {
        EXPECT_FALSE(config.spriteFrameName.empty()) << GetParam() << " shows no picture";
    }
}

// Placed at the bottom of the window as the game places it, the fire spreads across the
// width, rises, and removes itself once it has burnt out.
TEST_P(ParticleFileTest, RisesAcrossTheWidthAndBurnsOut) {
    ParticleConfig config;
    ASSERT_TRUE(ParticleSystem::loadConfig(GetParam(), config)) << GetParam();
    ParticleSystem::setRandomSeed(7);
    auto scene = Scene::create();
    Scene* running = scene.get();
    director->runWithScene(std::move(scene));
    ParticleSystem* fire = running->addChild(ParticleSystem::create(GetParam()), 999);
    fire->setPosition(320, 0);
    fire->setAutoRemoveOnFinish(true);

    const float dt = 1.0f / 60.0f;
    const int half = static_cast<int>(config.duration / 2 / dt);
    for (int i = 0; i < half; ++i)
        director->mainLoop(dt);
    ASSERT_GT(fire->getParticleCount(), 0u) << GetParam() << " shows nothing while it burns";
    float left = 0, right = 0, rising = 0;
    for (const Particle& p : fire->getParticles()) {
        left = std::min(left, p.position.x);
        right = std::max(right, p.position.x);
        rising += p.velocity.y;
    }
    EXPECT_GT(rising, 0) << GetParam() << ": the particles do not rise";
    EXPECT_LT(left, -200) << GetParam() << " burns only in the middle";
    EXPECT_GT(right, 200) << GetParam() << " burns only in the middle";

    const float over = config.duration + config.life + config.lifeVariance + 0.5f;
    for (int i = half; i < static_cast<int>(over / dt); ++i)
        director->mainLoop(dt);
    EXPECT_EQ(running->getChildrenCount(), 0u)
        << GetParam() << " is still there after " << over << " seconds";
}

std::string particleName(const ::testing::TestParamInfo<std::string>& param) {
    std::string name = param.param.substr(param.param.find('/') + 1);
    return name.substr(0, name.find('.'));
}

INSTANTIATE_TEST_SUITE_P(Particles, ParticleFileTest, ::testing::ValuesIn(particleFiles()),
                         particleName);

// The inquiry dialog shows this page in a web view that refuses every other page, so it
// links nowhere; it says where the save data lives and what leaves the machine.
TEST_F(AssetFixture, PrivacyPageSaysWhatIsKeptAndWhatIsSent) {
    const std::string path = builtFile("webview/privacy.html", "lumora_layout_assets");
    ASSERT_FALSE(path.empty());
    std::string html, error;
    ASSERT_TRUE(FileUtils::getInstance().readFile(path, html, error)) << error;
    const ui::HtmlDocument page = ui::parseHtml(html);
    EXPECT_FALSE(page.title.empty()) << "the page has no title";

    int headings = 0;
    std::string text;
    for (const ui::HtmlBlock& block : page.blocks) {
        headings += block.kind == ui::HtmlBlockKind::Heading;
        EXPECT_TRUE(block.links.empty())
            << "the page links to " << block.links.front().href << ", which the dialog refuses";
        text += block.text + "\n";
    }
    EXPECT_GE(headings, 4) << "the page has too few sections to cover what it must";
    for (const char* must : {"~/.local/share/lumora", "~/.config/lumora", "ログファイル",
                             "広告設定", "バージョン", "送りません"}) {
        EXPECT_NE(text.find(must), std::string::npos) << "the page never mentions " << must;
    }
}

}  // namespace
}  // namespace lumora::assets::test
