#include "engine/base/Plist.h"

#include <plist/plist.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"

namespace engine::plist {

namespace {

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

struct CharFree {
    void operator()(char* p) const { std::free(p); }
};
using CharPtr = std::unique_ptr<char, CharFree>;

bool convert(plist_t node, Value& out, int depth, std::string& error) {
    if (depth > kMaxDepth) {
        error = "nesting deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            out = Value(b != 0);
            return true;
        }
        case PLIST_UINT: {
            // Negative <integer> values arrive as their two's complement.
            uint64_t u = 0;
            plist_get_uint_val(node, &u);
            out = Value(static_cast<std::int64_t>(u));
            return true;
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            out = Value(d);
            return true;
        }
        case PLIST_STRING: {
            // Read with its length: libplist's copying getter aborts the process on a
            // string that holds a NUL character.
            uint64_t len = 0;
            const char* s = plist_get_string_ptr(node, &len);
            if (s && std::memchr(s, 0, static_cast<std::size_t>(len))) {
                error = "string holds a NUL character";
                return false;
            }
            out = Value(s ? std::string(s, static_cast<std::size_t>(len)) : std::string());
            return true;
        }
        case PLIST_KEY: {
            char* raw = nullptr;
            plist_get_key_val(node, &raw);
            CharPtr s(raw);
            out = Value(std::string(s ? s.get() : ""));
            return true;
        }
        case PLIST_DATA: {
            char* raw = nullptr;
            uint64_t len = 0;
            plist_get_data_val(node, &raw, &len);
            CharPtr s(raw);
            out = Value(s ? std::string(s.get(), static_cast<size_t>(len)) : std::string());
            return true;
        }
        case PLIST_DATE: {
            // Seconds since 2001-01-01, as property lists count them.
            int32_t sec = 0, usec = 0;
            plist_get_date_val(node, &sec, &usec);
            out = Value(static_cast<double>(sec) + static_cast<double>(usec) / 1e6);
            return true;
        }
        case PLIST_UID: {
            uint64_t u = 0;
            plist_get_uid_val(node, &u);
            out = Value(static_cast<std::int64_t>(u));
            return true;
        }
        case PLIST_ARRAY: {
            ValueVector items;
            uint32_t n = plist_array_get_size(node);
            items.reserve(n);
            for (uint32_t i = 0; i < n; ++i) {
                Value item;
                plist_t child = plist_array_get_item(node, i);
                if (!child || !convert(child, item, depth + 1, error)) {
                    if (!child)
                        error = "unreadable array item";
                    error.insert(0, formatString("[%u]: ", static_cast<unsigned>(i)));
                    return false;
                }
                items.push_back(std::move(item));
            }
            out = Value(std::move(items));
            return true;
        }
        case PLIST_DICT: {
            ValueMap map;
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            if (!it) {
                out = Value(std::move(map));
                return true;
            }
            bool ok = true;
            for (;;) {
                char* rawKey = nullptr;
                plist_t child = nullptr;
                plist_dict_next_item(node, it, &rawKey, &child);
                CharPtr key(rawKey);
                if (!child)
                    break;
                Value item;
                if (!convert(child, item, depth + 1, error)) {
                    error.insert(0, std::string(key ? key.get() : "") + ": ");
                    ok = false;
                    break;
                }
                map[key ? key.get() : ""] = std::move(item);
            }
            std::free(it);
            if (ok)
                out = Value(std::move(map));
            return ok;
        }
        default:
            error = "unsupported node type";
            return false;
    }
}

// ---- checks before libplist sees the data --------------------------------------------
//
// libplist 2.2 cannot be handed hostile input as it is: its string getters abort the
// process on a string or dictionary key that holds a NUL character (a UTF-16 U+0000,
// or a raw NUL byte in XML text), it cuts an ASCII string of a binary list at its first
// NUL without a word, it builds a binary list's shared objects once per reference (a
// few hundred bytes can stand for billions of values), and it parses binary lists and
// frees every tree recursively (a deep enough nesting overflows the stack). So both
// forms are checked first: for NUL characters, nesting deeper than kMaxDepth and, for
// the binary form, more than kMaxValues values once expanded.

std::string tooDeep() {
    return "nesting deeper than " + std::to_string(kMaxDepth) + " levels";
}

// The binary form: a header, objects, a table of their offsets and a 32-byte trailer.
class BinaryCheck {
  public:
    BinaryCheck(const char* data, std::size_t size)
        : d_(reinterpret_cast<const unsigned char*>(data)), size_(size) {}

    bool run(std::string& error) {
        if (!readTrailer(error))
            return false;
        for (std::uint64_t i = 0; i < objects_; ++i) {
            if (!checkString(i, error))
                return false;
        }
        return walk(error);
    }

  private:
    static constexpr std::size_t kHeader = 8, kTrailer = 32;

    std::uint64_t read(std::size_t at, std::size_t width) const {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < width; ++i)
            v = (v << 8) | d_[at + i];
        return v;
    }

    static bool fail(std::string& error, const std::string& what) {
        error = "malformed binary property list: " + what;
        return false;
    }
    static std::string object(std::uint64_t i) { return "object " + std::to_string(i); }

    bool readTrailer(std::string& error) {
        if (size_ < kHeader + kTrailer)
            return fail(error, "shorter than its header and trailer");
        end_ = size_ - kTrailer;  // objects and offsets lie before the trailer
        offsetWidth_ = d_[end_ + 6];
        refWidth_ = d_[end_ + 7];
        objects_ = read(end_ + 8, 8);
        top_ = read(end_ + 16, 8);
        table_ = read(end_ + 24, 8);
        if (offsetWidth_ < 1 || offsetWidth_ > 8 || refWidth_ < 1 || refWidth_ > 8 ||
            table_ < kHeader || table_ >= end_ || objects_ > (end_ - table_) / offsetWidth_ ||
            top_ >= objects_)
            return fail(error, "bad trailer");
        if (objects_ > kMaxValues)
            return fail(error, "more than " + std::to_string(kMaxValues) + " objects");
        return true;
    }

    // Where object i starts, or 0 when its offset is outside the data.
    std::size_t offsetOf(std::uint64_t i) const {
        const std::uint64_t at =
            read(static_cast<std::size_t>(table_ + i * offsetWidth_), offsetWidth_);
        return at >= kHeader && at < end_ ? static_cast<std::size_t>(at) : 0;
    }

    // The count in an object's marker byte, or after it as an integer object; `at`
    // moves past it. False when it cannot be read.
    bool readCount(std::size_t& at, std::uint64_t& count) const {
        count = d_[at] & 0x0F;
        ++at;
        if (count != 0x0F)
            return true;
        if (at >= end_ || (d_[at] >> 4) != 0x1)
            return false;
        const std::size_t width = std::size_t{1} << (d_[at] & 0x0F);
        if (width > 8 || width > end_ - at - 1)
            return false;
        count = read(at + 1, width);
        at += 1 + width;
        return true;
    }

    bool checkString(std::uint64_t i, std::string& error) const {
        std::size_t at = offsetOf(i);
        if (at == 0)
            return fail(error, object(i) + " lies outside the data");
        const unsigned kind = d_[at] >> 4;
        if (kind != 0x5 && kind != 0x6)  // ASCII and UTF-16 strings
            return true;
        const std::size_t unit = kind == 0x6 ? 2 : 1;
        std::uint64_t count = 0;
        if (!readCount(at, count) || count > (end_ - at) / unit)
            return fail(error, object(i) + " has a bad length");
        for (std::uint64_t c = 0; c < count; ++c) {
            const unsigned char* p = d_ + at + c * unit;
            if (p[0] == 0 && (unit == 1 || p[1] == 0)) {
                error = "binary property list: string " + object(i) + " holds a NUL character";
                return false;
            }
        }
        return true;
    }

    struct Container {
        std::size_t refs = 0;     // where its references start
        std::uint64_t count = 0;  // references
        bool dict = false;        // keys, then as many values
    };

    // Arrays, sets and dictionaries; false for other objects.
    bool container(std::uint64_t i, Container& c, std::string& error, bool& ok) const {
        std::size_t at = offsetOf(i);
        const unsigned kind = d_[at] >> 4;
        if (kind != 0xA && kind != 0xC && kind != 0xD)
            return false;
        std::uint64_t n = 0;
        const std::uint64_t perEntry = kind == 0xD ? 2 : 1;
        if (!readCount(at, n) || n > (end_ - at) / refWidth_ / perEntry) {
            ok = fail(error, object(i) + " has a bad length");
            return false;
        }
        c = {at, n * perEntry, kind == 0xD};
        return true;
    }

    // Follows the references from the top object as libplist does, depth first, with
    // the height and expanded size of each object remembered.
    bool walk(std::string& error) {
        const std::size_t n = static_cast<std::size_t>(objects_);
        std::vector<std::uint8_t> state(n, 0);  // 0 not seen, 1 on the way, 2 done
        std::vector<std::uint64_t> values(n, 1);
        struct Frame {
            std::uint64_t object;
            Container c;
            std::uint64_t next;
        };
        std::vector<Frame> stack;
        auto enter = [&](std::uint64_t i) {
            bool ok = true;
            Container c;
            if (container(i, c, error, ok)) {
                state[i] = 1;
                stack.push_back({i, c, 0});
            } else {
                state[i] = 2;
            }
            return ok;
        };
        if (!enter(top_))
            return false;
        while (!stack.empty()) {
            if (stack.size() > static_cast<std::size_t>(kMaxDepth) + 1) {
                error = "binary property list: " + tooDeep();
                return false;
            }
            Frame& f = stack.back();
            const std::uint64_t self = f.object;
            std::uint64_t add = 0;  // values that join self's count
            if (f.next == f.c.count) {
                state[self] = 2;
                stack.pop_back();
                if (stack.empty())
                    break;
                add = values[self];
            } else {
                const std::uint64_t ref = read(f.c.refs + f.next * refWidth_, refWidth_);
                ++f.next;  // f is not used below: enter may move the stack
                if (ref >= objects_)
                    return fail(error, object(self) + " refers to a missing object");
                if (state[ref] == 1)
                    return fail(error, object(self) + " contains itself");
                if (state[ref] == 0 && !enter(ref))
                    return false;
                if (state[ref] == 1)
                    continue;  // counted when it is done
                add = values[ref];
            }
            std::uint64_t& total = values[stack.back().object];
            total = std::min<std::uint64_t>(total + add, kMaxValues + 1);
            if (total > kMaxValues) {
                error = "binary property list: more than " + std::to_string(kMaxValues) +
                        " values once its shared objects are expanded";
                return false;
            }
        }
        return true;
    }

    const unsigned char* d_;
    std::size_t size_, end_ = 0;
    std::size_t offsetWidth_ = 0, refWidth_ = 0;
    std::uint64_t objects_ = 0, top_ = 0, table_ = 0;
};

// The XML form's nesting of arrays and dictionaries, counted on the text so that a
// tree too deep for libplist is never built. Comments and CDATA sections are skipped.
// Inside an array or dictionary, markup this count could read differently from
// libplist (attributes with quotes, processing instructions, declarations) is refused:
// property lists have none there.
bool checkXml(const char* data, std::size_t size, std::string& error) {
    const std::string_view text(data, size);
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        error = formatString("malformed XML property list: NUL byte at offset %zu", nul);
        return false;
    }
    auto nameIs = [](std::string_view tag, std::string_view name) {
        return tag.substr(0, name.size()) == name &&
               (tag.size() == name.size() ||
                std::string_view(" \t\r\n/").find(tag[name.size()]) != std::string_view::npos);
    };
    int depth = 0;
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        const std::string_view rest = text.substr(at);
        std::string_view closing;
        if (rest.substr(0, 4) == "<!--") {
            closing = "-->";
        } else if (rest.substr(0, 9) == "<![CDATA[") {
            closing = "]]>";
        }
        if (!closing.empty()) {
            at = text.find(closing, at + 4);
            if (at == std::string_view::npos)
                break;  // unterminated: libplist refuses it
            at += closing.size();
            continue;
        }
        const std::size_t close = text.find('>', at);
        if (close == std::string_view::npos)
            break;
        const std::string_view tag = text.substr(at + 1, close - at - 1);
        at = close + 1;
        if (depth > 0 && (tag.empty() || tag[0] == '?' || tag[0] == '!' ||
                          tag.find_first_of("\"'<") != std::string_view::npos)) {
            error = formatString(
                "malformed XML property list: unexpected markup <%.*s> inside an array or "
                "dictionary",
                static_cast<int>(std::min<std::size_t>(tag.size(), 40)), tag.data());
            return false;
        }
        if (nameIs(tag, "array") || nameIs(tag, "dict")) {
            if (tag.back() != '/' && ++depth > kMaxDepth + 1) {
                error = "XML property list: " + tooDeep();
                return false;
            }
        } else if ((nameIs(tag, "/array") || nameIs(tag, "/dict")) && depth > 0) {
            --depth;
        }
    }
    return true;
}

}  // namespace

bool parse(const char* data, std::size_t size, Value& out, std::string& error) {
    if (size == 0) {
        error = "empty file";
        return false;
    }
    if (size > kMaxInputBytes) {
        error = "file larger than " + std::to_string(kMaxInputBytes) + " bytes";
        return false;
    }
    plist_t root = nullptr;
    const auto length = static_cast<uint32_t>(size);
    if (size >= 8 && std::memcmp(data, "bplist00", 8) == 0) {
        if (!BinaryCheck(data, size).run(error))
            return false;
        plist_from_bin(data, length, &root);
        if (!root) {
            error = "malformed binary property list";
            return false;
        }
    } else {
        if (!checkXml(data, size, error))
            return false;
        plist_from_xml(data, length, &root);
        if (!root) {
            error = "malformed XML property list";
            return false;
        }
    }
    PlistPtr guard(root);
    return convert(root, out, 0, error);
}

bool parseMap(const char* data, std::size_t size, ValueMap& out, std::string& error) {
    Value root;
    if (!parse(data, size, root, error))
        return false;
    if (root.getType() != Value::Type::Map) {
        error =
            std::string("root is ") + Value::typeName(root.getType()) + ", expected a dictionary";
        return false;
    }
    out = std::move(root.asValueMap());
    return true;
}

}  // namespace engine::plist
