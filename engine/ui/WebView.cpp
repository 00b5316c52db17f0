/*
 * Turns navigation requests into a page of labels, one request at a time. A request waits in
 * pending_ until update() hands it to navigate(), which asks the check, obtains the HTML and
 * passes the parsed document to show(). layoutPage() then rebuilds the labels under page_ from
 * document_ and notes in links_ which letters belong to links. A tap looks its position up in
 * links_ and ends in a new request, closing the loop. links_ points at labels that page_ owns, so
 * both must be rebuilt together.
 */
#include "engine/ui/WebView.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace engine::ui {

namespace {

constexpr const char* kFileScheme = "file://";
constexpr float kMargin = 20;      // page points around the text
constexpr float kBodySize = 24;    // points of body text on the page
constexpr float kListIndent = 28;  // per nesting level
constexpr float kMarkerWidth = 34;
constexpr float kHeadingSizes[6] = {40, 34, 30, 27, 25, 24};

struct BlockStyle {
    float size;
    bool bold;
    float spaceBefore;
    float spaceAfter;
};

// Sizes and gaps are page points, before the page is scaled to the view. A level 2 heading gets
// size 34, 17 before it and 11.9 after it.
BlockStyle styleOf(const HtmlBlock& block) {
    switch (block.kind) {
        case HtmlBlockKind::Heading: {
            // Clamping keeps the index inside the table: level 0 is drawn as level 1, level 9 as
            // level 6.
            const float size = kHeadingSizes[std::clamp(block.level, 1, 6) - 1];
            return {size, true, size * 0.5f, size * 0.35f};
        }
        case HtmlBlockKind::ListItem:
            return {kBodySize, false, 0, 8};
        case HtmlBlockKind::Preformatted:
            return {22, false, 0, 14};
        case HtmlBlockKind::Paragraph:
            break;
    }
    return {kBodySize, false, 0, 14};
}

bool startsWith(const std::string& s, std::string_view prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// "scheme:" at the start (RFC 3986 letters, digits, + - .), e.g. "https:".
bool hasScheme(const std::string& url) {
    // The cast matters: isalpha is undefined for negative values, which a plain char of a UTF-8
    // byte can be.
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0])))
        return false;
    for (char c : url) {
        if (c == ':')
            return true;
        // A character such as "/" before any colon rules a scheme out, so "a/b:c" counts as a
        // relative path.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return false;
}

// The URL without "#fragment" and "?query".
std::string withoutSuffix(const std::string& url) {
    return url.substr(0, url.find_first_of("?#"));
}

}  // namespace

WebView::WebView() {
    setBackGroundColorType(BackGroundColorType::Solid);
    setBackGroundColor(Color3B::WHITE);
    // The inner container owns the node; page_ is only a pointer to it.
    page_ = getInnerContainer()->addChild(Node::create());
}

WebView::~WebView() = default;

// ---- requests ------------------------------------------------------------------------

void WebView::loadFile(const std::string& file) {
    // A file that is not found is not reported here; the request goes ahead and the failure comes
    // out of navigate().
    const std::string full = FileUtils::getInstance().fullPathForFilename(file);
    request(Pending{kFileScheme + (full.empty() ? file : full), std::nullopt});
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseUrl) {
    request(Pending{baseUrl.empty() ? "about:blank" : baseUrl, html});
}

void WebView::reload() {
    // url_ is empty before the first page and after showNothing(), so there is nothing to ask for
    // then.
    if (!url_.empty())
        request(Pending{url_, std::nullopt});
}

void WebView::request(Pending pending) {
    pending_ = std::move(pending);
}

void WebView::update(float dt) {
    ScrollView::update(dt);
    if (pending_) {
        // The slot is emptied before navigating because callbacks may call loadFile() and fill it
        // again; clearing it afterwards would lose that request. The local copy also keeps the URL
        // alive while url_ changes.
        const Pending pending = std::move(*pending_);
        pending_.reset();
        navigate(pending);
    }
}

void WebView::navigate(const Pending& pending) {
    const std::string& url = pending.url;
    if (shouldStartLoading_) {
        // A copy, so the callback may replace itself while it runs.
        ShouldStartLoadingCallback check = shouldStartLoading_;
        if (!check(this, url)) {
            logInfo("WebView", "navigation to %s refused", url.c_str());
            return;
        }
    }
    // Comes before the URL tests: text given directly is shown whatever its base URL is,
    // "about:blank" included.
    if (pending.html) {
        show(parseHtml(*pending.html), url);
        return;
    }
    // Must precede the scheme test, or "about:blank#x" on a page given as text would be refused as
    // not local. The page is not read again and url_ stays as it was.
    if (!url_.empty() && url.find('#') != std::string::npos &&
        withoutSuffix(url) == withoutSuffix(url_)) {
        // A place in the page shown: there are no anchors in the text, so its top.
        jumpToTop();
        if (didFinishLoading_)
            didFinishLoading_(this, url);
        return;
    }
    if (!startsWith(url, kFileScheme)) {
        logWarning("WebView", "%s: only local pages can be shown", url.c_str());
        fail(url);
        return;
    }
    const std::string path = withoutSuffix(url.substr(std::string_view(kFileScheme).size()));
    std::string html, error;
    if (!FileUtils::getInstance().readFile(path, html, error)) {
        logError("WebView", "cannot load page %s", error.c_str());
        showNothing();
        fail(url);
        return;
    }
    // Checked after reading, so it bounds the parsing and layout work; a page of exactly
    // kMaxPageBytes still passes.
    if (html.size() > kMaxPageBytes) {
        logError("WebView", "cannot load page %s: larger than %zu bytes", path.c_str(),
                 kMaxPageBytes);
        showNothing();
        fail(url);
        return;
    }
    // A zero byte is taken as the sign of a binary file; UTF-16 text with Latin letters is turned
    // away by it too.
    if (html.find('\0') != std::string::npos) {
        logError("WebView", "cannot load page %s: not a text file", path.c_str());
        showNothing();
        fail(url);
        return;
    }
    show(parseHtml(html), url);
}

void WebView::fail(const std::string& url) {
    if (didFailLoading_) {
        LoadCallback callback = didFailLoading_;
        callback(this, url);
    }
}

// The callback comes last, so it finds the new page laid out and getUrl() up to date. A load it
// asks for is only queued, so it does not re-enter this method.
void WebView::show(HtmlDocument document, const std::string& url) {
    document_ = std::move(document);
    url_ = url;
    layoutPage();
    jumpToTop();
    if (didFinishLoading_) {
        LoadCallback callback = didFinishLoading_;
        callback(this, url);
    }
}

// Called before fail(), so the failure callback already sees an empty page and an empty URL.
void WebView::showNothing() {
    document_ = HtmlDocument{};
    url_.clear();
    layoutPage();
    jumpToTop();
}

// ---- layout --------------------------------------------------------------------------

void WebView::setScalesPageToFit(bool fit) {
    scalesPageToFit_ = fit;
    layoutPage();
}

void WebView::setFonts(const std::string& regular, const std::string& bold) {
    regularFont_ = regular;
    boldFont_ = bold;
    layoutPage();
}

void WebView::setContentSize(Size size) {
    // The base goes first: layoutPage() reads the new width and sizes the inner container against
    // the view.
    ScrollView::setContentSize(size);
    layoutPage();
}

// Stacks the blocks downwards in page points. y counts down from the page's top while node
// coordinates go up, hence the -y positions.
void WebView::layoutPage() {
    if (!page_)
        return;
    page_->removeAllChildren();
    links_.clear();
    const float viewWidth = getContentSize().width;
    // A view 320 wide with scaling on gives a 640 point page at scale 0.5. Without a width yet,
    // the page is laid out at kPageWidth and scale 1, so the scale is never 0.
    const float pageWidth = scalesPageToFit_ || viewWidth <= 0 ? kPageWidth : viewWidth;
    const float scale = scalesPageToFit_ && viewWidth > 0 ? viewWidth / kPageWidth : 1.0f;

    float y = kMargin;  // from the page's top, downwards
    bool first = true;
    for (const HtmlBlock& block : document_.blocks) {
        const BlockStyle style = styleOf(block);
        if (!first)
            y += style.spaceBefore;
        first = false;
        const float letterScale = style.size / 50.0f;
        const std::string& font = style.bold ? boldFont_ : regularFont_;
        float x = kMargin;
        if (block.kind == HtmlBlockKind::ListItem) {
            // Level 1 is not indented. At level 3 the marker stands at 20 + 56 = 76 and the text
            // at 110, whether or not there is a marker.
            x += kListIndent * static_cast<float>(std::max(0, block.level - 1));
            if (!block.marker.empty()) {
                Label* marker = page_->addChild(Label::createWithFont(font, block.marker));
                marker->setScale(letterScale);
                marker->setAnchorPoint(Vec2(0, 1));
                marker->setPosition(x, -y);
                marker->setColor(kTextColor);
            }
            x += kMarkerWidth;
        }
        Label* label = page_->addChild(Label::createWithFont(font, block.text));
        label->setScale(letterScale);
        label->setAnchorPoint(Vec2(0, 1));
        label->setPosition(x, -y);
        label->setColor(kTextColor);
        // The label measures in its own unscaled units: body text with 600 points available gets
        // 600 / 0.48 = 1250. The max keeps a usable width when indentation has eaten up the line.
        label->setMaxLineWidth(std::max(style.size, pageWidth - x - kMargin) / letterScale);

        const TextLayout& layout = label->getLayout();
        for (const HtmlLink& link : block.links) {
            // Links are byte ranges of the text, while spans count laid-out characters; the two
            // differ once a character takes several bytes. The start values form an empty range,
            // so a link with no laid-out character adds no span.
            std::size_t firstChar = layout.chars.size(), endChar = 0;
            for (std::size_t k = 0; k < layout.chars.size(); ++k) {
                const std::size_t at = layout.chars[k].byteOffset;
                if (at < link.begin || at >= link.end)
                    continue;
                firstChar = std::min(firstChar, k);
                endChar = std::max(endChar, k + 1);
                if (Label::Letter* letter = label->getLetter(static_cast<int>(k)))
                    letter->setColor(kLinkColor);
            }
            if (firstChar < endChar)
                links_.push_back(LinkSpan{label, firstChar, endChar, link.href});
        }
        y += label->getContentSize().height * letterScale + style.spaceAfter;
    }
    const float pageHeight = document_.blocks.empty() ? 0 : y + kMargin;

    page_->setScale(scale);
    setInnerContainerSize(Size(viewWidth, pageHeight * scale));
    // The size is read back because the container may be taller than asked: a 150 point page in a
    // 400 point view is placed at 400, so it starts at the top.
    page_->setPosition(0, getInnerContainerSize().height);
}

// ---- links ---------------------------------------------------------------------------

void WebView::onTapped() {
    ScrollView::onTapped();
    if (const LinkSpan* link = linkAt(getTouchEndPosition())) {
        const std::string url = resolve(link->href);
        if (!url.empty())
            request(Pending{url, std::nullopt});
    }
}

// Works in each label's own space, which undoes scrolling and both scales. Testing letter by
// letter keeps a wrapped link from catching taps on other text in its lines.
const WebView::LinkSpan* WebView::linkAt(Vec2 world) const {
    for (const LinkSpan& span : links_) {
        const Vec2 p = span.label->convertToNodeSpace(world);
        const TextLayout& layout = span.label->getLayout();
        const float height = span.label->getContentSize().height;
        const float lineHeight = layout.lineHeight;
        for (std::size_t k = span.firstChar; k < span.endChar && k < layout.chars.size(); ++k) {
            const LaidOutChar& c = layout.chars[k];
            const float top = height - static_cast<float>(c.line) * lineHeight;
            if (p.x >= c.x && p.x <= c.x + c.advance && p.y <= top && p.y >= top - lineHeight)
                return &span;
        }
    }
    return nullptr;
}

std::string WebView::resolve(const std::string& href) const {
    if (href.empty())
        return "";
    if (hasScheme(href))
        return href;
    if (href[0] == '#')
        return withoutSuffix(url_.empty() ? std::string("about:blank") : url_) + href;
    if (href[0] == '/')
        return kFileScheme + href;
    if (startsWith(url_, kFileScheme)) {
        namespace fs = std::filesystem;
        const std::size_t suffix = href.find_first_of("?#");
        const std::string path = href.substr(0, suffix);
        const std::string rest = suffix == std::string::npos ? "" : href.substr(suffix);
        const fs::path base =
            fs::path(withoutSuffix(url_.substr(std::string_view(kFileScheme).size())));
        // A base ending in "/" names a directory, otherwise a page in one.
        const fs::path dir = url_.back() == '/' ? base : base.parent_path();
        return kFileScheme + (dir / path).lexically_normal().string() + rest;
    }
    const std::string full = FileUtils::getInstance().fullPathForFilename(withoutSuffix(href));
    return kFileScheme + (full.empty() ? href : full);
}

}  // namespace engine::ui
