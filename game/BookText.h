#pragma once

#include <string>

// Texts of the scenario book that carry a placeholder.
namespace bookText {

// The text with its first "%s" replaced by value and "%%" read as "%", as printf would
// read such a format; the book's text itself never reaches printf, so a stray
// directive in content stays as written instead of reading past the one argument.
std::string fillFormat(const std::string& format, const std::string& value);

}  // namespace bookText
