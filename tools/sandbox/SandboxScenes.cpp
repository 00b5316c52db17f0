#include "SandboxScenes.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Transition.h"

using namespace engine;

namespace {

constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kBlue{32, 153, 254, 255};
constexpr Color3B kGrey{140, 140, 140};
constexpr Color4B kFire{255, 90, 40, 255};

std::unique_ptr<Scene> whiteScene() {
    auto scene = Scene::create();
    scene->addChild(LayerColor::create(kWhite));
    return scene;
}

LayerColor* box(Node* parent, Color4B color, Rect r) {
    LayerColor* b = parent->addChild(LayerColor::create(color, r.size.width, r.size.height));
    b->setPosition(r.origin);
    return b;
}

Label* label(Node* parent, const std::string& text, float size, Vec2 at) {
    Label* l = parent->addChild(Label::createWithFont("res/font.fnt", text));
    l->setScale(size / 50.0f);
    l->setColor(Color3B::BLACK);
    l->setPosition(at);
    return l;
}

// A card moves in, waits, fades and grows; another bounces forever.
std::unique_ptr<Scene> actionsScene() {
    auto scene = whiteScene();
    LayerColor* card = box(scene.get(), kBlue, {-300, 700, 300, 160});
    card->setCascadeOpacityEnabled(true);
    card->runAction(Sequence::create(EaseOut::create(MoveTo::create(0.5f, {170, 700}), 2.0f),
                                     DelayTime::create(0.3f), FadeTo::create(0.4f, 128),
                                     ScaleTo::create(0.3f, 1.2f)));
    LayerColor* ball = box(scene.get(), kFire, {280, 200, 80, 80});
    ball->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.4f, {0, 300}), MoveBy::create(0.4f, {0, -300}))));
    return scene;
}

// A fade through white from a blue scene to a white one that slides its header in.
std::unique_ptr<Scene> transitionScene() {
    auto first = Scene::create();
    first->addChild(LayerColor::create(kBlue));
    label(first.get(), "Lumora", 80, {320, 568})->setColor(Color3B::WHITE);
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
    body->setMaxLineWidth(560 * 50.0f / 26.0f);
    body->setColor(Color3B{30, 30, 30});
    // Colour "@zoz" and the hashtag, letter by letter.
    const TextLayout& layout = body->getLayout();
    bool inLink = false;
    for (std::size_t i = 0; i < layout.chars.size(); ++i) {
        char32_t c = layout.chars[i].codepoint;
        if (c == U'@' || c == U'#')
            inLink = true;
        if (c == U' ' || c == U'\n')
            inLink = false;
        if (Label::Letter* letter = body->getLetter(static_cast<int>(i)); letter && inLink) {
            letter->setColor(Color3B{32, 153, 254});
        }
    }
    return scene;
}

// A list of rows in a clipped container that scrolls up and down.
std::unique_ptr<Scene> clippingScene() {
    auto scene = whiteScene();
    LayerColor* frame = box(scene.get(), Color4B{235, 238, 242, 255}, {40, 300, 560, 500});
    frame->setClippingEnabled(true);
    Node* inner = frame->addChild(Node::create());
    for (int i = 0; i < 12; ++i) {
        LayerColor* row = box(inner, i % 2 ? kWhite : Color4B{220, 236, 255, 255},
                              {0, static_cast<float>(i * 90 - 300), 560, 86});
        box(row, kBlue, {16, 13, 60, 60});
        Label* l = label(row, "行 " + std::to_string(i + 1), 30, {100, 43});
        l->setAnchorPoint({0, 0.5f});
        l->setColor(Color3B{40, 40, 40});
    }
    inner->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(1.0f, {0, 400}), MoveBy::create(1.0f, {0, -400}))));
    return scene;
}

}  // namespace

const std::vector<SandboxScene>& sandboxScenes() {
    static const std::vector<SandboxScene> scenes = {
        {"actions", "move, delay, fade, scale, easing and repeat", actionsScene},
        {"transition", "a fade through white into a new scene", transitionScene},
        {"label", "wrapped Japanese text with coloured letters", labelScene},
        {"clipping", "a clipped, scrolling list of rows", clippingScene},
    };
    return scenes;
}
