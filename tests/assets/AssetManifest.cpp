/*
 * Holds the expectations that the asset tests compare the built layouts with: which nodes,
 * starting states and ranges each file must offer, and which rectangles must stay free. Small
 * helpers build single node expectations, dialog() combines them for the common dialog shape, and
 * makeManifest() and makeCodeAreas() assemble the tables. Both tables are built on first use and
 * then shared by reference. The atlas and particle lists are passed on from the game's data
 * instead of being repeated here.
 */
#include "tests/assets/AssetManifest.h"

#include "game/DataFiles.h"

namespace lumora::assets::test {

using engine::Rect;
using engine::Size;

namespace {

// The two empty braces leave visible and opacity unset, which means the game does not rely on
// either. That differs from false or 0, which are states the layout must have.
NodeExpectation any(std::string path) {
    return {std::move(path), NodeKind::Any, {}, {}};
}
NodeExpectation button(std::string path) {
    return {std::move(path), NodeKind::Button, {}, {}};
}
NodeExpectation text(std::string path) {
    return {std::move(path), NodeKind::Text, {}, {}};
}
// The kind defaults to Any, so a caller that needs a particular type as well as the visibility has
// to pass it, as the profile's labelAlert does with Text.
NodeExpectation shown(std::string path, NodeKind kind = NodeKind::Any) {
    return {std::move(path), kind, true, {}};
}
NodeExpectation hidden(std::string path, NodeKind kind = NodeKind::Any) {
    return {std::move(path), kind, false, {}};
}
// prefix, n in two digits, suffix: the names the game builds with "%02d".
std::string numbered(const std::string& prefix, int n, const std::string& suffix = "") {
    // Pads only numbers below ten: ("res/FireEnding", 7, ".csb") gives "res/FireEnding07.csb", and
    // 12 would give "12". Meant for n from 0 up, as a negative number would get its zero before
    // the minus sign.
    return prefix + (n < 10 ? "0" : "") + std::to_string(n) + suffix;
}

// A dialog of the dialog kit: the root holds the full-window "bg", "bg" the panel
// "spriteDialog", the panel the buttons; entered with "show".
LayoutExpectation dialog(const std::string& name, const std::vector<std::string>& buttons,
                         std::vector<NodeExpectation> more = {},
                         std::vector<RangeExpectation> ranges = {{"show"}}) {
    // Button names are relative to the panel and get "bg/spriteDialog/" put in front, while the
    // paths in more are taken as they are and must start from the root. A ranges argument replaces
    // the default instead of adding to it, so DialogMovie2 names "show" again to mark its frame
    // events.
    LayoutExpectation e{"res/" + name + ".csb", true, {any("bg"), any("bg/spriteDialog")}, ranges};
    for (const std::string& b : buttons)
        e.nodes.push_back(button("bg/spriteDialog/" + b));
    // Moving is fine because more is this function's own copy; a vector the caller passed by name,
    // such as the help pages, is untouched.
    for (NodeExpectation& n : more)
        e.nodes.push_back(std::move(n));
    return e;
}

std::vector<LayoutExpectation> makeManifest() {
    std::vector<LayoutExpectation> m;

    // Loading screen: the code adds its own bar to the root.
    m.push_back({"res/LoadingScene.csb", false, {}, {}});

    // Header and footer of the social screens.
    m.push_back({"res/Header.csb",
                 false,
                 {shown("spriteHead"), button("btnMovie"), any("spriteStatus"),
                  hidden("spriteHead/spriteBack"), button("spriteHead/spriteBack/btnBack"),
                  hidden("spriteHead/spriteRetry"), button("spriteHead/spriteRetry/btnRetry"),
                  shown("spriteHead/spriteShare"), button("spriteHead/spriteShare/btnShare")},
                 {{"movie"}}});
    m.push_back({"res/Footer.csb",
                 false,
                 {any("spriteMenu"), button("spriteMenu/btnTimeline"), button("spriteMenu/btnTalk"),
                  button("spriteMenu/btnNews"), button("spriteMenu/btnMail"),
                  button("spriteMenu/btnMypage")},
                 {{"notice"}}});
    // No node or range is looked up by name here. What the game relies on is the room for the two
    // counts, listed in makeCodeAreas().
    m.push_back({"res/TmRtFav.csb", false, {}, {}});

    // Conversation screen: reply bar and fire gauge.
    m.push_back(
        {"res/Reply.csb",
         false,
         {any("spriteChoice"), button("spriteChoice/btnOpen"), any("spriteChoice/spriteBg"),
          button("spriteChoice/spriteBg/btnChoice00"), button("spriteChoice/spriteBg/btnChoice01"),
          button("spriteChoice/spriteBg/btnChoice02")},
         {{"show"}, {"hide"}}});
    m.push_back({"res/FireGauge.csb", false, {any("gaugeBg")}, {}});

    // Outcome dialogs.
    m.push_back(dialog("DialogGameOver", {"btnRetry", "btnClose"}));
    m.push_back(dialog("DialogEnd", {"btnRetry", "btnClose"}));
    m.push_back(
        dialog("DialogRetry", {"btnYes", "btnNo"},
               {shown("bg/spriteDialog/labelDialog00"), hidden("bg/spriteDialog/labelDialog02")}));
    m.push_back(dialog("DialogClear", {"btnClose"}));
    m.push_back(dialog("DialogTrueEnd", {"btnReview", "btnClose"}));

    // The dialog kit.
    m.push_back(dialog("DialogNormal", {"btnClose"}));
    {
        // Gives spriteHelp00 to spriteHelp04, of which only page 00 starts visible. The paths are
        // written out from the root because dialog() adds no prefix to them.
        std::vector<NodeExpectation> pages;
        for (int i = 0; i < 5; ++i) {
            const std::string page = numbered("bg/spriteDialog/spriteHelp", i);
            pages.push_back(i == 0 ? shown(page) : hidden(page));
        }
        m.push_back(dialog("DialogHelp", {"btnClose"}, pages));
    }
    // The second value sets loops, so the last frame of "show" must match its first or the arrows
    // would jump at each repeat.
    m.push_back({"res/ArrowHelp.csb",
                 false,
                 {any("spriteLeft"), button("spriteLeft/btnLeft"), any("spriteRight"),
                  button("spriteRight/btnRight")},
                 {{"show", true}}});
    m.push_back(dialog("DialogTutorial00", {"btnClose"}));
    m.push_back(dialog("DialogTutorial01", {"btnClose"}));
    m.push_back(dialog("DialogTmeetNotice", {"btnClose"}));
    m.push_back(dialog("DialogNotMail", {"btnClose"}));
    m.push_back(dialog("DialogCredit", {"btnTwitter", "btnClose"}));
    m.push_back(dialog("DialogUserReport", {"btnReport", "btnClose"}));
    m.push_back(dialog("DialogProfile", {"btnClose"}));
    m.push_back({"res/ArrowTutorial.csb", false, {}, {{"show", true}}});

    // Rewarded video. Each frame event of the offer's "show" plays a chime, and the
    // range ending untouched starts the video.
    m.push_back(dialog("DialogMovie2", {"btnMovie", "btnClose"}, {}, {{"show", false, true}}));
    m.push_back(dialog("DialogMovieRetry", {"btnClose"}));

    // My page and the profile editor, whose nodes sit in "bg" itself.
    m.push_back({"res/MyPageScene.csb",
                 false,
                 {button("btnHowTo"), button("btnProfile"), any("layoutSounds"),
                  button("layoutSounds/btnBgm"), button("layoutSounds/btnSe"),
                  button("layoutSounds/btnNotice"), button("btnCredit"), button("btnTwitter"),
                  button("btnLine"), button("btnReview"), button("btnInquiry")},
                 {}});
    {
        // Written out by hand because dialog() would look for the buttons under "bg/spriteDialog",
        // while here they are children of "bg". The dialog flag is still true and the entry keeps
        // the same "bg", panel and "show" expectations.
        LayoutExpectation profile{
            "res/ProfileLayer.csb", true, {any("bg"), any("bg/spriteDialog")}, {{"show"}}};
        profile.nodes.push_back(shown("bg/labelAlert", NodeKind::Text));
        for (int i = 0; i < 6; ++i)
            profile.nodes.push_back(button(numbered("bg/btnIcon", i)));
        profile.nodes.push_back(button("bg/btnOk"));
        m.push_back(profile);
    }

    // The opening: pages and buttons start hidden; the buttons are only shown and
    // faded in, so they also start transparent.
    {
        LayoutExpectation op{"res/OpScene.csb", false, {shown("bg00"), hidden("bg01")}, {}};
        for (int i = 0; i < 6; ++i)
            op.nodes.push_back(hidden(numbered("spriteText", i)));
        // Spelled out as an aggregate because the helpers cannot set an opacity. Hidden and
        // transparent are separate conditions: showing the button without fading it in would still
        // leave nothing to see.
        op.nodes.push_back({"btnOk", NodeKind::Button, false, 0});
        op.nodes.push_back({"btnStart", NodeKind::Button, false, 0});
        m.push_back(op);
    }

    // Endings: seven flaming endings, one per follower; a chime on each frame event.
    for (int f = 1; f <= 7; ++f) {
        m.push_back({numbered("res/FireEnding", f, ".csb"),
                     false,
                     {text("labelRt"), text("labelFav"), any("spriteBatch"),
                      text("spriteBatch/labelBatch")},
                     {{"show", false, true}}});
    }
    m.push_back({"res/EndRollScene.csb", false, {}, {{"show"}}});
    {
        // The first page is shown; the next three are shown one at a time by taps; the
        // last is only faded in, so it is laid out shown and transparent.
        LayoutExpectation te{"res/TrueEndingScene.csb", false, {}, {}};
        te.nodes.push_back(shown("oda_clear_text_00"));
        for (int i = 1; i <= 3; ++i)
            te.nodes.push_back(hidden(numbered("oda_clear_text_", i)));
        // Unlike pages 01 to 03, this one must be visible with opacity 0: the code never shows it,
        // so a hidden page would stay unseen however far it faded in.
        te.nodes.push_back({"oda_clear_text_04", NodeKind::Any, true, 0});
        m.push_back(te);
    }
    return m;
}

// Rectangles are in the container's space with y growing upwards, so s.height - 58 is measured
// down from the top edge. Most sums read as a centre minus half the size. For a DialogNormal panel
// of 600 by 400, x is 300 - 250 = 50 and y is 200 + 43 - 42 = 201, a 500 by 84 box centred 43
// points above the middle. On a My page 1136 high, the icon spans y 826 to 1006 and the name 776
// to 824, leaving 2 points between them.
std::vector<CodeArea> makeCodeAreas() {
    const std::string panel = "bg/spriteDialog";
    // The last two values of an entry widen or narrow the check. An empty within means the area
    // must fit the container itself; the ProfileLayer fields are measured in "bg" but must fit the
    // panel. A mayOverlap path also excuses everything beneath that node, so only drawn nodes
    // outside it can collide. Entries that ignore the size use fixed coordinates and have to be
    // edited by hand if their layout moves.
    return {
        {"res/DialogNormal.csb",
         panel,
         "the message (three lines of 23 points)",
         [](Size s) { return Rect(s.width / 2 - 250, s.height / 2 + 43 - 42, 500, 84); },
         "",
         {}},
        {"res/DialogGameOver.csb",
         panel,
         "the game-over text (three lines of 23 points)",
         [](Size s) { return Rect(s.width / 2 - 240, s.height / 2 - 5 - 50, 480, 100); },
         "",
         {}},
        {"res/DialogEnd.csb",
         panel,
         "the scroll view of the ending text",
         [](Size s) { return Rect(25, 115, s.width - 50, s.height - 140); },
         "",
         {}},
        {"res/DialogUserReport.csb",
         panel,
         "the web view of the privacy page",
         [](Size s) { return Rect(20, s.height - 500, s.width - 40, 480); },
         "",
         {}},
        {"res/DialogProfile.csb",
         panel,
         "the name plate",
         [](Size s) { return Rect(s.width / 2 - 200, s.height - 58, 400, 56); },
         "",
         {}},
        {"res/DialogProfile.csb",
         panel,
         "the portrait",
         [](Size s) { return Rect(s.width / 2 - 160, s.height - 390, 320, 320); },
         "",
         {}},
        {"res/DialogProfile.csb",
         panel,
         "the profile text (four lines of 20 points)",
         [](Size s) { return Rect(s.width / 2 - 240, s.height / 2 - 155 - 50, 480, 100); },
         "",
         {}},
        {"res/ProfileLayer.csb",
         "bg",
         "the name field",
         [](Size) { return Rect(45, 951, 270, 56); },
         "bg/spriteDialog",
         {"bg/spriteDialog"}},
        {"res/ProfileLayer.csb",
         "bg",
         "the id field",
         [](Size) { return Rect(326, 951, 270, 56); },
         "bg/spriteDialog",
         {"bg/spriteDialog"}},
        {"res/MyPageScene.csb",
         "",
         "the player's icon",
         [](Size s) { return Rect(50, s.height - 220 - 90, 180, 180); },
         "",
         {"spriteCover"}},
        {"res/MyPageScene.csb",
         "",
         "the player's name and id",
         [](Size s) { return Rect(50, s.height - 220 - 90 - 50, 540, 48); },
         "",
         {}},
        {"res/LoadingScene.csb",
         "",
         "the loading bar",
         [](Size) { return Rect(320 - 110, 650 - 110, 220, 220); },
         "",
         {"spriteMark"}},
        {"res/TmRtFav.csb",
         "",
         "the share count (five digits of 20 points)",
         [](Size) { return Rect(160, 0, 60, 24); },
         "",
         {}},
        {"res/TmRtFav.csb",
         "",
         "the favourite count (five digits of 20 points)",
         [](Size) { return Rect(262, 0, 60, 24); },
         "",
         {}},
    };
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const std::vector<LayoutExpectation>& layoutManifest() {
    static const std::vector<LayoutExpectation> manifest = makeManifest();
    return manifest;
}

const std::vector<std::string>& preloadedAtlases() {
    return dataFiles::preloadedAtlases();
}

const std::vector<std::string>& particleFiles() {
    return dataFiles::particles();
}

const std::vector<CodeArea>& codeAreas() {
    static const std::vector<CodeArea> areas = makeCodeAreas();
    return areas;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LayoutExpectation. Without it, a failing parameter would be printed as raw bytes.
void PrintTo(const LayoutExpectation& e, std::ostream* os) {
    *os << e.file;
}

// The file alone would not tell areas apart: DialogProfile.csb has three, so the description is
// printed too.
void PrintTo(const CodeArea& a, std::ostream* os) {
    *os << a.file << ": " << a.what;
}

}  // namespace lumora::assets::test
