/*
 * Checks how HTML source turns into a flat list of text blocks and how character entities are
 * decoded. parseHtml gets literal pages, and the tests compare the kind, level, marker, text and
 * links of the resulting blocks; decodeHtmlEntities is also called directly. Cases that need just
 * the words join the blocks through texts, while link cases cut the linked words out with
 * linkText.
 */
#include "engine/ui/HtmlText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine::ui;

namespace {

// Every block's text, one per line.
std::string texts(const HtmlDocument& doc) {
    std::string out;
    for (const HtmlBlock& b : doc.blocks) {
        // A "|" goes between blocks, so an expectation such as "ab" also fails when the parser
        // splits the text in two. No blocks and one empty block both give an empty string.
        if (!out.empty())
            out += "|";
        out += b.text;
    }
    return out;
}

std::string linkText(const HtmlBlock& block, std::size_t i) {
    // The offsets count bytes of the block's text, with end one past the link. A missing link
    // makes at() throw, which fails the test instead of reading past the vector.
    const HtmlLink& l = block.links.at(i);
    return block.text.substr(l.begin, l.end - l.begin);
}

}  // namespace

TEST(HtmlTextTest, PageBecomesHeadingsParagraphsAndListItems) {
    const HtmlDocument doc = parseHtml(R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title> プライバシー
  ポリシー </title>
<style>p { color: red }</style><script>document.write("<p>no</p>")</script></head>
<body>
  <h1>プライバシーポリシー</h1>
  <!-- a comment <p>hidden</p> -->
  <p>本アプリは
     <a href="https://example.com/terms?a=1&amp;b=2">利用規約</a>に従います。</p>
  <H2 class="x">収集する情報</H2>
  <ul><li>端末の種類</li><li>広告の<b>表示</b>回数
    <ol><li>一日</li><li>一週間</li></ol></li></ul>
  <p>お問い合わせ:<br>support@example.com</p>
</body></html>)");
    // The line break and indent inside the title become one space; the spaces at its ends go.
    EXPECT_EQ(doc.title, "プライバシー ポリシー");
    // h1, p, h2, four list items and the last p make eight. The assertion stops the test before an
    // index below could run past the end.
    ASSERT_EQ(doc.blocks.size(), 8u);

    EXPECT_EQ(doc.blocks[0].kind, HtmlBlockKind::Heading);
    EXPECT_EQ(doc.blocks[0].level, 1);
    EXPECT_EQ(doc.blocks[1].kind, HtmlBlockKind::Paragraph);
    EXPECT_EQ(doc.blocks[1].text, "本アプリは 利用規約に従います。");
    ASSERT_EQ(doc.blocks[1].links.size(), 1u);
    EXPECT_EQ(linkText(doc.blocks[1], 0), "利用規約");
    EXPECT_EQ(doc.blocks[1].links[0].href, "https://example.com/terms?a=1&b=2");
    EXPECT_EQ(doc.blocks[2].level, 2);
    EXPECT_EQ(doc.blocks[2].text, "収集する情報");

    struct Item {
        int level;
        const char* marker;
        const char* text;
    };
    // The nested ol raises the level to 2 and numbers its items from 1, and the outer item's text
    // ends where that list starts.
    const Item items[] = {{1, "\u2022", "端末の種類"},
                          {1, "\u2022", "広告の表示回数"},
                          {2, "1.", "一日"},
                          {2, "2.", "一週間"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const HtmlBlock& b = doc.blocks[static_cast<std::size_t>(3 + i)];
        EXPECT_EQ(b.kind, HtmlBlockKind::ListItem);
        EXPECT_EQ(b.level, items[i].level);
        EXPECT_EQ(b.marker, items[i].marker);
        EXPECT_EQ(b.text, items[i].text);
    }
    EXPECT_EQ(doc.blocks[7].text, "お問い合わせ:\nsupport@example.com");
}

TEST(HtmlTextTest, EntitiesAreDecoded) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A number needs digits but no semicolon, so "&#65" decodes while "&#;" stays. Unknown names
    // stay as written, and 0, a surrogate or a value above U+10FFFF gives U+FFFD.
    const Case cases[] = {
        {"&amp;&lt;&gt;&quot;&apos;", "&<>\"'"},
        {"&copy; 2024 &hellip;", "\u00A9 2024 \u2026"},
        {"&#12354;&#x3044;&#X3046;", "あいう"},
        {"&#x1F600;", "\U0001F600"},
        {"&#65", "A"},
        {"a&nbsp;b", "a\u00A0b"},
        {"AT&T &unknown; & ;", "AT&T &unknown; & ;"},
        {"&#0; &#xD800; &#99999999;", "\uFFFD \uFFFD \uFFFD"},
        {"&#;&#x;", "&#;&#x;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(decodeHtmlEntities(c.in), c.out);
        // The parser must agree with the direct call, which also shows that a decoded "<" is text
        // and opens no tag.
        EXPECT_EQ(texts(parseHtml(std::string("<p>") + c.in + "</p>")), c.out);
    }
}

TEST(HtmlTextTest, WhiteSpaceCollapsesExceptInPreformattedText) {
    EXPECT_EQ(texts(parseHtml("<p>  a \n\t b<br>  c  </p>")), "a b\nc");
    // White space that stands alone in an inline element still separates the words around it.
    EXPECT_EQ(texts(parseHtml("<p>a<span> </span>b</p>")), "a b");
    const HtmlDocument pre = parseHtml("<pre>\n  x  y\n z</pre><p> after </p>");
    ASSERT_EQ(pre.blocks.size(), 2u);
    EXPECT_EQ(pre.blocks[0].kind, HtmlBlockKind::Preformatted);
    // The newline straight after the opening tag is dropped; the later one and the runs of spaces
    // stay.
    EXPECT_EQ(pre.blocks[0].text, "  x  y\n z");
    EXPECT_EQ(pre.blocks[1].text, "after");
}

TEST(HtmlTextTest, MalformedPagesKeepTheirText) {
    struct Case {
        const char* name;
        const char* html;
        const char* text;
    };
    // A "<" before a space or a digit is text. An unfinished tag, comment or script swallows the
    // rest of the page, so what came before it is what survives.
    const Case cases[] = {
        {"bare less-than", "<p>1 < 2 and 3<4</p>", "1 < 2 and 3<4"},
        {"unclosed paragraph", "<p>open", "open"},
        {"page ends inside a tag", "text<a href=\"x", "text"},
        {"unterminated quote", "<p title='x>hidden</p>", ""},
        {"unclosed comment", "seen<!-- never closed <p>x</p>", "seen"},
        {"unclosed script", "seen<script>var a = '<p>';", "seen"},
        {"empty closing tag", "a</>b", "ab"},
        {"stray closing tags", "</li></ul></p>x", "x"},
        {"nested links", "<a href=a>one<a href=b>two</a></a>", "onetwo"},
        {"attribute junk", "<p =\"\" ==x 'q'>t</p>", "t"},
        {"text in the head", "<head>shown</head>", "shown"},
        {"nul and stray bytes", "a\xff\xfe b", "a\xff\xfe b"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(texts(parseHtml(c.html)), c.text);
    }
}

TEST(HtmlTextTest, LinkAcrossABlockBoundarySplitsIntoBoth) {
    const HtmlDocument doc = parseHtml("<a href=\"next.html\">first<p>second</p></a> plain");
    // Link ranges index one block's text, so a link still open when the p starts is recorded again
    // in the new block with the same href.
    ASSERT_EQ(doc.blocks.size(), 3u);
    ASSERT_EQ(doc.blocks[0].links.size(), 1u);
    EXPECT_EQ(linkText(doc.blocks[0], 0), "first");
    ASSERT_EQ(doc.blocks[1].links.size(), 1u);
    EXPECT_EQ(linkText(doc.blocks[1], 0), "second");
    EXPECT_EQ(doc.blocks[1].links[0].href, "next.html");
    EXPECT_TRUE(doc.blocks[2].links.empty());
    EXPECT_EQ(doc.blocks[2].text, "plain");
}
