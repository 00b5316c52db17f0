#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer;

// Textures made from the game's picture files, one per file. A picture is found
// through FileUtils, decoded with Image::load and uploaded to the director's renderer
// the first time it is asked for; later requests for the same full path (whatever
// relative name they use) share that texture. Texture sizes are known on every back
// end, so sprites lay out the same headless.
//
// Textures belong to the renderer they were made with. The cache notes that renderer
// and starts over when the director's renderer changes (generation() then moves on),
// so set the renderer before loading pictures; the game sets it once at start. While
// the director has no renderer at all, textures come from a private null renderer:
// they have sizes but draw nowhere.
//
// A picture that cannot be found or decoded is reported once (an error naming the
// file and what is wrong) and then answered with nullptr without further messages,
// until removeAll().
//
// Main thread only.
class TextureCache {
  public:
    static TextureCache& getInstance();

    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of a picture file, or nullptr (reported once) when it is missing,
    // unreadable or the renderer refuses it.
    std::shared_ptr<Texture> getTexture(const std::string& file);
    // Puts a picture made in memory under key (any string no file resolves to, e.g.
    // "generated:gauge"); a later getTexture(key) returns it. Replaces an earlier
    // texture of that key. nullptr when the renderer refuses the image.
    std::shared_ptr<Texture> addImage(const Image& image, const std::string& key);
    // The texture already cached for file, without loading or reporting anything.
    std::shared_ptr<Texture> findTexture(const std::string& file) const;

    // Drops the cache's references (textures still held by sprites stay alive) and
    // forgets which files failed.
    void removeAll();
    std::size_t getTextureCount() const { return textures_.size(); }
    // How many pictures were decoded from files since the process started.
    std::uint64_t getLoadCount() const { return loads_; }
    // Changes whenever the cache starts over (removeAll or a new renderer), so that
    // holders of derived data (the sprite-frame cache) know to drop it as well.
    std::uint64_t generation() const { return generation_; }
    // Starts over now if the director's renderer changed; returns generation().
    std::uint64_t refresh();

  private:
    // The renderer textures are made with now; starts over if it changed.
    Renderer* currentRenderer();
    std::string keyFor(const std::string& file) const;

    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;  // by full path or key
    std::unordered_set<std::string> failed_;                              // names reported
    const Renderer* owner_ = nullptr;
    std::unique_ptr<NullRenderer> fallback_;
    std::uint64_t loads_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace engine
