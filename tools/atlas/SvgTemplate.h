#pragma once

// SVG templates for `lumora_art expand`: one source drawn many times with other colours
// and shapes (every follower's icon comes from one face template).
//
//   {{name}}            the value of parameter name
//   {{name|fallback}}   the value, or fallback when the parameter is not set
//   {{>file.svg}}       the text of a part file (searched in the include folders)
//
// Tokens nest and are expanded innermost first, so {{>hair_{{hair}}.svg}} includes the
// part the parameter hair names. Included text is expanded too, with the same
// parameters. Parameters come from a sets file (see readSets) and from name=value
// arguments, later ones winning.

#include <map>
#include <string>
#include <vector>

namespace atlas {

using Params = std::map<std::string, std::string>;

// A sets file: "[set name]" lines open a set, "key = value" lines fill it, '#' starts a
// comment line. The set "global" applies to every template. False with error naming the
// file and line when a line is malformed.
bool readSets(const std::string& path, std::map<std::string, Params>& out, std::string& error);

struct Expansion {
    std::string text;
    std::vector<std::string> files;  // every part file read, in the order first read
};

// Expands text (which came from sourceName, for messages). False with error naming the
// source, the part file and the token when a parameter is unset or a part is missing,
// or when expansion does not end (a part that includes itself).
bool expandTemplate(const std::string& text, const std::string& sourceName, const Params& params,
                    const std::vector<std::string>& includeDirs, Expansion& out,
                    std::string& error);

}  // namespace atlas
