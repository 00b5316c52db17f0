/*
 * Tests the game's data files kind by kind and stops at the first that fails. run walks the lists
 * of dataFiles and hands each name to the check for its kind; checkBookPictures does the same for
 * names gathered from the scenario book. The checks share one convention: return true, or return
 * false with error filled in, and an outer check may wrap the inner message with its own context.
 * Layouts and fonts go through the engine's own loader and font cache, so they are tested the way
 * the game loads them.
 */
#include "game/DataCheck.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/render/Image.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/text/Font.h"
#include "engine/ui/WebView.h"
#include "game/DataFiles.h"
#include "game/Sounds.h"

namespace dataCheck {
namespace {

namespace fs = std::filesystem;
using engine::Value;
using engine::ValueMap;

engine::FileUtils& files() {
    return engine::FileUtils::getInstance();
}

// The full path of file, or "" with error saying it is missing.
std::string find(const std::string& file, std::string& error) {
    // An empty path is the sign for "not found"; callers test the returned string rather than
    // error.
    std::string full = files().fullPathForFilename(file);
    if (full.empty()) {
        error = file + ": file not found";
        // The resource root explains where a relative name was looked for; for an absolute path it
        // would mislead.
        if (fs::path(file).is_relative())
            error += " (resource root " + files().getResourceRoot() + ")";
    }
    return full;
}

bool checkPicture(const std::string& file, std::string& error) {
    const std::string full = find(file, error);
    int width = 0, height = 0;
    // The size is read just to prove that the header is usable. The short circuit keeps the
    // message from find when the file is missing.
    return !full.empty() && engine::Image::readSize(full, width, height, error);
}

bool checkLayout(const std::string& file, std::string& error) {
    return engine::LayoutLoader::loadDocument(file, error) != nullptr;
}

bool readMap(const std::string& file, ValueMap& map, std::string& error) {
    // Looking the file up first gives a missing file the message from find, with the resource
    // root, before any parsing is tried.
    return !find(file, error).empty() && files().readValueMap(file, map, error);
}

bool checkAtlas(const std::string& index, std::string& error) {
    ValueMap atlas;
    if (!readMap(index, atlas, error)) {
        return false;
    }
    const auto pages = atlas.find("pages");
    const auto frames = atlas.find("frames");
    // The order of the tests matters: the iterator must be valid before its type is read, and the
    // type known before the value is taken as a vector.
    if (pages == atlas.end() || pages->second.getType() != Value::Type::Vector ||
        pages->second.asValueVector().empty()) {
        error = index + ": the atlas names no pages";
        return false;
    }
    if (frames == atlas.end() || frames->second.getType() != Value::Type::Map) {
        error = index + ": the atlas has no frames";
        return false;
    }
    // Page names are relative to the index, not to the resource root: page a.png of res/x.plist is
    // looked for as a.png in the folder of x.plist.
    const fs::path folder = fs::path(files().fullPathForFilename(index)).parent_path();
    for (const Value& page : pages->second.asValueVector()) {
        if (page.getType() != Value::Type::String || page.asString().empty()) {
            error = index + ": a page name is not a file name";
            return false;
        }
        if (!checkPicture((folder / page.asString()).string(), error)) {
            // Puts the index in front of the picture's own message, so the text names both the
            // atlas and the page at fault.
            error = index + ": page " + error;
            return false;
        }
    }
    return true;
}

bool checkFont(const std::string& descriptor, std::string& error) {
    return engine::FontCache::getInstance().get(descriptor, error) != nullptr;
}

bool checkSounds(std::string& error) {
    ValueMap table;
    if (!readMap(Sounds::kTableFile, table, error)) {
        return false;
    }
    for (const auto& [id, entry] : table) {
        // An entry that is not a string becomes an empty name, so both cases end in the same
        // message below.
        const std::string file = entry.getType() == Value::Type::String ? entry.asString() : "";
        if (file.empty()) {
            error = std::string(Sounds::kTableFile) + ": sound " + id + " names no file";
            return false;
        }
        const std::string full = find(file, error);
        if (full.empty()) {
            error = std::string(Sounds::kTableFile) + ": sound " + id + ": " + error;
            return false;
        }
        std::error_code ec;
        // The error_code overload does not throw; on failure it returns the largest value, not 0,
        // so ec has to be tested as well.
        if (fs::file_size(full, ec) == 0 || ec) {
            error = full + ": the sound file is empty or cannot be read";
            return false;
        }
    }
    return true;
}

bool checkParticles(const std::string& file, std::string& error) {
    ValueMap map;
    if (!readMap(file, map, error)) {
        return false;
    }
    engine::ParticleConfig config;
    std::vector<std::string> errors;
    const std::string full = files().fullPathForFilename(file);
    // The full path goes in with the map, and the problems found come back as a list, of which the
    // first is reported.
    if (!engine::ParticleSystem::parseConfig(map, full, config, errors)) {
        error = errors.empty() ? full + ": the particle file cannot be used" : errors.front();
        return false;
    }
    // A particle file that names no texture passes as it is; otherwise the texture is looked for
    // beside the particle file.
    return config.textureFile.empty() ||
           checkPicture((fs::path(full).parent_path() / config.textureFile).string(), error);
}

bool checkPage(const std::string& file, std::string& error) {
    const std::string full = find(file, error);
    if (full.empty()) {
        return false;
    }
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(full, ec);
    // A page of exactly kMaxPageBytes still passes. ec is tested first because size means nothing
    // after a failed read.
    if (ec || size > engine::ui::WebView::kMaxPageBytes) {
        error = full + ": the page cannot be read or is larger than the web view shows";
        return false;
    }
    return true;
}

// Every picture name under an "image" key of the book, with where it stands.
void bookPictures(const Value& v, const std::string& path,
                  std::vector<std::pair<std::string, std::string>>& out) {
    // Walks maps and vectors to any depth and builds the place as it goes: key "a", item 2, key
    // "image" gives "a[2].image". Values of other types end the walk, and an "image" that is not a
    // string is searched like any other value.
    if (v.getType() == Value::Type::Map) {
        for (const auto& [key, value] : v.asValueMap()) {
            const std::string here = path.empty() ? key : path + "." + key;
            if (key == "image" && value.getType() == Value::Type::String) {
                out.emplace_back(here, value.asString());
            } else {
                bookPictures(value, here, out);
            }
        }
    } else if (v.getType() == Value::Type::Vector) {
        const engine::ValueVector& items = v.asValueVector();
        for (std::size_t i = 0; i < items.size(); ++i) {
            bookPictures(items[i], path + "[" + std::to_string(i) + "]", out);
        }
    }
}

}  // namespace

bool checkBookPictures(const ValueMap& book, std::string& error) {
    std::vector<std::pair<std::string, std::string>> named;
    for (const auto& [key, value] : book) {
        bookPictures(value, key, named);
    }
    // The map's order is a hash order: sorted, the same broken book always names the
    // same picture first.
    std::sort(named.begin(), named.end());
    // Pictures used in several places are read once. The place reported is then the first in
    // sorted order, which is by text: "a[10]" comes before "a[2]".
    std::set<std::string> done;
    for (const auto& [where, name] : named) {
        if (!done.insert(name).second) {
            continue;
        }
        if (!checkPicture(dataFiles::kBookPictureFolder + name, error)) {
            error += " (the picture of the book's " + where + ")";
            return false;
        }
    }
    return true;
}

// Each failure returns at once, so error describes a single file, and a broken layout is reported
// ahead of a broken atlas or font.
bool run(std::string& error) {
    for (const std::string& file : dataFiles::layouts()) {
        if (!checkLayout(file, error))
            return false;
    }
    for (const std::string& file : dataFiles::preloadedAtlases()) {
        if (!checkAtlas(file, error))
            return false;
    }
    for (const std::string& file : dataFiles::fonts()) {
        if (!checkFont(file, error))
            return false;
    }
    if (!checkSounds(error))
        return false;
    for (const std::string& file : dataFiles::particles()) {
        if (!checkParticles(file, error))
            return false;
    }
    if (!checkPage(dataFiles::kPrivacyPage, error))
        return false;
    for (const std::string& file : dataFiles::pictures()) {
        if (!checkPicture(file, error))
            return false;
    }
    return true;
}

}  // namespace dataCheck
