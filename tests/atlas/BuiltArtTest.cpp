// The built art in res/: every frame of assets/art/frames.txt is in its atlas at its
// size, every name the game asks for is there (the formatted families for every id they
// take), pages stay within the size limit, and the plain pictures exist.
//
// LUMORA_ART_FRAMES, LUMORA_BUILT_RES and LUMORA_STORY_PICTURES come from the build.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Plist.h"
#include "engine/render/Image.h"

namespace {

namespace fs = std::filesystem;

// One entry of the frame list. The atlas "file" marks a picture that is built as a file of its own
// instead of being packed, and the tests branch on it. A size that does not parse leaves w and h
// at 0.
struct ListedFrame {
    std::string atlas, name;
    int w = 0, h = 0;
    int line = 0;
};

// Takes the first three whitespace-separated fields of each entry: atlas, name and size. Fields
// after them are ignored. A list that cannot be opened gives an empty vector, so a caller has to
// check for that itself.
std::vector<ListedFrame> readFrames() {
    std::vector<ListedFrame> frames;
    std::ifstream in(LUMORA_ART_FRAMES);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before the skip below, so comments and blank lines count too and the number in a
        // failure message matches the line in the list.
        ++number;
        std::istringstream fields(line);
        ListedFrame f;
        std::string size;
        // A blank line fails the extraction, and the short circuit then keeps the character test
        // from running on an empty string.
        if (!(fields >> f.atlas) || f.atlas[0] == '#')
            continue;
        // Without a colon, find gives npos and substr keeps the whole field, so "common" and
        // "common:2" both end up as "common".
        f.atlas = f.atlas.substr(0, f.atlas.find(':'));  // "<atlas>:<page group>"
        fields >> f.name >> size;
        // "640x1136" gives w = 640 and h = 1136.
        std::sscanf(size.c_str(), "%dx%d", &f.w, &f.h);
        f.line = number;
        frames.push_back(f);
    }
    return frames;
}

// A file that is missing gives an empty string and no error of its own; the parse result is what
// decides whether an atlas counts as readable.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The list and the parsed indexes are loaded once and then only read by the tests. An atlas whose
// index did not parse has no entry in indexes_, which is how the tests notice it.
class BuiltArt : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        frames_ = readFrames();
        for (const ListedFrame& f : frames_) {
            // Many frames share an atlas, so an index that is already parsed is not read again.
            // "file" entries have no index at all.
            if (f.atlas == "file" || indexes_.count(f.atlas) != 0)
                continue;
            const fs::path path = fs::path(LUMORA_BUILT_RES) / (f.atlas + ".plist");
            const std::string text = readText(path);
            engine::ValueMap root;
            std::string error;
            if (engine::plist::parseMap(text.data(), text.size(), root, error))
                indexes_[f.atlas] = root;
        }
    }
    // A skip here keeps the test body from running. SetUpTestSuite has already run by then, so it
    // has to cope with a folder that holds no art.
    void SetUp() override {
        if (!fs::exists(fs::path(LUMORA_BUILT_RES) / "common.plist"))
            GTEST_SKIP() << "the art is not built (configure with LUMORA_ASSETS=ON)";
    }
    // Gives null both for an unknown atlas and for an unknown frame. The pointer leads into
    // indexes_ and stays good because nothing changes that map after the suite is set up.
    static const engine::ValueMap* frameIn(const std::string& atlas, const std::string& name) {
        auto it = indexes_.find(atlas);
        if (it == indexes_.end())
            return nullptr;
        const engine::ValueMap& frames = it->second.at("frames").asValueMap();
        auto f = frames.find(name);
        return f == frames.end() ? nullptr : &f->second.asValueMap();
    }

    // Static because GoogleTest makes a new fixture object for each test, while the parsed data
    // has to last for the whole suite.
    static std::vector<ListedFrame> frames_;
    static std::map<std::string, engine::ValueMap> indexes_;
};
std::vector<ListedFrame> BuiltArt::frames_;
std::map<std::string, engine::ValueMap> BuiltArt::indexes_;

TEST_F(BuiltArt, EveryListedFrameIsInItsAtlasAtItsSize) {
    // With an empty list the loop below would check nothing and the test would pass.
    ASSERT_FALSE(frames_.empty());
    for (const ListedFrame& f : frames_) {
        if (f.atlas == "file")
            continue;
        ASSERT_EQ(indexes_.count(f.atlas), 1u)
            << "res/" << f.atlas << ".plist missing or unreadable";
        const engine::ValueMap* entry = frameIn(f.atlas, f.name);
        // Has to be an ASSERT, since the lambda below dereferences entry.
        ASSERT_NE(entry, nullptr) << f.name << " (frames.txt line " << f.line << ") not in res/"
                                  << f.atlas << ".plist";
        // The list gives the size of the picture itself, which may differ from the packed
        // rectangle. An entry with w = 90 and sourceW = 100 is compared as 100; one without
        // sourceW is compared by its w.
        auto size = [&](const char* key, const char* fallback) {
            auto it = entry->find(key);
            return (it != entry->end() ? it : entry->find(fallback))->second.asInt();
        };
        EXPECT_EQ(size("sourceW", "w"), f.w) << f.name;
        EXPECT_EQ(size("sourceH", "h"), f.h) << f.name;
    }
}

TEST_F(BuiltArt, NamesAreUniqueAcrossAtlases) {
    std::map<std::string, std::string> owner;
    for (const auto& [atlas, root] : indexes_) {
        for (const auto& [name, value] : root.at("frames").asValueMap()) {
            // emplace leaves an existing entry alone, so on a clash it->second is still the atlas
            // that had the name first and the message can name both.
            auto [it, fresh] = owner.emplace(name, atlas);
            EXPECT_TRUE(fresh) << name << " is in both " << it->second << " and " << atlas;
        }
    }
}

TEST_F(BuiltArt, PagesStayWithinTheLimitAndHoldTheirFrames) {
    for (const auto& [atlas, root] : indexes_) {
        EXPECT_EQ(root.at("format").asInt(), 1) << atlas;
        // All pages of an atlas are loaded before its frames are checked, because the frames refer
        // to them by their position in this list.
        std::vector<engine::Image> pages;
        for (const engine::Value& page : root.at("pages").asValueVector()) {
            engine::Image image;
            std::string error;
            // An ASSERT, because leaving out a page that failed to load would shift the index of
            // those after it.
            ASSERT_TRUE(engine::Image::load((fs::path(LUMORA_BUILT_RES) / page.asString()).string(),
                                            image, error))
                << error;
            EXPECT_LE(image.width, 2048) << page.asString();
            EXPECT_LE(image.height, 2048) << page.asString();
            pages.push_back(std::move(image));
        }
        for (const auto& [name, value] : root.at("frames").asValueMap()) {
            const engine::ValueMap& f = value.asValueMap();
            // An entry without "page" lies on the first page.
            const int page = f.count("page") ? f.at("page").asInt() : 0;
            // The cast turns a negative page into a huge number, so this one comparison rejects
            // both ends of the range before pages is indexed.
            ASSERT_LT(static_cast<std::size_t>(page), pages.size()) << name;
            // The right edge may touch the border: on a page 2048 wide, x = 2000 with w = 48
            // passes and w = 49 fails. The bottom edge is checked the same way.
            EXPECT_LE(f.at("x").asInt() + f.at("w").asInt(),
                      pages[static_cast<std::size_t>(page)].width)
                << name;
            EXPECT_LE(f.at("y").asInt() + f.at("h").asInt(),
                      pages[static_cast<std::size_t>(page)].height)
                << name;
        }
    }
}

// The names the game builds or hard-codes, with the atlas a frame of that name may come
// from (any atlas: "").
TEST_F(BuiltArt, EveryNameTheGameAsksForExists) {
    struct Family {
        const char* format;  // printf format with one %02d, or a fixed name
        int from, to;        // ids; 0, 0 for a fixed name
    };
    const std::vector<Family> families = {
        {"divizov_icon_%02d.png", 1, 7},
        {"home_icon_%02d.png", 1, 7},
        {"cover_%02d.png", 1, 7},
        {"chara_%02d.png", 1, 7},
        {"chara_name_%02d.png", 1, 7},
        {"name_chara%02d.png", 1, 7},
        {"mobu_icon_%02d.png", 1, 19},
        {"velkor_icon_%02d.png", 1, 6},
        {"divizov_icon_my_%02d.png", 1, 6},
        {"myicon_big_%02d.png", 1, 6},
        {"effect_%02d.png", 1, 3},
        {"news%02d.png", 1, 6},
        {"batch.png", 0, 0},
        {"batch_bikkurimark.png", 0, 0},
        {"button_enzyouend.png", 0, 0},
        {"button_enzyouend_lock.png", 0, 0},
        {"button_nomalend.png", 0, 0},
        {"button_nomalend_lock.png", 0, 0},
        {"button_playback.png", 0, 0},
        {"clear_off.png", 0, 0},
        {"clear_on.png", 0, 0},
        {"divizov_icon_batch.png", 0, 0},
        {"flamingend_off.png", 0, 0},
        {"flamingend_on.png", 0, 0},
        {"gauge_on.png", 0, 0},
        {"hint_block.png", 0, 0},
        {"hint_down.png", 0, 0},
        {"hint_up.png", 0, 0},
        {"hint_up_02.png", 0, 0},
        {"hints_icon.png", 0, 0},
        {"img_close.png", 0, 0},
        {"line.jpg", 0, 0},
        {"loading_02.png", 0, 0},
        {"lock_home.png", 0, 0},
        {"mail_hukidasi.png", 0, 0},
        {"mail_hukidasi2.png", 0, 0},
        {"mark_block.png", 0, 0},
        {"mark_clear.png", 0, 0},
        {"mark_flaming.png", 0, 0},
        {"mi_fi.png", 0, 0},
        {"myicon_batch.png", 0, 0},
        {"name_kaiwalist.png", 0, 0},
        {"name_news.png", 0, 0},
        {"name_timeline.png", 0, 0},
        {"name_tubuyaki.png", 0, 0},
        {"return_home.png", 0, 0},
        {"rt.png", 0, 0},
        {"textbox.png", 0, 0},
    };
    // Names from all atlases go into one set, since a family does not say which atlas holds it.
    std::set<std::string> built;
    for (const auto& [atlas, root] : indexes_)
        for (const auto& [name, value] : root.at("frames").asValueMap())
            built.insert(name);
    for (const Family& family : families) {
        // Both ends are included, so 1 to 6 checks six names. A fixed name with 0, 0 runs exactly
        // once and is left unchanged by the replacement below.
        for (int id = family.from; id <= family.to; ++id) {
            std::string name = family.format;
            // Swaps the four characters of "%02d" for the digits: "name_chara%02d.png" with id 3
            // becomes "name_chara03.png".
            if (const auto at = name.find("%02d"); at != std::string::npos) {
                char digits[16];
                std::snprintf(digits, sizeof digits, "%02d", id);
                name.replace(at, 4, digits);
            }
            EXPECT_EQ(built.count(name), 1u) << name;
        }
    }
    // The loading bar's frame comes from the loading atlas, which is what loads it.
    EXPECT_NE(frameIn("loading", "loading_02.png"), nullptr);
}

TEST_F(BuiltArt, PlainPicturesExistAtTheirSize) {
    // A width of 0 means that the picture only has to load, whatever its size, as with
    // shareimg.jpg.
    std::vector<std::pair<std::string, std::pair<int, int>>> pictures = {
        {"white.png", {1, 1}}, {"splash_h1136.png", {640, 1136}}, {"shareimg.jpg", {0, 0}}};
    for (const ListedFrame& f : frames_)
        if (f.atlas == "file")
            pictures.push_back({f.name, {f.w, f.h}});
    for (const auto& [name, size] : pictures) {
        engine::Image image;
        std::string error;
        ASSERT_TRUE(engine::Image::load((fs::path(LUMORA_BUILT_RES) / name).string(), image, error))
            << error;
        if (size.first > 0) {
            EXPECT_EQ(image.width, size.first) << name;
            EXPECT_EQ(image.height, size.second) << name;
        }
    }
    engine::Image white;
    std::string error;
    ASSERT_TRUE(
        engine::Image::load((fs::path(LUMORA_BUILT_RES) / "white.png").string(), white, error));
    // Comparing the whole buffer also fixes its length: one pixel of four channels, each at 255.
    EXPECT_EQ(white.pixels, (std::vector<std::uint8_t>{255, 255, 255, 255}));
}

// Uses the first field of each line as a file name under res/jpg and checks only that the file
// exists, not that it decodes. Without the list the test is skipped, not failed.
TEST_F(BuiltArt, EveryPictureOfTheStoryIsBuilt) {
    std::ifstream in(LUMORA_STORY_PICTURES);
    if (!in)
        GTEST_SKIP() << "no " << LUMORA_STORY_PICTURES;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        if (!(fields >> name) || name[0] == '#')
            continue;
        EXPECT_TRUE(fs::exists(fs::path(LUMORA_BUILT_RES) / "jpg" / name)) << "jpg/" << name;
    }
}

}  // namespace
