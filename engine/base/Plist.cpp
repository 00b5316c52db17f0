#include "engine/base/Plist.h"

#include <plist/plist.h>

#include <cstdlib>
#include <cstring>
#include <memory>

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
        case PLIST_STRING:
        case PLIST_KEY: {
            char* raw = nullptr;
            if (plist_get_node_type(node) == PLIST_STRING) {
                plist_get_string_val(node, &raw);
            } else {
                plist_get_key_val(node, &raw);
            }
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
        plist_from_bin(data, length, &root);
        if (!root) {
            error = "malformed binary property list";
            return false;
        }
    } else {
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
