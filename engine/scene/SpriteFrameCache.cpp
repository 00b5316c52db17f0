/*
 * Turns atlas index files into named sprite frames and answers lookups by name. Lookups and
 * changes first pass through sync(), which compares the texture cache's generation with the one
 * last seen and empties the maps when it moved; only removeAll() goes without. Loading an index
 * resolves its full path, fetches the page textures, then checks the frames one by one and stores
 * those that pass. frames_ holds the frames, fileOfFrame_ the index each one came from now, and
 * framesOfFile_ the names each index added, so an index can be removed without touching frames
 * that replaced its own.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/TextureCache.h"

namespace engine {

namespace {

// Names the source of the log lines written below.
constexpr const char* kTag = "SpriteFrameCache";
constexpr int kFormatVersion = 1;

// Reads the fields of one atlas index, collecting an error line per problem. Every
// message starts with the index file and names the field ("frames.hero.png.w").
class IndexReader {
  public:
    explicit IndexReader(std::string file) : file_(std::move(file)) {}

    // Marks the reading as failed for good, but stops nothing: callers go on to the next entry, so
    // one pass reports the problems of many entries.
    void fail(const std::string& field, const std::string& what) {
        ok_ = false;
        logError(kTag, "%s: %s: %s", file_.c_str(), field.c_str(), what.c_str());
    }
    // For problems of the index as a whole; the callers below return right after it.
    void failFile(const std::string& what) {
        ok_ = false;
        logError(kTag, "%s: %s", file_.c_str(), what.c_str());
    }
    bool ok() const { return ok_; }

    // A finite number from map[key]; def when absent and optional.
    bool number(const ValueMap& map, const std::string& where, const char* key, bool required,
                double def, double& out) {
        // An absent optional field yields def as it was passed in. For sourceW that is w, which
        // has already been read and found finite.
        auto it = map.find(key);
        if (it == map.end()) {
            if (required) {
                fail(where + "." + key, "missing");
                return false;
            }
            out = def;
            return true;
        }
        if (!it->second.isNumber()) {
            fail(where + "." + key,
                 std::string("expected a number, found ") + Value::typeName(it->second.getType()));
            return false;
        }
        out = it->second.asDouble();
        // out is already overwritten here, so after a false result its value must not be used.
        if (!std::isfinite(out)) {
            fail(where + "." + key, "not a finite number");
            return false;
        }
        return true;
    }

  private:
    std::string file_;
    bool ok_ = true;
};

// One entry of the index's page list. texture stays null when the name was unusable or the picture
// failed to load; file is kept for error messages.
struct Page {
    std::string file;
    std::shared_ptr<Texture> texture;
};

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    // Never destroyed, like the texture cache it refers to.
    static SpriteFrameCache* instance = new SpriteFrameCache();
    return *instance;
}

// Must run before the maps are read or changed, since the frames hold textures of one generation.
// The texture cache moves from generation 0 to 1 when it first notes a renderer, so the first call
// merely clears empty maps. Clearing framesOfFile_ as well is what lets an index be loaded again
// afterwards; frames added by hand through addSpriteFrame() are dropped too and have to be added
// anew.
void SpriteFrameCache::sync() {
    const std::uint64_t generation = TextureCache::getInstance().refresh();
    if (generation == textureGeneration_)
        return;
    textureGeneration_ = generation;
    frames_.clear();
    framesOfFile_.clear();
    fileOfFrame_.clear();
    warned_.clear();
}

// Different relative names of one index lead to the same key. A name that resolves to nothing is
// used as it stands, which gives the lookups something to search for.
std::string SpriteFrameCache::keyFor(const std::string& indexFile) const {
    std::string full = FileUtils::getInstance().fullPathForFilename(indexFile);
    return full.empty() ? indexFile : full;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& indexFile) {
    sync();
    return framesOfFile_.count(keyFor(indexFile)) != 0;
}

// Works in stages: read the property list, check the format, load the pages, then check and store
// each frame. A fault in the first stages ends the load, while one in a page or frame costs only
// that part. An index already loaded answers true at once, whatever its first load returned.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& indexFile) {
    sync();
    FileUtils& files = FileUtils::getInstance();
    const std::string full = files.fullPathForFilename(indexFile);
    if (!full.empty() && framesOfFile_.count(full) != 0)
        return true;

    ValueMap root;
    std::string error;
    // Comes before the index is marked as loaded, so a file that cannot be read is tried, and
    // reported, again on the next call.
    if (!files.readValueMap(indexFile, root, error)) {
        logError(kTag, "cannot read atlas index: %s", error.c_str());
        return false;
    }
    IndexReader reader(full);
    // Counted as loaded from here on, even if parts are refused below: the problems are
    // reported once, not every time a screen asks for the atlas.
    framesOfFile_.try_emplace(full);

    // The format entry is optional: an index without one is read as the current version.
    if (auto it = root.find("format"); it != root.end()) {
        if (!it->second.isNumber() || it->second.asDouble() != kFormatVersion) {
            reader.failFile(formatString("format: expected %d, found %s", kFormatVersion,
                                         it->second.asString().c_str()));
            return false;
        }
    }

    // Pages: picture files named relative to the index's folder.
    auto pagesIt = root.find("pages");
    if (pagesIt == root.end()) {
        reader.failFile("pages: missing");
        return false;
    }
    if (pagesIt->second.getType() != Value::Type::Vector ||
        pagesIt->second.asValueVector().empty()) {
        reader.failFile("pages: expected a non-empty array of picture files");
        return false;
    }
    // Page names are joined to the index's folder and normalised, so "/res/ui/../hero.png" is
    // asked for as "/res/hero.png" and shares the texture cached under that path.
    const std::filesystem::path folder = std::filesystem::path(full).parent_path();
    std::vector<Page> pages;
    const ValueVector& pageNames = pagesIt->second.asValueVector();
    for (std::size_t i = 0; i < pageNames.size(); ++i) {
        Page page;
        const std::string field = formatString("pages[%zu]", i);
        if (pageNames[i].getType() != Value::Type::String || pageNames[i].asString().empty()) {
            reader.fail(field, "expected a picture file name");
        } else {
            page.file = pageNames[i].asString();
            page.texture = TextureCache::getInstance().getTexture(
                (folder / page.file).lexically_normal().string());
            if (!page.texture) {
                reader.fail(field, page.file + " could not be loaded; its frames are left out");
            }
        }
        // Pushed even when the page failed. Frames refer to pages by position, so leaving out page
        // 0 would make frames of page 1 point at the wrong picture.
        pages.push_back(std::move(page));
    }

    auto framesIt = root.find("frames");
    if (framesIt == root.end()) {
        reader.failFile("frames: missing");
        return false;
    }
    if (framesIt->second.getType() != Value::Type::Map) {
        reader.failFile(std::string("frames: expected a dictionary, found ") +
                        Value::typeName(framesIt->second.getType()));
        return false;
    }
    const ValueMap& frames = framesIt->second.asValueMap();
    // Sorted, so that problems are reported in the same order every time.
    std::vector<std::string> names;
    names.reserve(frames.size());
    for (const auto& entry : frames)
        names.push_back(entry.first);
    std::sort(names.begin(), names.end());

    // The reference stays valid through the loop because nothing in it inserts into or erases from
    // framesOfFile_. Names are appended only once their frame is stored.
    std::vector<std::string>& added = framesOfFile_[full];
    for (const std::string& name : names) {
        const Value& value = frames.at(name);
        const std::string where = "frames[\"" + name + "\"]";
        if (value.getType() != Value::Type::Map) {
            reader.fail(where, std::string("expected a dictionary, found ") +
                                   Value::typeName(value.getType()));
            continue;
        }
        const ValueMap& f = value.asValueMap();
        double page = 0, x = 0, y = 0, w = 0, h = 0;
        // page is optional and defaults to 0, so an atlas with a single page need not name it.
        bool good = reader.number(f, where, "page", false, 0, page);
        // The call stands to the left of &&, so it runs even when an earlier field was bad and
        // each faulty field gets its own message.
        good = reader.number(f, where, "x", true, 0, x) && good;
        good = reader.number(f, where, "y", true, 0, y) && good;
        good = reader.number(f, where, "w", true, 0, w) && good;
        good = reader.number(f, where, "h", true, 0, h) && good;
        if (!good)
            continue;
        // Read in a second round because the defaults need a valid w and h. A frame of 40 x 30
        // without source fields gets an original of 40 x 30 at offset (0, 0), that is, an
        // untrimmed picture.
        double sourceX = 0, sourceY = 0, sourceW = w, sourceH = h;
        good = reader.number(f, where, "sourceX", false, 0, sourceX);
        good = reader.number(f, where, "sourceY", false, 0, sourceY) && good;
        good = reader.number(f, where, "sourceW", false, w, sourceW) && good;
        good = reader.number(f, where, "sourceH", false, h, sourceH) && good;
        if (!good)
            continue;

        // Checked as a double before the cast below, which is undefined for values out of range.
        // With two pages, 0 and 1 pass while 2, -1 and 0.5 are refused. The list of pages is not
        // empty here, so size() - 1 in the message cannot wrap around.
        if (page < 0 || page >= static_cast<double>(pages.size()) || page != std::floor(page)) {
            reader.fail(where + ".page", formatString("%g is not a page of this atlas (0 to %zu)",
                                                      page, pages.size() - 1));
            continue;
        }
        const Page& p = pages[static_cast<std::size_t>(page)];
        if (!p.texture)
            continue;  // already reported with the page
        if (w <= 0 || h <= 0) {
            reader.fail(where + (w <= 0 ? ".w" : ".h"), "must be greater than 0");
            continue;
        }
        // Touching the edge is allowed: on a page 256 pixels wide, x = 200 with w = 56 ends
        // exactly at 256 and passes, w = 57 does not.
        if (x < 0 || y < 0 || x + w > p.texture->width() || y + h > p.texture->height()) {
            reader.fail(
                where + ".x/y/w/h",
                formatString("rectangle (%g, %g, %g x %g) is not inside page %s of %d x "
                             "%d pixels",
                             x, y, w, h, p.file.c_str(), p.texture->width(), p.texture->height()));
            continue;
        }
        // The size is tested before the offset, so a too small original is reported as such and
        // not as a misplaced rectangle.
        if (sourceW < w || sourceH < h) {
            reader.fail(where + (sourceW < w ? ".sourceW" : ".sourceH"),
                        "the original picture is smaller than the stored rectangle");
            continue;
        }
        // The offset may use up only what trimming left over: with w = 40 and sourceW = 64,
        // sourceX can run from 0 to 24.
        if (sourceX < 0 || sourceY < 0 || sourceX + w > sourceW || sourceY + h > sourceH) {
            reader.fail(where + ".sourceX/sourceY",
                        formatString("the stored rectangle at (%g, %g) does not fit in the "
                                     "original of %g x %g pixels",
                                     sourceX, sourceY, sourceW, sourceH));
            continue;
        }
        auto frame =
            SpriteFrame::create(p.texture,
                                Rect(static_cast<float>(x), static_cast<float>(y),
                                     static_cast<float>(w), static_cast<float>(h)),
                                Vec2(static_cast<float>(sourceX), static_cast<float>(sourceY)),
                                Size(static_cast<float>(sourceW), static_cast<float>(sourceH)));
        // Only a name held by another index is worth a warning. A frame set through
        // addSpriteFrame() has no entry in fileOfFrame_ and is replaced silently.
        if (auto previous = fileOfFrame_.find(name);
            previous != fileOfFrame_.end() && previous->second != full) {
            logWarning(kTag, "%s: frame %s replaces the one from %s", full.c_str(), name.c_str(),
                       previous->second.c_str());
        }
        frames_[name] = std::move(frame);
        // Ownership passes to this index even if an earlier one still lists the name;
        // removeSpriteFramesFromFile() relies on this.
        fileOfFrame_[name] = full;
        // The name exists now, so if it goes missing later it earns a new warning.
        warned_.erase(name);
        added.push_back(name);
    }
    // False if anything was refused, although the good frames are stored and usable.
    return reader.ok();
}

// A null frame is ignored and leaves an existing frame of that name in place.
void SpriteFrameCache::addSpriteFrame(std::shared_ptr<SpriteFrame> frame, const std::string& name) {
    sync();
    if (!frame)
        return;
    frames_[name] = std::move(frame);
    // The frame no longer belongs to an index, so removing the index that once supplied this name
    // leaves the new frame alone.
    fileOfFrame_.erase(name);
    warned_.erase(name);
}

std::shared_ptr<SpriteFrame> SpriteFrameCache::findSpriteFrame(const std::string& name) {
    sync();
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

std::shared_ptr<SpriteFrame> SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    std::shared_ptr<SpriteFrame> frame = findSpriteFrame(name);
    // insert() reports true only for a name not yet in the set, which limits the warning to one
    // per name. The frame is tested first, so found names never enter the set.
    if (!frame && warned_.insert(name).second) {
        logWarning(kTag, "no sprite frame named \"%s\"", name.c_str());
    }
    return frame;
}

// The index that supplied the frame still counts as loaded, so adding it again does not bring the
// frame back; removeSpriteFramesFromFile() has to come first.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    sync();
    frames_.erase(name);
    fileOfFrame_.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& indexFile) {
    sync();
    auto it = framesOfFile_.find(keyFor(indexFile));
    if (it == framesOfFile_.end())
        return;
    for (const std::string& name : it->second) {
        // Only frames that still come from this file: a later index may have replaced them.
        auto owner = fileOfFrame_.find(name);
        // If index A added "hero" and index B replaced it, removing A keeps B's frame. Removing B
        // deletes the name, and A's earlier frame does not come back.
        if (owner != fileOfFrame_.end() && owner->second == it->first) {
            frames_.erase(name);
            fileOfFrame_.erase(owner);
        }
    }
    // Erased last, because the loop reads both the name list and the key through it.
    framesOfFile_.erase(it);
}

// Leaves the texture cache and the remembered generation alone, so page textures cached there can
// be reused by the next load.
void SpriteFrameCache::removeAll() {
    frames_.clear();
    framesOfFile_.clear();
    fileOfFrame_.clear();
    warned_.clear();
}

std::size_t SpriteFrameCache::getSpriteFrameCount() {
    sync();
    return frames_.size();
}

}  // namespace engine
