// gallery: renders the game's dialogs and tmeet cells headless, one PNG each, so that
// writers and artists can look at them without playing to where they appear.
//   gallery dialogs [--out DIR]   every dialog of the kit, over a white screen
//   gallery cells [--out DIR]     a cell of every class from the shipped book, on the
//                                 timeline and on the conversation list
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/core/Clock.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/ListView.h"
#include "game/BookPaths.h"
#include "game/Common.h"
#include "game/GameManager.h"
#include "game/PackedRecord.h"
#include "game/TlLayout.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Used both as the time of the sample records and as the start of the virtual clock, so the
// pictures do not depend on the day they are made.
constexpr long long kPostTime = 1780282800;  // 2026-06-01 12:00 in Japan

// A picture to take: name becomes the file name, so two shots must not share one. build runs on a
// layer that is already in the running scene.
struct Shot {
    std::string name;
    std::function<void(Common&)> build;
};

// One frame drawn on a fresh renderer of width × height, saved as out/name.png.
bool render(const fs::path& out, const std::string& name, int height, int screenId,
            const std::function<void(Common&)>& build, float seconds) {
    std::string error;
    auto renderer = SdlRenderer::createOffscreen(640, height, error);
    if (!renderer) {
        std::fprintf(stderr, "gallery: %s\n", error.c_str());
        return false;
    }
    // The director takes over the renderer below, so this plain pointer is kept for reading the
    // pixels. It must not be used after setRenderer(nullptr).
    SdlRenderer* raw = renderer.get();
    Director* director = Director::getInstance();
    director->reset();
    director->setRenderer(std::move(renderer));
    // Design size and frame size are equal, so one design unit is one pixel of the picture.
    director->setDesignResolution({640, static_cast<float>(height)});
    director->setFrameSize({640, static_cast<float>(height)});
    GameManager::getInstance()->currentScreenId = screenId;
    auto scene = Scene::create();
    Common* layer = scene->addChild(std::make_unique<Common>());
    director->runWithScene(std::move(scene));
    // Runs after runWithScene, so what build adds joins a layer whose scene has already been
    // handed to the director.
    build(*layer);
    // Steps the game by fixed sixtieths of a second instead of measured time, so opening
    // animations can finish before the picture is taken: 0.8 seconds is about 48 frames, 0.1 about
    // 6.
    for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
        director->mainLoop(1.0f / 60.0f);
    }
    Image image;
    const std::string file = (out / (name + ".png")).string();
    // Pixels are read while the scene and the renderer are still in place, and nothing is saved
    // when the reading fails.
    const bool ok = raw->readPixels(image, error) && image.savePng(file, error);
    if (!ok) {
        std::fprintf(stderr, "gallery: %s\n", error.c_str());
    } else {
        std::printf("%s\n", file.c_str());
    }
    // The scene goes before the renderer it was drawn with, which leaves the director empty for
    // the next shot.
    director->reset();
    director->setRenderer(nullptr);
    return ok;
}

// The entries only hold functions; no dialog is made until render() calls one with its layer.
std::vector<Shot> dialogs() {
    return {
        {"dialog_normal",
         [](Common& c) {
             c.createNormalDialog("タイムラインに新しいつぶやきが\n届きました。", 23);
         }},
        {"dialog_help", [](Common& c) { c.createHelpDialog(); }},
        {"dialog_tutorial00", [](Common& c) { c.createTutorial00(); }},
        {"dialog_tutorial01", [](Common& c) { c.createTutorial01(); }},
        {"dialog_tmeet_notice", [](Common& c) { c.createTmeetNotice(); }},
        {"dialog_not_mail", [](Common& c) { c.createNotMailDialog(); }},
        {"dialog_credit", [](Common& c) { c.createCreditDialog(); }},
        {"dialog_user_report", [](Common& c) { c.createUserReportDialog(); }},
        {"dialog_profile_1", [](Common& c) { c.createProfileDialog(1); }},
        {"dialog_profile_6", [](Common& c) { c.createProfileDialog(6); }},
        {"dialog_game_over_2", [](Common& c) { c.createGameOverDialog(2); }},
        {"dialog_normal_end_1", [](Common& c) { c.createNormalEndDialog(1, true); }},
        {"dialog_retry", [](Common& c) { c.createRetryDialog(); }},
        {"dialog_clear", [](Common& c) { c.createClearDialog(); }},
        {"dialog_true_end", [](Common& c) { c.createTrueEndDialog(); }},
    };
}

// The first record of each class in the shipped book, plus a picture and a retweet
// where the book has them.
std::vector<std::string> sampleRecords(const ValueMap& book) {
    using bookPaths::element;
    using bookPaths::member;
    using bookPaths::sizeOf;
    // Gives a pointer into book, not a copy, or null when the key is absent.
    auto list = [&](const char* key) {
        auto it = book.find(key);
        return it == book.end() ? nullptr : &it->second;
    };
    std::vector<std::string> out;
    // chara counts followers from 1 and mobs from 11, while branch and index count from 0 as the
    // book's lists do.
    auto add = [&](int chara, int cls, int branch, int index) {
        out.push_back(record::build("06/01", chara, cls, branch, index, 1, kPostTime));
    };
    add(1, record::kClassTmeet, 0, 0);
    add(11, record::kClassMobTmeet, 0, 0);
    add(1, record::kClassBranchTmeet, 0, 0);
    add(1, record::kClassPlayerReply, 0, 0);
    // Special tmeets: one of the follower's own, one a mob speaks.
    const Value* specials = element(list("special_tmeet"), 0);
    // The flags end the outer loop once both kinds are found, and keep the inner loops from adding
    // a second of either. A first group of own, own, mob adds the records 0 and 2.
    bool own = false, mob = false;
    for (std::size_t g = 0; g < sizeOf(specials) && !(own && mob); ++g) {
        for (std::size_t i = 0; i < sizeOf(element(specials, g)); ++i) {
            // The presence of "mob_id" alone decides who speaks; its value is not read.
            const bool byMob = member(element(element(specials, g), i), "mob_id") != nullptr;
            if ((byMob && !mob) || (!byMob && !own)) {
                add(1, record::kClassSpecialTmeet, static_cast<int>(g), static_cast<int>(i));
                (byMob ? mob : own) = true;
            }
        }
    }
    add(1, record::kClassEndTmeet, 0, 0);
    add(1, record::kClassEndTmeetMob, 0, 0);
    add(2, record::kClassFirstTmeet, 0, 0);
    // A thread of the detail screen, told by the follower and by a mob.
    const Value* details = element(list("detail_tmeet"), 0);
    // The two breaks limit this to the first group and its records 0 and 1, enough to show a
    // thread without filling the page.
    for (std::size_t g = 0; g < sizeOf(details); ++g) {
        for (std::size_t i = 0; i < sizeOf(element(details, g)); ++i) {
            const bool byMob = member(element(element(details, g), i), "mob_id") != nullptr;
            add(1, byMob ? record::kClassDetailMob : record::kClassDetailTmeet, static_cast<int>(g),
                static_cast<int>(i));
            if (i >= 1) {
                break;
            }
        }
        break;
    }
    add(1, record::kClassAdTmeet, 0, 0);
    // Ordinary tmeets with a picture and with the retweet banner.
    const Value* tmeets = list("tmeet");
    // A record is used for one purpose at a time: with both a picture and the banner it is taken
    // as the picture if none was found yet, and the search for a retweet goes on. The two may come
    // from different followers.
    bool picture = false, retweet = false;
    for (std::size_t f = 0; f < sizeOf(tmeets) && !(picture && retweet); ++f) {
        for (std::size_t g = 0; g < sizeOf(element(tmeets, f)); ++g) {
            for (std::size_t i = 0; i < sizeOf(element(element(tmeets, f), g)); ++i) {
                const Value* t = element(element(element(tmeets, f), g), i);
                if (!picture && member(t, "image") != nullptr) {
                    add(static_cast<int>(f) + 1, record::kClassTmeet, static_cast<int>(g),
                        static_cast<int>(i));
                    picture = true;
                } else if (!retweet && member(t, "rt_tmeet") != nullptr &&
                           member(t, "rt_tmeet")->asBool()) {
                    add(static_cast<int>(f) + 1, record::kClassTmeet, static_cast<int>(g),
                        static_cast<int>(i));
                    retweet = true;
                }
            }
        }
    }
    // A fallback for the banner: the mobs' records are searched only when no follower has a
    // retweet. The break leaves the inner loop, and the outer one then stops on its own condition.
    // List 2 belongs to chara 13.
    const Value* mobTmeets = list("tmeet_mob");
    for (std::size_t m = 0; m < sizeOf(mobTmeets) && !retweet; ++m) {
        for (std::size_t i = 0; i < sizeOf(element(mobTmeets, m)); ++i) {
            const Value* rt = member(element(element(mobTmeets, m), i), "rt_tmeet");
            if (rt != nullptr && rt->asBool()) {
                add(static_cast<int>(m) + 11, record::kClassMobTmeet, 0, static_cast<int>(i));
                retweet = true;
                break;
            }
        }
    }
    return out;
}

// height should be the height of the picture: the list is pinned by its top left corner at y =
// height, so it then starts at the upper edge and fills the screen.
void fillList(Common& layer, const std::vector<std::string>& records, float height) {
    auto list = ui::ListView::create();
    list->setContentSize({640, height});
    list->setAnchorPoint({0, 1});
    list->setPosition(0, height);
    // listView is set before the loop because the cells are pushed through it; the layer owns the
    // list.
    layer.listView = layer.addChild(std::move(list), 5, nodeTag::kListView);
    for (const std::string& entry : records) {
        layer.listView->pushBackCustomItem(layer.getTimeLineCell(entry));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    fs::path out = "gallery";
    // Options are read in pairs after the mode, so a last one without a value is ignored and the
    // default folder stays.
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--out") {
            out = argv[i + 1];
        }
    }
    if (what != "dialogs" && what != "cells") {
        std::fprintf(stderr, "usage: gallery dialogs|cells [--out DIR]\n");
        return 2;
    }
    std::error_code ec;
    fs::create_directories(out, ec);
    // Resources are looked for beside the program, wherever it is started from. When the link
    // cannot be read, ec is set and the current directory is used.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    FileUtils::getInstance().setResourceRoot(ec ? "." : exe.parent_path().string());
    FileUtils::getInstance().addSearchPath("res");
    // A throw-away save store: the gallery never touches the player's.
    const fs::path saves = fs::temp_directory_path() / "lumora-gallery";
    // Removes what an earlier run saved, so each run starts from the same state. The path is set
    // before this function first asks for the store.
    fs::remove_all(saves, ec);
    KeyValueStore::setDefaultPath((saves / KeyValueStore::kFileName).string());
    KeyValueStore::getInstance().setBoolForKey("tutorial_end", true);
    // The clock and the silent audio engine are installed before the first scene is built, so no
    // scene here starts with the real ones.
    Clock::install(std::make_shared<VirtualClock>(kPostTime));
    AudioEngine::install(std::make_unique<SilentAudioEngine>());

    bool ok = true;
    if (what == "dialogs") {
        for (const Shot& shot : dialogs()) {
            // render() stands before && so that it still runs after an earlier failure; one bad
            // shot does not cost the others.
            ok = render(out, shot.name, 1136, ScreenId::TimeLine, shot.build, 0.8f) && ok;
        }
    } else {
        const std::vector<std::string> records = sampleRecords(Common::getSettings());
        // Enough height for every row on one page.
        const int height = 4200;
        ok = render(
            out, "cells_timeline", height, ScreenId::TimeLine,
            [&](Common& c) { fillList(c, records, height); }, 0.1f);
        // The conversation list shows each follower's latest message.
        std::vector<std::string> messages;
        for (int follower = 1; follower <= 7; ++follower) {
            messages.push_back(
                record::build("06/01", follower, record::kClassBranchTmeet, 0, 0, 1, kPostTime));
        }
        // As above, the second page is drawn even if the first failed, and either failure makes
        // the exit status 1.
        ok = render(
                 out, "cells_talk_list", 1136, ScreenId::Talk,
                 [&](Common& c) { fillList(c, messages, 1136); }, 0.1f) &&
             ok;
    }
    AudioEngine::install(nullptr);
    return ok ? 0 : 1;
}
