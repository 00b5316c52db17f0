#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/text/TextLayout.h"

namespace engine {

// A layout file read into memory: the node tree it describes and its timeline. The
// format (a JSON document, docs/layout-format.md) is read by parseLayoutDocument; the
// LayoutLoader builds nodes and timelines from the result. Nothing here touches the
// scene graph or the caches, so the reader can be tested and fuzzed on its own.

enum class LayoutNodeType { Node, Sprite, Button, Text, Panel, ScrollView, Particle };

const char* layoutNodeTypeName(LayoutNodeType type);

// A picture: a file, or a sprite frame, optionally with the atlas index that holds it.
struct LayoutImage {
    std::string file;
    std::string frame;
    std::string atlas;

    bool empty() const { return file.empty() && frame.empty(); }
    // "res/a.png" or "frame btn.png (res/common.plist)", for messages.
    std::string describe() const;
};

struct LayoutText {
    std::string string;
    std::string font = "res/font.fnt";
    float fontSize = 50;  // points; the label is scaled by fontSize / 50
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
    float maxWidth = 0;    // design points at fontSize; 0: no wrapping
    float lineHeight = 0;  // design points at fontSize; 0: the font's own
};

struct LayoutButtonTitle {
    std::string string;
    std::string font;    // empty: the button's own
    float fontSize = 0;  // 0: the button's own
    std::optional<Color3B> color;
};

struct LayoutButton {
    LayoutImage normal, pressed, disabled;
    bool scale9 = false;
    Rect capInsets;  // in pixels of the normal image, origin top-left
    bool enabled = true;
    std::optional<LayoutButtonTitle> title;
};

// Unset options keep the widget's own default.
struct LayoutPanel {
    std::optional<Color3B> backgroundColor;  // none: no background is drawn
    std::uint8_t backgroundOpacity = 255;
    std::optional<bool> clipping;
    std::optional<bool> touchEnabled;
};

enum class LayoutScrollDirection { Vertical, None };

struct LayoutScroll {
    LayoutScrollDirection direction = LayoutScrollDirection::Vertical;
    std::optional<Size> innerSize;  // none: the view's own size
    bool bounce = false;
};

// One step of the way from the root to a node: the child with this name, the
// occurrence-th of its siblings of that name in drawing order (z, then file order).
struct LayoutPathStep {
    std::string name;
    int occurrence = 0;
};
using LayoutNodePath = std::vector<LayoutPathStep>;

struct LayoutNodeDesc {
    static constexpr int kNoActionTag = -1;

    LayoutNodeType type = LayoutNodeType::Node;
    std::string name;
    // Where the node is, for messages: "Dialog/panel/btnClose" ("(sprite #2)" stands
    // for an unnamed third child).
    std::string label;
    LayoutPathStep step;  // how its parent finds it (unused for the root)
    int actionTag = kNoActionTag;

    Vec2 position;
    std::optional<Vec2> anchor;  // none: the type's own default
    std::optional<Size> size;    // none: the type's own (a sprite's picture, a text's lines)
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
    std::uint8_t opacity = 255;
    Color3B color;
    bool visible = true;
    int localZOrder = 0;
    int tag = -1;
    bool cascadeOpacity = true;
    std::optional<bool> cascadeColor;  // none: the type's own (on for widgets)

    LayoutImage image;  // sprite
    bool flipX = false, flipY = false;
    LayoutText text;
    LayoutButton button;
    LayoutPanel panel;  // panel and scroll view
    LayoutScroll scroll;
    std::string particleFile;

    std::vector<LayoutNodeDesc> children;

    // The factor between the file's scale and the node's: fontSize / 50 for text.
    float scaleFactor() const {
        return type == LayoutNodeType::Text ? text.fontSize / 50.0f : 1.0f;
    }
};

// ---- timeline -------------------------------------------------------------------------

enum class LayoutProperty { Position, Scale, Rotation, Opacity, Visible, Color };
enum class LayoutEasing { Linear, In, Out, InOut, Constant };

const char* layoutPropertyName(LayoutProperty property);

struct LayoutKeyframe {
    int frame = 0;
    // position: x, y; scale: sx, sy; rotation, opacity, visible (0/1): v[0]; colour: r, g, b.
    float v[3] = {0, 0, 0};
    LayoutEasing easing = LayoutEasing::Linear;  // towards the next keyframe
    float rate = 2;                              // exponent of in/out easing
};

struct LayoutTrack {
    LayoutProperty property = LayoutProperty::Position;
    LayoutNodePath path;
    std::string nodeLabel;             // for messages
    float scaleFactor = 1;             // the target's LayoutNodeDesc::scaleFactor()
    std::vector<LayoutKeyframe> keys;  // ascending frames, at least one
};

struct LayoutFrameEvent {
    int frame = 0;
    std::string name;
    bool hasNode = false;  // false: the event belongs to the root
    LayoutNodePath path;
    std::string nodeLabel;
};

struct LayoutRange {
    std::string name;
    int start = 0;
    int end = 0;
};

struct LayoutTimelineDesc {
    float frameRate = 60;
    int duration = 0;  // frames: keys, events and ranges lie in 0 .. duration
    std::vector<LayoutRange> ranges;
    std::vector<LayoutTrack> tracks;
    std::vector<LayoutFrameEvent> events;  // ascending frames, file order within a frame

    const LayoutRange* findRange(std::string_view name) const;
};

struct LayoutDocument {
    std::string source;  // the file it was read from, for messages
    LayoutNodeDesc root;
    LayoutTimelineDesc timeline;
};

// Limits that keep a hostile or broken file from exhausting memory or the stack.
struct LayoutLimits {
    static constexpr std::size_t kMaxFileBytes = 4u * 1024u * 1024u;
    static constexpr int kMaxDepth = 64;
    static constexpr std::size_t kMaxNodes = 20000;
    static constexpr std::size_t kMaxKeyframes = 200000;
    static constexpr int kMaxDuration = 1000000;  // frames
    static constexpr float kMaxFrameRate = 240;
    static constexpr float kMaxCoordinate = 1.0e6f;
};

// Reads a layout document. Returns nullptr when the document as a whole is unusable
// (not JSON, not an object, no root node, too large); errors then holds why. Problems
// of single fields, nodes, tracks or ranges are added to errors ("<source>: node
// "Dialog/btnClose": ...") while the rest is read: a bad field keeps its default, a
// bad track, event or range is left out. Warnings (unknown fields) go to warnings.
std::shared_ptr<LayoutDocument> parseLayoutDocument(std::string_view text,
                                                    const std::string& source,
                                                    std::vector<std::string>& errors,
                                                    std::vector<std::string>& warnings);

}  // namespace engine
