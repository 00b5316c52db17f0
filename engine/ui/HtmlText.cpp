/*
 * Turns an HTML page into a flat list of text blocks in a single forward pass. parseHtml looks for
 * each '<', hands the raw text before it to Builder::text and the tag parsed by readTag to
 * Builder::tag, and itself skips comments, declarations and raw-text elements. Builder keeps the
 * walk's state (head, heading, list, pre and link) and grows one current block; a block tag
 * flushes that block before changing the state the next one is set up from. Entities are decoded
 * late, after the markup has been split, so a decoded "&lt;" can't start a tag. Builder::finish
 * must come last, as it flushes the final block and moves the document out.
 */
#include "engine/ui/HtmlText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace engine::ui {

namespace {

// Matches ASCII white space only. The bytes of a multi-byte UTF-8 character never match, so text
// can be walked byte by byte, and a no-break space (C2 A0) is not collapsed.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
char toLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
// The prefix must already be in lower case, since only the text is folded. pos must not pass
// text.size(), or the unsigned subtraction wraps round.
bool startsWithNoCase(std::string_view text, std::size_t pos, std::string_view prefix) {
    if (text.size() - pos < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (toLower(text[pos + i]) != prefix[i])
            return false;
    }
    return true;
}

// Appends one code point as one to four UTF-8 bytes: U+20AC becomes E2 82 AC. Zero, surrogates and
// values above 0x10FFFF become U+FFFD, so a numeric reference can't put a NUL or an invalid
// sequence into the text.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

struct NamedEntity {
    std::string_view name;
    char32_t codepoint;
};
// Names are matched with their case and without the '&' and ';'. The array size has to be changed
// along with the entries.
constexpr std::array<NamedEntity, 34> kEntities{{
    {"amp", U'&'},     {"lt", U'<'},      {"gt", U'>'},      {"quot", U'"'},    {"apos", U'\''},
    {"nbsp", 0xA0},    {"copy", 0xA9},    {"reg", 0xAE},     {"trade", 0x2122}, {"hellip", 0x2026},
    {"mdash", 0x2014}, {"ndash", 0x2013}, {"laquo", 0xAB},   {"raquo", 0xBB},   {"lsquo", 0x2018},
    {"rsquo", 0x2019}, {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"middot", 0xB7},  {"bull", 0x2022},
    {"yen", 0xA5},     {"times", 0xD7},   {"divide", 0xF7},  {"deg", 0xB0},     {"plusmn", 0xB1},
    {"para", 0xB6},    {"sect", 0xA7},    {"cent", 0xA2},    {"pound", 0xA3},   {"euro", 0x20AC},
    {"larr", 0x2190},  {"rarr", 0x2192},  {"uarr", 0x2191},  {"darr", 0x2193},
}};

// Decodes the reference at text[pos] == '&' into out; returns the bytes it spans, or 0
// when it is no reference (the '&' is then plain text).
std::size_t readEntity(std::string_view text, std::size_t pos, std::string& out) {
    std::size_t i = pos + 1;
    // Numeric form: "&#65;" and "&#x41;" both give 'A', the second through 4 * 16 + 1 = 65.
    if (i < text.size() && text[i] == '#') {
        ++i;
        const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
        if (hex)
            ++i;
        const std::size_t digitsStart = i;
        std::uint32_t value = 0;
        while (i < text.size()) {
            const char c = text[i];
            int digit = -1;
            if (isDigit(c)) {
                digit = c - '0';
            } else if (hex && c >= 'a' && c <= 'f') {
                digit = c - 'a' + 10;
            } else if (hex && c >= 'A' && c <= 'F') {
                digit = c - 'A' + 10;
            }
            if (digit < 0)
                break;
            // Clamping at each digit keeps a long run of digits from overflowing 32 bits. The cap
            // 0x110000 is one past the last code point, so appendUtf8 turns it into U+FFFD.
            value = std::min<std::uint32_t>(
                value * (hex ? 16u : 10u) + static_cast<unsigned>(digit), 0x110000u);
            ++i;
        }
        // "&#;" and "&#x" have no digits and stay plain text.
        if (i == digitsStart)
            return 0;
        // The ';' is optional after a number but required after a name.
        if (i < text.size() && text[i] == ';')
            ++i;
        appendUtf8(out, static_cast<char32_t>(value));
        return i - pos;
    }
    // Bounds the scan after a plain '&'. It must be no less than the longest name in kEntities, so
    // raise it if a longer one is added.
    constexpr std::size_t kLongestName = 8;
    std::size_t end = i;
    while (end < text.size() && end - i <= kLongestName &&
           (isAlpha(text[end]) || isDigit(text[end])))
        ++end;
    // Without the ';' a name is not decoded, which keeps a query string such as "?a=1&copy=2" in
    // an href intact.
    if (end >= text.size() || text[end] != ';' || end == i)
        return 0;
    const std::string_view name = text.substr(i, end - i);
    for (const NamedEntity& e : kEntities) {
        if (e.name == name) {
            appendUtf8(out, e.codepoint);
            // Counts the '&', the name and the ';': "&amp;" spans 5 bytes.
            return end + 1 - pos;
        }
    }
    return 0;
}

// A tag as readTag fills it: the name and attribute keys are in lower case, so they compare
// directly with literals, and the values have their entities decoded.
struct Tag {
    std::string name;
    bool closing = false;
    std::vector<std::pair<std::string, std::string>> attributes;

    // Returns the first match, so the first of duplicate attributes wins. The pointer is into the
    // tag and lasts only as long as its attribute list is unchanged.
    const std::string* attribute(std::string_view key) const {
        for (const auto& [k, v] : attributes) {
            if (k == key)
                return &v;
        }
        return nullptr;
    }
};

// Reads the tag at html[pos] == '<'. Returns the position after its '>', or npos when
// the page ends inside it.
std::size_t readTag(std::string_view html, std::size_t pos, Tag& tag) {
    const std::size_t n = html.size();
    std::size_t i = pos + 1;
    if (i < n && html[i] == '/') {
        tag.closing = true;
        ++i;
    }
    while (i < n && (isAlpha(html[i]) || isDigit(html[i]) || html[i] == '-' || html[i] == ':'))
        tag.name += toLower(html[i++]);
    while (i < n) {
        while (i < n && isSpace(html[i]))
            ++i;
        if (i >= n)
            break;
        if (html[i] == '>')
            return i + 1;
        // A '/' between attributes is skipped, so "<br/>" reads the same as "<br>".
        if (html[i] == '/') {
            ++i;
            continue;
        }
        std::string key;
        while (i < n && !isSpace(html[i]) && html[i] != '=' && html[i] != '>' && html[i] != '/')
            key += toLower(html[i++]);
        while (i < n && isSpace(html[i]))
            ++i;
        std::string value;
        if (i < n && html[i] == '=') {
            ++i;
            while (i < n && isSpace(html[i]))
                ++i;
            if (i < n && (html[i] == '"' || html[i] == '\'')) {
                // A quoted value runs to the same kind of quote, so a '>' inside it doesn't end
                // the tag. With no closing quote the tag counts as cut off by the end of the page.
                const std::size_t close = html.find(html[i], i + 1);
                if (close == std::string_view::npos)
                    return std::string_view::npos;
                value = decodeHtmlEntities(html.substr(i + 1, close - i - 1));
                i = close + 1;
            } else {
                const std::size_t start = i;
                // A '/' does not end an unquoted value, so href=a/b is read whole.
                while (i < n && !isSpace(html[i]) && html[i] != '>')
                    ++i;
                value = decodeHtmlEntities(html.substr(start, i - start));
            }
        }
        if (key.empty() && value.empty()) {
            ++i;  // a stray quote or '=': skip it
            continue;
        }
        // An attribute without '=' is kept with an empty value.
        tag.attributes.emplace_back(std::move(key), std::move(value));
    }
    return std::string_view::npos;
}

// Where "</name" starts at or after from (case-insensitive), or npos.
std::size_t findClosing(std::string_view html, std::size_t from, std::string_view name) {
    for (std::size_t i = html.find('<', from); i != std::string_view::npos;
         i = html.find('<', i + 1)) {
        if (i + 1 < html.size() && html[i + 1] == '/' && startsWithNoCase(html, i + 2, name)) {
            const std::size_t after = i + 2 + name.size();
            // The name must not run on into more letters: "</titles>" does not close a title.
            if (after >= html.size() || !isAlpha(html[after]))
                return i;
        }
    }
    return std::string_view::npos;
}

// Expects a lower-case name. Table cells are absent because Builder::tag turns them into spaces,
// which keeps a table row in one block.
bool isBlockTag(std::string_view name) {
    static constexpr std::array<std::string_view, 38> kBlocks{
        "address", "article", "aside",   "blockquote", "body",     "caption",    "center", "dd",
        "details", "div",     "dl",      "dt",         "fieldset", "figcaption", "figure", "footer",
        "form",    "h1",      "h2",      "h3",         "h4",       "h5",         "h6",     "header",
        "hr",      "html",    "li",      "main",       "menu",     "nav",        "ol",     "p",
        "pre",     "section", "summary", "table",      "tr",       "ul"};
    return std::find(kBlocks.begin(), kBlocks.end(), name) != kBlocks.end();
}

// Returns 1 to 6 for "h1" to "h6" and 0 for other names, "hr" among them.
int headingLevel(std::string_view name) {
    if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6')
        return name[1] - '0';
    return 0;
}

// Collects blocks while the page is walked.
class Builder {
  public:
    // Text as it appears in the page (entities not yet decoded).
    void text(std::string_view raw) {
        // White space between head elements is dropped here and must not count as the start of the
        // body.
        if (inHead_) {
            // Text in the head means the body has begun, as browsers take it.
            if (std::all_of(raw.begin(), raw.end(), isSpace))
                return;
            inHead_ = false;
        }
        for (std::size_t i = 0; i < raw.size();) {
            const char c = raw[i];
            if (c == '&') {
                std::string decoded;
                if (const std::size_t used = readEntity(raw, i, decoded)) {
                    // Decoded characters go straight to visible, so a space written as "&#32;" is
                    // not collapsed with its neighbours.
                    visible(decoded);
                    i += used;
                    continue;
                }
            }
            if (preDepth_ > 0) {
                // Dropping '\r' turns CRLF into '\n' in preformatted text. It leaves
                // skipPreNewline_ set, so a CRLF right after <pre> vanishes as a whole.
                if (c == '\r') {
                    ++i;
                    continue;
                }
                if (c == '\n' && skipPreNewline_) {
                    skipPreNewline_ = false;
                    ++i;
                    continue;
                }
                visible(std::string_view(&raw[i], 1));
            } else if (isSpace(c)) {
                space();
            } else {
                visible(std::string_view(&raw[i], 1));
            }
            ++i;
        }
    }

    // Applies one tag to the state. Tags that are neither handled by name nor block tags change
    // nothing in the text, so what they enclose simply flows on.
    void tag(const Tag& t) {
        const std::string& name = t.name;
        if (name == "head") {
            inHead_ = !t.closing;
            return;
        }
        // An opening title, script, style or template is consumed by parseHtml and never gets
        // here, so it does not end the head.
        if (inHead_ && name != "meta" && name != "link" && name != "base")
            inHead_ = false;
        if (name == "br") {
            lineBreak();
            return;
        }
        if (name == "a") {
            // Links don't nest: a new <a> ends the one still open, just as </a> does.
            endLink();
            if (!t.closing) {
                if (const std::string* href = t.attribute("href")) {
                    linkOpen_ = true;
                    linkHref_ = *href;
                    // The start stays unset until the link's first visible character, when its
                    // offset in the block is known.
                    linkBegin_ = std::string::npos;
                }
            }
            return;
        }
        if (name == "td" || name == "th") {
            // Both the opening and the closing tag of a cell ask for a space, but outside <pre>
            // they merge into one: "<td>a</td><td>b</td>" gives "a b".
            space();
            return;
        }
        if (!isBlockTag(name))
            return;

        // Must come before the state changes below: the text so far belongs to the old block, and
        // flush may clear marker_, which an <li> sets afterwards.
        flush();
        if (const int level = headingLevel(name)) {
            heading_ = t.closing ? 0 : level;
        } else if (name == "ul" || name == "ol" || name == "menu") {
            if (t.closing) {
                if (!lists_.empty())
                    lists_.pop_back();
            } else {
                lists_.push_back(List{name == "ol", 0});
            }
        } else if (name == "li") {
            if (t.closing) {
                itemDepth_ = std::max(0, itemDepth_ - 1);
                marker_.clear();
            } else {
                ++itemDepth_;
                // An <li> outside a list gets an implied unordered one, so back() below is valid.
                if (lists_.empty())
                    lists_.push_back(List{false, 0});
                List& list = lists_.back();
                // The counter is raised before use, so an ordered list starts at "1.". Each list
                // has its own counter, so an outer list resumes its numbering after a nested one.
                marker_ = list.ordered ? std::to_string(++list.counter) + "." : "\u2022";
            }
        } else if (name == "pre") {
            if (t.closing) {
                preDepth_ = std::max(0, preDepth_ - 1);
            } else {
                ++preDepth_;
                skipPreNewline_ = true;
            }
        }
        // Runs for closing tags too, so text after "</h2>" starts in a block that is no longer a
        // heading.
        startBlock();
    }

    // Ends the link first, so that flush does not reopen it. The document is moved out, so the
    // builder must not be used afterwards.
    HtmlDocument finish() {
        endLink();
        flush();
        return std::move(doc_);
    }

    HtmlDocument& document() { return doc_; }

  private:
    struct List {
        bool ordered;
        int counter;
    };

    // Outside <pre> a space is only remembered, and visible writes it once more text follows. Runs
    // therefore become one space, and none appears at the start of a block or after a line break.
    void space() {
        if (preDepth_ > 0) {
            visible(" ");
            return;
        }
        if (!current_.text.empty() && current_.text.back() != '\n')
            pendingSpace_ = true;
    }

    void visible(std::string_view bytes) {
        // The pending space is written before the link's start is taken, so it stays outside the
        // link: "go <a href=x>here</a>" gives "go here" with the link at bytes 3 to 7.
        if (pendingSpace_) {
            current_.text += ' ';
            pendingSpace_ = false;
        }
        if (linkOpen_ && linkBegin_ == std::string::npos)
            linkBegin_ = current_.text.size();
        current_.text.append(bytes);
        skipPreNewline_ = false;
    }

    void lineBreak() {
        // White space before a <br> is dropped, not carried over to the next line.
        pendingSpace_ = false;
        if (linkOpen_ && linkBegin_ == std::string::npos)
            linkBegin_ = current_.text.size();
        current_.text += '\n';
    }

    // Records the link only if it covers some text in the current block. It does nothing when no
    // link is open, so callers need not check.
    void endLink() {
        if (linkOpen_ && linkBegin_ != std::string::npos && current_.text.size() > linkBegin_)
            current_.links.push_back(HtmlLink{linkBegin_, current_.text.size(), linkHref_});
        linkOpen_ = false;
        linkBegin_ = std::string::npos;
    }

    // Ends the current block; an open link carries on into the next one.
    void flush() {
        // Saved because endLink closes the link. A link that spans two paragraphs ends up as one
        // HtmlLink in each, with the same href.
        const bool link = linkOpen_;
        const std::string href = linkHref_;
        endLink();
        pendingSpace_ = false;
        std::string& text = current_.text;
        const bool pre = current_.kind == HtmlBlockKind::Preformatted;
        // Trailing line breaks go from every block, but trailing spaces stay in preformatted text.
        while (!text.empty() && (text.back() == '\n' || (!pre && text.back() == ' ')))
            text.pop_back();
        if (!text.empty()) {
            // Trimming can leave a link reaching past the text, or covering nothing. Ends are
            // clipped first, then empty links are removed.
            for (HtmlLink& l : current_.links)
                l.end = std::min(l.end, text.size());
            std::erase_if(current_.links, [](const HtmlLink& l) { return l.end <= l.begin; });
            doc_.blocks.push_back(std::move(current_));
            // An empty block is not stored and leaves marker_ alone, so in "<li><p>text" the
            // paragraph still gets the marker.
            marker_.clear();  // the item's marker went out with its first block
        }
        current_ = HtmlBlock{};
        if (link) {
            linkOpen_ = true;
            linkHref_ = href;
        }
    }

    // Sets up the block that follows from where the walk is.
    void startBlock() {
        current_ = HtmlBlock{};
        // The order sets the precedence: preformatted, then heading, then list item. A heading
        // inside an <li> is thus a Heading block without a marker.
        if (preDepth_ > 0) {
            current_.kind = HtmlBlockKind::Preformatted;
        } else if (heading_ > 0) {
            current_.kind = HtmlBlockKind::Heading;
            current_.level = heading_;
        } else if (itemDepth_ > 0) {
            current_.kind = HtmlBlockKind::ListItem;
            current_.level = std::max(1, static_cast<int>(lists_.size()));
            current_.marker = marker_;
        }
    }

    HtmlDocument doc_;
    HtmlBlock current_;
    // White space seen but not yet written; it is dropped if the block ends or a line break comes
    // first.
    bool pendingSpace_ = false;
    bool inHead_ = false;
    int heading_ = 0;
    int itemDepth_ = 0;
    int preDepth_ = 0;
    bool skipPreNewline_ = false;
    std::vector<List> lists_;
    // Marker of the open item until its first block with text is stored; empty after that, so
    // later blocks of the item show none.
    std::string marker_;
    bool linkOpen_ = false;
    std::string linkHref_;
    // Offset in current_.text where the open link starts, or npos while it has no text in this
    // block.
    std::size_t linkBegin_ = std::string::npos;
};

// Joins runs of white space into one space and trims both ends, since a space is written only
// between two other characters: "  a \n b " gives "a b".
std::string collapse(std::string_view text) {
    std::string out;
    bool space = false;
    for (char c : text) {
        if (isSpace(c)) {
            space = !out.empty();
            continue;
        }
        if (space)
            out += ' ';
        space = false;
        out += c;
    }
    return out;
}

}  // namespace

std::string decodeHtmlEntities(std::string_view text) {
    std::string out;
    // Enough for the whole result, as no reference is shorter than the UTF-8 it decodes to.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '&') {
            if (const std::size_t used = readEntity(text, i, out)) {
                i += used;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

HtmlDocument parseHtml(std::string_view html) {
    Builder builder;
    const std::size_t n = html.size();
    // Start of the text not yet given to the builder. Each branch that consumes markup moves it
    // past that markup together with i.
    std::size_t textStart = 0;
    std::size_t i = 0;
    auto flushText = [&](std::size_t end) {
        if (end > textStart)
            builder.text(html.substr(textStart, end - textStart));
    };
    while (i < n) {
        i = html.find('<', i);
        if (i == std::string_view::npos)
            break;
        const char next = i + 1 < n ? html[i + 1] : '\0';
        if (next == '!' || next == '?') {
            flushText(i);
            std::size_t end;
            if (html.compare(i, 4, "<!--") == 0) {
                end = html.find("-->", i + 4);
                end = end == std::string_view::npos ? n : end + 3;
            } else {
                end = html.find('>', i);
                end = end == std::string_view::npos ? n : end + 1;
            }
            // Without its terminator, a comment or declaration swallows the rest of the page.
            i = textStart = end;
            continue;
        }
        const bool closing = next == '/';
        const char first = closing ? (i + 2 < n ? html[i + 2] : '\0') : next;
        if (!isAlpha(first)) {
            if (closing) {
                // "</>" or "</ ...>": not a tag, and not shown either.
                flushText(i);
                std::size_t end = html.find('>', i);
                i = textStart = end == std::string_view::npos ? n : end + 1;
            } else {
                // textStart stays put, so "a < b" reaches the builder as a single run.
                ++i;  // a '<' that starts no tag is text
            }
            continue;
        }
        Tag tag;
        const std::size_t end = readTag(html, i, tag);
        // Text before the tag must reach the builder before the tag does, since the tag may end
        // the block that text belongs to.
        flushText(i);
        if (end == std::string_view::npos) {
            textStart = i = n;  // the page ends inside a tag
            break;
        }
        i = textStart = end;
        // The content of these elements is not parsed as markup, so a '<' in a script starts no
        // tag. Only the title's content is kept, and a later title replaces an earlier one.
        if (!tag.closing && (tag.name == "script" || tag.name == "style" ||
                             tag.name == "template" || tag.name == "title")) {
            // Raw text up to the closing tag.
            const std::size_t close = findClosing(html, i, tag.name);
            const std::size_t contentEnd = close == std::string_view::npos ? n : close;
            if (tag.name == "title")
                builder.document().title =
                    collapse(decodeHtmlEntities(html.substr(i, contentEnd - i)));
            if (close == std::string_view::npos) {
                i = textStart = n;
                break;
            }
            const std::size_t gt = html.find('>', close);
            i = textStart = gt == std::string_view::npos ? n : gt + 1;
            continue;
        }
        builder.tag(tag);
    }
    // Passes on the text after the last tag; where the page ended inside markup, textStart is
    // already n and nothing is added.
    flushText(n);
    return builder.finish();
}

}  // namespace engine::ui
