#pragma once

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

// The root of what the director shows. Its content size is the visible design size.
class Scene : public Node {
  public:
    Scene();
    static std::unique_ptr<Scene> create() { return std::make_unique<Scene>(); }
};

// A full-window container; screens are layers inside their scene.
class Layer : public Node {
  public:
    Layer();
    static std::unique_ptr<Layer> create() { return std::make_unique<Layer>(); }
};

// A layer filled with one colour (the colour's alpha is the layer's opacity).
class LayerColor : public Layer {
  public:
    explicit LayerColor(Color4B color);
    LayerColor(Color4B color, float width, float height);
    static std::unique_ptr<LayerColor> create(Color4B color) {
        return std::make_unique<LayerColor>(color);
    }
    static std::unique_ptr<LayerColor> create(Color4B color, float width, float height) {
        return std::make_unique<LayerColor>(color, width, height);
    }
    void draw(RenderQueue& queue, const AffineTransform& transform,
              const VisitState& displayed) override;
};

}  // namespace engine
