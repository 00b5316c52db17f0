/*
 * Turns a font descriptor into an open SDL_ttf face and serves metrics and glyph coverage from it.
 * Loading reads the descriptor's dictionary, checks it into a plain struct, then tries candidate
 * files until one holds a face whose own names match. A font works with two handles on that face:
 * one stays at the nominal size for metrics, the other is opened on the first rasterisation and
 * resized as needed, so drawing sizes never disturb layout. Failures come back as text through the
 * error argument, and the cache shares fonts by resolved descriptor path.
 */
#include "engine/text/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <filesystem>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr const char* kTag = "Font";

// The static initialiser runs once, so a failed start is remembered: later calls return false
// without trying TTF_Init again.
bool ensureTtf(std::string& error) {
    // SDL_ttf counts TTF_Init calls; the one made here is never undone, since faces
    // live in caches until the process ends.
    static bool ready = TTF_Init() == 0;
    if (!ready)
        error = std::string("SDL_ttf cannot start: ") + TTF_GetError();
    return ready;
}

// The four-iterator form of std::equal also compares lengths, so "bold" equals "Bold" but not
// "Bold Italic". The casts matter because std::tolower is undefined for negative values, which a
// plain char holding a non-ASCII byte can be.
bool sameStyle(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::string faceName(TTF_Font* face) {
    const char* family = TTF_FontFaceFamilyName(face);
    const char* style = TTF_FontFaceStyleName(face);
    return std::string(family ? family : "?") + " " + (style ? style : "?");
}

std::string describe(const FontDescriptor& d) {
    return "\"" + d.family + "\"" + (d.style.empty() ? "" : " " + d.style);
}

// The family must be equal to the letter, while the style ignores case. A face without a family
// name never matches; one without a style name matches only when the descriptor leaves the style
// empty.
bool faceMatches(TTF_Font* face, const FontDescriptor& d) {
    const char* family = TTF_FontFaceFamilyName(face);
    const char* style = TTF_FontFaceStyleName(face);
    if (!family || d.family != family)
        return false;
    return d.style.empty() || (style && sameStyle(d.style, style));
}

// Opens the face of the descriptor's family and style in one file: the descriptor's
// index first, then every other face of a collection. Returns nullptr with why set.
TTF_Font* openMatchingFace(const std::string& path, const FontDescriptor& d, int& index,
                           std::string& why) {
    long opened = d.faceIndex;
    TTF_Font* face = TTF_OpenFontIndex(path.c_str(), d.size, opened);
    // An index past the end of the file fails to open, for example index 3 in a file with a single
    // face, so face 0 is tried before giving up. The assignment inside the call keeps opened equal
    // to the index really in use, which the loop below relies on to skip it.
    if (!face && opened != 0)
        face = TTF_OpenFontIndex(path.c_str(), d.size, opened = 0);
    if (!face) {
        why = path + ": not a readable font face: " + TTF_GetError();
        return nullptr;
    }
    if (faceMatches(face, d)) {
        index = static_cast<int>(opened);
        return face;
    }
    // The names and the face count have to be read before the close, since both come from the open
    // face.
    std::string seen = faceName(face);
    long count = TTF_FontFaces(face);
    TTF_CloseFont(face);
    // Caps the search at indexes 0 to 63, because each step opens the file again.
    for (long i = 0; i < count && i < 64; ++i) {
        if (i == opened)
            continue;
        face = TTF_OpenFontIndex(path.c_str(), d.size, i);
        if (!face)
            continue;
        if (faceMatches(face, d)) {
            index = static_cast<int>(i);
            return face;
        }
        // The length is tested before appending, so the list can pass 200 characters by one name
        // and then stops growing.
        if (seen.size() < 200)
            seen += ", " + faceName(face);
        TTF_CloseFont(face);
    }
    why = path + ": no face " + describe(d) + " in it (has " + seen + ")";
    return nullptr;
}

// Pre-increment makes the first id 1, which leaves the member's default of 0 distinct from the id
// of an opened font.
std::uint32_t nextFontId() {
    static std::atomic<std::uint32_t> counter{0};
    return ++counter;
}

}  // namespace

// Fields gather in a local descriptor that is moved to out after the last check, so a failure
// leaves out as it was. An absent optional key keeps the struct's default.
bool FontDescriptor::fromValueMap(const ValueMap& map, FontDescriptor& out, std::string& why) {
    FontDescriptor d;
    auto it = map.find("family");
    if (it == map.end() || it->second.getType() != Value::Type::String ||
        it->second.asString().empty()) {
        why = "\"family\" is missing or not a non-empty string";
        return false;
    }
    d.family = it->second.asString();

    if ((it = map.find("style")) != map.end()) {
        if (it->second.getType() != Value::Type::String) {
            why = "\"style\" is not a string";
            return false;
        }
        d.style = it->second.asString();
    }

    it = map.find("files");
    if (it == map.end() || it->second.getType() != Value::Type::Vector ||
        it->second.asValueVector().empty()) {
        why = "\"files\" is missing or not a non-empty array";
        return false;
    }
    for (const Value& file : it->second.asValueVector()) {
        if (file.getType() != Value::Type::String || file.asString().empty()) {
            why = "\"files\" holds an entry that is not a non-empty string";
            return false;
        }
        d.files.push_back(file.asString());
    }

    if ((it = map.find("faceIndex")) != map.end()) {
        if (it->second.getType() != Value::Type::Integer || it->second.asInt64() < 0 ||
            it->second.asInt64() > 0xFFFF) {
            why = "\"faceIndex\" is not an integer from 0 to 65535";
            return false;
        }
        d.faceIndex = it->second.asInt();
    }

    if ((it = map.find("size")) != map.end()) {
        // A value that is not a number becomes 0.0 and fails the range test like any other bad
        // size. The negated form also refuses NaN, and the range is tested before the cast because
        // converting an out-of-range double to int is undefined. 24.0 passes; 24.5 truncates to
        // 24, differs from itself and is refused.
        double size = it->second.isNumber() ? it->second.asDouble() : 0.0;
        if (!(size >= 1.0 && size <= kMaxSize) || size != static_cast<int>(size)) {
            why = "\"size\" is not a whole number of points from 1 to " + std::to_string(kMaxSize);
            return false;
        }
        d.size = static_cast<int>(size);
    }

    out = std::move(d);
    return true;
}

// "Noto Sans CJK JP" with style "bold" gives NotoSansCJK-Bold.ttc, then NotoSansCJKjp-Bold.otf.
// Nothing is checked on disk here; open() does that.
std::vector<std::string> Font::knownFaceFiles(const std::string& family, const std::string& style) {
    // fonts-noto-cjk ships one collection per weight; older releases had one OpenType
    // file per language.
    std::vector<std::string> out;
    // rfind with position 0 can match only at the start, so this is a prefix test that covers the
    // language variants of both families.
    if (family.rfind("Noto Sans CJK", 0) != 0 && family.rfind("Noto Sans Mono CJK", 0) != 0) {
        return out;
    }
    std::string weight = style.empty() ? "Regular" : style;
    // Styles are compared without case but file names are not, so the first letter is raised to
    // fit the names on disk. The index is valid because an empty style has already become
    // "Regular".
    weight[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(weight[0])));
    out.push_back("/usr/share/fonts/opentype/noto/NotoSansCJK-" + weight + ".ttc");
    if (family == "Noto Sans CJK JP") {
        out.push_back("/usr/share/fonts/opentype/noto/NotoSansCJKjp-" + weight + ".otf");
    }
    return out;
}

std::shared_ptr<Font> Font::load(const std::string& descriptorName, std::string& error) {
    FileUtils& files = FileUtils::getInstance();
    ValueMap map;
    if (!files.readValueMap(descriptorName, map, error))
        return nullptr;
    // The resolved path goes into the messages and into the font, so both name the file actually
    // read.
    std::string path = files.fullPathForFilename(descriptorName);
    FontDescriptor descriptor;
    std::string why;
    if (!FontDescriptor::fromValueMap(map, descriptor, why)) {
        error = path + ": not a font descriptor: " + why;
        return nullptr;
    }
    return open(descriptor, path, error);
}

std::shared_ptr<Font> Font::open(const FontDescriptor& descriptor,
                                 const std::string& descriptorPath, std::string& error) {
    if (!ensureTtf(error))
        return nullptr;
    namespace fs = std::filesystem;

    // The descriptor's own files first, then where Debian installs the family.
    std::vector<std::string> candidates;
    // Collects one line per file that failed, in the order met. It ends up in the error if nothing
    // opens, or in the warning if a system file has to step in.
    std::string tried;
    for (const std::string& file : descriptor.files) {
        std::string full = FileUtils::getInstance().fullPathForFilename(file);
        if (full.empty()) {
            tried += "\n  " + file + ": not found";
        } else {
            candidates.push_back(full);
        }
    }
    // Marks where the descriptor's own files end; a face found at or past this index came from the
    // system paths and is reported with a warning. It must be taken before the next loop appends
    // to the list.
    std::size_t ownFiles = candidates.size();
    for (const std::string& known : knownFaceFiles(descriptor.family, descriptor.style)) {
        // The error_code overload reports a failed lookup as false instead of throwing.
        std::error_code ec;
        // A descriptor may list a system path itself; it then keeps its earlier place and is not
        // opened twice.
        if (std::find(candidates.begin(), candidates.end(), known) != candidates.end())
            continue;
        if (fs::is_regular_file(known, ec)) {
            candidates.push_back(known);
        } else {
            tried += "\n  " + known + ": not found";
        }
    }

    for (std::size_t i = 0; i < candidates.size(); ++i) {
        int index = 0;
        std::string why;
        TTF_Font* face = openMatchingFace(candidates[i], descriptor, index, why);
        if (!face) {
            tried += "\n  " + why;
            continue;
        }
        if (i >= ownFiles) {
            logWarning(kTag, "%s: using %s, as these were not usable:%s", descriptorPath.c_str(),
                       candidates[i].c_str(), tried.c_str());
        }
        // These metrics get scaled to other sizes, so they should not carry grid fitting done for
        // the nominal one.
        TTF_SetFontHinting(face, TTF_HINTING_NONE);
        // The constructor is private, which std::make_shared could not call.
        std::shared_ptr<Font> font(new Font());
        font->id_ = nextFontId();
        font->descriptorPath_ = descriptorPath;
        font->facePath_ = candidates[i];
        // Stores the index where the face was found, not the one the descriptor suggested, so that
        // faceAt() reopens the same face.
        font->faceIndex_ = index;
        const char* family = TTF_FontFaceFamilyName(face);
        const char* style = TTF_FontFaceStyleName(face);
        font->family_ = family ? family : "";
        font->style_ = style ? style : "";
        font->size_ = descriptor.size;
        // From here the font owns the handle, and its destructor closes it.
        font->metricsFace_ = face;
        font->ascent_ = static_cast<float>(TTF_FontAscent(face));
        // SDL_ttf gives the descent as a negative offset from the baseline: -12 is stored as 12.
        font->descent_ = static_cast<float>(-TTF_FontDescent(face));
        font->lineHeight_ = static_cast<float>(TTF_FontLineSkip(face));
        return font;
    }
    error =
        descriptorPath + ": no usable face file for " + describe(descriptor) + "; tried:" + tried;
    return nullptr;
}

Font::~Font() {
    if (rasterFace_)
        TTF_CloseFont(rasterFace_);
    if (metricsFace_)
        TTF_CloseFont(metricsFace_);
}

// Results are memoised, including the 0 stored when the metrics call fails, so a character is
// asked of SDL_ttf once. The map is changed inside a const method without a lock.
float Font::advance(char32_t codepoint) const {
    auto it = advances_.find(codepoint);
    if (it != advances_.end())
        return it->second;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    float value = 0;
    if (TTF_GlyphMetrics32(metricsFace_, codepoint, &minx, &maxx, &miny, &maxy, &adv) == 0) {
        value = static_cast<float>(adv);
    }
    advances_.emplace(codepoint, value);
    return value;
}

bool Font::hasGlyph(char32_t codepoint) const {
    return TTF_GlyphIsProvided32(metricsFace_, codepoint) != 0;
}

// The font keeps ownership of the returned handle, and a later call with another size changes it
// in place. Callers should finish with one size before asking for the next.
TTF_Font* Font::faceAt(int pixelSize, std::string& error) const {
    // One face serves every pixel size, set to the size asked for: an opened face of a
    // CJK font holds megabytes of tables, and the glyph atlas keeps what was rasterised,
    // so sizes seldom change.
    if (rasterFace_ && rasterSize_ == pixelSize)
        return rasterFace_;
    if (!rasterFace_) {
        TTF_Font* face = TTF_OpenFontIndex(facePath_.c_str(), pixelSize, faceIndex_);
        if (!face) {
            error = facePath_ + ": cannot open at " + std::to_string(pixelSize) +
                    " pixels: " + TTF_GetError();
            return nullptr;
        }
        // Light hinting snaps only vertically, so shapes keep their widths and scale
        // smoothly between sizes.
        TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
        rasterFace_ = face;
    } else if (TTF_SetFontSize(rasterFace_, pixelSize) != 0) {
        error =
            facePath_ + ": cannot set " + std::to_string(pixelSize) + " pixels: " + TTF_GetError();
        // After a failed resize the real size is unknown. Zero makes the next request set the size
        // again, even if it asks for the previous one.
        rasterSize_ = 0;
        return nullptr;
    }
    rasterSize_ = pixelSize;
    return rasterFace_;
}

// Renders the character in opaque white, so its coverage is the alpha channel, then copies out the
// smallest rectangle holding any ink. The metrics are fetched first because minx is needed to find
// the pen inside the rendered surface.
bool Font::rasterize(char32_t codepoint, int pixelSize, GlyphBitmap& out,
                     std::string& error) const {
    // Clears what a reused bitmap held, so the failure and no-ink returns below leave it empty.
    out = GlyphBitmap{};
    TTF_Font* face = faceAt(pixelSize, error);
    if (!face)
        return false;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (TTF_GlyphMetrics32(face, codepoint, &minx, &maxx, &miny, &maxy, &adv) != 0) {
        error = facePath_ + ": no metrics for U+" +
                formatString("%04X", static_cast<unsigned>(codepoint)) + ": " + TTF_GetError();
        return false;
    }
    SDL_Surface* rendered =
        TTF_RenderGlyph32_Blended(face, codepoint, SDL_Color{255, 255, 255, 255});
    if (!rendered) {
        // SDL_ttf refuses to make a surface for a glyph without ink (a zero width).
        return true;
    }
    SDL_Surface* surface = rendered;
    // alphaAt below takes alpha from the top byte of a 32-bit pixel, which holds for ARGB8888 on
    // either byte order.
    if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
        surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        // Freed before the null check so that both outcomes release the original surface.
        SDL_FreeSurface(rendered);
        if (!surface) {
            error = facePath_ + ": cannot convert a glyph surface: " + SDL_GetError();
            return false;
        }
    }
    SDL_LockSurface(surface);
    // The surface holds the glyph on a line of its own: the pen starts at column
    // max(0, -minx) and the baseline is at row ascent. Crop it to the ink.
    auto alphaAt = [surface](int x, int y) {
        // Rows are stepped by pitch, which may be larger than width * 4 because of padding.
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        std::uint32_t pixel;
        std::memcpy(&pixel, row + x * 4, 4);
        return static_cast<std::uint8_t>(pixel >> 24);
    };
    // The box starts inside out, so the first inked pixel sets all four edges, and x1 still at -1
    // afterwards means no ink was found.
    int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            if (alphaAt(x, y) == 0)
                continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    if (x1 >= 0) {
        out.width = x1 - x0 + 1;
        out.height = y1 - y0 + 1;
        // With minx -3 the pen is at column 3, so ink from column 0 gives left -3; with minx 2 the
        // pen is at column 0 and ink from column 2 gives 2.
        out.left = x0 - std::max(0, -minx);
        // With an ascent of 40 and the first ink in row 12, the glyph's top lies 28 pixels above
        // the baseline.
        out.top = TTF_FontAscent(face) - y0;
        out.alpha.resize(static_cast<std::size_t>(out.width) *
                         static_cast<std::size_t>(out.height));
        for (int y = 0; y < out.height; ++y) {
            for (int x = 0; x < out.width; ++x) {
                out.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                          static_cast<std::size_t>(x)] = alphaAt(x0 + x, y0 + y);
            }
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return true;
}

FontCache& FontCache::getInstance() {
    static FontCache instance;
    return instance;
}

// Keying on the resolved path lets different names for one file share a font. An unresolved name
// still goes through load(), which supplies the error, but nothing is stored for it. After
// clear(), fonts held elsewhere live on, and the next request makes a new font with a new id, so
// its glyphs are rasterised afresh.
std::shared_ptr<Font> FontCache::get(const std::string& descriptorName, std::string& error) {
    std::string key = FileUtils::getInstance().fullPathForFilename(descriptorName);
    if (!key.empty()) {
        auto it = fonts_.find(key);
        if (it != fonts_.end())
            return it->second;
    }
    std::shared_ptr<Font> font = Font::load(descriptorName, error);
    if (font && !key.empty())
        fonts_.emplace(key, font);
    return font;
}

}  // namespace engine
