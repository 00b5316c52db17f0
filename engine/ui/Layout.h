#pragma once

#include <cstdint>
#include <memory>

#include "engine/ui/Widget.h"

namespace engine::ui {

enum class BackGroundColorType { None, Solid };

// A panel: a widget that holds others, with an optional solid background and optional
// clipping (Node::setClippingEnabled). The background colour has an opacity of its own,
// which multiplies the panel's displayed opacity; a background of opacity 0 draws
// nothing. Not touch enabled by default; a touch-enabled panel claims (and swallows)
// every touch that begins inside it, so what lies beneath never sees them: the way to
// block a screen while a dialog is open.
class Layout : public Widget {
  public:
    Layout();
    static std::unique_ptr<Layout> create() { return std::make_unique<Layout>(); }

    void setBackGroundColorType(BackGroundColorType type) { backGroundType_ = type; }
    BackGroundColorType getBackGroundColorType() const { return backGroundType_; }
    void setBackGroundColor(Color3B color) { backGroundColor_ = color; }
    Color3B getBackGroundColor() const { return backGroundColor_; }
    void setBackGroundColorOpacity(std::uint8_t opacity) { backGroundOpacity_ = opacity; }
    std::uint8_t getBackGroundColorOpacity() const { return backGroundOpacity_; }

    void draw(RenderQueue& queue, const AffineTransform& transform,
              const VisitState& displayed) override;

  private:
    BackGroundColorType backGroundType_ = BackGroundColorType::None;
    Color3B backGroundColor_;
    std::uint8_t backGroundOpacity_ = 255;
};

}  // namespace engine::ui
