/*
 * Checks the path from an index file, which names page pictures and the rectangles in them, to
 * sprite frames and finally to pixels. The fixture keeps a good index in memory; a test may spoil
 * it, and load then writes it out and hands the file to the frame cache, which takes its pages
 * from the texture cache. Both caches are singletons, so they are emptied before each test. The
 * later tests follow a page's pixels: when they are decoded, how long they stay resident and what
 * brings them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/render/DeferredTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "tests/engine/sprites/SpriteTestSupport.h"

using namespace engine;
using namespace engine::test;

namespace {

// Without the source fields, an entry describes an untrimmed frame whose original size is its own
// width and height.
ValueMap frameEntry(int page, int x, int y, int w, int h) {
    return ValueMap{{"page", page}, {"x", x}, {"y", y}, {"w", w}, {"h", h}};
}

// Two pages: hero.png trimmed out of a 30 x 24 picture, coin.png untrimmed, and
// shield.png on the same page as hero.
class AtlasTest : public SpriteFixture {
  public:
    void SetUp() override {
        SpriteFixture::SetUp();
        prepare();
    }

    // Empty caches, no log lines, the good index.
    void prepare() {
        TextureCache::getInstance().removeAll();
        SpriteFrameCache::getInstance().removeAll();
        log->errors.clear();
        log->others.clear();
        // The pages differ in colour and in size, so a pixel or a width is enough to tell which
        // page a frame came from.
        writeImage("atlas/common_0.png", solidImage(64, 32, Color4B(255, 0, 0, 255)));
        writeImage("atlas/common_1.png", solidImage(16, 16, Color4B(0, 0, 255, 255)));
        ValueMap hero = frameEntry(0, 4, 2, 20, 10);
        hero["sourceX"] = 3;
        // Counted from the top of the original picture, while the frame's rectangle in the
        // original is counted from the bottom.
        hero["sourceY"] = 5;
        hero["sourceW"] = 30;
        hero["sourceH"] = 24;
        // The shield's rectangle ends exactly on the page's edges, 30 + 34 = 64 and 0 + 32 = 32,
        // which still counts as inside.
        index = ValueMap{{"format", 1},
                         {"pages", ValueVector{Value("common_0.png"), Value("common_1.png")}},
                         {"frames", ValueMap{{"hero.png", hero},
                                             {"shield.png", frameEntry(0, 30, 0, 34, 32)},
                                             {"coin.png", frameEntry(1, 0, 0, 16, 16)}}}};
    }

    // Gives a reference into the index in memory, so an edit reaches the cache only through a
    // later load.
    ValueMap& frame(const std::string& name) {
        return index["frames"].asValueMap()[name].asValueMap();
    }
    // False means that something was reported, not that nothing was loaded: frames without a
    // problem of their own may be in the cache all the same.
    bool load() {
        writePlist("atlas/common.plist", index);
        return SpriteFrameCache::getInstance().addSpriteFramesWithFile("atlas/common.plist");
    }

    ValueMap index;
};

}  // namespace

TEST_F(AtlasTest, LoadsTrimmedFramesThatShareTheirPage) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(load());
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log->errors.empty()) << log->errors.front();
    EXPECT_EQ(cache.getSpriteFrameCount(), 3u);

    auto hero = cache.getSpriteFrameByName("hero.png");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getRect(), Rect(4, 2, 20, 10));
    EXPECT_EQ(hero->getOriginalSize(), Size(30, 24));
    EXPECT_EQ(hero->getOffsetInOriginal(), Vec2(3, 5));
    EXPECT_TRUE(hero->isTrimmed());
    // 5 pixels from the top of a 24 high picture, 10 high: 9 from its bottom.
    EXPECT_EQ(hero->getRectInOriginal(), Rect(3, 9, 20, 10));
    ASSERT_NE(hero->getTexture(), nullptr);
    EXPECT_EQ(hero->getTexture()->width(), 64);

    auto coin = cache.getSpriteFrameByName("coin.png");
    ASSERT_NE(coin, nullptr);
    EXPECT_FALSE(coin->isTrimmed());
    EXPECT_EQ(coin->getOriginalSize(), Size(16, 16));
    EXPECT_EQ(coin->getTexture()->width(), 16);

    // Frames of one page hold the very same texture, not equal copies.
    EXPECT_EQ(cache.getSpriteFrameByName("shield.png")->getTexture(), hero->getTexture());
    EXPECT_EQ(TextureCache::getInstance().getTexture("atlas/common_0.png"), hero->getTexture())
        << "pages come from the texture cache";
}

TEST_F(AtlasTest, AnIndexIsReadOnceWhateverNameReachesIt) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(load());
    // Taken after the first load, so the comparison below counts only what the second request
    // causes.
    const std::uint64_t loads = TextureCache::getInstance().getLoadCount();
    auto hero = cache.getSpriteFrameByName("hero.png");

    std::filesystem::remove(path("atlas/common.plist"));
    // This content could not load without an error, so a silent success below proves that the file
    // was not opened again.
    writePlist("atlas/common.plist", ValueMap{{"pages", "broken"}});
    // The path with the detour must lead to the same entry as the plain one; a cache keyed by the
    // text as given would read the file twice.
    EXPECT_TRUE(cache.isSpriteFramesWithFileLoaded("atlas/../atlas/common.plist"));
    EXPECT_TRUE(cache.addSpriteFramesWithFile("atlas/../atlas/common.plist"));
    EXPECT_TRUE(log->errors.empty()) << "the changed file was not read again";
    EXPECT_EQ(TextureCache::getInstance().getLoadCount(), loads);
    EXPECT_EQ(cache.getSpriteFrameByName("hero.png"), hero);

    // Removing an index takes its frames along and forgets that it was loaded.
    cache.removeSpriteFramesFromFile("atlas/common.plist");
    EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded("atlas/common.plist"));
    EXPECT_EQ(cache.findSpriteFrame("hero.png"), nullptr);
}

TEST_F(AtlasTest, AMissingPageCostsOnlyItsOwnFrames) {
    // Only the second page is missing. Two errors are expected, one giving the place in the index
    // and one giving the reason.
    index["pages"] = ValueVector{Value("common_0.png"), Value("gone.png")};
    EXPECT_FALSE(load());
    EXPECT_TRUE(log->sawError(path("atlas/common.plist") + ": pages[1]: gone.png"));
    EXPECT_TRUE(log->sawError("gone.png: picture not found")) << "the texture cache says why";
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    EXPECT_NE(cache.findSpriteFrame("hero.png"), nullptr);
    EXPECT_EQ(cache.findSpriteFrame("coin.png"), nullptr);
}

// Each case spoils one thing in a good index. A problem inside a frame's entry costs that frame
// alone, while one in the format, the page list or the frames dictionary costs the whole index.
// Coin.png stands for the well-formed frames.
TEST_F(AtlasTest, MalformedEntriesAreReportedWithTheirField) {
    struct Case {
        const char* what;
        std::function<void(AtlasTest&)> spoil;
        const char* field;  // expected after "<index file>: "
        bool othersLoad;    // the well-formed frames still load
    };
    // The numbers just miss the limits set by prepare. With x 50 and width 20 the hero ends at 70
    // on a page 64 wide; page 2 follows the last valid index 1; an original width of 12 is less
    // than the 20 cut out; and sourceY 20 plus height 10 passes the original height of 24.
    const Case cases[] = {
        {"text for a number", [](AtlasTest& t) { t.frame("hero.png")["w"] = "wide"; },
         "frames[\"hero.png\"].w: expected a number, found string", true},
        {"missing field", [](AtlasTest& t) { t.frame("hero.png").erase("x"); },
         "frames[\"hero.png\"].x: missing", true},
        {"zero width", [](AtlasTest& t) { t.frame("hero.png")["w"] = 0; },
         "frames[\"hero.png\"].w: must be greater than 0", true},
        {"outside its page", [](AtlasTest& t) { t.frame("hero.png")["x"] = 50; },
         "frames[\"hero.png\"].x/y/w/h: rectangle (50, 2, 20 x 10) is not inside page", true},
        {"no such page", [](AtlasTest& t) { t.frame("hero.png")["page"] = 2; },
         "frames[\"hero.png\"].page: 2 is not a page", true},
        {"original too small", [](AtlasTest& t) { t.frame("hero.png")["sourceW"] = 12; },
         "frames[\"hero.png\"].sourceW", true},
        {"trim beyond the original", [](AtlasTest& t) { t.frame("hero.png")["sourceY"] = 20; },
         "frames[\"hero.png\"].sourceX/sourceY", true},
        {"entry not a dictionary",
         [](AtlasTest& t) { t.index["frames"].asValueMap()["hero.png"] = 7; },
         "frames[\"hero.png\"]: expected a dictionary", true},
        {"no pages", [](AtlasTest& t) { t.index.erase("pages"); }, "pages: missing", false},
        {"pages not a list", [](AtlasTest& t) { t.index["pages"] = "common_0.png"; },
         "pages: expected a non-empty array", false},
        {"frames not a dictionary", [](AtlasTest& t) { t.index["frames"] = ValueVector{}; },
         "frames: expected a dictionary", false},
        {"unknown format", [](AtlasTest& t) { t.index["format"] = 2; }, "format: expected 1",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a new start the earlier case's damage would remain, and an index already marked
        // as loaded would not be read again.
        prepare();
        c.spoil(*this);
        EXPECT_FALSE(load());
        // The report begins with the index file's full path, then names the field. Some cases give
        // only the field's name and leave the rest of the wording open.
        EXPECT_TRUE(log->sawError(path("atlas/common.plist") + ": " + c.field))
            << (log->errors.empty() ? "no error" : log->errors.front());
        SpriteFrameCache& cache = SpriteFrameCache::getInstance();
        EXPECT_EQ(cache.findSpriteFrame("hero.png"), nullptr);
        EXPECT_EQ(cache.findSpriteFrame("coin.png") != nullptr, c.othersLoad);
    }
}

TEST_F(AtlasTest, UnreadableIndexFilesAreReportedByName) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    EXPECT_FALSE(cache.addSpriteFramesWithFile("atlas/none.plist"));
    EXPECT_TRUE(log->sawError("atlas/none.plist: file not found"));

    writeText("atlas/garbage.plist", "\x89PNG not a property list");
    EXPECT_FALSE(cache.addSpriteFramesWithFile("atlas/garbage.plist"));
    // Checks for the path alone, leaving the wording that follows it open.
    EXPECT_TRUE(log->sawError(path("atlas/garbage.plist") + ": "));
    EXPECT_EQ(cache.getSpriteFrameCount(), 0u);
}

TEST_F(AtlasTest, AMissingFrameNameWarnsOnce) {
    ASSERT_TRUE(load());
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    EXPECT_EQ(cache.getSpriteFrameByName("nope.png"), nullptr);
    // The second request fails like the first but adds no line, so a name asked for in every frame
    // cannot flood the log.
    EXPECT_EQ(cache.getSpriteFrameByName("nope.png"), nullptr);
    int warnings = 0;
    // The warning is looked for among the lines that are not errors; each matching line adds one.
    for (const std::string& line : log->others)
        warnings += line.find("nope.png") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(AtlasTest, ANewRendererStartsTheCachesOver) {
    ASSERT_TRUE(load());
    auto before = TextureCache::getInstance().getTexture("atlas/common_0.png");
    // Changes the renderer, after which the index counts as not loaded and has to be added again
    // by the caller.
    useRecorder();
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded("atlas/common.plist"))
        << "frames would carry textures of the old renderer";
    ASSERT_TRUE(cache.addSpriteFramesWithFile("atlas/common.plist"));
    auto after = TextureCache::getInstance().getTexture("atlas/common_0.png");
    EXPECT_NE(after, before);
    // The new frame must hold the new texture, not just be found under its old name.
    EXPECT_EQ(cache.findSpriteFrame("hero.png")->getTexture(), after);
}

// Loading an index reads only its pages' headers; a page's pixels are decoded when a
// sprite of it is first rasterised, and a page nothing draws costs no decoding at all.
TEST_F(AtlasTest, APageIsDecodedWhenItsFirstFrameIsRasterised) {
    ASSERT_NE(useSoftware(64, 64), nullptr);
    TextureCache& textures = TextureCache::getInstance();
    const std::uint64_t before = textures.getLoadCount();
    ASSERT_TRUE(load());
    // The count rises when pixels are decoded, not when a header is read, so it stands still here.
    EXPECT_EQ(textures.getLoadCount(), before);
    EXPECT_EQ(
        SpriteFrameCache::getInstance().getSpriteFrameByName("coin.png")->getTexture()->width(), 16)
        << "sizes are known from the headers";

    Scene* scene = runScene();
    Sprite* hero = scene->addChild(Sprite::createWithSpriteFrameName("hero.png"));
    hero->setPosition(32, 32);
    // Creating and placing the sprite needs only sizes; the page is still undecoded until the
    // frame is drawn.
    EXPECT_EQ(textures.getLoadCount(), before);
    drawFrame();
    EXPECT_EQ(textures.getLoadCount(), before + 1) << "page 0 only";
    EXPECT_TRUE(pixelNear(lastFrame(), 32, 32, Color4B(255, 0, 0, 255)));
    drawFrame();
    // The second frame uses the pixels already decoded.
    EXPECT_EQ(textures.getLoadCount(), before + 1);
    EXPECT_TRUE(log->errors.empty()) << log->errors.front();
}

TEST_F(AtlasTest, APageDamagedAfterItsHeaderIsReportedWhenFirstDrawn) {
    ASSERT_NE(useSoftware(64, 64), nullptr);
    std::ifstream in(path("atlas/common_0.png"), std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A PNG's signature and header chunk take the first 33 bytes, so 40 bytes keep the picture's
    // size readable and cut off the image data.
    writeText("atlas/common_0.png", png.substr(0, 40));
    ASSERT_TRUE(load()) << "the header gives the size the frames are checked against";
    Scene* scene = runScene();
    scene->addChild(Sprite::createWithSpriteFrameName("hero.png"))->setPosition(32, 32);
    drawFrame();
    // Drawn twice because a failed decode must be remembered: a new attempt in each frame would
    // repeat the report.
    drawFrame();
    int reports = 0;
    for (const std::string& line : log->errors) {
        reports += line.find(path("atlas/common_0.png") + ": cannot decode") != std::string::npos;
    }
    EXPECT_EQ(reports, 1);
    // The sprite leaves the background black, where an intact page would show red.
    EXPECT_TRUE(pixelNear(lastFrame(), 32, 32, Color4B(0, 0, 0, 255)));
}

// Once a new scene runs alone, pages that no draw used since the last switch give their
// texture back while the resident pages exceed the budget; a page drawn again is loaded
// again.
TEST_F(AtlasTest, PagesNoScreenDrawsAreReleasedOverTheBudgetAndLoadedAgain) {
    useSoftware(64, 64);
    prepare();
    ASSERT_TRUE(load());
    TextureCache& textures = TextureCache::getInstance();
    auto screenWith = [&](const char* frame) {
        auto scene = Scene::create();
        scene->addChild(Sprite::createWithSpriteFrameName(frame))->setPosition(32, 32);
        director->replaceScene(std::move(scene));
        drawFrame();  // the switch, the first draw and the sweep
    };
    // Four bytes per pixel: 8192 for page 0 and 1024 for page 1.
    const std::size_t page0 = 64 * 32 * 4, page1 = 16 * 16 * 4;
    const std::uint64_t loads = textures.getLoadCount();

    // With no budget at all, whether a page stays depends only on its use since the last sweep.
    textures.setResidentBudget(0);
    runScene()->addChild(Sprite::createWithSpriteFrameName("hero.png"))->setPosition(32, 32);
    drawFrame();
    EXPECT_EQ(textures.residentBytes(), page0);
    screenWith("coin.png");
    EXPECT_EQ(textures.residentBytes(), page0 + page1) << "page 0 was drawn since the last sweep";
    // The same picture again, so a whole screen has now passed without page 0 being drawn.
    screenWith("coin.png");
    EXPECT_EQ(textures.residentBytes(), page1) << "page 0: unused for a whole screen";
    screenWith("hero.png");
    // Three decodes: page 0, page 1, then page 0 once more after its release.
    EXPECT_EQ(textures.getLoadCount(), loads + 3) << "page 0 was read again";
    EXPECT_TRUE(pixelNear(lastFrame(), 32, 32, Color4B(255, 0, 0, 255)));

    // Within the budget an unused page stays; over it, it goes.
    textures.setResidentBudget(page0 + page1);
    screenWith("coin.png");
    screenWith("coin.png");
    EXPECT_EQ(textures.residentBytes(), page0 + page1);
    // The two pages take 9216 bytes against a budget of 1024. Giving up page 0 brings the total
    // down to exactly 1024, which fits.
    textures.setResidentBudget(page1);
    screenWith("coin.png");
    EXPECT_EQ(textures.residentBytes(), page1) << "the unused page 0 went";

    // A page kept resident stays, however long unused and whatever the budget.
    textures.setResidentBudget(0);
    // Page 0 has just given up its pixels, yet the cache still finds its texture, which can be
    // marked while not resident.
    textures.setKeptResident({textures.findTexture("atlas/common_0.png")});
    screenWith("hero.png");
    screenWith("coin.png");
    screenWith("coin.png");
    EXPECT_EQ(textures.residentBytes(), page0 + page1) << "page 0, unused, is kept";
    // The kept list and the budget live in the singleton cache, so both are put back before later
    // tests use it.
    textures.setKeptResident({});
    EXPECT_TRUE(log->errors.empty()) << log->errors.front();
    textures.setResidentBudget(TextureCache::kDefaultResidentBudget);
}

// With a background decoder, the pages named to be decoded ahead are, whatever the
// budget; the others wait for a screen that shows them.
TEST_F(AtlasTest, NamedPagesAreDecodedAhead) {
    useSoftware(64, 64);
    prepare();
    ASSERT_TRUE(load());
    TextureCache& textures = TextureCache::getInstance();
    // The cast reaches the decoding state, waiting or decoded, which the plain texture type does
    // not offer here.
    const auto page0 =
        std::dynamic_pointer_cast<DeferredTexture>(textures.findTexture("atlas/common_0.png"));
    const auto page1 =
        std::dynamic_pointer_cast<DeferredTexture>(textures.findTexture("atlas/common_1.png"));
    ASSERT_TRUE(page0 && page1);
    {
        BackgroundDecoder decoder;
        textures.setBackgroundDecoder(&decoder);
        // Checked only once the decoder is idle; otherwise a page still in its queue would also
        // look as if it had been left waiting.
        decoder.waitUntilIdle();
        EXPECT_TRUE(page0->isWaiting() && page1->isWaiting()) << "none named yet";

        // With a budget of 0, page 1 can only be decoded because it was named.
        textures.setResidentBudget(0);
        textures.setDecodeAhead({page1});
        decoder.waitUntilIdle();
        EXPECT_TRUE(page1->isDecoded()) << "named";
        EXPECT_TRUE(page0->isWaiting()) << "not named";
        // The cache holds a plain pointer to a decoder that ends with this block, so it has to be
        // detached first.
        textures.setBackgroundDecoder(nullptr);
    }
    textures.setResidentBudget(TextureCache::kDefaultResidentBudget);
}
