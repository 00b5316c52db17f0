/*
 * Puts the engine's shared singletons into a known state before each test, and offers the helpers
 * that layout tests measure with. SetUp has to run before anything is loaded, because it empties
 * the caches and points file lookups at the build folder. From then on errors and warnings gather
 * in lines_ until takeLog hands them over. A test typically finds nodes with nodeAt or allNodes,
 * moves them with playFrames, and compares the boxes from rectIn using inside and overlaps.
 */
#include "tests/assets/AssetFixture.h"

#include <cstdio>

#include "engine/base/FileUtils.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/ScrollView.h"

namespace lumora::assets::test {

using namespace engine;

void AssetFixture::SetUp() {
    lines_.clear();
    // The sink holds a pointer to this fixture, so TearDown must replace it before the fixture is
    // destroyed.
    setLogSink([this](LogLevel level, const std::string& tag, const std::string& message) {
        if (level == LogLevel::Error || level == LogLevel::Warning)
            lines_.push_back({level, tag + ": " + message});
    });
    director = Director::getInstance();
    director->reset();
    director->setDesignResolution({640, 1136});
    director->setRenderer(std::make_unique<NullRenderer>(Size(640, 1136)));
    TextureCache::getInstance().removeAll();
    SpriteFrameCache::getInstance().removeAll();
    LayoutLoader::clearCache();
    FileUtils& files = FileUtils::getInstance();
    // The old root and paths are read before they are overwritten, since TearDown puts them back
    // for whatever runs next in the process.
    savedRoot_ = files.getResourceRoot();
    savedPaths_ = files.getSearchPaths();
    files.setResourceRoot(LUMORA_BINARY_DIR);
    files.setSearchPaths({"", "res"});
}

void AssetFixture::TearDown() {
    director->reset();
    LayoutLoader::clearCache();
    SpriteFrameCache::getInstance().removeAll();
    TextureCache::getInstance().removeAll();
    FileUtils& files = FileUtils::getInstance();
    files.setResourceRoot(savedRoot_);
    files.setSearchPaths(savedPaths_);
    setLogSink({});
}

std::vector<std::string> AssetFixture::takeLog(bool withWarnings) {
    std::vector<std::string> out;
    for (const Line& line : lines_) {
        if (line.level == LogLevel::Error)
            out.push_back("error: " + line.text);
        else if (withWarnings)
            out.push_back("warning: " + line.text);
    }
    // Warnings left out of the result are dropped here too, so a later call cannot ask for them.
    lines_.clear();
    return out;
}

std::string AssetFixture::builtFile(const std::string& name, const char* target) {
    std::string full = FileUtils::getInstance().fullPathForFilename(name);
    if (full.empty()) {
        ADD_FAILURE() << name << " is not in the build's res/ under " << LUMORA_BINARY_DIR
                      << " (built by the target " << target << ")";
    }
    return full;
}

bool playFrames(LayoutTimeline* timeline, const std::string& range,
                const std::function<void(int frame)>& at) {
    if (!timeline->play(range, false))
        return false;
    const float step = 1.0f / timeline->getFrameRate();
    // The starting frame is reported before the first step, so the callback also sees the state
    // the range begins in.
    at(timeline->getCurrentFrame());
    // The guard allows at most kMaxDuration + 1 steps, so a range that never stops playing cannot
    // hang the test.
    for (int guard = 0; timeline->isPlaying() && guard <= LayoutLimits::kMaxDuration; ++guard) {
        timeline->step(step);
        at(timeline->getCurrentFrame());
    }
    return true;
}

bool playThrough(LayoutTimeline* timeline, const std::string& range) {
    return playFrames(timeline, range, [](int) {});
}

Node* nodeAt(Node* root, const std::string& path) {
    Node* node = root;
    std::size_t begin = 0;
    while (node && begin <= path.size()) {
        // Without another slash, find gives npos and min cuts it to the path's length. For "a/b"
        // the steps are [0, 1) and [2, 3), then begin is 4 and the loop ends. An empty path still
        // looks up a child named "", so callers wanting the root must use it directly.
        const std::size_t end = std::min(path.find('/', begin), path.size());
        const std::string step = path.substr(begin, end - begin);
        Node* container = node;
        if (auto* view = dynamic_cast<ui::ScrollView*>(node))
            container = view->getInnerContainer();
        node = container->getChildByName(step);
        begin = end + 1;
    }
    return node;
}

Rect rectIn(const Node* node, const Node* space) {
    AffineTransform t = AffineTransform::identity();
    // Each parent's transform goes on the left, so the node's own is applied first. The walk stops
    // before space's own transform, which leaves the result in space's coordinates; when node is
    // space, it is the plain content box.
    for (const Node* n = node; n && n != space; n = n->getParent())
        t = n->getNodeToParentTransform() * t;
    return t.applyToRect(Rect(Vec2(0, 0), node->getContentSize()));
}

namespace {
// Lists each child before its descendants; the starting node itself is not listed. An unnamed
// child appears as "?", so a path containing it is for messages and not for nodeAt.
void collect(Node* node, const std::string& path, std::vector<NamedNode>& out) {
    Node* container = node;
    if (auto* view = dynamic_cast<ui::ScrollView*>(node))
        container = view->getInnerContainer();
    for (Node* child : container->getChildren()) {
        const std::string name = child->getName().empty() ? "?" : child->getName();
        const std::string childPath = path.empty() ? name : path + "/" + name;
        out.push_back({child, childPath});
        collect(child, childPath, out);
    }
}
}  // namespace

std::vector<NamedNode> allNodes(Node* root) {
    std::vector<NamedNode> out;
    collect(root, "", out);
    return out;
}

std::string describe(const Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f) to (%.1f, %.1f)", r.getMinX(), r.getMinY(),
                  r.getMaxX(), r.getMaxY());
    return text;
}

bool inside(const Rect& inner, const Rect& outer, float tolerance) {
    return inner.getMinX() >= outer.getMinX() - tolerance &&
           inner.getMaxX() <= outer.getMaxX() + tolerance &&
           inner.getMinY() >= outer.getMinY() - tolerance &&
           inner.getMaxY() <= outer.getMaxY() + tolerance;
}

// Both sides of the shared area must exceed the tolerance: at 0.5, a strip 0.4 wide and 100 high
// does not count, while 0.6 by 10 does.
bool overlaps(const Rect& a, const Rect& b, float tolerance) {
    const Rect i = a.intersection(b);
    return i.size.width > tolerance && i.size.height > tolerance;
}

}  // namespace lumora::assets::test
