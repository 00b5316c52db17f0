#pragma once

#include <string>

#include "engine/base/Value.h"

// Writes a scenario book as an XML property list through libplist, dictionary keys in
// sorted order so that the same book always gives the same bytes.
namespace story {

// The XML text of the book; false (with error set) when a value cannot be written.
bool toXml(const engine::ValueMap& book, std::string& xml, std::string& error);

// Writes the XML to a file (through a temporary file, so a reader never sees half a book).
bool writeBook(const engine::ValueMap& book, const std::string& path, std::string& error);
// Writes XML that toXml gave, the same way.
bool writeXml(const std::string& xml, const std::string& path, std::string& error);

// Reads a compiled book (XML or binary property list).
bool readBook(const std::string& path, engine::ValueMap& book, std::string& error);

}  // namespace story
