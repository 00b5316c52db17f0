#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/ui/HtmlText.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {

// Shows a local HTML page as formatted text that scrolls inside the view's rectangle:
// headings larger and bold, paragraphs, list items with bullets or numbers, links in
// the link colour; scripts and styles are left out and other markup is dropped (see
// parseHtml). White background, dark text.
//
// Navigation: loadFile, loadHTMLString and a tap on a link each ask for a navigation
// to a URL; local pages are named "file://" followed by their full path (as FileUtils
// finds it; the name as given when it finds none). As in a browser, navigations are
// carried out at the next frame, so callbacks set right after loadFile still apply;
// a later request replaces one not yet carried out. Each navigation first goes to
// the should-start-loading callback: when it returns false nothing loads and the page
// shown stays as it is. Then:
// - a local page is read and shown (didFinishLoading); a page that cannot be read
//   (missing, too large, not text) is reported in the log with its path and the view
//   shows nothing (didFailLoading);
// - a link to a place in the same page scrolls to the top of it;
// - any other URL (http, mailto ...) cannot be shown here: it is logged and reported
//   as failed, and the page shown stays.
//
// Scaling: with scales-page-to-fit (the default) the page is laid out kPageWidth points
// wide and scaled to the view's width; without, it is laid out at the view's width.
// A drag scrolls the page (as any ScrollView); a tap that does not drag follows the
// link under the finger.
class WebView : public ScrollView {
  public:
    using ShouldStartLoadingCallback = std::function<bool(WebView* sender, const std::string& url)>;
    using LoadCallback = std::function<void(WebView* sender, const std::string& url)>;

    static constexpr Color3B kLinkColor{32, 153, 254};
    static constexpr Color3B kTextColor{34, 34, 34};
    static constexpr float kPageWidth = 640;
    static constexpr std::size_t kMaxPageBytes = 4u * 1024u * 1024u;

    WebView();
    ~WebView() override;

    static std::unique_ptr<WebView> create() { return std::make_unique<WebView>(); }

    // A page file found through FileUtils ("webview/privacy.html").
    void loadFile(const std::string& file);
    // A page given as text; baseUrl (a "file://" directory URL ending in "/") resolves
    // its relative links and is the URL the check sees ("about:blank" when empty).
    void loadHTMLString(const std::string& html, const std::string& baseUrl = "");
    // Asks for the page shown again (through the check).
    void reload();

    // The URL of the page shown ("" before the first page, and after a failed one).
    const std::string& getUrl() const { return url_; }
    const HtmlDocument& getDocument() const { return document_; }
    bool isLoading() const { return pending_.has_value(); }

    void setOnShouldStartLoading(ShouldStartLoadingCallback callback) {
        shouldStartLoading_ = std::move(callback);
    }
    void setOnDidFinishLoading(LoadCallback callback) { didFinishLoading_ = std::move(callback); }
    void setOnDidFailLoading(LoadCallback callback) { didFailLoading_ = std::move(callback); }

    void setScalesPageToFit(bool fit);
    bool isScalesPageToFit() const { return scalesPageToFit_; }
    // Font descriptors for body text and headings ("res/font.fnt", "res/font_bold.fnt").
    void setFonts(const std::string& regular, const std::string& bold);

    void setContentSize(Size size) override;
    void update(float dt) override;

  protected:
    void onTapped() override;

  private:
    struct Pending {
        std::string url;
        std::optional<std::string> html;  // loadHTMLString's text
    };
    struct LinkSpan {
        Label* label;
        std::size_t firstChar, endChar;  // letters [firstChar, endChar) of the label
        std::string href;
    };

    void request(Pending pending);
    void navigate(const Pending& pending);
    void show(HtmlDocument document, const std::string& url);
    void showNothing();
    void layoutPage();
    std::string resolve(const std::string& href) const;
    const LinkSpan* linkAt(Vec2 world) const;
    void fail(const std::string& url);

    Node* page_ = nullptr;  // in the inner container; blocks are laid out in it, y down
    HtmlDocument document_;
    std::string url_;
    std::optional<Pending> pending_;
    std::vector<LinkSpan> links_;
    std::string regularFont_ = "res/font.fnt";
    std::string boldFont_ = "res/font_bold.fnt";
    bool scalesPageToFit_ = true;
    ShouldStartLoadingCallback shouldStartLoading_;
    LoadCallback didFinishLoading_;
    LoadCallback didFailLoading_;
};

}  // namespace engine::ui
