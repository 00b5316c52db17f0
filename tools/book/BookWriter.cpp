/*
 * Turns a book held as a tree of engine values into XML text and stores it on disk, and reads a
 * stored book back into such a tree. Writing goes through three steps: the values become a
 * libplist tree, libplist turns that into text, and the text is put in a temporary file that then
 * takes the place of the real one. Reading uses the engine's own parser rather than libplist.
 * Failures come back as false with a message in error.
 */
#include "tools/book/BookWriter.h"

#include <plist/plist.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Plist.h"

namespace story {

namespace {

using engine::Value;

// Recurses through vectors and maps. The caller owns the node it gets, until a parent array or
// dictionary takes it over. A null value anywhere below makes the whole call return nullptr, and
// each level frees what it had built so far.
plist_t convert(const Value& v, std::string& error) {
    switch (v.getType()) {
        case Value::Type::Bool:
            return plist_new_bool(v.asBool() ? 1 : 0);
        case Value::Type::Integer:
            // Negative values are written as their two's complement, as libplist reads them.
            return plist_new_uint(static_cast<std::uint64_t>(v.asInt64()));
        case Value::Type::Real:
            return plist_new_real(v.asDouble());
        case Value::Type::String:
            return plist_new_string(v.asString().c_str());
        case Value::Type::Vector: {
            plist_t array = plist_new_array();
            for (const Value& item : v.asValueVector()) {
                plist_t node = convert(item, error);
                if (node == nullptr) {
                    plist_free(array);
                    return nullptr;
                }
                plist_array_append_item(array, node);
            }
            return array;
        }
        case Value::Type::Map: {
            std::vector<const std::string*> keys;
            for (const auto& [key, value] : v.asValueMap()) {
                keys.push_back(&key);
            }
            std::sort(keys.begin(), keys.end(),
                      [](const std::string* a, const std::string* b) { return *a < *b; });
            plist_t dict = plist_new_dict();
            for (const std::string* key : keys) {
                plist_t node = convert(v.asValueMap().at(*key), error);
                if (node == nullptr) {
                    plist_free(dict);
                    return nullptr;
                }
                plist_dict_set_item(dict, key->c_str(), node);
            }
            return dict;
        }
        case Value::Type::Null:
            break;
    }
    error = "a value of the book is empty";
    return nullptr;
}

}  // namespace

bool toXml(const engine::ValueMap& book, std::string& xml, std::string& error) {
    plist_t root = convert(Value(book), error);
    if (root == nullptr) {
        return false;
    }
    char* text = nullptr;
    std::uint32_t length = 0;
    // libplist allocates the text separately from the tree, so the tree can be freed first; the
    // text is copied and goes back through libplist's own free function.
    plist_to_xml(root, &text, &length);
    plist_free(root);
    if (text == nullptr) {
        error = "libplist could not write the book";
        return false;
    }
    xml.assign(text, length);
    plist_to_xml_free(text);
    return true;
}

bool writeBook(const engine::ValueMap& book, const std::string& path, std::string& error) {
    std::string xml;
    // A book that cannot be converted stops here, before the file on disk is touched.
    return toXml(book, xml, error) && writeXml(xml, path, error);
}

bool writeXml(const std::string& xml, const std::string& path, std::string& error) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::filesystem::create_directories(parent, ec);
    }
    const std::string temporary = path + ".tmp";
    {
        // The block ends before the rename, so the stream is closed and its buffer written out by
        // then.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << xml;
        if (!out) {
            error = path + ": cannot write";
            return false;
        }
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = path + ": " + ec.message();
        return false;
    }
    return true;
}

bool readBook(const std::string& path, engine::ValueMap& book, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::string data = text.str();
    if (!engine::plist::parseMap(data.data(), data.size(), book, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace story
