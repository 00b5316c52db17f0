/*
 * Holds back a frame's drawing until endFrame, where it is either replayed to the target renderer
 * or dropped as a repeat. beginFrame empties the recording, drawTriangles and setClipRect append
 * to it in call order, and endFrame compares it with the frame before, then swaps the two. Texture
 * creation, texture updates and readPixels go straight to the target.
 */
#include "engine/render/UnchangedFrameFilter.h"

#include <cstring>
#include <utility>

namespace engine {

// Vertices are compared byte for byte: no padding may hide in them.
static_assert(sizeof(Vertex) == 4 * sizeof(float) + sizeof(Color4B));

UnchangedFrameFilter::UnchangedFrameFilter(Renderer& target) : target_(target) {}

std::shared_ptr<Texture> UnchangedFrameFilter::createTexture(const Image& image) {
    return target_.createTexture(image);
}

std::shared_ptr<Texture> UnchangedFrameFilter::createReloadableTexture(const Image& image) {
    return target_.createReloadableTexture(image);
}

void UnchangedFrameFilter::updateTexture(Texture& texture, int x, int y, const Image& pixels) {
    target_.updateTexture(texture, x, y, pixels);
    // The texture keeps its id, so the comparison alone would take a frame with new pixels for a
    // repeat.
    invalid_ = true;
}

void UnchangedFrameFilter::beginFrame(Color4B clear) {
    counter_.beginFrame(stats_);
    current_.reset();
    current_.clear = clear;
}

void UnchangedFrameFilter::drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                         std::span<const int> indices) {
    Command c;
    c.texture = texture;
    c.textureId = texture != nullptr ? texture->id() : 0;
    // Places are kept as offsets, since the shared vectors may move in memory while the frame
    // grows. After a first draw of 4 vertices and 6 indices, the second starts at vertex 4 and
    // index 6; its indices are stored as given, relative to its own vertices.
    c.firstVertex = current_.vertices.size();
    c.vertexCount = vertices.size();
    c.firstIndex = current_.indices.size();
    c.indexCount = indices.size();
    current_.vertices.insert(current_.vertices.end(), vertices.begin(), vertices.end());
    current_.indices.insert(current_.indices.end(), indices.begin(), indices.end());
    current_.commands.push_back(c);
    // Counted as the back ends count; a draw they would refuse is refused there.
    std::string error;
    const int triangles = render_detail::triangleCount(vertices, indices, error);
    if (triangles > 0) {
        counter_.countDraw(stats_, texture, triangles);
    }
}

void UnchangedFrameFilter::setClipRect(const std::optional<Rect>& pixels) {
    Command c;
    c.clip = true;
    c.rect = pixels;
    current_.commands.push_back(c);
}

bool UnchangedFrameFilter::Frame::sameAs(const Frame& other) const {
    // Equal sizes are settled first, because the loop and the memcmp calls below read both frames
    // up to this one's lengths.
    if (clear != other.clear || commands.size() != other.commands.size() ||
        vertices.size() != other.vertices.size() || indices.size() != other.indices.size()) {
        return false;
    }
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const Command& a = commands[i];
        const Command& b = other.commands[i];
        // Ids are compared instead of pointers, as a texture of the previous frame may be gone by
        // now. Offsets need no check: equal counts in the same order give equal offsets.
        if (a.clip != b.clip || a.rect != b.rect || a.textureId != b.textureId ||
            a.vertexCount != b.vertexCount || a.indexCount != b.indexCount) {
            return false;
        }
    }
    return (vertices.empty() || std::memcmp(vertices.data(), other.vertices.data(),
                                            vertices.size() * sizeof(Vertex)) == 0) &&
           (indices.empty() ||
            std::memcmp(indices.data(), other.indices.data(), indices.size() * sizeof(int)) == 0);
}

void UnchangedFrameFilter::replay() {
    target_.beginFrame(current_.clear);
    for (const Command& c : current_.commands) {
        if (c.clip) {
            target_.setClipRect(c.rect);
            continue;
        }
        target_.drawTriangles(
            c.texture,
            std::span<const Vertex>(current_.vertices.data() + c.firstVertex, c.vertexCount),
            std::span<const int>(current_.indices.data() + c.firstIndex, c.indexCount));
    }
    target_.endFrame();
}

void UnchangedFrameFilter::endFrame() {
    // replay() reads current_, so it has to run before the swap below.
    lastPresented_ = invalid_ || !havePrevious_ || !current_.sameAs(previous_);
    if (lastPresented_) {
        replay();
        invalid_ = false;
        ++presented_;
    } else {
        ++skipped_;
    }
    // The frame just drawn is the one the next is compared with (equal to the last one
    // sent when it was skipped); its buffers are reused for the next.
    std::swap(current_, previous_);
    havePrevious_ = true;
    lastStats_ = stats_;
    stats_ = {};
}

bool UnchangedFrameFilter::readPixels(Image& out, std::string& error) {
    return target_.readPixels(out, error);
}

}  // namespace engine
