/*
 * Turns the JSON text of a layout file into a tree of node descriptions and an optional timeline
 * of ranges, tracks and events. parseLayoutDocument() rejects text that is too large, malformed or
 * lacks a usable root, then hands the rest to one DocumentReader, which reads the node tree first
 * and the timeline second, because tracks and events refer to finished nodes. Problems inside the
 * document do not stop the reading: a bad field keeps its preset value, a bad list entry is
 * dropped, and a message goes to the caller's error or warning list. The reader also carries the
 * counters that limit nodes and keyframes across the whole file.
 */
#include "engine/layout/LayoutDocument.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// A file that gives no version is accepted as this one; any other number is refused before a node
// is read.
constexpr int kFormatVersion = 1;

// Collects the reasons nlohmann gives for text that is not JSON, without exceptions.
class SyntaxProbe : public nlohmann::json_sax<Json> {
  public:
    // Each value callback returns true to keep the parser going and stores nothing, since this
    // pass exists just to reach the syntax error.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    // Returning false stops at the first error, so message holds the reason closest to the actual
    // mistake.
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        message = ex.what();
        return false;
    }
    std::string message;
};

// Adds the quotes without escaping anything inside, so the result is meant for messages and not
// for writing JSON.
std::string inQuotes(std::string_view s) {
    std::string out = "\"";
    out.append(s);
    out += '"';
    return out;
}

// The library returns a fixed word such as "null", "array" or "number", so the pointer needs no
// owner. Whole and fractional numbers both come out as "number", which is why integer() words its
// own message for fractions.
const char* typeOf(const Json& v) {
    return v.type_name();
}

struct TypeEntry {
    const char* name;
    LayoutNodeType type;
};
// Read in both directions: readType() looks up a type by name, and layoutNodeTypeName() a name by
// type. A new type needs a row here, a case in readNode() and a mention in the message that
// readType() gives for unknown names.
constexpr TypeEntry kTypes[] = {
    {"node", LayoutNodeType::Node},         {"sprite", LayoutNodeType::Sprite},
    {"button", LayoutNodeType::Button},     {"text", LayoutNodeType::Text},
    {"panel", LayoutNodeType::Panel},       {"scrollview", LayoutNodeType::ScrollView},
    {"particle", LayoutNodeType::Particle},
};

struct PropertyEntry {
    const char* name;
    LayoutProperty property;
};
// Shared by readTracks() and layoutPropertyName(). A new property also needs a case in keyValue(),
// or each of its keyframes is refused there, and a place in the list that the unknown property
// message spells out.
constexpr PropertyEntry kProperties[] = {
    {"position", LayoutProperty::Position}, {"scale", LayoutProperty::Scale},
    {"rotation", LayoutProperty::Rotation}, {"opacity", LayoutProperty::Opacity},
    {"visible", LayoutProperty::Visible},   {"color", LayoutProperty::Color},
};

// Reads one document, reporting each problem with the source file and where it is.
class DocumentReader {
  public:
    // The source name and both lists are held by reference, so they must outlive the reader. New
    // messages are appended to whatever the lists already contain.
    DocumentReader(const std::string& source, std::vector<std::string>& errors,
                   std::vector<std::string>& warnings)
        : source_(source), errors_(errors), warnings_(warnings) {}

    // The place is remembered so that leftOut() can tell whether the newest error belongs to the
    // entry being dropped.
    void error(const std::string& where, const std::string& what) {
        errors_.push_back(source_ + ": " + where + ": " + what);
        lastWhere_ = where;
    }
    // Says that what was just reported at where costs the whole entry.
    void leftOut(const std::string& where) {
        // Extends the newest message when it came from the same place, so one mistake gives one
        // line: "start" is missing becomes "start" is missing; left out. If the last error was
        // about another place, a separate line is added, because extending it would blame the
        // wrong entry.
        if (!errors_.empty() && lastWhere_ == where)
            errors_.back() += "; left out";
        else
            error(where, "left out");
    }
    void warning(const std::string& where, const std::string& what) {
        warnings_.push_back(source_ + ": " + where + ": " + what);
    }

    // Warns about every key of obj that is not in allowed.
    void checkKeys(const Json& obj, const std::string& where,
                   std::initializer_list<const char*> allowed) {
        // The library keeps object keys sorted, so warnings come out in alphabetical order and not
        // in file order.
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            const std::string& key = it.key();
            // The format has no other place for remarks that survive as data, so "comment" is
            // accepted in any object without a warning.
            bool known = key == "comment";
            for (const char* a : allowed)
                known = known || key == a;
            if (!known)
                warning(where, "unknown field " + inQuotes(key) + " (ignored)");
        }
    }

    // ---- scalar fields ------------------------------------------------------------------
    // Each reader leaves out unchanged and returns false when the field is absent (no
    // message) or wrong (an error naming the field).

    static const Json* field(const Json& obj, const char* key) {
        // The pointer refers into obj and lives as long as it does. A field set to null counts as
        // present, so the readers report it as the wrong type and do not treat it as missing.
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }

    // Both bounds are inclusive. The comparison is done in double, before narrowing to float, so a
    // value just outside the range cannot be rounded into it, and the finite check is there
    // because NaN would pass both comparisons.
    bool number(const Json& v, const std::string& where, const std::string& name, float lo,
                float hi, float& out) {
        if (!v.is_number()) {
            error(where, inQuotes(name) + " must be a number, not " + typeOf(v));
            return false;
        }
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < lo || d > hi) {
            error(where, inQuotes(name) + formatString(" must be between %g and %g", lo, hi));
            return false;
        }
        out = static_cast<float>(d);
        return true;
    }
    // Looks the field up first; an absent one returns false without a message, which lets callers
    // read optional fields and ignore the result.
    bool number(const Json& obj, const char* key, const std::string& where, float lo, float hi,
                float& out) {
        const Json* v = field(obj, key);
        return v && number(*v, where, key, lo, hi, out);
    }

    // Accepts whole numbers written as floats, so 3.0 reads as 3 while 3.5 is an error. Values
    // beyond the bounds are first pulled to one step outside them, so a single range check at the
    // end can reject them. The bounds must fit in an int, because the last cast relies on them,
    // and must leave room for that extra step in long long.
    bool integer(const Json& v, const std::string& where, const std::string& name, long long lo,
                 long long hi, int& out) {
        bool whole = v.is_number_integer();
        if (v.is_number_float()) {
            const double d = v.get<double>();
            whole = std::isfinite(d) && d == std::floor(d);
        }
        if (!whole) {
            error(where, inQuotes(name) + " must be a whole number, not " +
                             (v.is_number() ? std::string("a fraction") : typeOf(v)));
            return false;
        }
        long long n = 0;
        if (v.is_number_unsigned()) {
            const auto u = v.get<unsigned long long>();
            // A value above the range of long long would turn negative in the cast. With hi 255,
            // the input 18446744073709551615 becomes 256 here and is then refused.
            n = u > static_cast<unsigned long long>(hi) ? hi + 1 : static_cast<long long>(u);
        } else if (v.is_number_integer()) {
            n = v.get<long long>();
        } else {
            const double d = v.get<double>();
            // Converting a double that does not fit in long long is undefined, so the comparison
            // has to come before the cast. With bounds 0 and 255, 1e30 becomes 256 and -1e30
            // becomes -1, and both fail the check below.
            n = d > static_cast<double>(hi)   ? hi + 1
                : d < static_cast<double>(lo) ? lo - 1
                                              : static_cast<long long>(d);
        }
        if (n < lo || n > hi) {
            error(where, inQuotes(name) + formatString(" must be between %lld and %lld", lo, hi));
            return false;
        }
        out = static_cast<int>(n);
        return true;
    }
    bool integer(const Json& obj, const char* key, const std::string& where, long long lo,
                 long long hi, int& out) {
        const Json* v = field(obj, key);
        return v && integer(*v, where, key, lo, hi, out);
    }

    // Numbers are not taken as truth values: 0 and 1 are reported as the wrong type.
    bool boolean(const Json& obj, const char* key, const std::string& where, bool& out) {
        const Json* v = field(obj, key);
        if (!v)
            return false;
        if (!v->is_boolean()) {
            error(where, inQuotes(key) + " must be true or false, not " + typeOf(*v));
            return false;
        }
        out = v->get<bool>();
        return true;
    }

    bool string(const Json& obj, const char* key, const std::string& where, std::string& out,
                bool allowEmpty = true) {
        const Json* v = field(obj, key);
        if (!v)
            return false;
        if (!v->is_string()) {
            error(where, inQuotes(key) + " must be a string, not " + typeOf(*v));
            return false;
        }
        // With allowEmpty off, an empty string is an error and returns false like a wrong type, so
        // callers can treat a true result as a usable name or path.
        if (!allowEmpty && v->get_ref<const std::string&>().empty()) {
            error(where, inQuotes(key) + " must not be empty");
            return false;
        }
        out = v->get<std::string>();
        return true;
    }

    // [x, y] of finite numbers.
    bool pair(const Json& v, const std::string& where, const std::string& name, float lo, float hi,
              float& x, float& y) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
            error(where, inQuotes(name) + " must be an array of 2 numbers, not " +
                             (v.is_array() ? formatString("an array of %zu", v.size())
                                           : std::string(typeOf(v))));
            return false;
        }
        // Both halves are read into locals first, so a bad second number does not leave x changed
        // and y old. The index in the name makes the message point at the half at fault, such as
        // "position[1]".
        float a = 0, b = 0;
        if (!number(v[0], where, name + "[0]", lo, hi, a) ||
            !number(v[1], where, name + "[1]", lo, hi, b)) {
            return false;
        }
        x = a;
        y = b;
        return true;
    }

    // A number (both axes) or [x, y].
    bool scale(const Json& v, const std::string& where, const std::string& name, float& x,
               float& y) {
        // Negative factors are allowed. A single number is copied to both axes, so 1.5 gives the
        // same result as [1.5, 1.5].
        constexpr float kMax = 1.0e4f;
        if (v.is_number()) {
            float s = 0;
            if (!number(v, where, name, -kMax, kMax, s))
                return false;
            x = y = s;
            return true;
        }
        if (!v.is_array()) {
            error(where,
                  inQuotes(name) + " must be a number or an array of 2 numbers, not " + typeOf(v));
            return false;
        }
        return pair(v, where, name, -kMax, kMax, x, y);
    }

    // [r, g, b] of 0..255 or "#rrggbb".
    bool color(const Json& v, const std::string& where, const std::string& name, Color3B& out) {
        if (v.is_string()) {
            const std::string& s = v.get_ref<const std::string&>();
            // The digits are checked one by one because strtoul would also accept a sign or
            // leading spaces and would stop silently at a bad character. The cast to unsigned char
            // is required by isxdigit, which is undefined for negative char values.
            bool ok = s.size() == 7 && s[0] == '#';
            for (std::size_t i = 1; ok && i < s.size(); ++i)
                ok = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
            if (!ok) {
                error(where, inQuotes(name) + " must be \"#rrggbb\", not " + inQuotes(s));
                return false;
            }
            // The six digits form one number with red in the top byte: "#ff8000" gives 0xff8000,
            // which splits into 255, 128 and 0.
            const unsigned long rgb = std::strtoul(s.c_str() + 1, nullptr, 16);
            out = Color3B{static_cast<std::uint8_t>(rgb >> 16),
                          static_cast<std::uint8_t>((rgb >> 8) & 0xff),
                          static_cast<std::uint8_t>(rgb & 0xff)};
            return true;
        }
        if (!v.is_array() || v.size() != 3) {
            error(where, inQuotes(name) + " must be [r, g, b] or \"#rrggbb\", not " +
                             (v.is_array() ? formatString("an array of %zu", v.size())
                                           : std::string(typeOf(v))));
            return false;
        }
        // The channels are gathered as ints so that integer() can reject 256 or -1 before they are
        // narrowed to bytes, and so that out stays unchanged unless all three are good.
        int c[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            if (!integer(v[static_cast<std::size_t>(i)], where, name + formatString("[%d]", i), 0,
                         255, c[i])) {
                return false;
            }
        }
        out = Color3B{static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
                      static_cast<std::uint8_t>(c[2])};
        return true;
    }

    // Read as an int and narrowed after the range check; assigning 256 straight to a byte would
    // wrap to 0 and hide the node.
    bool opacity(const Json& obj, const char* key, const std::string& where, std::uint8_t& out) {
        int o = 0;
        if (!integer(obj, key, where, 0, 255, o))
            return false;
        out = static_cast<std::uint8_t>(o);
        return true;
    }

    // {"file": ...} or {"frame": ..., "atlas": ...}.
    bool image(const Json& obj, const char* key, const std::string& where, LayoutImage& out) {
        // False covers both an absent field and a bad one; out is then left as it was. On success
        // it is replaced as a whole, so no part of an earlier image remains in it.
        const Json* v = field(obj, key);
        if (!v)
            return false;
        const std::string name = key;
        if (!v->is_object()) {
            error(where, inQuotes(name) + " must be an object with \"file\" or \"frame\", not " +
                             typeOf(*v));
            return false;
        }
        const std::string inner = where + " " + name;
        checkKeys(*v, inner, {"file", "frame", "atlas"});
        LayoutImage img;
        const bool hasFile = string(*v, "file", inner, img.file, false);
        const bool hasFrame = string(*v, "frame", inner, img.frame, false);
        string(*v, "atlas", inner, img.atlas, false);
        // Equal flags mean both were read or neither was. Both is a conflict. Neither gets a
        // message just when both fields are absent, because a field that is present but wrong has
        // already been reported by string().
        if (hasFile == hasFrame) {
            if (!field(*v, "file") && !field(*v, "frame"))
                error(where, inQuotes(name) + " needs \"file\" or \"frame\"");
            else if (hasFile)
                error(where, inQuotes(name) + " has both \"file\" and \"frame\"; give one");
            return false;
        }
        if (hasFile && !img.atlas.empty())
            warning(inner, "\"atlas\" only applies to a \"frame\" (ignored)");
        // An atlas has no meaning for a plain file, so it is cleared after the warning and later
        // code sees a file image without one.
        if (hasFile)
            img.atlas.clear();
        out = std::move(img);
        return true;
    }

    // ---- nodes --------------------------------------------------------------------------

    void readNode(const Json& obj, LayoutNodeDesc& node, int depth) {
        const std::string where = "node " + inQuotes(node.label);
        // The caller must have set node.label, which names the node in all messages from here on.
        // The type comes first because both the key check and the switch depend on it. Children
        // come last, so a parent's problems are listed before those of its subtree. depth is 0 for
        // the root and grows by one per level.
        readType(obj, where, node);
        readCommon(obj, where, node);
        checkNodeKeys(obj, where, node.type);
        switch (node.type) {
            case LayoutNodeType::Sprite:
                readSprite(obj, where, node);
                break;
            case LayoutNodeType::Text:
                readText(obj, where, node);
                break;
            case LayoutNodeType::Button:
                readButton(obj, where, node);
                break;
            case LayoutNodeType::Panel:
                readPanel(obj, where, node.panel);
                break;
            case LayoutNodeType::ScrollView:
                // A scroll view is also a panel, so it reads the "panel" block in addition to its
                // own "scroll" block.
                readPanel(obj, where, node.panel);
                readScroll(obj, where, node.scroll);
                break;
            case LayoutNodeType::Particle:
                readParticle(obj, where, node);
                break;
            case LayoutNodeType::Node:
                break;
        }
        readChildren(obj, where, node, depth);
    }

    void readType(const Json& obj, const std::string& where, LayoutNodeDesc& node) {
        const Json* v = field(obj, "type");
        if (!v)
            return;  // a plain node
        if (!v->is_string()) {
            error(where, std::string("\"type\" must be a string, not ") + typeOf(*v) +
                             "; made a plain node");
            return;
        }
        const std::string& name = v->get_ref<const std::string&>();
        for (const TypeEntry& t : kTypes) {
            if (name == t.name) {
                node.type = t.type;
                return;
            }
        }
        // An unknown type costs just the type: the node keeps its place, its common fields and its
        // children. Dropping it would take the whole subtree along and break tracks that point
        // into it.
        error(where, "unknown node type " + inQuotes(name) +
                         " (node, sprite, button, text, panel, scrollview, particle); made a "
                         "plain node");
    }

    // Warns about every key of a node that it does not use: a typo, or the block of
    // another node type ("text" on a sprite).
    void checkNodeKeys(const Json& obj, const std::string& where, LayoutNodeType type) {
        // Fields that any node may have. One that readCommon() or readChildren() starts to read
        // must be added here too, or files that use it correctly get a warning.
        static constexpr const char* kCommon[] = {
            "type",  "name",           "actionTag",    "position", "anchor",  "size",
            "scale", "rotation",       "opacity",      "color",    "visible", "z",
            "tag",   "cascadeOpacity", "cascadeColor", "children", "comment"};
        struct Own {
            const char* key;
            LayoutNodeType type;
        };
        // Fields tied to a type, one row per pair, so a key that two types share appears twice. A
        // new block or type-specific field needs its row here as well as its reader.
        static constexpr Own kOwn[] = {
            {"image", LayoutNodeType::Sprite},      {"flipX", LayoutNodeType::Sprite},
            {"flipY", LayoutNodeType::Sprite},      {"text", LayoutNodeType::Text},
            {"button", LayoutNodeType::Button},     {"panel", LayoutNodeType::Panel},
            {"panel", LayoutNodeType::ScrollView},  {"scroll", LayoutNodeType::ScrollView},
            {"particle", LayoutNodeType::Particle},
        };
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            const std::string& key = it.key();
            if (std::find(std::begin(kCommon), std::end(kCommon), key) != std::end(kCommon))
                continue;
            bool used = false;
            std::string owners;
            // The loop goes through all rows and does not stop at the first match, because a later
            // row may be the one for this type. It also gathers every owner: "panel" on a sprite
            // is reported as applying to a "panel or scrollview" node.
            for (const Own& o : kOwn) {
                if (key != o.key)
                    continue;
                used = used || o.type == type;
                owners += owners.empty() ? "" : " or ";
                owners += layoutNodeTypeName(o.type);
            }
            if (used)
                continue;
            if (owners.empty())
                warning(where, "unknown field " + inQuotes(key) + " (ignored)");
            else
                warning(where, inQuotes(key) + " only applies to a " + owners + " node, not a " +
                                   layoutNodeTypeName(type) + " (ignored)");
        }
    }

    // Each field is read on its own, so one bad value does not affect the others; the node keeps
    // its preset value for any field that is absent or refused.
    void readCommon(const Json& obj, const std::string& where, LayoutNodeDesc& node) {
        int actionTag = 0;
        if (integer(obj, "actionTag", where, 0, std::numeric_limits<int>::max(), actionTag))
            node.actionTag = actionTag;
        if (const Json* v = field(obj, "position")) {
            pair(*v, where, "position", -LayoutLimits::kMaxCoordinate, LayoutLimits::kMaxCoordinate,
                 node.position.x, node.position.y);
        }
        if (const Json* v = field(obj, "anchor")) {
            // Read through a local so that node.anchor is assigned just when the file gives a
            // valid one, and otherwise keeps its preset state.
            Vec2 a;
            if (pair(*v, where, "anchor", -100, 100, a.x, a.y))
                node.anchor = a;
        }
        if (const Json* v = field(obj, "size")) {
            Size s;
            // Tested separately so that [-5, 10] is told that a size must not be negative and not
            // merely that it is out of range. The shape is checked first because indexing and
            // get() need an array of two numbers; any other shape falls through to pair(), which
            // reports it.
            const bool numbers =
                v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number();
            if (numbers && ((*v)[0].get<double>() < 0 || (*v)[1].get<double>() < 0)) {
                error(where, "\"size\" must not be negative");
            } else if (pair(*v, where, "size", 0, LayoutLimits::kMaxCoordinate, s.width,
                            s.height)) {
                node.size = s;
            }
        }
        if (const Json* v = field(obj, "scale"))
            scale(*v, where, "scale", node.scaleX, node.scaleY);
        number(obj, "rotation", where, -1.0e5f, 1.0e5f, node.rotation);
        opacity(obj, "opacity", where, node.opacity);
        if (const Json* v = field(obj, "color"))
            color(*v, where, "color", node.color);
        boolean(obj, "visible", where, node.visible);
        integer(obj, "z", where, -1000000, 1000000, node.localZOrder);
        integer(obj, "tag", where, -1, std::numeric_limits<int>::max(), node.tag);
        boolean(obj, "cascadeOpacity", where, node.cascadeOpacity);
        // Goes through a local for the same reason as the anchor: the node's setting is touched
        // just when the file states one.
        bool cascadeColor = false;
        if (boolean(obj, "cascadeColor", where, cascadeColor))
            node.cascadeColor = cascadeColor;
    }

    // Null means either absent or not an object. Just the second has been reported, so a caller
    // that requires the block has to ask field() which of the two it was.
    const Json* block(const Json& obj, const char* key, const std::string& where) {
        const Json* v = field(obj, key);
        if (!v)
            return nullptr;
        if (!v->is_object()) {
            error(where, inQuotes(key) + " must be an object, not " + typeOf(*v));
            return nullptr;
        }
        return v;
    }

    void readSprite(const Json& obj, const std::string& where, LayoutNodeDesc& node) {
        // A warning and not an error, because the node is still usable: it can carry children and
        // be animated.
        if (!field(obj, "image"))
            warning(where, "a sprite without \"image\" shows nothing");
        image(obj, "image", where, node.image);
        boolean(obj, "flipX", where, node.flipX);
        boolean(obj, "flipY", where, node.flipY);
    }

    void readText(const Json& obj, const std::string& where, LayoutNodeDesc& node) {
        const Json* t = block(obj, "text", where);
        if (!t)
            return;
        // The block name is added to the place, so a bad font size is reported at node "title"
        // text and not just at the node.
        const std::string inner = where + " text";
        checkKeys(*t, inner,
                  {"string", "font", "fontSize", "hAlign", "vAlign", "maxWidth", "lineHeight"});
        LayoutText& text = node.text;
        string(*t, "string", inner, text.string);
        string(*t, "font", inner, text.font, false);
        number(*t, "fontSize", inner, 1, 1000, text.fontSize);
        // One buffer serves both alignments. It is looked at just after string() returns true, so
        // the horizontal value cannot leak into the vertical one.
        std::string align;
        if (string(*t, "hAlign", inner, align)) {
            if (align == "left")
                text.hAlign = TextHAlign::Left;
            else if (align == "center")
                text.hAlign = TextHAlign::Center;
            else if (align == "right")
                text.hAlign = TextHAlign::Right;
            else
                error(inner, "\"hAlign\" must be \"left\", \"center\" or \"right\", not " +
                                 inQuotes(align));
        }
        if (string(*t, "vAlign", inner, align)) {
            if (align == "top")
                text.vAlign = TextVAlign::Top;
            else if (align == "center")
                text.vAlign = TextVAlign::Center;
            else if (align == "bottom")
                text.vAlign = TextVAlign::Bottom;
            else
                error(inner, "\"vAlign\" must be \"top\", \"center\" or \"bottom\", not " +
                                 inQuotes(align));
        }
        number(*t, "maxWidth", inner, 0, LayoutLimits::kMaxCoordinate, text.maxWidth);
        number(*t, "lineHeight", inner, 0, LayoutLimits::kMaxCoordinate, text.lineHeight);
    }

    void readButton(const Json& obj, const std::string& where, LayoutNodeDesc& node) {
        const Json* b = block(obj, "button", where);
        if (!b)
            return;
        const std::string inner = where + " button";
        checkKeys(*b, inner,
                  {"normal", "pressed", "disabled", "scale9", "capInsets", "enabled", "title"});
        LayoutButton& button = node.button;
        // The three images are independent. One that is absent or bad leaves its slot as it was,
        // and the rest of the button is still read.
        image(*b, "normal", inner, button.normal);
        image(*b, "pressed", inner, button.pressed);
        image(*b, "disabled", inner, button.disabled);
        boolean(*b, "scale9", inner, button.scale9);
        if (const Json* v = field(*b, "capInsets")) {
            // The four numbers are applied together or not at all. number() has already reported a
            // bad element, so the message below is limited to a wrong shape; otherwise one mistake
            // would give two errors.
            bool ok = v->is_array() && v->size() == 4;
            float c[4] = {0, 0, 0, 0};
            for (std::size_t i = 0; ok && i < 4; ++i) {
                ok = number((*v)[i], inner, formatString("capInsets[%zu]", i), 0,
                            LayoutLimits::kMaxCoordinate, c[i]);
            }
            if (ok)
                button.capInsets = Rect(c[0], c[1], c[2], c[3]);
            else if (!v->is_array() || v->size() != 4)
                error(inner, "\"capInsets\" must be [x, y, width, height]");
        }
        boolean(*b, "enabled", inner, button.enabled);
        if (const Json* t = block(*b, "title", inner)) {
            const std::string at = inner + " title";
            checkKeys(*t, at, {"string", "font", "fontSize", "color"});
            // The title is filled first and stored at the end. An empty "title" object therefore
            // still gives the button a title, with preset text and font, while an absent one
            // leaves it without.
            LayoutButtonTitle title;
            string(*t, "string", at, title.string);
            string(*t, "font", at, title.font, false);
            number(*t, "fontSize", at, 1, 1000, title.fontSize);
            if (const Json* c = field(*t, "color")) {
                Color3B color;
                // The local variable hides the method of the same name, so the call needs this->.
                if (this->color(*c, at, "color", color))
                    title.color = color;
            }
            button.title = std::move(title);
        }
    }

    // Takes the panel part and not the node, since the panel and scrollview cases of readNode()
    // both use it. Colour and the two switches are assigned just when the file gives valid values;
    // a scrollview and a panel can thus keep different presets.
    void readPanel(const Json& obj, const std::string& where, LayoutPanel& panel) {
        const Json* p = block(obj, "panel", where);
        if (!p)
            return;
        const std::string inner = where + " panel";
        checkKeys(*p, inner, {"backgroundColor", "backgroundOpacity", "clipping", "touchEnabled"});
        if (const Json* v = field(*p, "backgroundColor")) {
            Color3B c;
            if (color(*v, inner, "backgroundColor", c))
                panel.backgroundColor = c;
        }
        opacity(*p, "backgroundOpacity", inner, panel.backgroundOpacity);
        bool on = false;
        if (boolean(*p, "clipping", inner, on))
            panel.clipping = on;
        if (boolean(*p, "touchEnabled", inner, on))
            panel.touchEnabled = on;
    }

    void readScroll(const Json& obj, const std::string& where, LayoutScroll& scroll) {
        const Json* s = block(obj, "scroll", where);
        if (!s)
            return;
        const std::string inner = where + " scroll";
        checkKeys(*s, inner, {"direction", "innerSize", "bounce"});
        // Horizontal scrolling is not among the accepted values; "horizontal" is reported and the
        // preset direction stays.
        std::string dir;
        if (string(*s, "direction", inner, dir)) {
            if (dir == "vertical")
                scroll.direction = LayoutScrollDirection::Vertical;
            else if (dir == "none")
                scroll.direction = LayoutScrollDirection::None;
            else
                error(inner,
                      "\"direction\" must be \"vertical\" or \"none\", not " + inQuotes(dir));
        }
        // The inner size is stored when both numbers are valid. It is not compared with the node's
        // own size here.
        if (const Json* v = field(*s, "innerSize")) {
            Size size;
            if (pair(*v, inner, "innerSize", 0, LayoutLimits::kMaxCoordinate, size.width,
                     size.height)) {
                scroll.innerSize = size;
            }
        }
        boolean(*s, "bounce", inner, scroll.bounce);
    }

    void readParticle(const Json& obj, const std::string& where, LayoutNodeDesc& node) {
        const Json* p = block(obj, "particle", where);
        if (!p) {
            // block() also returns null for a value that is not an object, but it has reported
            // that itself, so the missing field is the one case left to name. The node stays in
            // the tree either way.
            if (!field(obj, "particle"))
                error(where, "a particle node needs \"particle\": {\"file\": ...}");
            return;
        }
        const std::string inner = where + " particle";
        checkKeys(*p, inner, {"file"});
        // The same split as above: string() speaks up for a wrong type or an empty name, and this
        // line for a field that is not there.
        if (!string(*p, "file", inner, node.particleFile, false) && !field(*p, "file"))
            error(inner, "\"file\" is missing");
    }

    void readChildren(const Json& obj, const std::string& where, LayoutNodeDesc& node, int depth) {
        const Json* v = field(obj, "children");
        if (!v)
            return;
        if (!v->is_array()) {
            error(where, std::string("\"children\" must be an array, not ") + typeOf(*v));
            return;
        }
        // Depths run from 0 to kMaxDepth - 1, so a limit of 3 would read the root, its children
        // and its grandchildren. Reading and indexing both recurse once per level, so this also
        // bounds their use of the stack.
        if (depth + 1 >= LayoutLimits::kMaxDepth) {
            error(where, formatString("nodes are nested deeper than %d levels; its children "
                                      "are left out",
                                      LayoutLimits::kMaxDepth));
            return;
        }
        // The count comes from the file, so the reservation is capped; a longer list simply grows.
        // Growing moves the children, which is why pointers to nodes are taken in indexTree(),
        // after the tree is complete.
        node.children.reserve(std::min<std::size_t>(v->size(), 1024));
        for (std::size_t i = 0; i < v->size(); ++i) {
            const Json& c = (*v)[i];
            // The counter belongs to the reader and not to this call, so the limit holds for the
            // file as a whole, however the nodes are spread over parents.
            if (nodeCount_ >= LayoutLimits::kMaxNodes) {
                error(where, formatString("more than %zu nodes in the file; the rest are left out",
                                          LayoutLimits::kMaxNodes));
                return;
            }
            if (!c.is_object()) {
                error(where, formatString("children[%zu] must be an object, not %s; left out", i,
                                          typeOf(c)));
                continue;
            }
            ++nodeCount_;
            LayoutNodeDesc child;
            std::string name;
            // The name is read before anything is reported, because the label used in messages is
            // built from it. A name of the wrong type counts as empty here and is reported below,
            // once the label exists.
            if (const Json* n = field(c, "name"); n && n->is_string())
                name = n->get<std::string>();
            child.name = name;
            std::string typeName = "node";
            if (const Json* t = field(c, "type"); t && t->is_string())
                typeName = t->get<std::string>();
            // Labels read like paths. A child named ok of a root named menu is "menu/ok"; an
            // unnamed sprite at index 2 is "menu/(sprite #2)". The index is the one in the file,
            // so skipped entries do not shift it.
            child.label = node.label + "/" +
                          (name.empty() ? formatString("(%s #%zu)", typeName.c_str(), i) : name);
            if (const Json* n = field(c, "name"); n && !n->is_string()) {
                error("node " + inQuotes(child.label),
                      std::string("\"name\" must be a string, not ") + typeOf(*n));
            }
            // The child is filled completely, with its own subtree, before it is moved into the
            // list.
            readNode(c, child, depth + 1);
            node.children.push_back(std::move(child));
        }
        assignSteps(node);
    }

    // How the built tree finds each child: its name and its rank among same-named
    // siblings in drawing order (ascending z, equal z in file order).
    static void assignSteps(LayoutNodeDesc& node) {
        // Sorts indexes and leaves the children themselves in file order. Sorting by name first
        // puts equal names side by side, and the stable sort keeps file order where z is equal
        // too. For a (z 1), a (z 0), b (z 0) the order is 1, 0, 2, so the second a gets occurrence
        // 0, the first a gets 1 and b gets 0.
        std::vector<std::size_t> order(node.children.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const LayoutNodeDesc& x = node.children[a];
            const LayoutNodeDesc& y = node.children[b];
            if (x.name != y.name)
                return x.name < y.name;
            return x.localZOrder < y.localZOrder;
        });
        for (std::size_t k = 0; k < order.size(); ++k) {
            LayoutNodeDesc& c = node.children[order[k]];
            // A change of name restarts the count at 0. The previous entry in sorted order was
            // numbered in the last round, so adding one to it is enough.
            const bool sameAsPrevious = k > 0 && node.children[order[k - 1]].name == c.name;
            c.step.name = c.name;
            c.step.occurrence =
                sameAsPrevious ? node.children[order[k - 1]].step.occurrence + 1 : 0;
        }
    }

    // ---- node index for the timeline ------------------------------------------------------

    void indexTree(const LayoutNodeDesc& node, const LayoutNodeDesc* parent) {
        // Stores addresses of nodes, so the tree must be complete and must not change while the
        // maps are in use. Parents are entered before their children and siblings in file order,
        // which decides who comes first when a name or tag occurs twice.
        parents_[&node] = parent;
        // try_emplace keeps the existing entry, so a repeated name refers to the first node that
        // has it. Repeated names are normal and pass without a message, unlike repeated tags; an
        // unnamed node cannot be found this way.
        if (!node.name.empty())
            byName_.try_emplace(node.name, &node);
        if (node.actionTag != LayoutNodeDesc::kNoActionTag) {
            auto [it, added] = byActionTag_.try_emplace(node.actionTag, &node);
            if (!added) {
                error("node " + inQuotes(node.label),
                      formatString("actionTag %d is already used by node \"%s\"; tracks with "
                                   "that tag animate the first",
                                   node.actionTag, it->second->label.c_str()));
            }
        }
        for (const LayoutNodeDesc& c : node.children)
            indexTree(c, &node);
    }

    // The root is stored with a null parent and a node that was not indexed is absent; both give
    // null, which ends the walk in pathOf().
    const LayoutNodeDesc* parentOf(const LayoutNodeDesc* node) const {
        auto it = parents_.find(node);
        return it == parents_.end() ? nullptr : it->second;
    }

    LayoutNodePath pathOf(const LayoutNodeDesc* node) const {
        LayoutNodePath path;
        // Climbs towards the root and stops before adding it, so a path starts at a child of the
        // root and the root's own path is empty. The steps are gathered from the bottom up and
        // then reversed: for menu/list/row they are row, list, and the result is list, row.
        for (const LayoutNodeDesc* n = node; parentOf(n); n = parentOf(n))
            path.push_back(n->step);
        std::reverse(path.begin(), path.end());
        return path;
    }

    // The node a track or event names with "node" (a name) or "actionTag".
    const LayoutNodeDesc* target(const Json& obj, const std::string& where, bool required) {
        const Json* byName = field(obj, "node");
        const Json* byTag = field(obj, "actionTag");
        // Giving both is refused even if they mean the same node, so there is no rule about which
        // one wins.
        if (byName && byTag) {
            error(where, "give \"node\" or \"actionTag\", not both");
            return nullptr;
        }
        if (byName) {
            // An empty name could not match, since unnamed nodes are not indexed. It gets its own
            // message here because "no node named" with nothing in the quotes would be hard to
            // understand.
            if (!byName->is_string() || byName->get_ref<const std::string&>().empty()) {
                error(where, std::string("\"node\" must be a node name, not ") +
                                 (byName->is_string() ? "empty" : typeOf(*byName)));
                return nullptr;
            }
            const std::string& name = byName->get_ref<const std::string&>();
            auto it = byName_.find(name);
            if (it == byName_.end()) {
                error(where, "no node named " + inQuotes(name) + " in the file");
                return nullptr;
            }
            return it->second;
        }
        if (byTag) {
            int tag = 0;
            // A tag outside the range or of the wrong type has been reported by integer(), so null
            // is returned without a second message. The reader for names works the same way: any
            // null from a given field comes with an error.
            if (!integer(*byTag, where, "actionTag", 0, std::numeric_limits<int>::max(), tag))
                return nullptr;
            auto it = byActionTag_.find(tag);
            if (it == byActionTag_.end()) {
                error(where, formatString("no node with actionTag %d in the file", tag));
                return nullptr;
            }
            return it->second;
        }
        if (required)
            error(where, "needs \"node\" (a node name) or \"actionTag\"");
        return nullptr;
    }

    // ---- timeline -----------------------------------------------------------------------

    void readTimeline(const Json& obj, const LayoutNodeDesc& root, LayoutTimelineDesc& out) {
        const std::string where = "timeline";
        if (!obj.is_object()) {
            error(where, std::string("must be an object, not ") + typeOf(obj) +
                             "; the file has no animation");
            return;
        }
        checkKeys(obj, where, {"frameRate", "duration", "ranges", "tracks", "events"});
        // Everything is collected in a local and moved to out at the very end, so a timeline
        // without a usable duration leaves out as it was.
        LayoutTimelineDesc tl;
        number(obj, "frameRate", where, 1, LayoutLimits::kMaxFrameRate, tl.frameRate);
        if (!field(obj, "duration")) {
            error(where, "\"duration\" (in frames) is missing; the file has no animation");
            return;
        }
        // Without a duration no frame number can be checked, so unlike a bad frame rate, which
        // keeps its preset, this ends the timeline. integer() has already said what is wrong; the
        // line below adds what it costs. Zero is allowed and leaves frame 0 as the one valid
        // frame.
        if (!integer(obj, "duration", where, 0, LayoutLimits::kMaxDuration, tl.duration)) {
            error(where, "the file has no animation");
            return;
        }
        // Must come after the duration checks and before tracks and events, which look their nodes
        // up in these maps. Repeated action tags are therefore reported just for files whose
        // timeline is read.
        indexTree(root, nullptr);
        readRanges(obj, tl);
        readTracks(obj, tl);
        readEvents(obj, tl);
        out = std::move(tl);
    }

    // The array counterpart of block(): null for an absent field without a message, and for a
    // wrong type with one.
    const Json* list(const Json& obj, const char* key, const std::string& where) {
        const Json* v = field(obj, key);
        if (!v)
            return nullptr;
        if (!v->is_array()) {
            error(where, inQuotes(key) + " must be an array, not " + typeOf(*v));
            return nullptr;
        }
        return v;
    }

    // Unlike the plain readers, an absent frame is an error, since an entry without one has no
    // place on the timeline. Both ends count: a duration of 60 allows 0 to 60, which is 61 frames.
    bool frame(const Json& obj, const char* key, const std::string& where, int duration, int& out) {
        if (!field(obj, key)) {
            error(where, inQuotes(key) + " is missing");
            return false;
        }
        int f = 0;
        // Read with the full int range first, so that the check below can name the frame and the
        // duration together in its message.
        if (!integer(obj, key, where, std::numeric_limits<int>::min(),
                     std::numeric_limits<int>::max(), f)) {
            return false;
        }
        if (f < 0 || f > duration) {
            error(where, formatString("%s %d is outside the timeline (0 to duration %d)",
                                      inQuotes(key).c_str(), f, duration));
            return false;
        }
        out = f;
        return true;
    }

    void readRanges(const Json& obj, LayoutTimelineDesc& tl) {
        const Json* ranges = list(obj, "ranges", "timeline");
        if (!ranges)
            return;
        std::unordered_set<std::string> seen;
        for (std::size_t i = 0; i < ranges->size(); ++i) {
            const Json& r = (*ranges)[i];
            std::string where = formatString("timeline.ranges[%zu]", i);
            if (!r.is_object()) {
                error(where, std::string("must be an object, not ") + typeOf(r) + "; left out");
                continue;
            }
            LayoutRange range;
            // A wrong type or an empty name has been reported by string(); the message here is for
            // a missing one. In each case the range is dropped.
            if (!string(r, "name", where, range.name, false)) {
                if (!field(r, "name"))
                    error(where, "\"name\" is missing; left out");
                continue;
            }
            where += " " + inQuotes(range.name);
            checkKeys(r, where, {"name", "start", "end"});
            // The second read is skipped when the first fails, so at most one error is added and
            // leftOut() extends exactly that one. A range whose end equals its start is kept.
            if (!frame(r, "start", where, tl.duration, range.start) ||
                !frame(r, "end", where, tl.duration, range.end)) {
                leftOut(where);
                continue;
            }
            if (range.end < range.start) {
                error(where, formatString("ends (%d) before it starts (%d); left out", range.end,
                                          range.start));
                continue;
            }
            // Names are entered last, after the other checks, so a range dropped for a bad frame
            // does not block a later, correct one of the same name.
            if (!seen.insert(range.name).second) {
                error(where, "a range of this name comes earlier; left out");
                continue;
            }
            tl.ranges.push_back(std::move(range));
        }
    }

    // Packs values of every kind into the key's number array: position and scale use two slots,
    // colour three, and the rest one. Visibility is stored as 1 or 0. Opacity is read as a float
    // here, so 127.5 is accepted in a keyframe though a node's own opacity must be whole.
    bool keyValue(const Json& v, LayoutProperty property, const std::string& where,
                  LayoutKeyframe& key) {
        switch (property) {
            case LayoutProperty::Position:
                return pair(v, where, "value", -LayoutLimits::kMaxCoordinate,
                            LayoutLimits::kMaxCoordinate, key.v[0], key.v[1]);
            case LayoutProperty::Scale:
                return scale(v, where, "value", key.v[0], key.v[1]);
            case LayoutProperty::Rotation:
                return number(v, where, "value", -1.0e5f, 1.0e5f, key.v[0]);
            case LayoutProperty::Opacity:
                return number(v, where, "value", 0, 255, key.v[0]);
            case LayoutProperty::Visible:
                if (!v.is_boolean()) {
                    error(where, std::string("\"value\" must be true or false, not ") + typeOf(v));
                    return false;
                }
                key.v[0] = v.get<bool>() ? 1.0f : 0.0f;
                return true;
            case LayoutProperty::Color: {
                Color3B c;
                if (!color(v, where, "value", c))
                    return false;
                key.v[0] = c.r;
                key.v[1] = c.g;
                key.v[2] = c.b;
                return true;
            }
        }
        // Reached just for a property that has no case above; the keyframe is then refused.
        return false;
    }

    void readTracks(const Json& obj, LayoutTimelineDesc& tl) {
        const Json* tracks = list(obj, "tracks", "timeline");
        if (!tracks)
            return;
        for (std::size_t i = 0; i < tracks->size(); ++i) {
            const Json& t = (*tracks)[i];
            std::string where = formatString("timeline.tracks[%zu]", i);
            if (!t.is_object()) {
                error(where, std::string("must be an object, not ") + typeOf(t) + "; left out");
                continue;
            }
            checkKeys(t, where, {"node", "actionTag", "property", "keyframes"});
            LayoutTrack track;
            std::string property;
            // The property has to be known before the keyframes are read, because it decides what
            // form their values take.
            if (!string(t, "property", where, property)) {
                if (!field(t, "property"))
                    error(where, "\"property\" is missing; left out");
                continue;
            }
            bool known = false;
            for (const PropertyEntry& p : kProperties) {
                if (property == p.name) {
                    track.property = p.property;
                    known = true;
                }
            }
            if (!known) {
                error(where, "unknown property " + inQuotes(property) +
                                 " (position, scale, rotation, opacity, visible, color); left "
                                 "out");
                continue;
            }
            where += " (" + property + ")";
            // Asked with the property already in the place, so the message says which animation of
            // which entry has no target.
            const LayoutNodeDesc* node = target(t, where, true);
            if (!node) {
                leftOut(where);
                continue;
            }
            where += " of node " + inQuotes(node->label);
            // The track keeps steps and a copy of the label, not a pointer to the node, so it does
            // not depend on where the descriptions are stored.
            track.path = pathOf(node);
            track.nodeLabel = node->label;
            track.scaleFactor = node->scaleFactor();
            readKeys(t, where, tl.duration, track);
            // Covers a missing list, an empty one and one whose entries were all refused, so a
            // track that is kept has at least one key.
            if (track.keys.empty()) {
                error(where, "has no usable keyframes; left out");
                continue;
            }
            tl.tracks.push_back(std::move(track));
        }
    }

    void readKeys(const Json& t, const std::string& where, int duration, LayoutTrack& track) {
        const Json* keys = list(t, "keyframes", where);
        if (!keys) {
            if (!field(t, "keyframes"))
                error(where, "\"keyframes\" is missing");
            return;
        }
        for (std::size_t k = 0; k < keys->size(); ++k) {
            const Json& kf = (*keys)[k];
            const std::string at = where + formatString(" keyframes[%zu]", k);
            // Keys of all tracks, and later the events, count towards the same total. Refused
            // entries are not counted, because the counter goes up just before a key is stored.
            if (keyCount_ >= LayoutLimits::kMaxKeyframes) {
                error(at, formatString("more than %zu keyframes in the file; the rest are left out",
                                       LayoutLimits::kMaxKeyframes));
                return;
            }
            if (!kf.is_object()) {
                error(at, std::string("must be an object, not ") + typeOf(kf) + "; left out");
                continue;
            }
            checkKeys(kf, at, {"frame", "value", "easing", "rate"});
            LayoutKeyframe key;
            if (!frame(kf, "frame", at, duration, key.frame)) {
                leftOut(at);
                continue;
            }
            const Json* value = field(kf, "value");
            if (!value) {
                error(at, "\"value\" is missing; left out");
                continue;
            }
            // Whether a value fits depends on the property: true is right for visible and an error
            // for opacity. A refused value costs this one keyframe, and the track goes on with the
            // next.
            if (!keyValue(*value, track.property, at, key)) {
                leftOut(at);
                continue;
            }
            std::string easing;
            // A misspelled easing does not cost the keyframe; the value is still good, so it is
            // reported and the preset is kept.
            if (string(kf, "easing", at, easing)) {
                if (easing == "linear")
                    key.easing = LayoutEasing::Linear;
                else if (easing == "in")
                    key.easing = LayoutEasing::In;
                else if (easing == "out")
                    key.easing = LayoutEasing::Out;
                else if (easing == "inOut")
                    key.easing = LayoutEasing::InOut;
                else if (easing == "constant")
                    key.easing = LayoutEasing::Constant;
                else
                    error(at, "\"easing\" must be linear, in, out, inOut or constant, not " +
                                  inQuotes(easing) + "; linear is used");
            }
            number(kf, "rate", at, 0.1f, 10, key.rate);
            ++keyCount_;
            track.keys.push_back(key);
        }
        // Keys may be written in any order. The stable sort leaves keys of the same frame in file
        // order, which is what makes the one that is dropped below the later one in the file.
        std::stable_sort(
            track.keys.begin(), track.keys.end(),
            [](const LayoutKeyframe& a, const LayoutKeyframe& b) { return a.frame < b.frame; });
        auto dup = std::adjacent_find(
            track.keys.begin(), track.keys.end(),
            [](const LayoutKeyframe& a, const LayoutKeyframe& b) { return a.frame == b.frame; });
        // Frames 10, 0, 10 sort to 0, 10, 10; the second 10 is reported and erased. The search
        // then starts again, so three keys on one frame give two messages and leave one key. When
        // the loop ends, each frame is greater than the one before it.
        while (dup != track.keys.end()) {
            error(where,
                  formatString("two keyframes at frame %d; the later one is left out", dup->frame));
            track.keys.erase(dup + 1);
            dup = std::adjacent_find(track.keys.begin(), track.keys.end(),
                                     [](const LayoutKeyframe& a, const LayoutKeyframe& b) {
                                         return a.frame == b.frame;
                                     });
        }
    }

    void readEvents(const Json& obj, LayoutTimelineDesc& tl) {
        const Json* events = list(obj, "events", "timeline");
        if (!events)
            return;
        for (std::size_t i = 0; i < events->size(); ++i) {
            const Json& e = (*events)[i];
            std::string where = formatString("timeline.events[%zu]", i);
            // The counter goes on from the keyframes already read, as readTracks() has run before
            // this.
            if (keyCount_ >= LayoutLimits::kMaxKeyframes) {
                error(where, formatString("more than %zu keyframes and events in the file; the "
                                          "rest are left out",
                                          LayoutLimits::kMaxKeyframes));
                return;
            }
            if (!e.is_object()) {
                error(where, std::string("must be an object, not ") + typeOf(e) + "; left out");
                continue;
            }
            checkKeys(e, where, {"frame", "name", "node", "actionTag"});
            LayoutFrameEvent event;
            if (!string(e, "name", where, event.name, false)) {
                if (!field(e, "name"))
                    error(where, "\"name\" is missing; left out");
                continue;
            }
            where += " " + inQuotes(event.name);
            if (!frame(e, "frame", where, tl.duration, event.frame)) {
                leftOut(where);
                continue;
            }
            // A target is optional, but once one is named it must be found: an event meant for a
            // node is dropped and not turned into one without a node.
            if (field(e, "node") || field(e, "actionTag")) {
                const LayoutNodeDesc* node = target(e, where, true);
                if (!node) {
                    leftOut(where);
                    continue;
                }
                // The flag is needed because an empty path is not enough to tell: an event on the
                // root has an empty path as well.
                event.hasNode = true;
                event.path = pathOf(node);
                event.nodeLabel = node->label;
            }
            ++keyCount_;
            tl.events.push_back(std::move(event));
        }
        // Several events may share a frame; they are all kept, in file order.
        std::stable_sort(
            tl.events.begin(), tl.events.end(),
            [](const LayoutFrameEvent& a, const LayoutFrameEvent& b) { return a.frame < b.frame; });
    }

  private:
    const std::string& source_;
    std::vector<std::string>& errors_;
    std::vector<std::string>& warnings_;
    // Place of the newest error, compared by leftOut(). Warnings do not change it, as they go to
    // the other list.
    std::string lastWhere_;
    // Children stored or being read so far, over all parents; the root is not included.
    std::size_t nodeCount_ = 0;
    // Keyframes and events accepted so far, which share one limit.
    std::size_t keyCount_ = 0;
    // The three maps stay empty until readTimeline() calls indexTree(). They point into the tree
    // that was passed in and do not own it.
    std::unordered_map<const LayoutNodeDesc*, const LayoutNodeDesc*> parents_;
    std::unordered_map<std::string, const LayoutNodeDesc*> byName_;
    std::unordered_map<int, const LayoutNodeDesc*> byActionTag_;
};

}  // namespace

// The returned text is a literal and needs no owner. A value without a row in the table reads as
// "node", the same fallback the reader uses.
const char* layoutNodeTypeName(LayoutNodeType type) {
    for (const TypeEntry& t : kTypes) {
        if (t.type == type)
            return t.name;
    }
    return "node";
}

const char* layoutPropertyName(LayoutProperty property) {
    for (const PropertyEntry& p : kProperties) {
        if (p.property == property)
            return p.name;
    }
    return "?";
}

// A file name wins over a frame, and the atlas is mentioned just when the image names one. The
// result is text for messages, such as sprite frame "ok" of "ui".
std::string LayoutImage::describe() const {
    if (!file.empty())
        return inQuotes(file);
    if (atlas.empty())
        return "sprite frame " + inQuotes(frame);
    return "sprite frame " + inQuotes(frame) + " of " + inQuotes(atlas);
}

// The match is exact and case matters. The pointer refers into ranges and is no longer valid once
// that vector changes; null means there is no such range.
const LayoutRange* LayoutTimelineDesc::findRange(std::string_view name) const {
    for (const LayoutRange& r : ranges) {
        if (r.name == name)
            return &r;
    }
    return nullptr;
}

// Null means the document as a whole could not be used, and an error says why. A returned document
// can still come with errors about parts that were dropped or kept their presets, so a caller that
// wants a faultless file must look at the list and not just at the pointer.
std::shared_ptr<LayoutDocument> parseLayoutDocument(std::string_view text,
                                                    const std::string& source,
                                                    std::vector<std::string>& errors,
                                                    std::vector<std::string>& warnings) {
    // Checked before parsing, so an oversized file costs no more than this comparison.
    if (text.size() > LayoutLimits::kMaxFileBytes) {
        errors.push_back(source + formatString(": the file is %zu bytes, above the limit of %zu",
                                               text.size(), LayoutLimits::kMaxFileBytes));
        return nullptr;
    }
    // Comments (// and /* */) are allowed: layout files are written by hand.
    Json json = Json::parse(text.begin(), text.end(), nullptr, false, true);
    // The quiet parse gives a discarded value but no reason, so the text is parsed once more with
    // the probe to get one. The second pass happens just for bad files, and it must allow comments
    // as well, or it would stop at a comment and not at the real mistake.
    if (json.is_discarded()) {
        SyntaxProbe probe;
        Json::sax_parse(text.begin(), text.end(), &probe, nlohmann::json::input_format_t::json,
                        true, true);
        errors.push_back(source + ": not a JSON document: " +
                         (probe.message.empty() ? std::string("syntax error") : probe.message));
        return nullptr;
    }
    if (!json.is_object()) {
        errors.push_back(source + ": the document must be a JSON object, not " + typeOf(json));
        return nullptr;
    }
    DocumentReader reader(source, errors, warnings);
    reader.checkKeys(json, "document", {"version", "root", "timeline"});
    if (auto it = json.find("version"); it != json.end()) {
        // The version must be written as an integer; 1.0 is refused as a number of the wrong kind.
        // The type is tested first because the value cannot be read from a string or an object.
        if (!it->is_number_integer() || it->get<long long>() != kFormatVersion) {
            const std::string found = it->is_number_integer() ? std::to_string(it->get<long long>())
                                                              : std::string("a ") + typeOf(*it);
            errors.push_back(source + formatString(": \"version\" must be %d, not %s",
                                                   kFormatVersion, found.c_str()));
            return nullptr;
        }
    }
    auto rootIt = json.find("root");
    if (rootIt == json.end()) {
        errors.push_back(source + ": \"root\" (the top node) is missing");
        return nullptr;
    }
    if (!rootIt->is_object()) {
        errors.push_back(source + ": \"root\" must be an object (a node), not " + typeOf(*rootIt));
        return nullptr;
    }
    auto doc = std::make_shared<LayoutDocument>();
    doc->source = source;
    LayoutNodeDesc& root = doc->root;
    // Done in two steps, as for children: the name gives the label, and the label is needed to
    // report a name of the wrong type. Without a usable name the root is called (root) in
    // messages, while root.name stays empty.
    if (auto n = rootIt->find("name"); n != rootIt->end() && n->is_string())
        root.name = n->get<std::string>();
    root.label = root.name.empty() ? "(root)" : root.name;
    if (auto n = rootIt->find("name"); n != rootIt->end() && !n->is_string()) {
        reader.error("node " + inQuotes(root.label),
                     std::string("\"name\" must be a string, not ") + typeOf(*n));
    }
    // The root is read in place inside the document, so its address does not change and the
    // timeline reader can point to it.
    reader.readNode(*rootIt, root, 0);
    // Has to follow readNode(), since tracks and events are resolved against the finished tree.
    // Without this field the document keeps its preset timeline.
    if (auto it = json.find("timeline"); it != json.end())
        reader.readTimeline(*it, root, doc->timeline);
    return doc;
}

}  // namespace engine
