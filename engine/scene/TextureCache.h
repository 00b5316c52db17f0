#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

class BackgroundDecoder;
class NullRenderer;

// Textures made from the game's picture files, one per file. A picture is found
// through FileUtils the first time it is asked for; later requests for the same full
// path (whatever relative name they use) share that texture. Texture sizes are known on
// every back end, so sprites lay out the same headless.
//
// A picture file (PNG or JPEG) is read only as far as its header at first: its texture
// is a DeferredTexture of the size the header gives, whose pixels are decoded with
// Image::load and uploaded by the first draw that rasterises it (never, in a headless run
// without screenshots). A file whose header cannot be read is decoded at once, which
// reports what is wrong with it. With a background decoder set, a sprite that is given
// a deferred texture (a screen being built) has its pixels decoded on the worker thread
// (prefetch), so that its first draw waits for less or only uploads them. Pages no
// screen has drawn for a while give back their memory once the resident ones exceed a
// budget (releaseUndrawn).
//
// Textures belong to the renderer they were made with. The cache notes that renderer
// and starts over when the director's renderer changes (generation() then moves on),
// so set the renderer before loading pictures; the game sets it once at start. While
// the director has no renderer at all, textures come from a private null renderer:
// they have sizes but draw nowhere.
//
// A picture that cannot be found or decoded is reported once (an error naming the
// file and what is wrong) and then answered with nullptr without further messages,
// until removeAll(). A PNG damaged after its header is reported, once, when it is first
// drawn; its texture then draws nothing.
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
    std::uint64_t getLoadCount() const;
    // The decoder that prefetch hands pictures to (nullptr: none from now on). The
    // decoder must outlive its use here. Setting one also decodes ahead (decodeAhead).
    void setBackgroundDecoder(BackgroundDecoder* decoder);
    // Has texture's pixels decoded on the background decoder, if there is one and it is
    // a picture from a file not decoded or resolved yet.
    void prefetch(const Texture* texture);
    // The pictures the screens to come are sure to show soon (the pages every main screen
    // shares), in the order they are needed; replaces an earlier list. Only these are
    // decoded ahead: any other picture is decoded when a screen being built refers to it
    // (prefetch) or when it is drawn, so that no memory goes to pixels nobody may draw.
    void setDecodeAhead(std::vector<std::shared_ptr<Texture>> textures);
    // The pictures releaseUndrawn never gives back (the pages every main screen shares,
    // which would only be decoded again by the next screen); they count in the budget.
    // Replaces an earlier list.
    void setKeptResident(std::vector<std::shared_ptr<Texture>> textures);
    // Hands the pictures of the decode-ahead list that were never drawn and are not
    // decoded to the decoder, in order. The budget does not hold them back: the list
    // names what the next screens show, and the budget decides what stays once they are
    // over (releaseUndrawn). Runs when the decoder or the list is set and after each
    // releaseUndrawn.
    void decodeAhead();
    // Once a new scene runs alone and has been drawn (the director calls it then): while
    // the pixels of the pictures from files that renderers hold exceed the budget,
    // releases the textures of those no draw used since the last call, the longest
    // unused first; their next draw loads them again. Returns how many were released.
    std::size_t releaseUndrawn();
    // The pixel bytes resident pictures may take before releaseUndrawn gives any back
    // (kDefaultResidentBudget unless set; 0 releases every unused one).
    void setResidentBudget(std::size_t bytes) { budget_ = bytes; }
    // The pixel bytes of the pictures from files that renderers hold now.
    std::size_t residentBytes() const;
    // The pages every main screen shares (the timeline's, the dialogs', icons and
    // common parts, 17 MB) and a screen's own pictures fit; the opening's and the
    // endings' go once they are over.
    static constexpr std::size_t kDefaultResidentBudget = std::size_t{24} << 20;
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
    BackgroundDecoder* decoder_ = nullptr;
    std::uint64_t generation_ = 0;
    std::size_t budget_ = kDefaultResidentBudget;
    std::uint64_t sweeps_ = 0;                                  // releaseUndrawn calls
    std::unordered_map<std::string, std::uint64_t> lastDrawn_;  // by key: sweep of last use
    std::vector<std::string> order_;  // keys of pictures from files, first asked for first
    std::vector<std::weak_ptr<Texture>> ahead_;  // setDecodeAhead
    std::vector<std::weak_ptr<Texture>> kept_;   // setKeptResident
};

}  // namespace engine
