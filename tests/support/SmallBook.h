#pragma once

#include <string>
#include <utility>

#include "engine/base/Value.h"

// Pieces of the small scenario books that tests make for themselves.
namespace lumora::test {

// A tmeet record: its text plus any other fields.
inline engine::Value tmeet(const std::string& text, engine::ValueMap extra = {}) {
    extra["tmeet"] = text;
    return engine::Value(std::move(extra));
}

// prefix1, prefix2, ... prefix<count>: names and handles of followers or mobs.
inline engine::ValueVector numbered(const std::string& prefix, int count) {
    engine::ValueVector out;
    for (int i = 1; i <= count; ++i) {
        out.emplace_back(prefix + std::to_string(i));
    }
    return out;
}

}  // namespace lumora::test
