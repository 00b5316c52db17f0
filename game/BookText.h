#pragma once

#include <string>

#include "engine/base/Value.h"

// Texts of the scenario book that carry a placeholder.
namespace bookText {

// The text with its first "%s" replaced by value and "%%" read as "%", as printf would
// read such a format; the book's text itself never reaches printf, so a stray
// directive in content stays as written instead of reading past the one argument.
std::string fillFormat(const std::string& format, const std::string& value);

// The text of follower's element of the book list `list` ("name", "profile" ...); ""
// after a logged content error naming the element.
std::string followerText(const engine::ValueMap& book, const char* list, int followerId);

}  // namespace bookText
