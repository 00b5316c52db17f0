#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

// Rules that every back end applies the same way, so that a frame gives the same
// statistics on the window, software and null renderers.
namespace engine::render_detail {

// Texture ids are unique in the process (0 means "no texture").
std::uint64_t nextTextureId();

// An image a texture can be made of: positive size and width * height * 4 bytes.
bool checkImage(const Image& image, std::string& error);

// The rectangle (x, y, pixels.width, pixels.height) lies inside the texture and the
// pixels are a valid image.
bool checkUpdate(const Texture& texture, int x, int y, const Image& pixels, std::string& error);

// How many triangles a draw call describes: indices.size() / 3, or vertices.size() / 3
// when there are no indices (vertices taken in order). -1 with error set when the count
// is not a whole number of triangles or an index points outside the vertices.
int triangleCount(std::span<const Vertex> vertices, std::span<const int> indices,
                  std::string& error);

// Counts one frame's draw calls, texture switches and triangles. A switch is a draw
// whose texture differs from the previous draw's in the same frame; the first draw of a
// frame binds without a switch, and "no texture" counts as a texture of its own.
class DrawCounter {
  public:
    void beginFrame(RenderStats& stats);
    void countDraw(RenderStats& stats, const Texture* texture, int triangles);

  private:
    bool anyDraw_ = false;
    std::uint64_t bound_ = 0;
};

}  // namespace engine::render_detail
