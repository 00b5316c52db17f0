#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/scene/SpriteFrame.h"

namespace engine {

// Named sprite frames, most of them read from atlas index files (the format is
// described in docs/atlas-format.md): a property list naming the atlas pages (picture
// files next to the index) and, for every frame, its page, rectangle and trim.
//
// An index is read once: asking again for a file already loaded does nothing. A
// malformed index is reported with an error naming the file and the field
// (frames["hero.png"].w); frames
// that are themselves well formed still load, so one bad entry costs one picture,
// not the whole screen. Frames share their page's texture through the TextureCache,
// and the cache drops every frame when the texture cache starts over (removeAll or
// a new renderer).
//
// Main thread only.
class SpriteFrameCache {
  public:
    static SpriteFrameCache& getInstance();

    // Loads every frame of an atlas index. True when the file and all its pages and
    // frames were fine; false after reporting what was not. An index that could be
    // parsed counts as loaded even if some or all of its entries were refused, so the
    // problems are reported once.
    bool addSpriteFramesWithFile(const std::string& indexFile);
    bool isSpriteFramesWithFileLoaded(const std::string& indexFile);

    // Adds (or replaces) one frame under name.
    void addSpriteFrame(std::shared_ptr<SpriteFrame> frame, const std::string& name);
    // The frame of that name, or nullptr with a warning (once per missing name).
    std::shared_ptr<SpriteFrame> getSpriteFrameByName(const std::string& name);
    // As getSpriteFrameByName, without the warning.
    std::shared_ptr<SpriteFrame> findSpriteFrame(const std::string& name);

    void removeSpriteFrameByName(const std::string& name);
    // Removes the frames an index file added; it may then be loaded again.
    void removeSpriteFramesFromFile(const std::string& indexFile);
    void removeAll();
    std::size_t getSpriteFrameCount();

  private:
    SpriteFrameCache() = default;
    // Drops everything if the texture cache started over since the last call.
    void sync();
    std::string keyFor(const std::string& indexFile) const;

    std::unordered_map<std::string, std::shared_ptr<SpriteFrame>> frames_;
    std::unordered_map<std::string, std::vector<std::string>> framesOfFile_;  // by full path
    std::unordered_map<std::string, std::string> fileOfFrame_;
    std::unordered_set<std::string> warned_;
    std::uint64_t textureGeneration_ = 0;
};

}  // namespace engine
