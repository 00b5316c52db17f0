/*
 * Turns a set of small RGBA pictures into atlas pages and an index. buildAtlas runs the whole
 * chain for entries such as readList produces: it loads and checks each picture, has pack decide
 * on positions, has renderPages copy the pixels, then writes the page files and finally the text
 * from writeIndex. The Layout is what links these steps: pack fills it, and renderPages and
 * writeIndex only read it, finding pages by number and pictures by name. renderPages therefore
 * needs the same frames and options that pack was given. Inside pack, each group goes through
 * packGroup, which tries page sizes with a fresh MaxRectsBin for each attempt.
 */
#include "tools/atlas/AtlasPacker.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

namespace atlas {

namespace {

// Alpha is the fourth byte of each four-byte pixel. There is no range check, so x and y must lie
// inside the image.
std::uint8_t alphaAt(const engine::Image& image, int x, int y) {
    return image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                         static_cast<std::size_t>(x)) *
                            4u +
                        3u];
}

// One free-rectangle bin of the MaxRects family: a placement goes where it leaves the
// shortest leftover side (ties: the topmost, then the leftmost), and every free
// rectangle it touches is split. Deterministic for a given order of insertions.
class MaxRectsBin {
  public:
    // The whole page starts as one free rectangle at (0, 0).
    MaxRectsBin(int width, int height) { free_.push_back({0, 0, width, height}); }

    // Returns false, with placed and the free list unchanged, when no free rectangle is large
    // enough. Boxes are never rotated, so w must fit the width and h the height.
    bool insert(int w, int h, Rect& placed) {
        int bestShort = std::numeric_limits<int>::max();
        int bestLong = std::numeric_limits<int>::max();
        Rect best;
        bool found = false;
        for (const Rect& f : free_) {
            if (w > f.w || h > f.h)
                continue;
            const int leftW = f.w - w, leftH = f.h - h;
            const int shortSide = std::min(leftW, leftH), longSide = std::max(leftW, leftH);
            // The full chain of ties matters: without the position tests, the choice between
            // equally good places would depend on the order that split left the free list in. A 60
            // x 20 box leaves 10 and 80 in a 70 x 100 rectangle, but 40 and 60 in one of 100 x 80,
            // so the first wins with 10 against 40.
            const bool better =
                !found || shortSide < bestShort ||
                (shortSide == bestShort &&
                 (longSide < bestLong ||
                  (longSide == bestLong && (f.y < best.y || (f.y == best.y && f.x < best.x)))));
            if (better) {
                found = true;
                bestShort = shortSide;
                bestLong = longSide;
                best = {f.x, f.y, w, h};
            }
        }
        if (!found)
            return false;
        split(best);
        placed = best;
        return true;
    }

  private:
    // The comparisons are strict: rectangles that merely share an edge do not overlap, so a free
    // rectangle next to a placed box stays whole.
    static bool overlaps(const Rect& a, const Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }
    // Shared edges count as inside, so two equal rectangles contain each other. The clean-up in
    // split relies on this to recognise duplicates.
    static bool contains(const Rect& outer, const Rect& inner) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
               inner.y + inner.h <= outer.y + outer.h;
    }

    // Replaces each free rectangle that used touches by up to four strips around it. The strips
    // keep the full height or width of the old rectangle and so may overlap each other, which is
    // why one placement can cut several of them. Placing 30 x 20 at the corner of a free 100 x 100
    // leaves {30, 0, 70, 100} on the right and {0, 20, 100, 80} below.
    void split(const Rect& used) {
        std::vector<Rect> next;
        next.reserve(free_.size() + 4);
        for (const Rect& f : free_) {
            if (!overlaps(f, used)) {
                next.push_back(f);
                continue;
            }
            // Left and top strips arise only in the other free rectangles that the box reaches
            // into, since a box sits at the top left corner of the one it was chosen for.
            if (used.x > f.x)
                next.push_back({f.x, f.y, used.x - f.x, f.h});
            if (used.x + used.w < f.x + f.w)
                next.push_back({used.x + used.w, f.y, f.x + f.w - (used.x + used.w), f.h});
            if (used.y > f.y)
                next.push_back({f.x, f.y, f.w, used.y - f.y});
            if (used.y + used.h < f.y + f.h)
                next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - (used.y + used.h)});
        }
        // Drop rectangles contained in another one (keeping the first of two equal ones).
        free_.clear();
        // Continuing the example, a 60 x 20 box at (30, 0) cuts the right rectangle into {90, 0,
        // 10, 100} and {30, 20, 70, 80}. The second lies inside {0, 20, 100, 80} and is dropped.
        // Without this step the list would fill up with rectangles that offer no new place.
        for (std::size_t i = 0; i < next.size(); ++i) {
            bool redundant = false;
            for (std::size_t j = 0; j < next.size() && !redundant; ++j) {
                if (i == j || !contains(next[j], next[i]))
                    continue;
                // Of two equal rectangles only the later is redundant. Dropping both would lose
                // free space, and keeping both would double the work of later splits.
                const bool equal = contains(next[i], next[j]);
                redundant = !equal || j < i;
            }
            if (!redundant)
                free_.push_back(next[i]);
        }
    }

    std::vector<Rect> free_;
};

// boxW and boxH are the trimmed size plus the border on both sides, which is the area reserved on
// the page.
struct Item {
    std::size_t frame;  // index into the input
    Rect trim;          // visible part of the picture
    int boxW = 0, boxH = 0;
};

// Candidate page sizes from 64 x 64 up to the limit, smallest area first (then the
// squarer, then the wider), so that the first size that takes every item is small.
std::vector<PageSize> candidateSizes(int maxSide) {
    std::vector<int> sides;
    for (int s = 64; s < maxSide; s *= 2)
        sides.push_back(s);
    // The limit itself is always a candidate, even when it is no power of two: 100 gives the sides
    // 64 and 100, and 50 gives only 50.
    sides.push_back(maxSide);
    std::vector<PageSize> sizes;
    for (int w : sides)
        for (int h : sides)
            sizes.push_back({w, h});
    // For a limit of 256 the order is 64x64, 128x64, 64x128, 128x128, 256x64, 64x256, 256x128,
    // 128x256, 256x256. The limit squared has the largest area and so comes last, which packGroup
    // counts on when it takes sizes.back().
    std::sort(sizes.begin(), sizes.end(), [](const PageSize& a, const PageSize& b) {
        // The area is computed as long long so that large sides cannot overflow an int.
        const long long areaA = 1LL * a.width * a.height, areaB = 1LL * b.width * b.height;
        if (areaA != areaB)
            return areaA < areaB;
        const int skewA = std::abs(a.width - a.height), skewB = std::abs(b.width - b.height);
        if (skewA != skewB)
            return skewA < skewB;
        return a.width > b.width;
    });
    return sizes;
}

// Places the items (in order) into one bin of the size and returns where their boxes
// went; with stopAtFirstMiss it stops at the first item that does not fit.
std::vector<std::pair<std::size_t, Rect>> fill(const std::vector<Item>& items,
                                               const std::vector<std::size_t>& order, PageSize size,
                                               bool stopAtFirstMiss) {
    MaxRectsBin bin(size.width, size.height);
    std::vector<std::pair<std::size_t, Rect>> placed;
    for (std::size_t index : order) {
        Rect r;
        if (bin.insert(items[index].boxW, items[index].boxH, r)) {
            placed.emplace_back(index, r);
        } else if (stopAtFirstMiss) {
            // One miss already rules the size out when everything has to fit. Without the flag the
            // loop goes on, so that smaller items later in the order can still fill the gaps.
            break;
        }
    }
    return placed;
}

// Works on the input one character at a time, so an inserted entity is not escaped again: "a<b&c"
// becomes "a&lt;b&amp;c". Bytes of multi-byte UTF-8 characters pass through unchanged.
std::string xmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Byte offset of a pixel in a buffer that is width pixels wide; the width must be that of the
// buffer being indexed, be it a page, a source picture or a cut-out. The casts come before the
// multiplication to keep it out of int range limits, so negative coordinates must not be passed.
std::size_t pixelOffset(int width, int x, int y) {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
            static_cast<std::size_t>(x)) *
           4u;
}

// Fully transparent pixels of a frame take the colour of their visible neighbours (two
// rings deep), so that filtering across the visible edge does not pull in black.
void bleedColours(engine::Image& page, const Rect& r) {
    const auto w = static_cast<std::size_t>(r.w);
    // Each pass reads from a snapshot taken at its start and writes to the page. Reading the page
    // directly would let colours filled in during a pass spread further in the same pass, in scan
    // direction, instead of one ring at a time.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<std::uint8_t> copy(w * static_cast<std::size_t>(r.h) * 4u);
        for (int y = 0; y < r.h; ++y)
            std::copy_n(
                page.pixels.begin() +
                    static_cast<std::ptrdiff_t>(pixelOffset(page.width, r.x, r.y + y)),
                w * 4u,
                copy.begin() + static_cast<std::ptrdiff_t>(w * 4u * static_cast<std::size_t>(y)));
        // A pixel counts as coloured when it is visible or has any colour at all. This makes the
        // first ring a source for the second pass, and leaves transparent pixels that already
        // carry a colour as they are.
        auto coloured = [&](int x, int y) {
            const std::size_t at = pixelOffset(r.w, x, y);
            return copy[at + 3] != 0 || copy[at] != 0 || copy[at + 1] != 0 || copy[at + 2] != 0;
        };
        for (int y = 0; y < r.h; ++y) {
            for (int x = 0; x < r.w; ++x) {
                if (coloured(x, y))
                    continue;
                int sum[3] = {0, 0, 0}, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= r.w || ny >= r.h ||
                            !coloured(nx, ny))
                            continue;
                        const std::size_t nb = pixelOffset(r.w, nx, ny);
                        for (int c = 0; c < 3; ++c)
                            sum[c] += copy[nb + static_cast<std::size_t>(c)];
                        ++n;
                    }
                }
                if (n == 0)
                    continue;
                // Only the three colour bytes are written, as the truncated average of the
                // coloured neighbours: 200 and 101 give 150. Alpha stays 0, so the picture looks
                // the same when drawn unfiltered.
                const std::size_t at = pixelOffset(page.width, r.x + x, r.y + y);
                for (int c = 0; c < 3; ++c)
                    page.pixels[at + static_cast<std::size_t>(c)] =
                        static_cast<std::uint8_t>(sum[c] / n);
            }
        }
    }
}

// The empty pixels kept around each frame: its extruded edge and half the padding.
int frameBorder(const Options& options) {
    // Half the padding is rounded up so that two adjoining boxes together never leave less than
    // asked. With extrude 1 and padding 2 the border is 2; with padding 3 it is 3, giving 4
    // transparent pixels between the extruded edges.
    return options.extrude + (options.padding + 1) / 2;
}

// Packs the items of one group onto pages of their own, appended to out.
void packGroup(const std::vector<InputFrame>& frames, const std::vector<Item>& items,
               const std::string& group, const Options& options, Layout& out) {
    const int border = frameBorder(options);
    // Large items first (by height, then width), names breaking ties: a fixed order.
    std::vector<std::size_t> remaining;
    // These are indices into items, not into frames; the frame is reached through Item::frame.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (frames[items[i].frame].group == group)
            remaining.push_back(i);
    }
    std::sort(remaining.begin(), remaining.end(), [&](std::size_t a, std::size_t b) {
        if (items[a].boxH != items[b].boxH)
            return items[a].boxH > items[b].boxH;
        if (items[a].boxW != items[b].boxW)
            return items[a].boxW > items[b].boxW;
        return frames[items[a].frame].name < frames[items[b].frame].name;
    });

    const std::vector<PageSize> sizes = candidateSizes(options.maxPageSide);
    // Each round produces one page. The loop ends because pack has already refused any box larger
    // than the page limit, so at least the first remaining item fits on an empty largest page.
    while (!remaining.empty()) {
        std::vector<std::pair<std::size_t, Rect>> placed;
        for (const PageSize& size : sizes) {
            placed = fill(items, remaining, size, true);
            if (placed.size() == remaining.size())
                break;
        }
        if (placed.size() != remaining.size()) {
            // Not all on one page: fill the largest page as far as it goes.
            placed = fill(items, remaining, sizes.back(), false);
        }
        const int page = static_cast<int>(out.pages.size());
        PageSize used{0, 0};
        std::vector<std::size_t> left;
        // Sized by all the items, since it is indexed by item index rather than by position in
        // remaining.
        std::vector<bool> done(items.size(), false);
        for (const auto& [index, box] : placed) {
            done[index] = true;
            const Item& item = items[index];
            const InputFrame& f = frames[item.frame];
            Placement p;
            p.name = f.name;
            p.page = page;
            // The box includes the border on each side, so the picture itself starts one border
            // further in.
            p.stored = {box.x + border, box.y + border, item.trim.w, item.trim.h};
            p.sourceX = item.trim.x;
            p.sourceY = item.trim.y;
            p.sourceW = f.image.width;
            p.sourceH = f.image.height;
            out.frames.push_back(p);
            // The page is cut down to the extent of its boxes, so it is often smaller than the
            // candidate size: a single 10 x 10 picture with border 2 gives a 14 x 14 page. The
            // borders lie inside this extent, which leaves room for the extruded edge.
            used.width = std::max(used.width, box.x + box.w);
            used.height = std::max(used.height, box.y + box.h);
        }
        // Going through remaining in order keeps the sorting for the next page.
        for (std::size_t index : remaining)
            if (!done[index])
                left.push_back(index);
        out.pages.push_back(used);
        remaining = std::move(left);
    }
}

}  // namespace

bool isFullyTransparent(const engine::Image& image) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (alphaAt(image, x, y) != 0)
                return false;
    return true;
}

Rect visibleBounds(const engine::Image& image) {
    // The minimums start beyond the picture and the maximums before it, so the first visible pixel
    // sets all four. maxX is still -1 at the end only if there was none. Bounds are inclusive:
    // visible columns 3 to 7 give a width of 5.
    int minX = image.width, minY = image.height, maxX = -1, maxY = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (alphaAt(image, x, y) == 0)
                continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0)
        return {0, 0, 1, 1};
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

bool pack(const std::vector<InputFrame>& frames, const Options& options, Layout& out,
          std::string& error) {
    // Clears earlier results first. All checks run before the first group is packed, so a failed
    // call leaves the layout empty.
    out = Layout();
    const int border = frameBorder(options);
    std::vector<Item> items;
    std::map<std::string, std::size_t> seen;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const InputFrame& f = frames[i];
        // Must come before visibleBounds, which would report a 1 x 1 area for a picture that has
        // no pixel to copy.
        if (f.image.empty()) {
            error = f.source + ": frame " + f.name + ": the picture is empty";
            return false;
        }
        // emplace keeps the existing entry for a repeated name, so it->second is the first frame
        // that used it and the message can name both sources. Names must be unique because
        // renderPages looks pictures up by them.
        if (auto [it, fresh] = seen.emplace(f.name, i); !fresh) {
            error =
                f.source + ": frame " + f.name + " is also given by " + frames[it->second].source;
            return false;
        }
        Item item;
        item.frame = i;
        item.trim = visibleBounds(f.image);
        item.boxW = item.trim.w + 2 * border;
        item.boxH = item.trim.h + 2 * border;
        // The limit applies to the box with its border: with border 2 and a limit of 2048, the
        // visible part may be at most 2044 pixels a side. packGroup needs this check in order to
        // finish.
        if (item.boxW > options.maxPageSide || item.boxH > options.maxPageSide) {
            error = f.source + ": frame " + f.name + " (" + std::to_string(item.trim.w) + " x " +
                    std::to_string(item.trim.h) + " visible pixels) does not fit on a page of " +
                    std::to_string(options.maxPageSide) + " x " +
                    std::to_string(options.maxPageSide) + " with its border";
            return false;
        }
        items.push_back(item);
    }

    // The groups in the order of their first frame, each packed on pages of its own.
    std::vector<std::string> groups;
    // A linear search over a vector keeps the order of first appearance, which a sorted set would
    // lose. That order determines the page numbers.
    for (const InputFrame& f : frames) {
        if (std::find(groups.begin(), groups.end(), f.group) == groups.end())
            groups.push_back(f.group);
    }
    for (const std::string& group : groups)
        packGroup(frames, items, group, options, out);
    // Only the placements are reordered. The pages stay where they are, so the page numbers stored
    // in the placements remain valid.
    std::sort(out.frames.begin(), out.frames.end(),
              [](const Placement& a, const Placement& b) { return a.name < b.name; });
    return true;
}

std::vector<engine::Image> renderPages(const std::vector<InputFrame>& frames, const Layout& layout,
                                       const Options& options) {
    std::vector<engine::Image> pages;
    for (const PageSize& size : layout.pages) {
        engine::Image page;
        page.width = size.width;
        page.height = size.height;
        // All zero means fully transparent, so whatever no frame covers stays empty.
        page.pixels.assign(
            static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4u, 0);
        pages.push_back(std::move(page));
    }
    // The layout is sorted by name and the frames are not, hence the lookup. The map points into
    // frames and is used only during this call.
    std::map<std::string, const InputFrame*> byName;
    for (const InputFrame& f : frames)
        byName[f.name] = &f;
    for (const Placement& p : layout.frames) {
        auto it = byName.find(p.name);
        if (it == byName.end())
            continue;
        const engine::Image& src = it->second->image;
        engine::Image& page = pages[static_cast<std::size_t>(p.page)];
        const Rect& r = p.stored;
        for (int y = 0; y < r.h; ++y) {
            std::copy_n(src.pixels.begin() + static_cast<std::ptrdiff_t>(
                                                 pixelOffset(src.width, p.sourceX, p.sourceY + y)),
                        static_cast<std::size_t>(r.w) * 4u,
                        page.pixels.begin() +
                            static_cast<std::ptrdiff_t>(pixelOffset(page.width, r.x, r.y + y)));
        }
        // Has to run before the extrusion, which copies edge pixels outwards and should take the
        // filled-in colours along.
        bleedColours(page, r);
        // Extrude: repeat the edge rows and columns outwards (corners included).
        for (int e = 1; e <= options.extrude; ++e) {
            // Ring e is the outline of the picture grown by e pixels on each side; the test below
            // skips what lies inside it.
            for (int y = r.y - e; y < r.y + r.h + e; ++y) {
                for (int x = r.x - e; x < r.x + r.w + e; ++x) {
                    if (x >= r.x - e + 1 && x < r.x + r.w + e - 1 && y >= r.y - e + 1 &&
                        y < r.y + r.h + e - 1)
                        continue;  // not on this ring
                    // With the options used for packing, the border is at least extrude wide and
                    // every ring stays on the page. The test guards the copy when the layout
                    // leaves less room.
                    if (x < 0 || y < 0 || x >= page.width || y >= page.height)
                        continue;
                    // Clamping finds the nearest pixel of the stored picture, so every ring reads
                    // from the picture itself and corners repeat its corner pixel.
                    const int sx = std::clamp(x, r.x, r.x + r.w - 1);
                    const int sy = std::clamp(y, r.y, r.y + r.h - 1);
                    std::copy_n(page.pixels.begin() +
                                    static_cast<std::ptrdiff_t>(pixelOffset(page.width, sx, sy)),
                                4,
                                page.pixels.begin() +
                                    static_cast<std::ptrdiff_t>(pixelOffset(page.width, x, y)));
                }
            }
        }
    }
    return pages;
}

std::string writeIndex(const Layout& layout, const std::vector<std::string>& pageFiles) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n"
           "  <key>format</key><integer>1</integer>\n"
           "  <key>pages</key>\n  <array>\n";
    // The order of pageFiles gives the page numbers: a frame with page 2 refers to the third
    // entry.
    for (const std::string& page : pageFiles)
        out << "    <string>" << xmlEscape(page) << "</string>\n";
    out << "  </array>\n  <key>frames</key>\n  <dict>\n";
    auto number = [&](const char* key, int value) {
        out << "      <key>" << key << "</key><integer>" << value << "</integer>\n";
    };
    for (const Placement& p : layout.frames) {
        out << "    <key>" << xmlEscape(p.name) << "</key>\n    <dict>\n";
        number("page", p.page);
        number("x", p.stored.x);
        number("y", p.stored.y);
        number("w", p.stored.w);
        number("h", p.stored.h);
        // The source keys are left out when nothing was trimmed, so a reader has to take their
        // absence as offset (0, 0) and the stored size.
        if (p.sourceX != 0 || p.sourceY != 0 || p.sourceW != p.stored.w ||
            p.sourceH != p.stored.h) {
            number("sourceX", p.sourceX);
            number("sourceY", p.sourceY);
            number("sourceW", p.sourceW);
            number("sourceH", p.sourceH);
        }
        out << "    </dict>\n";
    }
    out << "  </dict>\n</dict>\n</plist>\n";
    return out.str();
}

// Entries are appended to out, which is not cleared; after an error it still holds those from the
// lines before.
bool readList(const std::string& path, std::vector<ListEntry>& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot read the list file";
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // getline leaves the carriage return of a CRLF line in place, where it would become part
        // of the last field.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::size_t start = 0;
        while (true) {
            const std::size_t tab = line.find('\t', start);
            // Two tabs in a row give an empty field. As an empty size is rejected further down, a
            // line that names a group must also give a size.
            fields.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        ListEntry entry;
        if (fields.size() < 2 || fields.size() > 4 || fields[0].empty() || fields[1].empty()) {
            error = path + ":" + std::to_string(number) +
                    ": expected <frame name> TAB <picture> [TAB <width>x<height> [TAB <group>]]";
            return false;
        }
        entry.name = fields[0];
        entry.path = fields[1];
        if (fields.size() == 4)
            entry.group = fields[3];
        if (fields.size() >= 3) {
            char tail = 0;
            // The trailing %c detects extra text: "64x32" converts two values and passes, while
            // "64x32px" converts three and is refused.
            if (std::sscanf(fields[2].c_str(), "%dx%d%c", &entry.expectedW, &entry.expectedH,
                            &tail) != 2 ||
                entry.expectedW <= 0 || entry.expectedH <= 0) {
                error = path + ":" + std::to_string(number) + ": bad size \"" + fields[2] + "\"";
                return false;
            }
        }
        out.push_back(entry);
    }
    return true;
}

// Warnings and the summary are appended to report, so text already there is kept and warnings can
// be present even when the call fails. An empty list is no error: it gives an index without pages
// or frames.
bool buildAtlas(const std::vector<ListEntry>& entries, const std::string& indexPath,
                const Options& options, std::string& error, std::string& report) {
    namespace fs = std::filesystem;
    std::vector<InputFrame> frames;
    for (const ListEntry& e : entries) {
        InputFrame f;
        f.name = e.name;
        f.source = e.path;
        f.group = e.group;
        std::string problem;
        if (!engine::Image::load(e.path, f.image, problem)) {
            error = "frame " + e.name + ": " + problem;
            return false;
        }
        if (e.expectedW > 0 && (f.image.width != e.expectedW || f.image.height != e.expectedH)) {
            error = e.path + ": frame " + e.name + " is " + std::to_string(f.image.width) + " x " +
                    std::to_string(f.image.height) + " pixels, expected " +
                    std::to_string(e.expectedW) + " x " + std::to_string(e.expectedH);
            return false;
        }
        // Only a warning, because such a frame still gets one stored pixel and can be looked up in
        // the index.
        if (isFullyTransparent(f.image))
            report += "warning: " + e.path + ": frame " + e.name + " has no visible pixel\n";
        frames.push_back(std::move(f));
    }
    Layout layout;
    if (!pack(frames, options, layout, error))
        return false;
    const std::vector<engine::Image> pages = renderPages(frames, layout, options);

    const fs::path index(indexPath);
    const std::string stem = index.stem().string();
    std::error_code ec;
    // The result is not tested here, and an index path without a folder has an empty parent. If
    // pages cannot be saved, savePng below ends the build.
    fs::create_directories(index.parent_path(), ec);
    std::vector<std::string> pageFiles;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::string file = stem + "_" + std::to_string(i) + ".png";
        pageFiles.push_back(file);
        if (!pages[i].savePng((index.parent_path() / file).string(), error))
            return false;
    }
    // Pages left over from an earlier build with more pages.
    for (std::size_t i = pages.size();; ++i) {
        const fs::path stale = index.parent_path() / (stem + "_" + std::to_string(i) + ".png");
        // Stops at the first number that does not exist. If the new build has 2 pages and files 2
        // and 3 are left over, both are removed and the loop ends at 4.
        if (!fs::exists(stale, ec))
            break;
        fs::remove(stale, ec);
    }
    // The index is written under a temporary name and then renamed, so a half-written text never
    // stands at indexPath. It comes after the pages, so a failure to save one leaves the previous
    // index in place. The inner block closes the stream before the rename.
    const std::string partial = indexPath + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << writeIndex(layout, pageFiles);
        if (!out) {
            error = indexPath + ": cannot write the index";
            return false;
        }
    }
    fs::rename(partial, indexPath, ec);
    if (ec) {
        error = indexPath + ": cannot write the index: " + ec.message();
        return false;
    }
    report += indexPath + ": " + std::to_string(frames.size()) + " frames on " +
              std::to_string(pages.size()) + " page(s)";
    for (const PageSize& p : layout.pages)
        report += " " + std::to_string(p.width) + "x" + std::to_string(p.height);
    report += "\n";
    return true;
}

}  // namespace atlas
