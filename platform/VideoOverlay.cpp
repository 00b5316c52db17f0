/*
 * Simulates a rewarded video with labels and drawn shapes. The constructor builds the node tree
 * once and keeps raw pointers to the parts that change later; the tree owns them. Each tick moves
 * a clock that is capped at the video's length, shows the copy that is due and redraws the
 * countdown and bar. When the clock reaches the end, finish() reveals the close button and calls
 * the finished handler; a tap on the button then calls the closed handler, once. The overlay does
 * not remove itself: that is left to whoever supplied the handlers.
 */
#include "platform/VideoOverlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Layout.h"

namespace platform {
namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Vec2;

constexpr const char* kFont = "res/font.fnt";
constexpr const char* kBoldFont = "res/font_bold.fnt";

constexpr Color4B kBackground{18, 22, 34, 255};
constexpr Color4B kPanel{30, 37, 56, 255};
constexpr Color4B kFlameOuter{255, 122, 26, 255};
constexpr Color4B kFlameInner{255, 210, 63, 255};
constexpr Color4B kShield{96, 170, 255, 255};
constexpr Color4B kBarTrack{255, 255, 255, 40};
constexpr Color4B kBarFill{255, 122, 26, 255};
constexpr Color4B kCloseFill{0, 0, 0, 170};

constexpr float kBarHeight = 8;
constexpr float kCloseSize = 84;
// When each line of the advertisement's copy appears, in seconds.
constexpr std::array<float, 3> kCopyAt = {0.6f, 1.6f, 2.6f};

// The size becomes a node scale, with 50 as scale 1: size 24 gives 0.48 and size 56 gives 1.12.
// Callers that need another anchor, as the countdown does, override the centred one afterwards.
std::unique_ptr<engine::Label> text(const std::string& string, const char* font, float size,
                                    Color3B color) {
    auto label = engine::Label::createWithFont(font, string);
    label->setScale(size / 50.0f);
    label->setColor(color);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setAlignment(engine::TextHAlign::Center);
    return label;
}

// A flame of height h standing on the origin: a teardrop, round below and drawn up to a
// point, in 32 points.
std::vector<Vec2> flamePoints(float h) {
    std::vector<Vec2> points;
    constexpr int kSteps = 32;
    for (int i = 0; i < kSteps; ++i) {
        // Half of t stays in [0, pi), so sin(t / 2) is not negative and the fractional power below
        // is defined. At i = 0 the point is the tip (0, h), at i = 16 the base (0, 0). For h =
        // 170, i = 8 gives about (41, 85), the right side at half height.
        const double t = 2.0 * M_PI * i / kSteps;
        const double x = 0.42 * h * std::sin(t) * std::pow(std::sin(t / 2.0), 1.6);
        const double y = 0.5 * h * (1.0 + std::cos(t));
        points.emplace_back(static_cast<float>(x), static_cast<float>(y));
    }
    return points;
}

}  // namespace

VideoOverlay::VideoOverlay(float seconds, Handlers handlers)
    : seconds_(seconds), handlers_(std::move(handlers)) {
    setName("VideoOverlay");
    size_ = engine::Director::getInstance()->getVisibleSize();
    setContentSize(size_);
    setHeightFollow(HeightFollow::Stretch);
    build();
    // Must follow build(), which creates the label and the bar it writes to. Without it the
    // countdown would stay blank until the first tick.
    showProgress();
}

void VideoOverlay::build() {
    const float w = size_.width;
    const float h = size_.height;
    // The whole window is the video's: a swallowing panel keeps touches from anything
    // else that may listen.
    auto backdrop = engine::ui::Layout::create();
    backdrop->setName("backdrop");
    backdrop->setContentSize(size_);
    backdrop->setHeightFollow(HeightFollow::Stretch);
    backdrop->setBackGroundColorType(engine::ui::BackGroundColorType::Solid);
    backdrop->setBackGroundColor(Color3B{kBackground.r, kBackground.g, kBackground.b});
    backdrop->setBackGroundColorOpacity(255);
    backdrop->setTouchEnabled(true);
    backdrop->setSwallowTouches(true);
    addChild(std::move(backdrop));

    auto panel = engine::DrawNode::create();
    // The panel is 660 high and starts 330 below the middle, so it is centred. It follows the
    // middle of the window, as do the mark and the copy, which keeps them together when the height
    // changes.
    panel->drawRoundedRect(engine::Rect(40, h * 0.5f - 330, w - 80, 660), 28, kPanel);
    panel->setHeightFollow(HeightFollow::Middle);
    addChild(std::move(panel));

    // The advertiser's mark: a flame held inside a shield.
    auto mark = engine::Node::create();
    mark->setPosition(w * 0.5f, h * 0.5f + 120);
    mark->setHeightFollow(HeightFollow::Middle);
    auto shield = engine::DrawNode::create();
    // The points are relative to the mark's origin. The fill has alpha 0, so only the blue
    // outline, 6 wide, is drawn.
    const std::vector<Vec2> outline = {{-110, 110}, {110, 110}, {110, 10}, {70, -70},
                                       {0, -120},   {-70, -70}, {-110, 10}};
    shield->drawPolygon(outline, Color4B{0, 0, 0, 0}, 6, kShield);
    mark->addChild(std::move(shield));
    auto flame = engine::Node::create();
    // The flame's origin is its base, so the scaling in tick() stretches it upwards from here. At
    // the largest scale, 1.06, the outer tip is at -95 + 180 = 85, still below the shield's top
    // edge at 110.
    flame->setPosition(0, -95);
    auto outer = engine::DrawNode::create();
    outer->drawPolygon(flamePoints(170), kFlameOuter, 0, kFlameOuter);
    flame->addChild(std::move(outer));
    auto inner = engine::DrawNode::create();
    inner->drawPolygon(flamePoints(95), kFlameInner, 0, kFlameInner);
    inner->setPosition(0, 6);
    flame->addChild(std::move(inner));
    flame_ = mark->addChild(std::move(flame));
    addChild(std::move(mark));

    auto title = text("炎上保険", kBoldFont, 56, Color3B::WHITE);
    title->setPosition(w * 0.5f, h * 0.5f - 60);
    title->setHeightFollow(HeightFollow::Middle);
    addChild(std::move(title));
    const std::array<const char*, 3> lines = {"その一言、燃えても大丈夫。", "24時間 鎮火サポート",
                                              "月額 480 円から"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto line = text(lines[i], i == 0 ? kBoldFont : kFont, i == 0 ? 28 : 24,
                         i == 0 ? Color3B{255, 210, 63} : Color3B{220, 226, 240});
        // The three lines stand at 130, 182 and 234 below the middle. They start hidden, and
        // tick() shows line i at kCopyAt[i], so this array, kCopyAt and copy_ must keep the same
        // length.
        line->setPosition(w * 0.5f, h * 0.5f - 130 - 52 * static_cast<float>(i));
        line->setVisible(false);
        line->setHeightFollow(HeightFollow::Middle);
        copy_[i] = addChild(std::move(line));
    }

    auto tag = text("広告", kBoldFont, 22, Color3B{18, 22, 34});
    auto tagBox = engine::DrawNode::create();
    tagBox->drawRoundedRect(engine::Rect(24, h - 78, 80, 40), 8, Color4B{255, 210, 63, 255});
    tagBox->setHeightFollow(HeightFollow::Top);
    addChild(std::move(tagBox));
    tag->setPosition(64, h - 58);
    tag->setHeightFollow(HeightFollow::Top);
    addChild(std::move(tag));

    auto countdown = text("", kFont, 24, Color3B::WHITE);
    countdown->setName("labelCountdown");
    // Anchored at its right edge, so the text grows to the left and keeps its margin of 32 when
    // finish() puts a longer message in it.
    countdown->setAnchorPoint({1.0f, 0.5f});
    countdown->setPosition(w - 32, h - 58);
    countdown->setHeightFollow(HeightFollow::Top);
    countdown_ = addChild(std::move(countdown));

    auto bar = engine::DrawNode::create();
    bar_ = addChild(std::move(bar));

    auto close = engine::ui::Layout::create();
    close->setName("btnClose");
    close->setContentSize({kCloseSize, kCloseSize});
    close->setAnchorPoint({0.5f, 0.5f});
    close->setPosition(w - 24 - kCloseSize * 0.5f, h - 140);
    close->setHeightFollow(HeightFollow::Top);
    auto disc = engine::DrawNode::create();
    // The visible disc has a radius of about 35, while the whole square of 84 takes the tap.
    disc->drawDot({kCloseSize * 0.5f, kCloseSize * 0.5f}, kCloseSize * 0.42f, kCloseFill);
    close->addChild(std::move(disc));
    auto cross = text("×", kBoldFont, 44, Color3B::WHITE);
    cross->setPosition(kCloseSize * 0.5f, kCloseSize * 0.5f + 2);
    close->addChild(std::move(cross));
    close->setTouchEnabled(true);
    close->setSwallowTouches(true);
    close->addClickEventListener([this](engine::ui::Widget*) {
        // A tap counts only after the video has ended, and closing_ lets just the first one
        // through, so a double tap cannot call the closed handler twice.
        if (!finished_ || closing_)
            return;
        closing_ = true;
        if (handlers_.closed)
            handlers_.closed();
    });
    close->setVisible(false);
    close_ = addChild(std::move(close));
}

void VideoOverlay::tick(float dt) {
    if (finished_)
        return;
    // A negative dt counts as 0, so the clock never runs back, and a long frame cannot carry it
    // past the end. With seconds_ = 5 and elapsed_ = 4.9, a dt of 0.5 gives exactly 5, which the
    // comparison below relies on.
    elapsed_ = std::min(seconds_, elapsed_ + std::max(0.0f, dt));
    // The flame breathes while the video plays.
    flame_->setScale(1.0f + 0.06f * std::sin(elapsed_ * 6.0f));
    for (std::size_t i = 0; i < kCopyAt.size(); ++i)
        copy_[i]->setVisible(elapsed_ >= kCopyAt[i]);
    showProgress();
    if (elapsed_ >= seconds_)
        finish();
}

void VideoOverlay::showProgress() {
    // Rounds up, so a 5 second video starts at 5 and shows 1 until its last moment. The small
    // subtraction absorbs float error: with 3.00005 seconds left the label says 3, not 4.
    const float left = std::ceil(seconds_ - elapsed_ - 1e-4f);
    char line[64];
    std::snprintf(line, sizeof line, "あと %d 秒", static_cast<int>(std::max(0.0f, left)));
    countdown_->setString(line);
    // The drawing is rebuilt on every call. Without the clear, the translucent track would pile up
    // and grow more opaque with each tick.
    bar_->clear();
    bar_->drawSolidRect({0, 0}, {size_.width, kBarHeight}, kBarTrack);
    // A length of 0 would divide by zero; it counts as a full bar, and the first tick then
    // finishes the video.
    const float done = seconds_ > 0 ? elapsed_ / seconds_ : 1.0f;
    bar_->drawSolidRect({0, 0}, {size_.width * done, kBarHeight}, kBarFill);
}

void VideoOverlay::finish() {
    finished_ = true;
    // A video shorter than 2.6 seconds ends before tick() has shown every line, so the rest appear
    // here.
    for (engine::Node* line : copy_)
        line->setVisible(true);
    countdown_->setString("報酬を獲得しました");
    close_->setVisible(true);
    // Called last, so the handler already finds isFinished() true and the close button visible.
    if (handlers_.finished)
        handlers_.finished();
}

}  // namespace platform
