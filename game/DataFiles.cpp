/*
 * Holds the lists of data file and frame names that the loading and checking code goes through.
 * Each function builds its list on the first call, in a local static, and then returns a reference
 * to that same vector, so callers may keep the reference. decodedAheadFrames is built from
 * keptResidentFrames, so a frame added to the latter appears in both.
 */
#include "game/DataFiles.h"

namespace dataFiles {

const std::vector<std::string>& layouts() {
    static const std::vector<std::string> files = [] {
        // Bare names here; folder and extension are added below. The 29 names and the 7 endings
        // make 36 layouts.
        std::vector<std::string> names = {
            "LoadingScene",     "OpScene",          "EndRollScene",
            "TrueEndingScene",  "MyPageScene",      "ProfileLayer",
            "Header",           "Footer",           "Reply",
            "FireGauge",        "TmRtFav",          "ArrowTutorial",
            "ArrowHelp",        "DialogNormal",     "DialogHelp",
            "DialogTutorial00", "DialogTutorial01", "DialogTmeetNotice",
            "DialogNotMail",    "DialogCredit",     "DialogUserReport",
            "DialogProfile",    "DialogGameOver",   "DialogEnd",
            "DialogRetry",      "DialogClear",      "DialogTrueEnd",
            "DialogMovie2",     "DialogMovieRetry"};
        // One flaming ending per follower.
        for (int follower = 1; follower <= 7; ++follower)
            names.push_back("FireEnding0" + std::to_string(follower));
        // Has to run after the endings are added, so that they are completed too: FireEnding01
        // becomes res/FireEnding01.csb.
        for (std::string& name : names)
            name = "res/" + name + ".csb";
        return names;
    }();
    return files;
}

const std::vector<std::string>& preloadedAtlases() {
    static const std::vector<std::string> files = {
        "res/common.plist", "res/mypage.plist", "res/loading.plist", "res/home.plist",
        "res/dialog.plist", "res/oped01.plist", "res/oped02.plist",  "res/oped03.plist",
        "res/icon.plist",   "res/talk.plist"};
    return files;
}

// The order carries over into decodedAheadFrames, which appends this list as it stands.
const std::vector<std::string>& keptResidentFrames() {
    static const std::vector<std::string> frames = {"divizov_icon_01.png", "dialog_panel_s.png",
                                                    "header_bar.png", "mail_hukidasi.png",
                                                    "home_icon_01.png"};
    return frames;
}

const std::vector<std::string>& decodedAheadFrames() {
    // The first start's own pages (the loading screen, the opening, the profile icons),
    // then the pages every main screen shares.
    static const std::vector<std::string> frames = [] {
        std::vector<std::string> out = {"loading_02.png", "op_bg00.png", "myicon_batch.png"};
        // begin and end come from two calls, which works because both return the same static
        // vector. The result has 3 + 5 = 8 frames.
        out.insert(out.end(), keptResidentFrames().begin(), keptResidentFrames().end());
        return out;
    }();
    return frames;
}

const std::vector<std::string>& fonts() {
    static const std::vector<std::string> files = {"res/font.fnt", "res/font_bold.fnt"};
    return files;
}

const std::vector<std::string>& particles() {
    static const std::vector<std::string> files = {"particles/fire_footer01_00.plist",
                                                   "particles/fire_footer01_01.plist"};
    return files;
}

const std::vector<std::string>& pictures() {
    static const std::vector<std::string> files = {"splash_h1136.png", "res/white.png"};
    return files;
}

}  // namespace dataFiles
