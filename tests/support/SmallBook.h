#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/base/Value.h"
#include "game/BookLoader.h"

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

// The book's typed records, as a layer reads them; a value that does not fit its record
// fails the test, since it would read as absent.
inline std::shared_ptr<const book::Book> typed(const engine::ValueMap& map) {
    auto out = std::make_shared<book::Book>();
    for (const book::Fault& fault : book::load(map, *out)) {
        ADD_FAILURE() << "the test's book: " << book::describe(fault);
    }
    return out;
}

}  // namespace lumora::test
