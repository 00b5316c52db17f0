/*
 * Checks text labels at three levels: their measured size and letter lookup, the triangles and
 * draw calls they cost, and the pixels they leave. The fixture first makes the font descriptors
 * findable, and each test then builds a label from a font file name and a text. Tests that draw
 * put the label into a running scene, advance one frame and only then read the renderer's
 * statistics or pixels, since both describe the last finished frame.
 */
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "SceneFixture.h"
#include "engine/base/FileUtils.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/UnchangedFrameFilter.h"
#include "engine/text/GlyphAtlas.h"

using namespace engine;

namespace {

class LabelTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The font descriptors live with the assets until the build copies them.
        saved_ = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().addSearchPath(std::string(LUMORA_SOURCE_DIR) + "/assets/fonts");
    }
    // The search paths belong to a singleton that outlives the test, so the saved list goes back;
    // otherwise the added directory would pile up for later tests.
    void TearDown() override {
        FileUtils::getInstance().setSearchPaths(saved_);
        SceneFixture::TearDown();
    }
    std::vector<std::string> saved_;
};

}  // namespace

TEST_F(LabelTest, SizeLinesAndLetters) {
    auto label = Label::createWithFont("font.fnt", "あいう");
    ASSERT_NE(label->getFont(), nullptr);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 150);
    EXPECT_EQ(label->getStringNumLines(), 1);
    const float oneLine = label->getContentSize().height;

    label->setString("あいう\nえお");
    EXPECT_EQ(label->getStringNumLines(), 2);
    // The width is that of the widest line: three characters above two still give 150.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 150);
    EXPECT_NEAR(label->getContentSize().height, oneLine + label->getLineHeight(), 1.0);

    // Indices run @ 0, z 1, o 2, z 3, space 4, then the five kana 5 to 9. Wrapping at 200 adds
    // lines but leaves the indices and the length of 10 alone.
    label->setString("@zoz こんにちは");
    label->setMaxLineWidth(200);
    EXPECT_GE(label->getStringNumLines(), 2);
    EXPECT_LE(label->getContentSize().width, 200);
    EXPECT_NE(label->getLetter(0), nullptr);
    EXPECT_EQ(label->getLetter(4), nullptr) << "a space draws no letter";
    EXPECT_NE(label->getLetter(5), nullptr) << "letters count characters, not bytes";
    EXPECT_EQ(label->getLetter(11), nullptr);
    EXPECT_EQ(label->getStringLength(), 10);
}

TEST_F(LabelTest, DrawsOneQuadPerVisibleLetterInOneBatch) {
    Scene* scene = runScene();
    Label* label = scene->addChild(Label::createWithFont("font.fnt", "炎上 した"));
    label->setPosition(320, 568);
    // Hiding one letter must drop its quad without splitting the batch of the others.
    label->getLetter(0)->setVisible(false);
    advance(1.0f / 60.0f);
    const RenderStats& stats = director->getRenderer()->lastFrameStats();
    EXPECT_EQ(stats.triangles, 2 * 3);  // 炎 hidden, the space draws nothing
    EXPECT_EQ(stats.drawCalls, 1);
}

// A label in a clipping node (a list's rows) draws only while some of it shows.
TEST_F(LabelTest, DrawsNothingOnceScrolledOutOfItsClip) {
    Scene* scene = runScene();
    Node* list = scene->addChild(Node::create());
    list->setContentSize({640, 400});
    list->setPosition(0, 300);
    list->setClippingEnabled(true);
    Label* label = list->addChild(Label::createWithFont("font.fnt", "炎上"));
    // With the anchor at the bottom left, y is the label's lower edge inside the list, whose clip
    // spans 0 to 400.
    label->setAnchorPoint({0, 0});
    const RenderStats& stats = director->getRenderer()->lastFrameStats();
    struct Place {
        float y;
        int triangles;
        const char* where;
    };
    const float h = label->getContentSize().height;
    // Two letters give 4 triangles. A label cut by the clip's edge still sends both quads whole,
    // and the last place shows that being skipped once does not stick.
    for (const Place& p :
         {Place{100, 4, "inside"}, Place{400 + 2 * h, 0, "above the clip"},
          Place{-3 * h, 0, "below the clip"}, Place{400 - h / 2, 4, "half in at the top"},
          Place{-h / 2, 4, "half in at the bottom"}, Place{100, 4, "back inside"}}) {
        label->setPosition(10, p.y);
        advance(1.0f / 60.0f);
        EXPECT_EQ(stats.triangles, p.triangles) << p.where;
    }
}

// The glyph pages keep no copy of their pixels: after the window renderer lost its
// textures, the next frame rasterises the text again and shows it as before. Drawn as
// the window draws, through the filter of unchanged frames.
TEST_F(LabelTest, TextShowsAgainAfterTheRendererLostItsTextures) {
    std::string error;
    std::unique_ptr<SdlRenderer> renderer =
        SdlRenderer::createOffscreen(640, 1136, error, /*keepImages=*/true);
    ASSERT_TRUE(renderer) << error;
    // The director owns only the filter, which refers to the renderer held by this test, so the
    // filter has to be destroyed first.
    director->setRenderer(std::make_unique<UnchangedFrameFilter>(*renderer));
    Scene* scene = runScene();
    Label* label = scene->addChild(Label::createWithFont("font.fnt", "炎上した"));
    label->setPosition(320, 568);
    label->setColor({0, 0, 0});
    // Order -1 puts the white layer behind the black text although it is added later, so dark
    // pixels can only come from letters.
    scene->addChild(LayerColor::create({255, 255, 255, 255}), -1);
    const auto frame = [&] {
        advance(1.0f / 60.0f);
        Image out;
        EXPECT_TRUE(renderer->readPixels(out, error)) << error;
        return out;
    };
    const auto inked = [](const Image& image) {
        std::size_t dark = 0;
        for (std::size_t i = 0; i < image.pixels.size(); i += 4)
            dark += image.pixels[i] < 128;
        return dark;
    };
    const Image before = frame();
    // Without this, two blank images would compare equal below and the test would prove nothing.
    EXPECT_GT(inked(before), 200u);
    const std::uint64_t rasterised = Label::getGlyphAtlas()->rasterizationCount();

    EXPECT_EQ(renderer->restoreTextures(), 0);
    const Image after = frame();
    EXPECT_EQ(after.pixels, before.pixels);
    // Four different characters, each rasterised exactly once more.
    EXPECT_EQ(Label::getGlyphAtlas()->rasterizationCount(), rasterised + 4);
    director->reset();  // before the renderer goes
}

// A label is still created when its font is missing; it has zero size and no letters, so callers
// get an empty label instead of null.
TEST_F(LabelTest, MissingFontDrawsNothing) {
    auto label = Label::createWithFont("no-such-font.fnt", "text");
    EXPECT_EQ(label->getFont(), nullptr);
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    EXPECT_EQ(label->getLetter(0), nullptr);
}
