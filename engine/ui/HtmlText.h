#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

// A link inside a block's text: bytes [begin, end) of HtmlBlock::text.
struct HtmlLink {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string href;
};

enum class HtmlBlockKind { Heading, Paragraph, ListItem, Preformatted };

// One block of a page as the web view shows it: a heading, a paragraph, a list item
// (or the rest of one, after a nested block) or preformatted text.
struct HtmlBlock {
    HtmlBlockKind kind = HtmlBlockKind::Paragraph;
    int level = 0;       // heading: 1..6; list item: nesting depth, 1 for a top-level list
    std::string marker;  // list item: "•" or "3." (empty for the rest of an item)
    std::string text;    // UTF-8; white space collapsed except in preformatted text
    std::vector<HtmlLink> links;
};

struct HtmlDocument {
    std::string title;
    std::vector<HtmlBlock> blocks;
};

// Reads an HTML page into text blocks, as forgiving as browsers are: unknown tags are
// dropped with their text kept, unclosed ones end with the page, a "<" that starts no
// tag is text. Scripts, styles, templates and the head (apart from the title) are left
// out. Headings, paragraphs, list items, line breaks (<br>: "\n"), table rows and the
// other block elements start new blocks; runs of white space become one space. The
// common named entities (&amp; &nbsp; &copy; ...) and every numeric one are decoded;
// an unknown entity stays as written. Links (<a href>) are recorded with their text.
HtmlDocument parseHtml(std::string_view html);

// Decodes the character references of a text (used for text and attribute values).
std::string decodeHtmlEntities(std::string_view text);

}  // namespace engine::ui
