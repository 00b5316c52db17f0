#pragma once

#include <string>

#include "game/Book.h"

// Texts of the scenario book that carry a placeholder.
namespace bookText {

// The text with its first "%s" replaced by value and "%%" read as "%", as printf would
// read such a format; the book's text itself never reaches printf, so a stray
// directive in content stays as written instead of reading past the one argument.
std::string fillFormat(const std::string& format, const std::string& value);

// A follower's texts, by the book list that holds them.
enum class FollowerText { Name, Handle, Profile, HomeProfile, NormalEnd };

// The follower's text; "" after a logged content error naming the book's element.
std::string followerText(const book::Book& book, FollowerText which, int followerId);

}  // namespace bookText
