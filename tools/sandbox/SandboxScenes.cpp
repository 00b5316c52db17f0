/*
 * Builds small scenes that show one engine feature each, for looking at by eye. sandboxScenes()
 * gives a table of names, descriptions and builder functions; a builder makes its scene, starts or
 * schedules its animations and hands ownership to the caller, after which the animations run with
 * the director. Most pictures are computed here and either cached under a key, by which widgets
 * name them, or written to a folder that is added to the search path. That has to happen before
 * the widget or layout that uses them is created. One scene instead loads the game's own layout
 * files as an environment variable describes.
 */
#include "SandboxScenes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/actions/Actions.h"
#include "engine/base/FileUtils.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/render/Image.h"
#include "engine/render/Window.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ListView.h"

using namespace engine;

namespace {

constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kBlue{32, 153, 254, 255};
constexpr Color3B kGrey{140, 140, 140};
constexpr Color4B kFire{255, 90, 40, 255};

// The common base of the scenes: the white layer is added first, so what the builders add comes
// after it.
std::unique_ptr<Scene> whiteScene() {
    auto scene = Scene::create();
    scene->addChild(LayerColor::create(kWhite));
    return scene;
}

// Places r in the parent's coordinates. The parent owns the layer; the returned pointer is only
// for further set-up and lives no longer than the parent keeps the node.
LayerColor* box(Node* parent, Color4B color, Rect r) {
    LayerColor* b = parent->addChild(LayerColor::create(color, r.size.width, r.size.height));
    b->setPosition(r.origin);
    return b;
}

Label* label(Node* parent, const std::string& text, float size, Vec2 at) {
    Label* l = parent->addChild(Label::createWithFont("res/font.fnt", text));
    // Sizes are reached by scaling, with 50 as the size at scale 1: size 25 gives 0.5. Widths set
    // on the label itself are therefore in unscaled units, and callers multiply them by 50 / size.
    l->setScale(size / 50.0f);
    l->setColor(Color3B::BLACK);
    l->setPosition(at);
    return l;
}

// A card moves in, waits, fades and grows; another bounces forever.
std::unique_ptr<Scene> actionsScene() {
    auto scene = whiteScene();
    // Starts 300 units left of the origin, its own width, so it comes in from outside the screen.
    // At x = 170 it is centred: 170 + 300 + 170 = 640.
    LayerColor* card = box(scene.get(), kBlue, {-300, 700, 300, 160});
    card->setCascadeOpacityEnabled(true);
    // The steps run one after another and take 1.5 seconds in all: 0.5 + 0.3 + 0.4 + 0.3.
    card->runAction(Sequence::create(EaseOut::create(MoveTo::create(0.5f, {170, 700}), 2.0f),
                                     DelayTime::create(0.3f), FadeTo::create(0.4f, 128),
                                     ScaleTo::create(0.3f, 1.2f)));
    LayerColor* ball = box(scene.get(), kFire, {280, 200, 80, 80});
    // The two moves cancel out, so the ball is back at its start every 0.8 seconds and does not
    // drift however long it repeats.
    ball->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.4f, {0, 300}), MoveBy::create(0.4f, {0, -300}))));
    return scene;
}

// A fade through white from a blue scene to a white one that slides its header in.
std::unique_ptr<Scene> transitionScene() {
    auto first = Scene::create();
    first->addChild(LayerColor::create(kBlue));
    label(first.get(), "Lumora", 80, {320, 568})->setColor(Color3B::WHITE);
    // The second scene is built only when the callback fires, 0.2 seconds in. The callback
    // captures nothing, so it does not depend on the local pointer that is moved out by the
    // return.
    first->scheduleOnce(
        [](float) {
            auto next = whiteScene();
            box(next.get(), kBlue, {0, 1020, 640, 116});
            label(next.get(), "タイムライン", 36, {320, 1078})->setColor(Color3B::WHITE);
            Director::getInstance()->replaceScene(
                TransitionFade::create(1.0f, std::move(next), Color3B::WHITE));
        },
        0.2f, "next");
    return first;
}

// Japanese text wrapped to a card, with the mention and the hashtag in the link colour.
std::unique_ptr<Scene> labelScene() {
    auto scene = whiteScene();
    Label* name = label(scene.get(), "ミナ@カフェ", 28, {40, 1000});
    name->setAnchorPoint({0, 0.5f});
    Label* id = label(scene.get(), "@mina_cafe ・ 12/24", 22, {40, 960});
    id->setAnchorPoint({0, 0.5f});
    id->setColor(kGrey);
    const std::string text =
        "@zoz さん、今日のラテアートはハートです。常連さんのお孫さんが「すごい！」って"
        "言ってくれました。#カフェのある暮らし";
    Label* body = label(scene.get(), text, 26, {40, 900});
    body->setAnchorPoint({0, 1});
    // Wraps at 560 units on screen. The label is scaled by 26 / 50, so the width it is given is
    // about 1077.
    body->setMaxLineWidth(560 * 50.0f / 26.0f);
    body->setColor(Color3B{30, 30, 30});
    // Colour "@zoz" and the hashtag, letter by letter.
    const TextLayout& layout = body->getLayout();
    // Carried from letter to letter: '@' or '#' switches it on and a space or line break switches
    // it off again. "@zoz " colours the letters 0 to 3 and ends at the space; the hashtag has none
    // after it and is coloured to the end of the text.
    bool inLink = false;
    for (std::size_t i = 0; i < layout.chars.size(); ++i) {
        char32_t c = layout.chars[i].codepoint;
        if (c == U'@' || c == U'#')
            inLink = true;
        if (c == U' ' || c == U'\n')
            inLink = false;
        // getLetter may give no letter for an index, so the pointer is tested before the colour is
        // set.
        if (Label::Letter* letter = body->getLetter(static_cast<int>(i)); letter && inLink) {
            letter->setColor(Color3B{32, 153, 254});
        }
    }
    return scene;
}

// A picture made in memory: a vertical gradient between two colours, with a darker
// two-pixel border when asked.
std::shared_ptr<Texture> gradientTexture(const std::string& key, int w, int h, Color4B top,
                                         Color4B bottom, bool border = true) {
    // Four bytes per pixel, in the order red, green, blue, alpha, row after row from y = 0.
    Image image{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4))};
    for (int y = 0; y < h; ++y) {
        // Runs from 0 in the first row to 1 in the last. A picture one row high would divide by
        // zero, so it gets 0 and shows only the top colour.
        const float t = h > 1 ? static_cast<float>(y) / static_cast<float>(h - 1) : 0.0f;
        for (int x = 0; x < w; ++x) {
            const bool edge = border && (x < 2 || y < 2 || x >= w - 2 || y >= h - 2);
            std::uint8_t* p = &image.pixels[static_cast<std::size_t>((y * w + x) * 4)];
            // The difference is computed as int, so a channel may fall as well as rise: from 120
            // to 32 the middle is 76, and 38 on the border. The cast comes before the halving, so
            // the halving is a whole-number division.
            p[0] = static_cast<std::uint8_t>(top.r + (bottom.r - top.r) * t) / (edge ? 2 : 1);
            p[1] = static_cast<std::uint8_t>(top.g + (bottom.g - top.g) * t) / (edge ? 2 : 1);
            p[2] = static_cast<std::uint8_t>(top.b + (bottom.b - top.b) * t) / (edge ? 2 : 1);
            p[3] = 255;
        }
    }
    // The key names the picture in the cache, so pictures that differ need different keys.
    return TextureCache::getInstance().addImage(image, key);
}

// A clipped list of sprite rows (icon, label, separator from one picture page) that
// scrolls up and down.
std::unique_ptr<Scene> clippingScene() {
    auto scene = whiteScene();
    auto icons = gradientTexture("sandbox:icons", 64, 64, {120, 200, 255, 255}, kBlue);
    // Drawn without the border, which would darken two of the eight pixels on each side, and the
    // separator has to be one even grey.
    auto line =
        gradientTexture("sandbox:line", 8, 8, {220, 220, 220, 255}, {220, 220, 220, 255}, false);
    LayerColor* frame = box(scene.get(), Color4B{235, 238, 242, 255}, {40, 300, 560, 500});
    // Cuts off whatever part of the rows lies outside the 560 by 500 frame.
    frame->setClippingEnabled(true);
    // The rows hang on this node and only it moves. Moving the frame instead would carry the
    // clipping area along with them.
    Node* inner = frame->addChild(Node::create());
    for (int i = 0; i < 12; ++i) {
        Node* row = inner->addChild(Node::create());
        row->setContentSize({560, 90});
        // Twelve rows of 90 units start 300 below the frame, so they reach from -300 to 780. With
        // y pointing up, row 1 is the lowest.
        row->setPosition(0, static_cast<float>(i * 90 - 300));
        Sprite* icon = row->addChild(Sprite::createWithTexture(icons));
        icon->setPosition(46, 45);
        icon->setRotation(static_cast<float>(i * 8));
        Label* l = label(row, "行 " + std::to_string(i + 1), 30, {100, 45});
        l->setAnchorPoint({0, 0.5f});
        l->setColor(Color3B{40, 40, 40});
        Sprite* separator = row->addChild(Sprite::createWithTexture(line));
        separator->setAnchorPoint({0, 0});
        separator->setScale(560.0f / 8.0f, 2.0f / 8.0f);
    }
    inner->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(1.0f, {0, 400}), MoveBy::create(1.0f, {0, -400}))));
    return scene;
}

// A loading bar that fills from the left and a fire gauge that empties from the right.
std::unique_ptr<Scene> progressScene() {
    auto scene = whiteScene();
    auto blue = gradientTexture("sandbox:bar", 400, 32, {120, 200, 255, 255}, kBlue);
    auto fire = gradientTexture("sandbox:fire", 400, 32, {255, 200, 60, 255}, kFire);
    // One gauge to show: y is the centre of the bar, midpoint the side it is anchored to, and from
    // and to are percentages. to may be the smaller of the two.
    struct Bar {
        std::shared_ptr<Texture> texture;
        float y;
        Vec2 midpoint;
        float from, to;
    };
    const Bar bars[] = {{blue, 700, {0, 0.5f}, 0, 100}, {fire, 500, {1, 0.5f}, 100, 25}};
    for (const Bar& b : bars) {
        // The grey track behind the bar. It is placed by its corner and the bar by its centre,
        // hence the 16, half of the height: for y = 700 both cover 684 to 716.
        box(scene.get(), {230, 230, 230, 255}, {120, b.y - 16, 400, 32});
        ProgressTimer* bar =
            scene->addChild(ProgressTimer::create(Sprite::createWithTexture(b.texture)));
        bar->setPosition(320, b.y);
        bar->setMidpoint(b.midpoint);
        // Only the width follows the percentage; the height stays full.
        bar->setBarChangeRate({1, 0});
        bar->setPercentage(b.from);
        // One point per 0.02 s, as a gauge animation steps.
        const float step = b.to > b.from ? 1.0f : -1.0f;
        // The callback is scheduled on the bar it changes. It copies the target because b refers
        // to a local array that is gone when the callback runs. The blue bar takes 100 steps,
        // about 2 seconds, and the fire gauge 75 steps, about 1.5.
        bar->schedule(
            [bar, step, to = b.to](float) {
                float p = bar->getPercentage() + step;
                // The comparison depends on the direction. Setting p to the target makes the bar
                // end exactly there even if a step would pass it.
                if ((step > 0 && p >= to) || (step < 0 && p <= to)) {
                    p = to;
                    bar->unschedule("fill");
                }
                bar->setPercentage(p);
            },
            0.02f, "fill");
    }
    label(scene.get(), "読み込み中…", 28, {320, 760});
    label(scene.get(), "炎上ゲージ", 28, {320, 560});
    return scene;
}

// ---- layout ----------------------------------------------------------------------------

// A dialog made from a layout file (written next to the sandbox, with its pictures):
// the backdrop dims in, the dialog scales and fades in ("show"), then its icon pulses
// ("pulse", looping), started from the last-frame callback.
constexpr const char* kLayoutDialog = R"({
  "version": 1,
  "root": {
    "name": "DialogSandbox", "size": [640, 1136],
    "children": [
      {"type": "panel", "name": "bg", "size": [640, 1136],
       "panel": {"backgroundColor": "#000000", "backgroundOpacity": 140, "touchEnabled": true}},
      {"type": "panel", "name": "spriteDialog", "actionTag": 1, "position": [320, 600],
       "anchor": [0.5, 0.5], "size": [520, 420],
       "panel": {"backgroundColor": "#ffffff"},
       "children": [
         {"type": "panel", "name": "header", "position": [0, 350], "size": [520, 70],
          "panel": {"backgroundColor": [32, 153, 254]},
          "children": [
            {"type": "text", "name": "labelTitle", "position": [260, 35], "color": "#ffffff",
             "text": {"string": "お知らせ", "font": "res/font_bold.fnt", "fontSize": 32}}]},
         {"type": "sprite", "name": "spriteIcon", "position": [260, 262],
          "image": {"file": "sandbox_layout_icon.png"}},
         {"type": "text", "name": "labelRt", "position": [260, 160], "color": "#3c3c3c",
          "text": {"string": "新しいフォロワーが増えました。タイムラインを見てみましょう！",
                   "fontSize": 24, "hAlign": "center", "maxWidth": 440}},
         {"type": "button", "name": "btnClose", "position": [260, 62], "size": [260, 72],
          "button": {"normal": {"file": "sandbox_layout_button.png"}, "scale9": true,
                     "capInsets": [16, 16, 16, 16],
                     "title": {"string": "閉じる", "fontSize": 26, "color": "#ffffff"}}}
       ]}
    ]
  },
  "timeline": {
    "frameRate": 60, "duration": 60,
    "ranges": [{"name": "show", "start": 0, "end": 15},
               {"name": "pulse", "start": 20, "end": 60}],
    "tracks": [
      {"node": "bg", "property": "opacity",
       "keyframes": [{"frame": 0, "value": 0}, {"frame": 10, "value": 255}]},
      {"actionTag": 1, "property": "scale",
       "keyframes": [{"frame": 0, "value": 0.6, "easing": "out"}, {"frame": 15, "value": 1}]},
      {"actionTag": 1, "property": "opacity",
       "keyframes": [{"frame": 0, "value": 0}, {"frame": 10, "value": 255}]},
      {"node": "spriteIcon", "property": "scale",
       "keyframes": [{"frame": 20, "value": 1, "easing": "inOut"},
                     {"frame": 40, "value": 1.12, "easing": "inOut"},
                     {"frame": 60, "value": 1}]}
    ],
    "events": [{"frame": 15, "name": "shown"}]
  }
})";

// A picture drawn by a coverage function of (x, y) in pixels: 0 transparent, 1 opaque.
template <class F>
void writePicture(const std::string& path, int w, int h, Color3B color, F coverage) {
    Image image;
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Coverage is sampled at the pixel's centre, hence the 0.5. The functions passed in
            // may return any number; values between 0 and 1 become the soft edge, and the rest is
            // cut off here.
            const float a = std::clamp(coverage(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
            std::uint8_t* p = &image.pixels[static_cast<std::size_t>((y * w + x) * 4)];
            p[0] = color.r, p[1] = color.g, p[2] = color.b;
            // Only alpha carries the shape, and the colour is the same in every pixel, also the
            // transparent ones. A coverage of 0.5 gives 128.
            p[3] = static_cast<std::uint8_t>(std::lround(a * 255));
        }
    }
    std::string error;
    // A failure is reported and the caller goes on.
    if (!image.savePng(path, error))
        std::fprintf(stderr, "sandbox: %s\n", error.c_str());
}

std::unique_ptr<Scene> layoutScene() {
    auto scene = whiteScene();
    // Rows of a feed behind the dialog.
    for (int i = 0; i < 7; ++i) {
        // Seven rows, 150 units apart, from y = 1000 down to 100.
        const float y = 1000 - i * 150.0f;
        box(scene.get(), Color4B{225, 232, 240, 255}, {30, y, 90, 90});
        box(scene.get(), Color4B{235, 238, 242, 255}, {140, y + 50, 440, 28});
        box(scene.get(), Color4B{235, 238, 242, 255}, {140, y + 8, 300, 28});
    }

    namespace fs = std::filesystem;
    const fs::path folder = fs::path(FileUtils::getInstance().getResourceRoot()) / "sandbox_files";
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the loader opens it. The text is JSON although the name ends in .csb.
    std::ofstream(folder / "sandbox_layout_dialog.csb") << kLayoutDialog;
    writePicture((folder / "sandbox_layout_icon.png").string(), 120, 120, Color3B{255, 120, 60},
                 [](float x, float y) {
                     // The distance from the centre of the 120 by 120 picture. The ring lies
                     // between the radii 30 and 56: at 43 the smaller margin is 13, fully opaque;
                     // at 56 it is 0, which gives a coverage of 0.5; at 57 nothing is drawn.
                     const float d = std::hypot(x - 60, y - 60);
                     const float ring = std::min(56 - d, d - 30);  // a ring 26 px wide
                     return ring + 0.5f;
                 });
    writePicture((folder / "sandbox_layout_button.png").string(), 48, 48, Color3B{32, 153, 254},
                 [](float x, float y) {
                     // A rounded square with corners of radius 16.
                     const float cx = std::clamp(x, 16.0f, 32.0f), cy = std::clamp(y, 16.0f, 32.0f);
                     // (cx, cy) is the nearest point of the inner square from 16 to 32, so only
                     // the corners are rounded. A distance of 16 gives 0.5, the middle of the soft
                     // edge; the pixel at (0.5, 24) is 15.5 away and opaque, the one at (0.5, 0.5)
                     // about 21.9 away and empty.
                     return 16.5f - std::hypot(x - cx, y - cy);
                 });
    // Needed before the layout is loaded, because the layout and its two pictures are named
    // without a folder.
    FileUtils::getInstance().addSearchPath(folder.string());

    std::unique_ptr<Node> dialog = LayoutLoader::createNode("sandbox_layout_dialog.csb");
    std::unique_ptr<LayoutTimeline> timeline =
        LayoutLoader::createTimeline("sandbox_layout_dialog.csb");
    // If either half cannot be made, the scene is shown with the feed rows alone.
    if (!dialog || !timeline)
        return scene;
    Node* root = scene->addChild(std::move(dialog), 10);
    // Kept because timeline is moved into the running action on the next line; root holds the
    // animation from then on.
    LayoutTimeline* anim = timeline.get();
    root->runAction(std::move(timeline));
    anim->setLastFrameCallback([anim] {
        // Only "show" starts at frame 0. "pulse" starts at 20, so reaching its own last frame does
        // not start it anew. A change to the ranges in the layout text has to keep this
        // difference.
        if (anim->getStartFrame() == 0)
            anim->play("pulse", true);
    });
    // Started after the callback is set, so that the end of "show" cannot be missed.
    anim->play("show", false);
    return scene;
}
// ---- widgets -------------------------------------------------------------------------

// A rounded box of w x h pixels with a border, made in memory and cached under key:
// the scale-9 pictures of the widget scenes.
void roundedPicture(const std::string& key, int w, int h, float radius, float border, Color4B fill,
                    Color4B edge) {
    Image image;
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // (cx, cy) is the nearest point of the rectangle that lies radius inside the picture.
            // radius must be at most half of w and of h, as std::clamp needs its lower bound not
            // to exceed the upper.
            const float cx = std::clamp(px, radius, w - radius);
            const float cy = std::clamp(py, radius, h - radius);
            const float outside = std::hypot(px - cx, py - cy) - radius;  // < 0 inside
            const float shape = std::clamp(0.5f - outside, 0.0f, 1.0f);
            // 1 where the fill shows and 0 on the border. With radius 8 and border 2, halfway up
            // the left side, the pixels 0 and 1 have outside = -0.5 and -1.5 and take the edge
            // colour; pixel 2 has -2.5 and takes the fill.
            const float inner = std::clamp(0.5f - (outside + border), 0.0f, 1.0f);
            // Blends from a at inner = 0 to b at inner = 1. Callers without a border pass the same
            // colour twice, so the blend then changes nothing.
            auto mix = [&](std::uint8_t a, std::uint8_t b) {
                return static_cast<std::uint8_t>(std::lround(a + (b - a) * inner));
            };
            std::uint8_t* p = &image.pixels[static_cast<std::size_t>((y * w + x) * 4)];
            p[0] = mix(edge.r, fill.r), p[1] = mix(edge.g, fill.g), p[2] = mix(edge.b, fill.b);
            // The outline affects only alpha, so the colour at the soft outer edge stays that of
            // the border.
            p[3] = static_cast<std::uint8_t>(std::lround(mix(edge.a, fill.a) * shape));
        }
    }
    TextureCache::getInstance().addImage(image, key);
}

// A timeline-like list: 20 rows of different heights, each with a coloured icon box,
// a name and a text of one to three lines, scrolled part of the way down.
std::unique_ptr<Scene> listViewScene() {
    auto scene = whiteScene();
    // Cached first, because the reply buttons below name their picture by this key.
    roundedPicture("generated:reply_button", 30, 30, 10, 0, kBlue, kBlue);
    constexpr float kHeader = 116, kFooter = 75;
    const Size win = Director::getInstance()->getVisibleSize();
    box(scene.get(), kBlue, {0, win.height - kHeader, win.width, kHeader});
    label(scene.get(), "タイムライン", 36, {win.width / 2, win.height - kHeader / 2})
        ->setColor(Color3B::WHITE);
    box(scene.get(), Color4B{245, 246, 248, 255}, {0, 0, win.width, kFooter});

    ui::ListView* list = scene->addChild(ui::ListView::create());
    // Takes the space left between header and footer. With the anchor at the top left, the
    // position is the lower edge of the header.
    list->setContentSize({win.width, win.height - kHeader - kFooter});
    list->setAnchorPoint({0, 1});
    list->setPosition(0, win.height - kHeader);
    list->setBounceEnabled(true);

    const char* texts[] = {
        "今日のラテアートはハートです。",
        "駅前の本屋さんで新刊を見つけました。帰ったら読みます！",
        "雨の日は窓辺でコーヒー。静かな音楽と一緒に、ゆっくり過ごすのが好きです。週末は焼き菓子も作"
        "ります。",
    };
    const Color3B icons[] = {
        {255, 120, 60}, {32, 153, 254}, {90, 200, 120}, {250, 190, 40}, {170, 110, 230}};
    for (int i = 0; i < 20; ++i) {
        // Goes through 1, 2, 3 in turn: i = 0, 1, 2 give 1, 2, 3 and i = 3 gives 1 again. lines -
        // 1 then picks the text of about that length.
        const int lines = 1 + (i * 7) % 3;
        // A base, 38 per line of text, and 60 more in the rows that carry a button. Row i = 1 has
        // two lines and a button: 70 + 76 + 60 = 206.
        const float height = 70.0f + 38.0f * static_cast<float>(lines) + (i % 4 == 1 ? 60 : 0);
        auto row = ui::Layout::create();
        row->setContentSize({win.width, height});
        row->setBackGroundColorType(ui::BackGroundColorType::Solid);
        row->setBackGroundColor(i % 2 ? Color3B{250, 251, 253} : Color3B::WHITE);
        box(row.get(), Color4B(icons[i % 5], 255), {24, height - 24 - 72, 72, 72});
        Label* name =
            label(row.get(), "フォロワー " + std::to_string(i + 1), 26, {120, height - 34});
        name->setAnchorPoint({0, 0.5f});
        Label* text = label(row.get(), texts[lines - 1], 24, {120, height - 58});
        text->setAnchorPoint({0, 1});
        text->setMaxLineWidth(490 * 50.0f / 24.0f);
        text->setColor(Color3B{60, 60, 60});
        if (i % 4 == 1) {
            ui::Button* reply = row->addChild(ui::Button::create("generated:reply_button"));
            reply->setScale9Enabled(true);
            // The picture is 30 pixels wide with corners of radius 10, so only the middle 10 by 10
            // is stretched and the corners keep their shape at 140 by 48.
            reply->setCapInsets(Rect(10, 10, 10, 10));
            reply->setContentSize({140, 48});
            reply->setAnchorPoint({1, 0});
            // The anchor is the button's lower right corner, so this leaves 24 units to the right
            // edge and 16 below, inside the extra height of the row.
            reply->setPosition(win.width - 24, 16);
            reply->setTitleColor(Color3B::WHITE);
            reply->setTitleFontSize(24);
            reply->setTitleText("返信する");
        }
        box(row.get(), Color4B{225, 228, 232, 255}, {0, 0, win.width, 1});
        // The row is filled completely before this, as row is empty once it has been moved into
        // the list.
        list->pushBackCustomItem(std::move(row));
    }
    // Part of the way down, arriving with an animated scroll (the scroll bar shows).
    list->jumpToPercentVertical(25);
    list->scrollToPercentVertical(40, 1.2f, true);
    return scene;
}

// A profile form: an empty edit box with its placeholder, one with Japanese text and
// an IME composition in progress (the converted part underlined), and a long one.
std::unique_ptr<Scene> editBoxScene() {
    auto scene = whiteScene();
    roundedPicture("generated:textbox", 30, 30, 8, 2, Color4B{250, 250, 252, 255},
                   Color4B{190, 195, 205, 255});
    roundedPicture("generated:ok_button", 30, 30, 10, 0, kBlue, kBlue);
    label(scene.get(), "プロフィール設定", 36, {320, 1000});

    // Makes one captioned box and returns a plain pointer to it, while the scene owns it. y is the
    // vertical centre of the box, and the caption sits 44 above that, clear of the box's upper
    // edge at 32.
    auto field = [&](const char* caption, float y) {
        Label* l = label(scene.get(), caption, 24, {60, y + 44});
        l->setAnchorPoint({0, 0});
        l->setColor(kGrey);
        auto edit = ui::EditBox::create({520, 64}, "generated:textbox");
        edit->getBackground().setCapInsets(Rect(10, 10, 10, 10));
        edit->setAnchorPoint({0, 0.5f});
        edit->setPosition(60, y);
        edit->setFont("res/font.fnt", 28);
        edit->setFontColor(Color3B{30, 30, 30});
        edit->setPlaceholderFontColor(kGrey);
        edit->setReturnType(ui::KeyboardReturnType::Done);
        edit->setInputMode(ui::EditBoxInputMode::SingleLine);
        return scene->addChild(std::move(edit));
    };
    ui::EditBox* name = field("名前", 840);
    name->setPlaceHolder("名前を入力してください");
    name->setMaxLength(7);
    ui::EditBox* id = field("ひとこと", 680);
    id->setText("ミナ@");
    ui::EditBox* bio = field("自己紹介", 520);
    // Much longer than the 520 units of the box at this font size, to show how overflowing text is
    // handled.
    bio->setText("駅前のカフェで働いています。ラテアートの練習中、毎日ひとつ新しい柄に挑戦");

    ui::Button* ok = scene->addChild(ui::Button::create("generated:ok_button"));
    ok->setScale9Enabled(true);
    ok->setCapInsets(Rect(10, 10, 10, 10));
    ok->setContentSize({260, 72});
    ok->setPosition(320, 380);
    ok->setTitleColor(Color3B::WHITE);
    ok->setTitleFontSize(28);
    ok->setTitleText("保存");

    // Once in the scene: focus the second box and show a composition being converted.
    scene->scheduleOnce(
        [id](float) {
            // Opening the keyboard comes first, so the box has the focus when the composition
            // arrives.
            id->openKeyboard();
            // The event is made by hand and given straight to the box, so no input method has to
            // be running. Start 0 and length 3 mark the first three of its seven characters as the
            // part being converted.
            WindowEvent editing;
            editing.type = WindowEventType::TextEditing;
            editing.text = "かふぇてんいん";
            editing.editStart = 0;
            editing.editLength = 3;
            id->handleTextEvent(editing);
        },
        0.0f, "compose");
    return scene;
}

// ---- layout files of the game --------------------------------------------------------

// The game's layout files from res/, placed as the game places them, described by the
// environment variable SANDBOX_LAYOUTS: entries separated by ";", each one of
//   <file> [fill|top|bottom|gauge] [play=<range>|loop=<range>]
//       a layout file: pinned by its top-left corner (fill, the default), hung from the
//       window's top centre (top), stood on its bottom centre (bottom) or hung by its
//       top-right corner under the header (gauge); optionally playing a range
//   +frame <frame> <path>      a sprite frame centred on a node of the last layout
//   +text <path> <words...>    a 22-point label centred on a node of the last layout
//   +set <path> <words...>     the string of a text node of the last layout
//   +show <path> / +hide <path>  a node of the last layout shown (opaque) or hidden
//   +particle <file> <x> <y>   a particle system at z-order 999
// for example
//   SANDBOX_LAYOUTS="res/Header.csb top; +frame name_timeline.png spriteHead;
//                    res/Footer.csb bottom" sandbox layoutfile --screenshot hf.png
constexpr const char* kPreloadedAtlases[] = {
    "res/common.plist", "res/mypage.plist", "res/loading.plist", "res/home.plist",
    "res/dialog.plist", "res/oped01.plist", "res/oped02.plist",  "res/oped03.plist",
    "res/icon.plist",   "res/talk.plist"};

// Follows names separated by '/' down from root and stops at the first one that is not found,
// which is reported and gives null. An empty path has no steps and gives root itself.
Node* layoutNode(Node* root, const std::string& path) {
    Node* node = root;
    std::stringstream steps(path);
    std::string step;
    while (node && std::getline(steps, step, '/'))
        node = node->getChildByName(step);
    if (!node)
        std::fprintf(stderr, "sandbox: no node \"%s\" in the last layout\n", path.c_str());
    return node;
}

// Skips the blanks before the text but keeps those inside it, so a string may hold several words.
// It cannot hold a ';', because the entries are split there first.
std::string restOf(std::istringstream& in) {
    std::string rest;
    std::getline(in >> std::ws, rest);
    return rest;
}

std::unique_ptr<Scene> layoutFileScene() {
    auto scene = whiteScene();
    // Loaded before any layout, so that layouts and "+frame" entries can find their sprite frames
    // by name.
    for (const char* atlas : kPreloadedAtlases)
        SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas);
    const char* described = std::getenv("SANDBOX_LAYOUTS");
    if (!described || !*described) {
        std::fputs("sandbox: set SANDBOX_LAYOUTS (see tools/sandbox/SandboxScenes.cpp)\n", stderr);
        return scene;
    }
    const Size win = Director::getInstance()->getVisibleSize();
    std::stringstream entries(described);
    std::string entry;
    // The layout that the '+' entries work on. An entry that fails to load leaves it unchanged, so
    // later '+' entries then apply to the layout before it.
    Node* last = nullptr;
    // Grows with each layout, so a later one is drawn over the earlier ones.
    int z = 10;
    while (std::getline(entries, entry, ';')) {
        std::istringstream in(entry);
        std::string first;
        // Skips blank entries, such as the one between a closing ';' and trailing spaces.
        if (!(in >> first))
            continue;
        if (first[0] != '+') {
            std::unique_ptr<Node> root = LayoutLoader::createNode(first);
            std::unique_ptr<LayoutTimeline> timeline = LayoutLoader::createTimeline(first);
            if (!root || !timeline)
                continue;
            // The default placement, set before the words are read. "fill" matches no branch below
            // and simply keeps it.
            root->setAnchorPoint({0, 1});
            root->setPosition(0, win.height);
            std::string word, play;
            bool loop = false;
            while (in >> word) {
                if (word == "top") {
                    root->setAnchorPoint({0.5f, 1});
                    root->setPosition(win.width / 2, win.height);
                } else if (word == "bottom") {
                    root->setAnchorPoint({0.5f, 0});
                    root->setPosition(win.width / 2, 0);
                } else if (word == "gauge") {
                    root->setAnchorPoint({1, 1});
                    root->setPosition(win.width - 10, win.height - 145);
                } else if (word.rfind("play=", 0) == 0 || word.rfind("loop=", 0) == 0) {
                    // Both prefixes are five characters long, so the first letter is enough to
                    // tell them apart: "loop=idle" sets loop and leaves "idle" in play.
                    loop = word[0] == 'l';
                    play = word.substr(5);
                }
            }
            last = scene->addChild(std::move(root), z++);
            // Taken before the timeline is moved into the node, and used below to start the range.
            // Without a range the timeline is attached but play() is not called.
            LayoutTimeline* anim = timeline.get();
            last->runAction(std::move(timeline));
            if (!play.empty())
                anim->play(play, loop);
            continue;
        }
        // The first argument, whose meaning depends on the entry: a particle file, the name of a
        // sprite frame, or the path of a node.
        std::string a;
        in >> a;
        // Handled before the test of last, because a particle system is added to the scene itself
        // and needs no layout.
        if (first == "+particle") {
            float x = 0, y = 0;
            in >> x >> y;
            ParticleSystem* fire = scene->addChild(ParticleSystem::create(a), 999);
            fire->setPosition(x, y);
            fire->setAutoRemoveOnFinish(true);
            continue;
        }
        if (!last)
            continue;
        if (first == "+frame") {
            std::string path;
            in >> path;
            if (Node* target = layoutNode(last, path)) {
                Sprite* sprite = target->addChild(Sprite::createWithSpriteFrameName(a));
                // Half the target's size is its centre in its own coordinates, which are those its
                // children are placed in.
                sprite->setPosition(target->getContentSize().width / 2,
                                    target->getContentSize().height / 2);
            }
        } else if (first == "+text") {
            if (Node* target = layoutNode(last, a)) {
                Label* l = label(
                    target, restOf(in), 22,
                    {target->getContentSize().width / 2, target->getContentSize().height / 2});
                // 540 units on screen, converted to the label's unscaled units as in the other
                // scenes: about 1227.
                l->setMaxLineWidth(540 * 50.0f / 22.0f);
                l->setAlignment(TextHAlign::Center, TextVAlign::Center);
            }
        } else if (first == "+set") {
            // The cast gives null both for a missing node and for one that is not a label, so
            // either leaves the layout unchanged.
            if (auto* text = dynamic_cast<Label*>(layoutNode(last, a)))
                text->setString(restOf(in));
        } else if (first == "+show" || first == "+hide") {
            if (Node* target = layoutNode(last, a)) {
                target->setVisible(first == "+show");
                // A node made visible could still be fully transparent from its layout file, so
                // the opacity is raised as well.
                target->setOpacity(255);
            }
        }
    }
    return scene;
}
}  // namespace

const std::vector<SandboxScene>& sandboxScenes() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. It holds the builder functions uncalled, so listing the scenes creates none of them.
    static const std::vector<SandboxScene> scenes = {
        {"actions", "move, delay, fade, scale, easing and repeat", actionsScene},
        {"transition", "a fade through white into a new scene", transitionScene},
        {"label", "wrapped Japanese text with coloured letters", labelScene},
        {"clipping", "a clipped, scrolling list of sprite rows", clippingScene},
        {"progress", "a loading bar filling and a gauge emptying", progressScene},
        {"layout", "a dialog from a layout file, scaled and faded in", layoutScene},
        {"listview", "a list of rows of different heights, scrolled part-way", listViewScene},
        {"editbox", "edit boxes: placeholder, Japanese text, IME composition", editBoxScene},
        {"layoutfile", "the game's layout files, as SANDBOX_LAYOUTS describes", layoutFileScene},
    };
    return scenes;
}
