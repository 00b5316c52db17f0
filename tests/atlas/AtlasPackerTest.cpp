// The atlas packer: trimming, placement (no overlap, padding, page limits), the pixels
// it writes (copy, extruded edges, transparent gaps), determinism and its errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Plist.h"
#include "tools/atlas/AtlasPacker.h"

namespace {

using atlas::InputFrame;
using atlas::Layout;
using atlas::Options;
using atlas::Placement;

// The defaulted comparison covers all four channels, so a check on a whole pixel includes its
// alpha.
struct Rgba {
    std::uint8_t r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

// Rows follow each other without gaps, four bytes a pixel: in a picture 10 wide, the pixel at x 2,
// y 1 starts at byte (10 + 2) * 4 = 48. Nothing checks the coordinates, so callers must keep them
// inside the picture.
Rgba pixel(const engine::Image& image, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                            static_cast<std::size_t>(x)) *
                           4u;
    return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], image.pixels[at + 3]};
}

// Uses the same addressing as pixel(), and the two must stay in step. The coordinates must be
// inside the picture here as well.
void setPixel(engine::Image& image, int x, int y, Rgba c) {
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                            static_cast<std::size_t>(x)) *
                           4u;
    image.pixels[at] = c.r;
    image.pixels[at + 1] = c.g;
    image.pixels[at + 2] = c.b;
    image.pixels[at + 3] = c.a;
}

// All bytes are zero, which makes every pixel transparent black. Tests then draw only the pixels
// that should be visible.
engine::Image blank(int w, int h) {
    engine::Image image;
    image.width = w;
    image.height = h;
    image.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u, 0);
    return image;
}

// A picture whose visible block [bx, bx + bw) x [by, by + bh) has a different colour in
// every pixel, so that a misplaced copy shows.
engine::Image patterned(int w, int h, int bx, int by, int bw, int bh, int seed) {
    // Red follows x and green follows y, each modulo 256: with seed 1, x = 40 gives 281, stored as
    // 25. As 7 and 5 are odd, the values repeat only after 256 columns or rows. Blue depends on
    // the seed alone and tells pictures apart. Pixels outside the block stay transparent, so they
    // are what trimming should remove.
    engine::Image image = blank(w, h);
    for (int y = by; y < by + bh; ++y)
        for (int x = bx; x < bx + bw; ++x)
            setPixel(
                image, x, y,
                {static_cast<std::uint8_t>(x * 7 + seed), static_cast<std::uint8_t>(y * 5 + seed),
                 static_cast<std::uint8_t>(seed * 13), 255});
    return image;
}

// The source is put together before the name is moved away, since a moved-from string can no
// longer be relied on. The "test/" prefix gives the error tests a source that differs from the
// name.
InputFrame frame(std::string name, engine::Image image) {
    InputFrame f;
    f.source = "test/" + name;
    f.name = std::move(name);
    f.image = std::move(image);
    return f;
}

// Sides run from 8 to 127, so even the largest frame fits the 128 pixel page used below without
// extrusion or padding. Each margin is 0 to 3 pixels, which leaves a visible block of at least 8 -
// 3 - 3 = 2 pixels a side. A fixed seed gives the same frames on each run, and the index serves as
// the pattern's seed, so neighbours differ in colour.
std::vector<InputFrame> mixedFrames(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<InputFrame> frames;
    for (int i = 0; i < count; ++i) {
        const int w = 8 + static_cast<int>(random() % 120),
                  h = 8 + static_cast<int>(random() % 120);
        const int bx = static_cast<int>(random() % 4), by = static_cast<int>(random() % 4);
        frames.push_back(frame("f" + std::to_string(i) + ".png",
                               patterned(w, h, bx, by, w - bx - static_cast<int>(random() % 4),
                                         h - by - static_cast<int>(random() % 4), i)));
    }
    return frames;
}

// Returns a reference into the layout, which must outlive it. Names are unique in a packed layout,
// because pack refuses duplicates, so the first match is the only one.
const Placement& find(const Layout& layout, const std::string& name) {
    auto it = std::find_if(layout.frames.begin(), layout.frames.end(),
                           [&](const Placement& p) { return p.name == name; });
    EXPECT_NE(it, layout.frames.end()) << name;
    return *it;
}

TEST(AtlasTrim, VisibleBoundsOfEachShape) {
    // Each case lists the visible pixels of an otherwise transparent picture and the bounds
    // expected, as x, y, width and height.
    struct Case {
        const char* what;
        int w, h;
        std::vector<std::pair<int, int>> visible;
        atlas::Rect expected;
    };
    // For the two far corners, (1,5) and (7,2), x runs from 1 to 7 and y from 2 to 5, which gives
    // the rectangle at 1,2 of size 7 x 4, though neither pixel lies on its top-left corner. With
    // nothing visible, the bounds are still one pixel and not an empty rectangle.
    const std::vector<Case> cases = {
        {"fully opaque", 4, 3, {{0, 0}, {3, 2}}, {0, 0, 4, 3}},
        {"one pixel inside", 10, 10, {{6, 3}}, {6, 3, 1, 1}},
        {"two far corners", 9, 7, {{1, 5}, {7, 2}}, {1, 2, 7, 4}},
        {"top-left corner only", 5, 5, {{0, 0}}, {0, 0, 1, 1}},
        {"bottom-right corner only", 5, 5, {{4, 4}}, {4, 4, 1, 1}},
        {"nothing visible", 6, 6, {}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        engine::Image image = blank(c.w, c.h);
        for (auto [x, y] : c.visible)
            setPixel(image, x, y, {10, 20, 30, 1});  // alpha 1 still counts
        const atlas::Rect r = atlas::visibleBounds(image);
        EXPECT_EQ(r.x, c.expected.x) << c.what;
        EXPECT_EQ(r.y, c.expected.y) << c.what;
        EXPECT_EQ(r.w, c.expected.w) << c.what;
        EXPECT_EQ(r.h, c.expected.h) << c.what;
        // The bounds alone cannot tell an invisible picture from one whose only visible pixel is
        // at the top left, as both give 0, 0, 1, 1. This second function tells them apart.
        EXPECT_EQ(atlas::isFullyTransparent(image), c.visible.empty()) << c.what;
    }
}

TEST(AtlasPack, TrimIsRecordedAsSourceRectangle) {
    // The picture is 30 x 24, with its visible block at 3,5 and 20 x 10 in size. The packer should
    // store only the block and keep the offset and full size for whoever draws it.
    std::vector<InputFrame> frames = {frame("hero.png", patterned(30, 24, 3, 5, 20, 10, 1))};
    Layout layout;
    std::string error;
    ASSERT_TRUE(atlas::pack(frames, Options(), layout, error)) << error;
    const Placement& p = find(layout, "hero.png");
    EXPECT_EQ(p.stored.w, 20);
    EXPECT_EQ(p.stored.h, 10);
    EXPECT_EQ(p.sourceX, 3);
    EXPECT_EQ(p.sourceY, 5);
    EXPECT_EQ(p.sourceW, 30);
    EXPECT_EQ(p.sourceH, 24);

    // The second argument gives the page file names. The index is read back with the engine's own
    // plist parser, so the test also shows that the writer's output is in a form the engine can
    // read.
    const std::string index = atlas::writeIndex(layout, {"a_0.png"});
    engine::ValueMap root;
    ASSERT_TRUE(engine::plist::parseMap(index.data(), index.size(), root, error)) << error;
    const engine::ValueMap& hero = root.at("frames").asValueMap().at("hero.png").asValueMap();
    EXPECT_EQ(hero.at("sourceX").asInt(), 3);
    EXPECT_EQ(hero.at("sourceY").asInt(), 5);
    EXPECT_EQ(hero.at("sourceW").asInt(), 30);
    EXPECT_EQ(hero.at("sourceH").asInt(), 24);
    EXPECT_EQ(hero.at("w").asInt(), 20);
    EXPECT_EQ(root.at("format").asInt(), 1);
}

TEST(AtlasPack, UntrimmedFrameNeedsNoSourceKeys) {
    // The block covers the whole picture, so there is nothing to trim.
    std::vector<InputFrame> frames = {frame("full.png", patterned(12, 9, 0, 0, 12, 9, 2))};
    Layout layout;
    std::string error;
    ASSERT_TRUE(atlas::pack(frames, Options(), layout, error)) << error;
    const std::string index = atlas::writeIndex(layout, {"a_0.png"});
    // Searching the whole text is enough, as the index holds just this one frame. The build test
    // further down relies on the same rule when it reads source keys only from a trimmed picture.
    EXPECT_EQ(index.find("sourceW"), std::string::npos);
}

// For several option sets and inputs: every frame lies inside its page, pages respect
// the limit, and any two frames on a page keep 2 x extrude + padding pixels apart.
TEST(AtlasPack, NoOverlapPaddingAndPageLimits) {
    struct Case {
        Options options;
        int frames;
        unsigned seed;
    };
    // The first number is the longest side allowed for a page. The last case has neither padding
    // nor extrusion, so its frames may touch but still must not overlap.
    const std::vector<Case> cases = {
        {{2048, 2, 1}, 60, 1u},
        {{256, 2, 1}, 40, 2u},  // several pages
        {{512, 4, 2}, 50, 3u},
        {{128, 0, 0}, 30, 4u},
    };
    for (const Case& c : cases) {
        const std::vector<InputFrame> frames = mixedFrames(c.frames, c.seed);
        Layout layout;
        std::string error;
        ASSERT_TRUE(atlas::pack(frames, c.options, layout, error)) << error;
        // Must hold before the loops below, which look only at what was placed and would not
        // notice a frame that was dropped.
        ASSERT_EQ(layout.frames.size(), frames.size());
        // Each of two neighbours has its own extruded ring, and the padding goes between the
        // rings. With an extrusion of 1 and a padding of 2, stored rectangles are at least 4
        // pixels apart.
        const int gap = 2 * c.options.extrude + c.options.padding;
        for (const auto& page : layout.pages) {
            EXPECT_LE(page.width, c.options.maxPageSide);
            EXPECT_LE(page.height, c.options.maxPageSide);
        }
        for (std::size_t i = 0; i < layout.frames.size(); ++i) {
            const Placement& a = layout.frames[i];
            const auto& page = layout.pages[static_cast<std::size_t>(a.page)];
            // The stored rectangle leaves out the extruded ring, so there must be room for the
            // ring on all four sides of it. Otherwise its pixels would fall off the page.
            EXPECT_GE(a.stored.x, c.options.extrude);
            EXPECT_GE(a.stored.y, c.options.extrude);
            EXPECT_LE(a.stored.x + a.stored.w + c.options.extrude, page.width);
            EXPECT_LE(a.stored.y + a.stored.h + c.options.extrude, page.height);
            // Starting at i + 1 checks each pair once and never a frame against itself. Frames on
            // different pages cannot collide and are skipped.
            for (std::size_t j = i + 1; j < layout.frames.size(); ++j) {
                const Placement& b = layout.frames[j];
                if (a.page != b.page)
                    continue;
                // Being separated along one axis is enough. A frame at x 1 and 20 wide, with a gap
                // of 4, is clear of any frame starting at x 25 or beyond, whatever their heights.
                const bool apart = a.stored.x + a.stored.w + gap <= b.stored.x ||
                                   b.stored.x + b.stored.w + gap <= a.stored.x ||
                                   a.stored.y + a.stored.h + gap <= b.stored.y ||
                                   b.stored.y + b.stored.h + gap <= a.stored.y;
                EXPECT_TRUE(apart) << a.name << " and " << b.name << " are closer than " << gap
                                   << " pixels (max side " << c.options.maxPageSide << ")";
            }
        }
        // Makes sure that this case really spills over onto further pages; otherwise the checks
        // above would never see a layout with more than one.
        if (c.options.maxPageSide == 256) {
            EXPECT_GT(layout.pages.size(), 1u);
        }
    }
}

TEST(AtlasPack, PagesHoldTheFramesPixelsExtrudedEdgesAndTransparentGaps) {
    const Options options;
    const std::vector<InputFrame> frames = mixedFrames(25, 7u);
    Layout layout;
    std::string error;
    ASSERT_TRUE(atlas::pack(frames, options, layout, error)) << error;
    const std::vector<engine::Image> pages = atlas::renderPages(frames, layout, options);
    ASSERT_EQ(pages.size(), layout.pages.size());

    // Which page pixels belong to some frame's stored rectangle or its extruded ring.
    std::vector<std::vector<bool>> claimed;
    // One flag for each page pixel, row by row. The first pass sets them, and the second looks at
    // the pixels nobody claimed.
    for (const engine::Image& page : pages)
        claimed.emplace_back(static_cast<std::size_t>(page.width * page.height), false);

    for (const InputFrame& f : frames) {
        const Placement& p = find(layout, f.name);
        const engine::Image& page = pages[static_cast<std::size_t>(p.page)];
        const atlas::Rect& r = p.stored;
        // Going from -1 up to and including the height and width covers the stored rectangle plus
        // a ring one pixel wide. This matches the default options; with a wider extrusion, the
        // outer ring would go unclaimed and fail the last check.
        for (int y = -1; y <= r.h; ++y) {
            for (int x = -1; x <= r.w; ++x) {
                // A ring pixel repeats the nearest edge pixel: x = -1 reads column 0, and x = r.w
                // reads column r.w - 1. At the corners both coordinates are clamped, so the corner
                // pixel is repeated there.
                const int sx = std::clamp(x, 0, r.w - 1), sy = std::clamp(y, 0, r.h - 1);
                // Stored coordinates start at the trimmed block, so the source offset is added to
                // find the same pixel in the full picture.
                const Rgba want = pixel(f.image, p.sourceX + sx, p.sourceY + sy);
                const Rgba got = pixel(page, r.x + x, r.y + y);
                // Transparent pixels may carry a bled colour; only visible ones must match.
                if (want.a != 0) {
                    ASSERT_EQ(got, want) << f.name << " at " << x << "," << y;
                } else {
                    ASSERT_EQ(got.a, 0) << f.name << " at " << x << "," << y;
                }
                // Ring pixels are claimed along with the frame's own, since they are expected to
                // be opaque and would otherwise count as dirt in the gaps.
                claimed[static_cast<std::size_t>(p.page)]
                       [static_cast<std::size_t>((r.y + y) * page.width + r.x + x)] = true;
            }
        }
    }
    for (std::size_t i = 0; i < pages.size(); ++i)
        for (int y = 0; y < pages[i].height; ++y)
            for (int x = 0; x < pages[i].width; ++x)
                if (!claimed[i][static_cast<std::size_t>(y * pages[i].width + x)]) {
                    // Only alpha is compared, so a gap pixel may hold any colour as long as it is
                    // invisible.
                    ASSERT_EQ(pixel(pages[i], x, y).a, 0)
                        << "page " << i << " at " << x << "," << y;
                }
}

TEST(AtlasPack, TransparentPixelsNextToVisibleOnesTakeTheirColour) {
    // The left column and the top row are visible, so the bounds span the full 5 x 5 and trimming
    // takes nothing away. That leaves transparent pixels inside the stored rectangle, which is
    // what this test needs.
    engine::Image image = blank(5, 5);
    for (int y = 0; y < 5; ++y)
        setPixel(image, 0, y, {200, 100, 50, 255});
    for (int x = 0; x < 5; ++x)
        setPixel(image, x, 0, {200, 100, 50, 255});
    const std::vector<InputFrame> frames = {frame("corner.png", image)};
    Layout layout;
    std::string error;
    ASSERT_TRUE(atlas::pack(frames, Options(), layout, error)) << error;
    const engine::Image page = atlas::renderPages(frames, layout, Options())[0];
    const Placement& p = layout.frames[0];
    // This transparent pixel touches both arms of the shape. All its visible neighbours have one
    // colour, so the result is the same whether the packer copies one of them or averages several.
    // Alpha must stay 0: the colour is there only so that smooth scaling does not mix in black at
    // the edges.
    const Rgba inner = pixel(page, p.stored.x + 1, p.stored.y + 1);
    EXPECT_EQ(inner, (Rgba{200, 100, 50, 0}));
}

TEST(AtlasPack, SameInputSameOutputWhateverTheOrder) {
    std::vector<InputFrame> frames = mixedFrames(40, 11u);
    Layout first;
    std::string error;
    ASSERT_TRUE(atlas::pack(frames, Options(), first, error)) << error;
    const std::string firstIndex = atlas::writeIndex(first, {"x_0.png"});
    const std::vector<engine::Image> firstPages = atlas::renderPages(frames, first, Options());

    // A fixed seed, so a failure can be repeated with the same order.
    std::mt19937 random(5);
    std::shuffle(frames.begin(), frames.end(), random);
    Layout second;
    ASSERT_TRUE(atlas::pack(frames, Options(), second, error)) << error;
    // The index is compared as text, so the order in which frames are written must not depend on
    // the input order either, not just their positions.
    EXPECT_EQ(atlas::writeIndex(second, {"x_0.png"}), firstIndex);
    // The shuffled frames go with the layout made from them, so this also shows that each picture
    // still reaches its own place.
    const std::vector<engine::Image> secondPages = atlas::renderPages(frames, second, Options());
    ASSERT_EQ(secondPages.size(), firstPages.size());
    for (std::size_t i = 0; i < firstPages.size(); ++i)
        EXPECT_EQ(secondPages[i].pixels, firstPages[i].pixels);
}

// Frames of a group share pages with no other group's, whatever room the others leave.
TEST(AtlasPack, EachGroupHasPagesOfItsOwn) {
    std::vector<InputFrame> frames;
    // The groups are interleaved on purpose: packing frames simply in the order given would put
    // different groups side by side. The empty string stands for frames without a group, which
    // also keep to a page of their own.
    const char* groups[] = {"", "news01", "", "news02", "news01", ""};
    for (int i = 0; i < 6; ++i) {
        frames.push_back(
            frame("f" + std::to_string(i) + ".png", patterned(20, 20, 0, 0, 20, 20, i)));
        frames.back().group = groups[i];
    }
    Layout layout;
    std::string error;
    ASSERT_TRUE(atlas::pack(frames, Options(), layout, error)) << error;
    ASSERT_EQ(layout.pages.size(), 3u) << "one page a group: all fit on one";
    std::map<std::string, int> pageOf;
    for (const Placement& p : layout.frames) {
        // The digit in the name leads back to the input: "f3.png" gives 3, whose group is
        // "news02". This works only while the indexes have one digit, so for at most ten frames.
        const std::string& group = frames[std::size_t(p.name[1] - '0')].group;
        // The first frame of a group records its page. For later ones emplace changes nothing and
        // returns the recorded entry, which the frame's own page must equal.
        auto [it, fresh] = pageOf.emplace(group, p.page);
        EXPECT_EQ(it->second, p.page) << p.name << ": group \"" << group << "\" split";
    }
    // First seen at indexes 0, 1 and 3, the groups "", "news01" and "news02" get pages 0, 1 and 2.
    EXPECT_EQ(pageOf[""], 0) << "groups in the order of their first frame";
    EXPECT_EQ(pageOf["news01"], 1);
    EXPECT_EQ(pageOf["news02"], 2);
}

TEST(AtlasPack, ErrorsNameTheFrameAndItsSource) {
    // Each case must make pack fail, with every string in mentions appearing somewhere in the
    // error, so that whoever reads it can find the picture at fault.
    struct Case {
        const char* what;
        std::vector<InputFrame> frames;
        Options options;
        std::vector<std::string> mentions;
    };
    std::vector<Case> cases;
    cases.push_back({"two frames share a name",
                     {frame("a.png", patterned(4, 4, 0, 0, 4, 4, 1)),
                      frame("a.png", patterned(6, 6, 0, 0, 6, 6, 2))},
                     Options(),
                     {"a.png", "test/a.png"}});
    // At 300 pixels wide, the picture exceeds the 256 limit on one side only; its height would
    // fit. The limit has to be in the message too.
    cases.push_back({"too large for a page",
                     {frame("huge.png", patterned(300, 20, 0, 0, 300, 20, 3))},
                     Options{256, 2, 1},
                     {"huge.png", "test/huge.png", "256"}});
    cases.push_back(
        {"empty picture", {frame("none.png", engine::Image())}, Options(), {"none.png"}});
    for (const Case& c : cases) {
        Layout layout;
        std::string error;
        EXPECT_FALSE(atlas::pack(c.frames, c.options, layout, error)) << c.what;
        for (const std::string& m : c.mentions)
            EXPECT_NE(error.find(m), std::string::npos) << c.what << ": " << error;
    }
}

// Gives each test a folder of its own for real files, as buildAtlas and readList work on paths and
// not on pictures in memory.
class AtlasFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the path, so tests of this fixture do not share files.
        // Removing the folder first clears what an interrupted run may have left; a folder that
        // does not exist is no error.
        dir_ = std::filesystem::temp_directory_path() /
               ("atlas_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string savePicture(const std::string& name, const engine::Image& image) {
        std::string path = (dir_ / name).string();
        std::string error;
        EXPECT_TRUE(image.savePng(path, error)) << error;
        return path;
    }
    std::string writeText(const std::string& name, const std::string& text) {
        std::string path = (dir_ / name).string();
        // The stream is a temporary, destroyed at the end of the statement, so the text is flushed
        // and the file closed before the path is handed out. An existing file is overwritten.
        // Folders are not created, so any in the name must exist already.
        std::ofstream(path) << text;
        return path;
    }

    std::filesystem::path dir_;
};

TEST_F(AtlasFiles, BuildsIndexAndPagesThatMatchTheInput) {
    const std::string a = savePicture("a.png", patterned(40, 30, 5, 2, 30, 20, 1));
    const std::string b = savePicture("b.png", patterned(16, 16, 0, 0, 16, 16, 2));
    // Name, path, then the expected width and height, which match the full pictures before
    // trimming.
    std::vector<atlas::ListEntry> entries = {{"a.png", a, 40, 30}, {"b.png", b, 16, 16}};
    // Nothing here creates the "out" folder, so the build has to do it.
    const std::string index = (dir_ / "out" / "sheet.plist").string();
    std::string error, report;
    ASSERT_TRUE(atlas::buildAtlas(entries, index, Options(), error, report)) << error;
    EXPECT_NE(report.find("2 frames"), std::string::npos) << report;

    engine::ValueMap root;
    std::ifstream in(index);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(engine::plist::parseMap(text.data(), text.size(), root, error)) << error;
    const engine::ValueVector& pages = root.at("pages").asValueVector();
    ASSERT_EQ(pages.size(), 1u);
    // Pages are named after the index file: "sheet.plist" gives "sheet_0.png" beside it, and the
    // index holds the bare name without a folder.
    EXPECT_EQ(pages[0].asString(), "sheet_0.png");
    engine::Image page, source;
    ASSERT_TRUE(engine::Image::load((dir_ / "out" / "sheet_0.png").string(), page, error)) << error;
    ASSERT_TRUE(engine::Image::load(a, source, error)) << error;
    // The trimmed picture is the one looked at, because its entry has the source keys. The other
    // picture is stored whole, so its entry would have none to read.
    const engine::ValueMap& fa = root.at("frames").asValueMap().at("a.png").asValueMap();
    for (int y = 0; y < fa.at("h").asInt(); ++y)
        for (int x = 0; x < fa.at("w").asInt(); ++x)
            ASSERT_EQ(pixel(page, fa.at("x").asInt() + x, fa.at("y").asInt() + y),
                      pixel(source, fa.at("sourceX").asInt() + x, fa.at("sourceY").asInt() + y));
}

TEST_F(AtlasFiles, RemovesPagesLeftFromALargerBuild) {
    const std::string a = savePicture("a.png", patterned(8, 8, 0, 0, 8, 8, 1));
    // Needed before the two writes below, which cannot create the folder themselves.
    std::filesystem::create_directories(dir_ / "out");
    writeText("out/sheet_1.png", "old");
    writeText("out/sheet_2.png", "old");
    std::string error, report;
    // An expected size of 0 x 0 means that none is given, so the 8 x 8 picture is accepted. It
    // needs a single page, which makes pages 1 and 2 leftovers.
    ASSERT_TRUE(atlas::buildAtlas({{"a.png", a, 0, 0}}, (dir_ / "out" / "sheet.plist").string(),
                                  Options(), error, report))
        << error;
    EXPECT_TRUE(std::filesystem::exists(dir_ / "out" / "sheet_0.png"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out" / "sheet_1.png"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out" / "sheet_2.png"));
}

TEST_F(AtlasFiles, FailuresNameThePicture) {
    const std::string a = savePicture("a.png", patterned(8, 8, 0, 0, 8, 8, 1));
    const std::string broken = writeText("broken.png", "not a picture");
    struct Case {
        const char* what;
        atlas::ListEntry entry;
        std::string mention;
    };
    // The first two cases fail because the picture cannot be read. The last one has a good
    // picture, 8 x 8, whose list entry asks for 10 x 8, and the error must state the expected
    // size.
    const std::vector<Case> cases = {
        {"missing file", {"gone.png", (dir_ / "gone.png").string(), 0, 0}, "gone.png"},
        {"broken file", {"broken.png", broken, 0, 0}, "broken.png"},
        {"wrong size", {"a.png", a, 10, 8}, "expected 10 x 8"},
    };
    for (const Case& c : cases) {
        std::string error, report;
        EXPECT_FALSE(
            atlas::buildAtlas({c.entry}, (dir_ / "x.plist").string(), Options(), error, report))
            << c.what;
        EXPECT_NE(error.find(c.mention), std::string::npos) << c.what << ": " << error;
    }
}

TEST_F(AtlasFiles, ListFileLinesAndTheirErrors) {
    // Fields are separated by tabs: name, path, then optionally the size and the group. Comments
    // and blank lines give no entries, so these five lines make three.
    const std::string good = writeText("good.list",
                                       "# comment\n\nbutton.png\t/tmp/button.png\t30x20\n"
                                       "line.jpg\t/tmp/line.png\n"
                                       "news01.png\t/tmp/news01.png\t61x86\tnews01\n");
    std::vector<atlas::ListEntry> entries;
    std::string error;
    ASSERT_TRUE(atlas::readList(good, entries, error)) << error;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "button.png");
    EXPECT_EQ(entries[0].expectedW, 30);
    EXPECT_EQ(entries[0].expectedH, 20);
    EXPECT_EQ(entries[0].group, "");
    EXPECT_EQ(entries[1].name, "line.jpg");
    // A line without a size leaves the expected width at 0, the value that turns the size check
    // off in the builds above.
    EXPECT_EQ(entries[1].expectedW, 0);
    EXPECT_EQ(entries[2].group, "news01");

    // Each text is paired with what its error must contain. ":2:" is the number of the line at
    // fault, as the first line of that text is valid. The others have a size without an "x", a
    // width of zero and a fifth field.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"ok.png\t/a.png\n only-one-field\n", ":2:"},
        {"a.png\t/a.png\t30by20\n", "30by20"},
        {"a.png\t/a.png\t0x5\n", ":1:"},
        {"a.png\t/a.png\t5x5\tgroup\textra\n", ":1:"},
    };
    for (const auto& [text, mention] : bad) {
        // Emptied so that each case starts without entries from the one before; the file itself is
        // overwritten under the same name.
        entries.clear();
        EXPECT_FALSE(atlas::readList(writeText("bad.list", text), entries, error)) << text;
        EXPECT_NE(error.find(mention), std::string::npos) << error;
    }
}

}  // namespace
