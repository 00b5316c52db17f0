/*
 * Checks that a nine-piece sprite keeps its corners at picture size and stretches the parts
 * between them. Tests register a picture, place a sprite or button with its lower left corner at
 * (100, 100), run a frame and read the distinct x, y and u values the recording renderer got for
 * that texture. The cut lines of the pieces show up as those values. Further cases cover trimmed
 * frames, buttons and a picture that does not exist.
 */
#include "engine/ui/Scale9Sprite.h"

#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"

using namespace engine;
using namespace engine::ui;
using engine::ui::test::UiFixture;

namespace {

using Floats = std::vector<float>;

class Scale9SpriteTest : public UiFixture {};

}  // namespace

TEST_F(Scale9SpriteTest, CornersKeepTheirSizeAndTheMiddleStretches) {
    // A 30 x 30 picture drawn at (100, 100) in the sizes below.
    auto box = picture("test:box", 30, 30);
    // The insets give the stretched middle part in picture pixels, with y counted from the top. xs
    // and ys are the expected cut lines on screen, us the cuts across the texture.
    struct Case {
        const char* name;
        Rect insets;
        Size size;
        Floats xs, ys, us;
    };
    // Rect(5, 2, 20, 20) in 30 x 30 leaves borders of 5 left and right, 2 at the top and 8 at the
    // bottom, hence 108 and 198 at a height of 100. At a width of 10, two borders of 10 shrink to
    // 5 each and their edges meet at 105.
    const Case cases[] = {
        {"insets of 10",
         Rect(10, 10, 10, 10),
         {200, 60},
         {100, 110, 290, 300},
         {100, 110, 150, 160},
         {0, 0.33f, 0.67f, 1}},
        {"no insets: the middle third",
         Rect(),
         {200, 60},
         {100, 110, 290, 300},
         {100, 110, 150, 160},
         {0, 0.33f, 0.67f, 1}},
        {"uneven insets",
         Rect(5, 2, 20, 20),
         {100, 100},
         {100, 105, 195, 200},
         {100, 108, 198, 200},
         {0, 0.17f, 0.83f, 1}},
        {"smaller than its borders",
         Rect(10, 10, 10, 10),
         {10, 40},
         {100, 105, 110},
         {100, 110, 130, 140},
         {0, 0.33f, 0.67f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scale9Sprite* sprite = scene->addChild(Scale9Sprite::create("test:box", c.insets));
        EXPECT_EQ(sprite->getContentSize(), Size(30, 30)) << "starts at the picture's size";
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(100, 100);
        sprite->setPreferredSize(c.size);
        frames();
        // Comparing floats exactly works because the recorder rounds to 1/100: 10 / 30 becomes
        // 0.33.
        EXPECT_EQ(recorder->xs(box.get()), c.xs);
        EXPECT_EQ(recorder->ys(box.get()), c.ys);
        EXPECT_EQ(recorder->us(box.get()), c.us);
        // The cases share one texture, so a sprite left behind would mix its values into the next
        // case.
        sprite->removeFromParent();
    }
}

TEST_F(Scale9SpriteTest, TrimmedFrameDrawsOnlyWhereItHasPixels) {
    // A 30 x 30 picture whose transparent left third was trimmed off: 20 x 30 stored.
    auto stored = picture("test:trimmed", 20, 30);
    auto frame = SpriteFrame::create(stored, Rect(0, 0, 20, 30), Vec2(10, 0), Size(30, 30));
    Scale9Sprite* sprite = scene->addChild(Scale9Sprite::createWithSpriteFrame(frame));
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(100, 100);
    sprite->setContentSize({200, 60});
    frames();
    // The left column covers the trimmed third and is not drawn, so x starts at 110. The stored 20
    // pixels hold the middle and right thirds, which puts the cut at u = 0.5. Three rows of two
    // pieces give 12 triangles.
    EXPECT_EQ(recorder->xs(stored.get()), (Floats{110, 290, 300}));
    EXPECT_EQ(recorder->us(stored.get()), (Floats{0, 0.5f, 1}));
    EXPECT_EQ(recorder->triangles(stored.get()), 12u) << "six of the nine pieces";
}

TEST_F(Scale9SpriteTest, ButtonStretchesItsPicturesToItsSize) {
    auto box = picture("test:box", 30, 30);
    Button* button = scene->addChild(Button::create("test:box"));
    button->setAnchorPoint({0, 0});
    button->setPosition(100, 100);
    button->setContentSize({200, 60});
    frames();
    EXPECT_EQ(recorder->xs(box.get()), (Floats{100, 300})) << "one piece without scale-9";

    button->setScale9Enabled(true);
    button->setCapInsets(Rect(10, 10, 10, 10));
    frames();
    EXPECT_EQ(recorder->xs(box.get()), (Floats{100, 110, 290, 300}));
    EXPECT_EQ(recorder->ys(box.get()), (Floats{100, 110, 150, 160}));
    EXPECT_EQ(button->getContentSize(), Size(200, 60));
    // Loading a picture again must not bring back its own 30 x 30 size.
    button->loadTextureNormal("test:box");
    EXPECT_EQ(button->getContentSize(), Size(200, 60)) << "a set size stays";
}

TEST_F(Scale9SpriteTest, MissingPictureIsReportedAndDrawsNothing) {
    // Collecting starts before the sprite is created, so a report made during creation is caught
    // too.
    test::LogLines log;
    Scale9Sprite* sprite = scene->addChild(Scale9Sprite::create("pictures/none.png"));
    // A real size makes sure that nothing is drawn because of the picture, not because the sprite
    // is empty.
    sprite->setContentSize({100, 100});
    frames();
    EXPECT_FALSE(sprite->hasPicture());
    EXPECT_TRUE(log.has(LogLevel::Error, "pictures/none.png"));
    EXPECT_TRUE(recorder->draws.empty());
}
